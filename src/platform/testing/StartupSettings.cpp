#include "StartupSettings.h"

#include <deque>
#include <memory>
#include <mutex>

#include "platform/env/Environment.h"

namespace platform {

class StartupSettingsEnvironment : public ForwardingEnvironment {
 public:
  StartupSettingsEnvironment(Environment& target, const QHash<QString, QString>& settings)
      : ForwardingEnvironment(target), settings_(settings) {}

  QString startupSetting(const QString& name) const override {
    {
      std::lock_guard lock(mutex_);
      const auto given = settings_.constFind(name);
      if (given != settings_.cend()) return *given;
    }
    return ForwardingEnvironment::startupSetting(name);
  }

  // The settings given here that are still in force.
  QHash<QString, QString> given() const {
    std::lock_guard lock(mutex_);
    return settings_;
  }

  void takeBack() {
    std::lock_guard lock(mutex_);
    settings_.clear();
  }

 private:
  mutable std::mutex mutex_;
  QHash<QString, QString> settings_;  // guarded by mutex_
};

namespace {

// Kept for the whole run: an environment installed over one may still forward to it, and a
// thread may still be asking it.
std::deque<std::unique_ptr<StartupSettingsEnvironment>>& keptEnvironments() {
  static std::deque<std::unique_ptr<StartupSettingsEnvironment>> all;
  return all;
}

}  // namespace

StartupSettings::StartupSettings(const QHash<QString, QString>& settings) {
  keptEnvironments().push_back(std::make_unique<StartupSettingsEnvironment>(Environment::current(), settings));
  environment_ = keptEnvironments().back().get();
  Environment::install(environment_);
}

StartupSettings::~StartupSettings() {
  environment_->takeBack();
  if (&Environment::current() == environment_) Environment::install(&environment_->target());
}

QProcessEnvironment programEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QHash<QString, QString> given;
  for (Environment* link = &Environment::current(); link;) {
    if (auto* settings = dynamic_cast<StartupSettingsEnvironment*>(link)) {
      const QHash<QString, QString> here = settings->given();
      // Nearer the top of the chain wins, as startupSetting answers.
      for (auto it = here.cbegin(); it != here.cend(); ++it)
        if (!given.contains(it.key())) given.insert(it.key(), it.value());
    }
    auto* forwarding = dynamic_cast<ForwardingEnvironment*>(link);
    link = forwarding ? &forwarding->target() : nullptr;
  }
  for (auto it = given.cbegin(); it != given.cend(); ++it) environment.insert(it.key(), it.value());
  return environment;
}

}  // namespace platform
