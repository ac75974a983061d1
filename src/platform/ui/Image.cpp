#include "Image.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <mutex>

#include "resources/Bundle.h"

namespace ui {
namespace {

std::mutex cacheMutex;
QHash<QString, QImage>& cache() {
  static QHash<QString, QImage> images;  // guarded by cacheMutex
  return images;
}

// A file named .png is read by the PNG reader built into Qt. Left to guess, Qt loads every
// image plug-in installed (SVG, JPEG, ...) to ask each whether it reads the file: about a tenth of
// the time to the first frame, for pictures that are all PNG.
QImage read(const QString& path) {
  QImageReader reader(path);
  if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
  }
  return reader.read();
}

QImage load(const QString& path) {
  const QFileInfo info(path);
  const QString retina = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
  if (QFileInfo::exists(retina)) {
    QImage image = read(retina);
    if (!image.isNull()) {
      image.setDevicePixelRatio(2);
      return image;
    }
  }
  return QFileInfo::exists(path) ? read(path) : QImage();
}

}  // namespace

QImage Image::named(const QString& name) {
  if (name.isEmpty()) return QImage();
  return withContentsOfFile(resources::Bundle::resourcePath() + QLatin1Char('/') + name);
}

QImage Image::withContentsOfFile(const QString& path) {
  {
    std::lock_guard lock(cacheMutex);
    auto found = cache().constFind(path);
    if (found != cache().constEnd()) return *found;
  }
  QImage image = load(path);
  if (!image.isNull() && path.startsWith(QLatin1Char(':'))) {
    std::lock_guard lock(cacheMutex);
    cache().insert(path, image);
  }
  return image;
}

}  // namespace ui
