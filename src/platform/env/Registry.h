#pragma once

#include <QHash>
#include <QString>
#include <any>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// Components that other libraries reach by name instead of by linking them: the outside
// kits and the maker's components among themselves. Whoever links a component registers
// it at start-up; a library that wants it looks it up and gets nothing when it is missing,
// so it can drop its report or alert, as each caller decides. A test leaves a component out
// by not registering it, or puts its own in.
//
// An entry is registered under the interface its users look it up by, and only that exact
// type finds it. The interfaces and the names the application registers are declared in
// LookedUpComponents.h.
//
// Safe from any thread. Factories run outside the lock, on the looking-up thread.
class Registry {
 public:
  static Registry& shared();

  // One shared instance for every look-up. Replaces an earlier entry of the name.
  template <class T>
  void registerInstance(const QString& name, std::shared_ptr<T> instance) {
    put(name, [instance = std::move(instance)] { return std::any(instance); });
  }
  // A fresh instance from `factory` at every look-up. Replaces an earlier entry of the name.
  template <class T>
  void registerFactory(const QString& name, std::function<std::shared_ptr<T>()> factory) {
    put(name, [factory = std::move(factory)] { return std::any(factory()); });
  }
  void unregister(const QString& name);
  bool contains(const QString& name) const;

  // Null when nothing is registered under the name, or when the entry is not a T (an
  // integration error, which is logged).
  template <class T>
  std::shared_ptr<T> lookUp(const QString& name) const {
    const std::any found = make(name);
    if (const auto* instance = std::any_cast<std::shared_ptr<T>>(&found)) return *instance;
    if (found.has_value()) logTypeMismatch(name);
    return nullptr;
  }

 private:
  using Maker = std::function<std::any()>;

  void put(const QString& name, Maker maker);
  std::any make(const QString& name) const;
  static void logTypeMismatch(const QString& name);

  mutable std::mutex mutex_;
  QHash<QString, Maker> makers_;  // guarded by mutex_
};

}  // namespace platform
