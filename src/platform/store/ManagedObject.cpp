#include "platform/store/ManagedObject.h"

#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"

namespace platform {

ManagedObject::~ManagedObject() {
  if (context_ && state_ != State::Inserted) context_->objectDestroyed(entityIndex_, primaryKey_);
}

const QString& ManagedObject::entityName() const { return entity_->name; }

std::optional<QString> ManagedObject::valueForKey(const QString& key) const {
  const int index = entity_->attributeIndex(key);
  if (index < 0) return std::nullopt;
  return values_[static_cast<size_t>(index)];
}

bool ManagedObject::setValue(const std::optional<QString>& value, const QString& forKey) {
  const int index = entity_->attributeIndex(forKey);
  if (index < 0 || !context_ || state_ == State::Deleted || state_ == State::Detached) return false;
  std::optional<QString>& slot = values_[static_cast<size_t>(index)];
  if (slot == value) return true;
  slot = value;
  if (state_ == State::Saved) {
    if (changed_.empty()) changed_.assign(values_.size(), false);
    changed_[static_cast<size_t>(index)] = true;
    context_->objectUpdated(this);
  }
  return true;
}

}  // namespace platform
