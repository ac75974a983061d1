#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

namespace ui {

// The handset's "system font" in points, always the CJK family installed with the
// application, so text renders alike whatever the machine's locale and font settings.
class Font {
 public:
  static constexpr const char* kFamily = "Noto Sans CJK SC";

  static QFont system(double size);
  static QFont boldSystem(double size);
  // Makes the family the application's default font. Idempotent; the kit's windows call it.
  // REQUIRES: a QGuiApplication exists.
  static void installApplicationFont();
  // Reads the machine's fonts (fontconfig's configuration and cache, Qt's font database) on
  // a thread of its own, so a launch builds its screens meanwhile: the first text measured or
  // drawn would read them on the main thread, and waits only for what is left of that.
  // REQUIRES: a QGuiApplication exists.
  static void readAhead();
  // The size of `text` drawn with `font` within `constraint` (a zero or negative extent is
  // unbounded), wrapping at word boundaries when `wrap` is set.
  static QSizeF measure(const QString& text, const QFont& font, const QSizeF& constraint, bool wrap);
};

}  // namespace ui
