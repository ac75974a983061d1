#include "platform/env/Registry.h"

#include "platform/env/Log.h"

namespace platform {

Registry& Registry::shared() {
  static Registry registry;
  return registry;
}

void Registry::put(const QString& name, Maker maker) {
  std::lock_guard lock(mutex_);
  makers_.insert(name, std::move(maker));
}

void Registry::unregister(const QString& name) {
  std::lock_guard lock(mutex_);
  makers_.remove(name);
}

bool Registry::contains(const QString& name) const {
  std::lock_guard lock(mutex_);
  return makers_.contains(name);
}

std::any Registry::make(const QString& name) const {
  Maker maker;
  {
    std::lock_guard lock(mutex_);
    maker = makers_.value(name);
  }
  return maker ? maker() : std::any();
}

void Registry::logTypeMismatch(const QString& name) {
  log(QStringLiteral("Registry: \"%1\" is registered as another kind of component than the one asked for").arg(name));
}

}  // namespace platform
