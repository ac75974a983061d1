#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <memory>

#include "maker/LookedUpComponents.h"
#include "push/ZZAppPushMessage.h"
#include "support/Recorded.h"

namespace ui {
class Window;
}

// Records the tracker kit's events as (category, action, label, value or "none").
class RecordingEventTracker : public platform::LookedUpObject, public platform::EventTrackingOperation {
 public:
  void trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                              std::optional<qint64> value) override {
    events.append({category, action, label, value ? QString::number(*value) : QStringLiteral("none")});
  }
  testing_support::Recorded<QStringList> events;
};

// A shown screen window of `screenSize` (320 x 568 unless a test says otherwise), animations
// off, the hand-moved clock started and the tracker kit registered with a recording tracker.
class BannerFixture : public ::testing::Test {
 protected:
  explicit BannerFixture(QSize screenSize = QSize(320, 568)) : screenSize_(screenSize) {}
  void SetUp() override;
  void TearDown() override;
  static void settle();

  static ZZAppPushMessage message(const QString& title = QStringLiteral("天气预报"),
                                  const QString& text = QStringLiteral("明天有雨，记得带伞"));
  static QImage icon();

  ui::Window* screen = nullptr;
  std::shared_ptr<RecordingEventTracker> tracker;

 private:
  QSize screenSize_;
};
