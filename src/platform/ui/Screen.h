#pragma once

#include <QRectF>
#include <QString>

namespace ui {

// The main screen and its size class. A screen more than 480 points high is tall and uses
// the tall images; images for 480-point screens carry the suffix "_960".
class Screen {
 public:
  static QRectF bounds();  // (0, 0, 320, 568) or (0, 0, 320, 480)
  static bool isTall();
  // "bg_zc" → "bg_zc.png" on a tall screen, "bg_zc_960.png" on a 480-point one.
  static QString imageName(const QString& baseName, const QString& extension = QStringLiteral("png"));
};

}  // namespace ui
