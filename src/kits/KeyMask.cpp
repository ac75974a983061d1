#include "KeyMask.h"

namespace kits {

QString maskedKey(const QString& key) {
  // Short keys would be mostly revealed by four characters; hide them whole.
  if (key.size() < 12) return QStringLiteral("****");
  return key.left(2) + QStringLiteral("****") + key.right(2);
}

}  // namespace kits
