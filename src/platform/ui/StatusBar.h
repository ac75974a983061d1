#pragma once

#include <QRectF>

namespace ui {

// The handset's status bar: 20 points at the top of the screen window, shared by the
// whole application. From system version 7 on it lies over the content (transparent);
// before 7 it is opaque and the window's content starts below it. REQUIRES: main thread.
class StatusBar {
 public:
  enum class Style { Default, LightContent };
  static constexpr double kHeight = 20;

  static bool hidden();
  static void setHidden(bool hidden);
  static Style style();
  static void setStyle(Style style);
  // (0, 0, screen width, 20), or empty while hidden.
  static QRectF frame();
  // True when the bar lies over the content rather than above it.
  static bool overlaysContent();
};

}  // namespace ui
