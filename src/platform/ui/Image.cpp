#include "Image.h"

#include <QFileInfo>
#include <QHash>
#include <mutex>

#include "resources/Bundle.h"

namespace ui {
namespace {

std::mutex cacheMutex;
QHash<QString, QImage>& cache() {
  static QHash<QString, QImage> images;  // guarded by cacheMutex
  return images;
}

QImage load(const QString& path) {
  const QFileInfo info(path);
  const QString retina = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
  QImage image;
  if (QFileInfo::exists(retina) && image.load(retina)) {
    image.setDevicePixelRatio(2);
    return image;
  }
  if (QFileInfo::exists(path)) image.load(path);
  return image;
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
