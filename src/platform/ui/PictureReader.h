#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace ui {

// Pictures that peers send (launch ads, icons, banners) and the copies kept of them, decoded
// only once their size, read from the file's header, suits the place they are shown in: a
// PNG of a few kilobytes may unpack to a hundred megabytes. Safe from any thread.
class PictureReader {
 public:
  // Device pixels per point on the handset: a place of 20 x 20 points is 40 x 40 pixels.
  static constexpr double kPixelsPerPoint = 2;
  // A picture with more than this many times the pixels of its place (4 times each side)
  // is refused...
  static constexpr qint64 kMostPixelsPerPlacePixel = 16;
  // ...unless it has no more than these: an icon drawn for a larger screen (stores hand out
  // icons up to 1024 x 1024) is still shown.
  static constexpr qint64 kPixelsAlwaysAllowed = 1024 * 1024;

  enum class Decode {
    Whole,          // at its own size, for a picture whose pixels are cropped by their count
    ShrunkToPlace,  // no larger than it takes to cover the place, in its own proportions
  };

  // The picture for a place of `place` points; a null image when the data is no picture,
  // when its size cannot be read before decoding, or when it is refused as far larger than
  // the place (logged, with `what` naming the picture).
  static QImage fromData(const QByteArray& data, const QSizeF& place, Decode decode, const QString& what);
  static QImage fromFile(const QString& path, const QSizeF& place, Decode decode, const QString& what);

  // Whether a picture of `pixels` is decoded for a place of `place` points.
  static bool suits(const QSize& pixels, const QSizeF& place);
};

}  // namespace ui
