#pragma once

#include <QRectF>
#include <QString>

namespace ui {

// The handset's status bar: 20 points at the top of the screen window, shared by the
// whole application. From system version 7 on it lies over the content (transparent);
// before 7 it is opaque and the window's content starts below it. REQUIRES: main thread.
//
// The bar follows the interface orientation. The screen's bounds stay portrait-based, so
// in another orientation the bar's frame lies along another edge of them; the kit itself
// still draws the bar and lays windows out in portrait (only code that listens for the
// will-change notification turns with it).
class StatusBar {
 public:
  enum class Style { Default, LightContent };
  // Where the handset's home button is: below (portrait), above, on the left or on the right.
  enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
  static constexpr double kHeight = 20;
  // How long the handset takes to turn the bar, in seconds.
  static constexpr double kOrientationAnimationDuration = 0.3;

  static bool hidden();
  static void setHidden(bool hidden);
  static Style style();
  static void setStyle(Style style);
  // In the screen's (portrait) coordinates: (0, 0, screen width, 20) in portrait, along the
  // bottom edge upside down, a 20-point strip along the left (home button on the left) or
  // the right edge in landscape; empty while hidden.
  static QRectF frame();
  // True when the bar lies over the content rather than above it.
  static bool overlaysContent();

  static Orientation statusBarOrientation();
  static bool isLandscape(Orientation orientation);
  // The device turned: posts kWillChangeFrameNotification with the bar's new frame under
  // kFrameUserInfoKey. statusBarOrientation() already answers the new orientation while
  // the observers run, as they lay themselves out for it. Nothing happens when the
  // orientation stays.
  static void setStatusBarOrientation(Orientation orientation);
  static double statusBarOrientationAnimationDuration() { return kOrientationAnimationDuration; }
};

inline const QString kWillChangeStatusBarFrameNotification =
    QStringLiteral("UIApplicationWillChangeStatusBarFrameNotification");
inline const QString kStatusBarFrameUserInfoKey = QStringLiteral("UIApplicationStatusBarFrameUserInfoKey");

}  // namespace ui
