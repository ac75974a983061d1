#pragma once

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "LaunchAdAnswer.h"
#include "maker/LookedUpComponents.h"
#include "platform/ui/Button.h"

namespace ui {
class Window;
}

// Posted once per start of the launch ad, when its view has left the main window (or at
// once, when there is no ad to show). No object, no user info.
inline const QString kLunchADFinishedNotification = QStringLiteral("LunchADFinishedNotification");
// The launch ad's full-screen view carries this tag in the main window.
inline constexpr int kLaunchAdViewTag = 996;

// An integration error of the build: the promotion component cannot be reached.
class LaunchAdIntegrationError : public std::runtime_error {
 public:
  LaunchAdIntegrationError(const QString& name, const QString& reason);
  QString name() const { return name_; }
  QString reason() const { return reason_; }

 private:
  QString name_;
  QString reason_;
};

// The maker's launch-ad library. At start-up it covers the main window with the launch
// image, asks the ad service for the current ads, keeps the ad image in the image cache,
// shows the ad, leads a tap on it to the promotion component, and ends with
// "LunchADFinishedNotification": at the first of six seconds after the start, three
// seconds after the ad appeared, or a tap; at once when there is nothing to show. Every
// outcome is reported (measurement-protocol hits with AdLibraryTrackingId, the tracker kit,
// the usage-analytics client).
//
// The tracker kit, the usage-analytics client and ZOVGetMAC are looked up by name in the
// platform's Registry; a missing reporting channel drops its report, a missing ZOVGetMAC
// is an integration error (LaunchAdIntegrationError).
//
// Lifetime: the host makes one with create(), starts it and drops it. Its pending ends
// keep it alive; it goes when the last of them has run (or has been dropped with the main
// window). REQUIRES: main thread, for everything; the main window exists (ui::Window::
// mainWindow()) and is shown.
class AdFirstLunchDownloader : public std::enable_shared_from_this<AdFirstLunchDownloader> {
 public:
  static std::shared_ptr<AdFirstLunchDownloader> create();
  ~AdFirstLunchDownloader();

  // The fade of the ad's appearance and end, in seconds (no fade while the kit's
  // animations are off).
  static constexpr double kFadeSeconds = 0.5;
  static constexpr double kLatestEndSeconds = 6.0;
  static constexpr double kShowSeconds = 3.0;
  static constexpr double kRequestTimeoutSeconds = 3.0;

  // Covers the main window with the launch image (image480 on a 480-point screen, else
  // image568), then fetches and shows the ad. The fetch (two synchronous requests of at
  // most three seconds each, on this thread) starts on the turn of the event loop after
  // the cover has been painted, so the launch image is on the screen while it blocks.
  void getLunchAdFromAppID(const QString& appId, const QString& image480, const QString& image568);
  // Starts reading the launch image getLunchAdFromAppID covers the window with, on a thread
  // of its own: a launch that shows the ad has it read while its screens are built.
  static void readCoverAhead(const QString& image480, const QString& image568);
  // Fetches and checks the answer, resolves each ad's image and shows each ad in turn.
  void startDownloadAdApp(const QString& adUrl);

  // Shows one ad (image may be null) and schedules its end three seconds later.
  void getLunchADDict(const launchad::LaunchAd& ad, const QImage& image);
  // The ad view's tap action.
  void pressedLunchAD();
  // Hands the tap to ZOVGetMAC. Throws LaunchAdIntegrationError without it.
  void lunchAdGotoDownLoad(const QString& appId, const QString& url);
  // Removes the ad view if the main window still holds it, then posts the notification;
  // does nothing once it has gone.
  void adTimeDone();
  // The part of the image's pixels inside the rectangle, origin top-left.
  static QImage imageWithRect(const QRect& rect, const QImage& image);
  [[noreturn]] static void displayAlert(const QString& name, const QString& reason);

  // Reports.
  void protocolGAWithTid(const QString& tid, const QString& category, const QString& ea, const QString& ev,
                         const QString& el);
  void protocolViewWithCategory(const QString& screenName);
  void trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                              std::optional<qint64> value);
  void sendView(const QString& screenName);
  static void event(const QString& eventId);
  static void event(const QString& eventId, const QString& label);

  ui::Button* adImageButton() const { return adImageButton_; }
  QString jampUrl() const { return jampUrl_; }
  QString AppIDStr() const { return AppIDStr_; }
  const nlohmann::json& lunchDict() const { return shownAd_.element; }
  std::shared_ptr<platform::LookedUpObject> ga() const { return ga_; }

 private:
  AdFirstLunchDownloader() = default;

  // Reports the failure and ends the launch ad at once. withTracker: the tracker-kit half
  // of the report is sent too.
  void stopWithFailure(const QString& reason, bool withTracker = true);
  // Resolves one ad's image from the cache or the network; false after a failure.
  bool showAd(const launchad::LaunchAd& ad);
  void scheduleEnd(double seconds);

  std::shared_ptr<platform::LookedUpObject> ga_;
  // Owned by the main window once added; gone after the ad's end.
  QPointer<ui::Button> adImageButton_;
  QString jampUrl_;
  QString AppIDStr_;
  launchad::LaunchAd shownAd_;  // the ad last resolved (lunchDict its description)
  // When the end scheduled at the start falls due.
  QDateTime latestEnd_;
};
