#pragma once

#include <QByteArray>
#include <cstddef>

struct XXH3_state_s;

namespace platform {

// A 128-bit digest (XXH3) of bytes given a piece at a time, as hexadecimal text; quick
// enough to take over a whole large file. It tells bytes unchanged from ones seen before,
// not ones forged to look so.
class ContentDigest {
 public:
  ContentDigest();
  ~ContentDigest();
  ContentDigest(const ContentDigest&) = delete;
  ContentDigest& operator=(const ContentDigest&) = delete;

  void add(const char* bytes, std::size_t size);
  QByteArray hex() const;

 private:
  XXH3_state_s* state_;
};

}  // namespace platform
