#pragma once

#include <QObject>
#include <functional>

#include "platform/env/Environment.h"

// Refreshes by itself while the window is open: when the application becomes active again
// (not at its first activation),
// and every kIntervalSeconds after the last refresh of its own while it stays so. Whether
// a refresh may start (the window shown, a number registered, no download running) is the
// owner's to say each time. Timers run on the platform's clock (Environment::performAfter).
// REQUIRES: main thread.
class AutoRefresh : public QObject {
  Q_OBJECT

 public:
  // Often enough that a missed call shows within minutes, seldom enough to cost nothing.
  static constexpr double kIntervalSeconds = 300;

  AutoRefresh(QObject* parent, std::function<bool()> mayRefresh, std::function<void()> refresh);
  ~AutoRefresh() override;

 private:
  void refreshIfAllowed();
  void armTimer();

  const std::function<bool()> mayRefresh_;
  const std::function<void()> refresh_;
  platform::Environment::PerformId timer_ = 0;
  bool leftSinceActive_ = false;  // the application was inactive since it was last active
};
