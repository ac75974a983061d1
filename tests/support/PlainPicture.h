#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace testing_support {

// An encoded picture of one colour: it compresses to almost nothing, so even one of
// 5500 x 5500 pixels (115 MB decoded) is a PNG of a few tens of kilobytes.
inline QByteArray plainPicture(QSize size, const char* format = "PNG") {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(QColor(40, 120, 200));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, format);
  return data;
}

}  // namespace testing_support
