#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace platform {
struct HttpResponse;
}

namespace launchad {

// The launch ad's image on disk: at most one PNG in the "LunchAD" folder of the caches
// directory, named by the last path component of the ad's "ImgPath". A file present under
// that name is used as it is: no network, no age check. It outlives the process.
// REQUIRES: main thread (the library's one thread).
class LaunchAdImageCache {
 public:
  // The caches directory followed by "/LunchAD".
  static QString directory();

  // The last path component of an "ImgPath", read as a file-system path: the text after the
  // last "/", trailing slashes ignored, query text kept. Nothing when that is empty, or
  // when it cannot name a file inside the folder ("." or "..", or holding a NUL).
  static std::optional<QString> fileNameOf(const QString& imgPath);
  static QString filePath(const QString& fileName);

  // Whether a file is kept under the name.
  static bool contains(const QString& fileName);
  // The picture an image download brought: only a 2xx answer's body is one, and only one
  // that suits the full screen it covers (ui::PictureReader); else a null image.
  static QImage pictureIn(const platform::HttpResponse& answer);
  // The kept image; a null image when the file no longer decodes or no longer suits the
  // screen.
  static QImage load(const QString& fileName);
  // Empties the folder, then writes the image's PNG form under the name atomically: the
  // one image kept from now on. Errors are logged and otherwise ignored.
  static void store(const QImage& image, const QString& fileName);
};

}  // namespace launchad
