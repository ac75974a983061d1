#include "Palette.h"

namespace palette {

QFont font(double pixelSize, bool bold) {
  QFont font(QStringLiteral("Noto Sans CJK SC"));
  font.setPixelSize(int(pixelSize + 0.5));
  font.setBold(bold);
  return font;
}

}  // namespace palette
