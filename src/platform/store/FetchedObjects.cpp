#include "platform/store/FetchedObjects.h"

#include <algorithm>

#include "platform/store/ObjectContext.h"

namespace platform {

FetchedObjects::FetchedObjects(std::vector<ObjectRef> objects) : objects_(std::move(objects)) {}

ObjectRef FetchedObjects::operator[](std::size_t index) const {
  if (!batched()) return objects_[index];
  const std::shared_ptr<ObjectContext*> handle = context_.lock();
  if (!handle) return nullptr;
  ObjectContext& context = **handle;
  if (ObjectRef alive = context.registeredObject(entityIndex_, keys_[index])) return alive;
  const std::size_t first = index / batchSize_ * batchSize_;
  const std::size_t count = std::min(batchSize_, keys_.size() - first);
  std::vector<ObjectRef> batch = context.objectsWithKeys(entityIndex_, &keys_[first], count);
  ObjectRef object = batch[index - first];
  kept_.push_front(std::move(batch));
  if (kept_.size() > kKeptBatches) kept_.pop_back();
  return object;
}

std::vector<ObjectRef> FetchedObjects::objects() const {
  if (!batched()) return objects_;
  std::vector<ObjectRef> all;
  all.reserve(keys_.size());
  for (std::size_t i = 0; i < keys_.size(); ++i) all.push_back((*this)[i]);
  return all;
}

void FetchedObjects::erase(std::size_t index) {
  if (batched())
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
  else
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
}

void FetchedObjects::clear() {
  objects_.clear();
  keys_.clear();
  kept_.clear();
}

}  // namespace platform
