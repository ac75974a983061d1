#include "Image.h"

#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <future>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/env/Environment.h"
#include "resources/Bundle.h"

namespace ui {
namespace {

std::mutex cacheMutex;
QHash<QString, QImage>& cache() {
  static QHash<QString, QImage> images;  // guarded by cacheMutex
  return images;
}
// Resource images being read ahead, by path; gone once in the cache, or, for those not
// kept, once named() has taken the picture.
QHash<QString, std::shared_future<QImage>>& reading() {
  static QHash<QString, std::shared_future<QImage>> images;  // guarded by cacheMutex
  return images;
}

bool isResource(const QString& path) { return path.startsWith(QLatin1Char(':')); }

// Pictures of the screen's size (the launch cover, the guide's pages: 2.9 MB decoded at
// double resolution) are shown once and are not kept: kept, each would hold its megabytes
// for the whole run after its view is gone. Icons and bar backgrounds are kept.
constexpr qsizetype kLargestKeptBytes = 1024 * 1024;

bool isKept(const QString& path, const QImage& image) {
  return isResource(path) && !image.isNull() && image.sizeInBytes() <= kLargestKeptBytes;
}

QString resourcePath(const QString& name) { return resources::Bundle::resourcePath() + QLatin1Char('/') + name; }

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
  const QString retina =
      info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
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
  return withContentsOfFile(resourcePath(name));
}

QImage Image::withContentsOfFile(const QString& path) {
  std::shared_future<QImage> pending;
  {
    std::lock_guard lock(cacheMutex);
    auto found = cache().constFind(path);
    if (found != cache().constEnd()) return *found;
    pending = reading().value(path);
  }
  if (pending.valid()) {
    QImage image = pending.get();
    // A picture not kept was read ahead for this one use.
    std::lock_guard lock(cacheMutex);
    reading().remove(path);
    return image;
  }
  QImage image = load(path);
  if (isKept(path, image)) {
    std::lock_guard lock(cacheMutex);
    cache().insert(path, image);
  }
  return image;
}

void Image::readAhead(const QString& name) { readAhead(QStringList{name}); }

void Image::readAhead(const QStringList& names) {
  std::vector<std::pair<QString, std::shared_ptr<std::promise<QImage>>>> reads;
  {
    std::lock_guard lock(cacheMutex);
    for (const QString& name : names) {
      const QString path = resourcePath(name);
      if (name.isEmpty() || cache().contains(path) || reading().contains(path)) continue;
      auto read = std::make_shared<std::promise<QImage>>();
      reading().insert(path, read->get_future().share());
      reads.emplace_back(path, std::move(read));
    }
  }
  if (reads.empty()) return;
  platform::Environment::current().startThread([reads = std::move(reads)] {
    for (const auto& [path, read] : reads) {
      const QImage image = load(path);
      {
        std::lock_guard lock(cacheMutex);
        if (isKept(path, image)) {
          cache().insert(path, image);
          reading().remove(path);
        }
      }
      read->set_value(image);
    }
  });
}

}  // namespace ui
