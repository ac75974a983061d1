#include "AutoRefresh.h"

#include <QGuiApplication>

AutoRefresh::AutoRefresh(QObject* parent, std::function<bool()> mayRefresh, std::function<void()> refresh)
    : QObject(parent), mayRefresh_(std::move(mayRefresh)), refresh_(std::move(refresh)) {
  // Only a return counts: the first activation is the launch, whose list has just loaded.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) {
      leftSinceActive_ = true;
    } else if (leftSinceActive_) {
      leftSinceActive_ = false;
      refreshIfAllowed();
    }
  });
  armTimer();
}

AutoRefresh::~AutoRefresh() { platform::Environment::current().cancelPerform(timer_); }

void AutoRefresh::refreshIfAllowed() {
  if (!mayRefresh_()) return;
  refresh_();
  armTimer();
}

void AutoRefresh::armTimer() {
  platform::Environment& environment = platform::Environment::current();
  environment.cancelPerform(timer_);
  // A tick that may not refresh (a download runs, the window is hidden) tries again an
  // interval later.
  timer_ = environment.performAfter(kIntervalSeconds, this, [this] {
    timer_ = 0;
    if (mayRefresh_()) refresh_();
    armTimer();
  });
}
