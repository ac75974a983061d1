#include "LaunchAdImageCache.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/env/Http.h"
#include "platform/env/Log.h"
#include "platform/env/Paths.h"
#include "platform/ui/PictureReader.h"
#include "platform/ui/Screen.h"

namespace launchad {
namespace {

// Whole: on a 480-point screen the ad's pixels are cropped by their count.
constexpr ui::PictureReader::Decode kDecode = ui::PictureReader::Decode::Whole;

}  // namespace

QString LaunchAdImageCache::directory() { return QStringLiteral("%1/LunchAD").arg(platform::Paths::cachesDirectory()); }

std::optional<QString> LaunchAdImageCache::fileNameOf(const QString& imgPath) {
  qsizetype end = imgPath.size();
  while (end > 0 && imgPath.at(end - 1) == u'/') --end;
  const qsizetype start = imgPath.lastIndexOf(u'/', end - 1) + 1;
  const QString name = imgPath.mid(start, end - start);
  // "." and ".." would name the folder or its parent, and a NUL would cut the name short:
  // none of them names a file inside the folder.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(u'\0')))
    return std::nullopt;
  return name;
}

QString LaunchAdImageCache::filePath(const QString& fileName) {
  return directory() + QStringLiteral("/%1").arg(fileName);
}

bool LaunchAdImageCache::contains(const QString& fileName) { return QFileInfo(filePath(fileName)).isFile(); }

QImage LaunchAdImageCache::pictureIn(const platform::HttpResponse& answer) {
  // An error page is no picture, whatever it decodes as.
  if (!answer.succeeded()) return QImage();
  return ui::PictureReader::fromData(answer.body, ui::Screen::bounds().size(), kDecode, QStringLiteral("launch ad"));
}

QImage LaunchAdImageCache::load(const QString& fileName) {
  return ui::PictureReader::fromFile(filePath(fileName), ui::Screen::bounds().size(), kDecode,
                                     QStringLiteral("kept launch ad"));
}

void LaunchAdImageCache::store(const QImage& image, const QString& fileName) {
  const QString folder = directory();
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  QSaveFile file(filePath(fileName));
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
    platform::log(QStringLiteral("开屏广告图片缓存写入失败: %1").arg(file.errorString()));
}

}  // namespace launchad
