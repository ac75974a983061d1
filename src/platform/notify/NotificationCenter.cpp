#include "platform/notify/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

void NotificationCenter::addObserver(const void* observer, const QString& name, Handler handler) {
  std::lock_guard lock(mutex_);
  entries_.push_back(Entry{nextId_++, observer, name, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* observer) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const QString& name) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer && e.name == name; });
}

bool NotificationCenter::isRegistered(quint64 id) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
}

void NotificationCenter::postNotificationName(const QString& name, std::any object, const QVariantMap& userInfo) {
  std::vector<std::pair<quint64, Handler>> targets;
  {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_)
      if (e.name == name) targets.emplace_back(e.id, e.handler);
  }
  const Notification notification{name, std::move(object), userInfo};
  for (const auto& [id, handler] : targets) {
    // Delivery happens outside the lock, so handlers may add or remove observers.
    if (isRegistered(id)) handler(notification);
  }
}

int NotificationCenter::observerCount(const QString& name) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; }));
}

}  // namespace platform
