#pragma once

#include <QString>
#include <QVariantMap>
#include <any>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

struct Notification {
  QString name;
  std::any object;  // the sender's object, if any
  QVariantMap userInfo;
};

// Named notifications, delivered synchronously on the posting thread to every observer
// of that name (any sender). An observer may remove itself, or others, while a
// notification is being delivered: a removed observer is not called afterwards.
class NotificationCenter {
 public:
  using Handler = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  void addObserver(const void* observer, const QString& name, Handler handler);
  void removeObserver(const void* observer);
  void removeObserver(const void* observer, const QString& name);
  void postNotificationName(const QString& name, std::any object = {}, const QVariantMap& userInfo = {});
  int observerCount(const QString& name) const;

 private:
  struct Entry {
    quint64 id;
    const void* observer;
    QString name;
    Handler handler;
  };
  bool isRegistered(quint64 id) const;

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;  // guarded by mutex_
  quint64 nextId_ = 1;          // guarded by mutex_
};

}  // namespace platform
