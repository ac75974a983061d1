#include "platform/store/ContentDigest.h"

#include <xxhash.h>

#include <new>

namespace platform {

ContentDigest::ContentDigest() : state_(XXH3_createState()) {
  if (!state_) throw std::bad_alloc();
  XXH3_128bits_reset(state_);
}

ContentDigest::~ContentDigest() { XXH3_freeState(state_); }

void ContentDigest::add(const char* bytes, std::size_t size) { XXH3_128bits_update(state_, bytes, size); }

QByteArray ContentDigest::hex() const {
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state_));
  return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest).toHex();
}

}  // namespace platform
