#include "PictureReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QtMath>
#include <algorithm>

#include "platform/env/Log.h"

namespace ui {
namespace {

QSize placePixels(const QSizeF& place) {
  return QSize(qCeil(place.width() * PictureReader::kPixelsPerPoint),
               qCeil(place.height() * PictureReader::kPixelsPerPoint));
}

QImage read(QImageReader& reader, const QSizeF& place, PictureReader::Decode decode, const QString& what) {
  const QSize pixels = reader.size();
  if (!pixels.isValid() || pixels.isEmpty()) return QImage();
  if (!PictureReader::suits(pixels, place)) {
    const QSize shown = placePixels(place);
    platform::log(QStringLiteral("%1 refused: %2 x %3 pixels, far more than the %4 x %5 it is shown at")
                      .arg(what)
                      .arg(pixels.width())
                      .arg(pixels.height())
                      .arg(shown.width())
                      .arg(shown.height()));
    return QImage();
  }
  if (decode == PictureReader::Decode::ShrunkToPlace) {
    const QSize shown = placePixels(place);
    const double scale = std::max(static_cast<double>(shown.width()) / pixels.width(),
                                  static_cast<double>(shown.height()) / pixels.height());
    if (scale < 1)
      reader.setScaledSize(
          QSize(std::max(1, qCeil(pixels.width() * scale)), std::max(1, qCeil(pixels.height() * scale))));
  }
  return reader.read();
}

}  // namespace

bool PictureReader::suits(const QSize& pixels, const QSizeF& place) {
  const QSize shown = placePixels(place);
  const qint64 allowed = std::max(kMostPixelsPerPlacePixel * shown.width() * shown.height(), kPixelsAlwaysAllowed);
  return static_cast<qint64>(pixels.width()) * pixels.height() <= allowed;
}

QImage PictureReader::fromData(const QByteArray& data, const QSizeF& place, Decode decode, const QString& what) {
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return read(reader, place, decode, what);
}

QImage PictureReader::fromFile(const QString& path, const QSizeF& place, Decode decode, const QString& what) {
  QImageReader reader(path);
  // Kept copies are PNG whatever their names say ("ad.jpg").
  reader.setDecideFormatFromContent(true);
  return read(reader, place, decode, what);
}

}  // namespace ui
