#include "Snapshot.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "Font.h"

namespace ui {

QImage Snapshot::render(QWidget* widget, double scale) {
  if (!widget) return QImage();
  Font::installApplicationFont();
  const QSize size = widget->size();
  QImage image(QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale))),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  widget->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  painter.end();
  return image;
}

bool Snapshot::writePng(QWidget* widget, const QString& path, double scale) {
  const QImage image = render(widget, scale);
  if (image.isNull()) return false;
  QDir().mkpath(QFileInfo(path).absolutePath());
  return image.save(path, "PNG");
}

}  // namespace ui
