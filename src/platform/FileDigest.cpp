#include "FileDigest.h"

#include <xxhash.h>

#include <QFile>
#include <memory>
#include <vector>

namespace platform {

std::optional<QByteArray> fileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
  const std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(), &XXH3_freeState);
  if (!state || XXH3_128bits_reset(state.get()) != XXH_OK) return std::nullopt;
  std::vector<char> chunk(1 << 20);
  qint64 read = 0;
  while ((read = file.read(chunk.data(), qint64(chunk.size()))) > 0)
    XXH3_128bits_update(state.get(), chunk.data(), size_t(read));
  if (read < 0) return std::nullopt;
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state.get()));
  return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest).toHex();
}

}  // namespace platform
