#include "Screen.h"

#include "platform/env/Device.h"

namespace ui {

QRectF Screen::bounds() { return QRectF(QPointF(0, 0), platform::Device::mainScreenSize()); }

bool Screen::isTall() { return bounds().height() > 480; }

QString Screen::imageName(const QString& baseName, const QString& extension) {
  return baseName + (isTall() ? QString() : QStringLiteral("_960")) + QLatin1Char('.') + extension;
}

}  // namespace ui
