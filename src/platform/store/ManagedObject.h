#pragma once

#include <QString>
#include <QVarLengthArray>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class ObjectContext;
struct EntityDescription;

// One object of the store, registered in exactly one context. Its attributes are texts
// or absent. REQUIRES: used only on the thread of its context.
class ManagedObject {
 public:
  // Only a context makes objects (the key's constructor is private to it).
  class Key {
    friend class ObjectContext;
    Key() = default;
  };
  ManagedObject(Key, ObjectContext* context, const EntityDescription* entity, int entityIndex)
      : context_(context), entity_(entity), entityIndex_(entityIndex) {}
  ~ManagedObject();
  ManagedObject(const ManagedObject&) = delete;
  // Kept inline: a listing makes one object per row, and most entities are small.
  using Values = QVarLengthArray<std::optional<QString>, 6>;
  ManagedObject& operator=(const ManagedObject&) = delete;

  const QString& entityName() const;
  // Nothing for an absent value or an attribute the entity does not have.
  std::optional<QString> valueForKey(const QString& key) const;
  // False (and nothing changes) for an attribute the entity does not have, or once the
  // object is no longer in a context.
  bool setValue(const std::optional<QString>& value, const QString& forKey);

  bool isInserted() const { return state_ == State::Inserted; }
  bool isDeleted() const { return state_ == State::Deleted; }
  bool isUpdated() const { return updated_; }

 private:
  friend class ObjectContext;
  enum class State { Inserted, Saved, Deleted, Detached };

  ObjectContext* context_;  // null once the context is gone or the object was removed
  const EntityDescription* entity_;
  int entityIndex_;
  State state_ = State::Inserted;
  qint64 primaryKey_ = 0;       // 0 until saved
  quint64 insertionOrder_ = 0;  // orders unsaved objects among themselves
  bool updated_ = false;        // saved object with unsaved changes
  Values values_;
  std::vector<bool> changed_;  // per attribute, while updated_
};

using ObjectRef = std::shared_ptr<ManagedObject>;

}  // namespace platform
