// The application icon for desktops: the handset icon as a rounded tile with a margin, as
// desktop icon themes draw theirs, at the sizes of the hicolor theme ("desktop/nivora-N"
// is N pixels square).
#include <QPainter>

#include "Drawing.h"
#include "Registry.h"

namespace {

void desktopIcon(QPainter& p, const QSizeF& size) {
  const double margin = size.width() / 16;
  drawing::appIcon(p, QRectF(QPointF(margin, margin), size - QSizeF(2 * margin, 2 * margin)), true);
}

}  // namespace

void addDesktopIcons(Registry& registry) {
  for (const int pixels : {48, 64, 128, 256})
    registry[QStringLiteral("desktop/nivora-%1").arg(pixels)] = {QSizeF(pixels / 2.0, pixels / 2.0), desktopIcon};
}
