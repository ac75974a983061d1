#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/store/ManagedObject.h"

namespace platform {

class ObjectContext;

// What a fetch found, in the request's order. A request with a batch size finds only the
// objects' identities (one query); an object's values are read from the store together
// with those of its batch when one of them is first asked for. The last few batches read
// are kept; older ones go once nobody else holds their objects, so memory follows what
// is looked at, not how much was found. An object asked for again while it is alive is
// the same object. A row removed from the store by someone else after the fetch reads
// as an object with every value absent that belongs to no context.
// Without a batch size (or with unsaved changes of the entity in the context), every
// object is read at once and held.
// REQUIRES: used on the thread of the context that fetched it. Objects not yet read
// are null once that context has gone.
class FetchedObjects {
 public:
  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ObjectRef;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ObjectRef;

    const_iterator(const FetchedObjects* objects, std::size_t index) : objects_(objects), index_(index) {}
    ObjectRef operator*() const { return (*objects_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const FetchedObjects* objects_;
    std::size_t index_;
  };
  using iterator = const_iterator;
  using value_type = ObjectRef;
  using size_type = std::size_t;

  FetchedObjects() = default;
  // Every object already read, held by the list.
  FetchedObjects(std::vector<ObjectRef> objects);  // NOLINT: implicit, a list read at once is one of these

  std::size_t size() const { return batched() ? keys_.size() : objects_.size(); }
  bool empty() const { return size() == 0; }
  // REQUIRES: index < size().
  ObjectRef operator[](std::size_t index) const;
  ObjectRef front() const { return (*this)[0]; }
  ObjectRef back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  // Every object, read now.
  std::vector<ObjectRef> objects() const;

  // Drops one entry from the list (the store is not changed). REQUIRES: index < size().
  void erase(std::size_t index);
  void clear();

 private:
  friend class ObjectContext;
  // How many batches read last stay held.
  static constexpr std::size_t kKeptBatches = 3;

  FetchedObjects(std::weak_ptr<ObjectContext*> context, int entityIndex, std::vector<qint64> keys,
                 std::size_t batchSize)
      : context_(std::move(context)), entityIndex_(entityIndex), keys_(std::move(keys)), batchSize_(batchSize) {}
  bool batched() const { return batchSize_ > 0; }

  std::vector<ObjectRef> objects_;  // without batches
  // With batches: the identities in order, and the batches read last (newest first).
  std::weak_ptr<ObjectContext*> context_;
  int entityIndex_ = -1;
  std::vector<qint64> keys_;
  std::size_t batchSize_ = 0;
  mutable std::deque<std::vector<ObjectRef>> kept_;
};

}  // namespace platform
