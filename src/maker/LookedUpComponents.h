#pragma once

#include <QString>
#include <memory>
#include <optional>

// The components the maker's libraries look up by name in the Registry, the name each is
// registered under, and the interface it is registered as. The application registers the
// real ones at start-up (app/ComponentRegistration); a library that finds one missing
// behaves as its contract says (drops the report, or alerts).
//
//   name              interface                  registered by the application as
//   "AnalyticsTracker" TrackerKitComponent       the analytics tracker kit
//   "UsageAnalytics"   UsageAnalyticsComponent   the usage-analytics service client
//   "MyLib_Secret"     ScramblerComponent        the parameter scrambler
//   "AlertPresenter"   AlertPresenterComponent   modal alerts for libraries without screens
//   "ZOVGetMAC"        PromotionComponent        the promotion component
namespace platform {

namespace component_names {
inline const QString kAnalyticsTracker = QStringLiteral("AnalyticsTracker");
inline const QString kUsageAnalytics = QStringLiteral("UsageAnalytics");
inline const QString kMyLibSecret = QStringLiteral("MyLib_Secret");
inline const QString kAlertPresenter = QStringLiteral("AlertPresenter");
inline const QString kZOVGetMAC = QStringLiteral("ZOVGetMAC");
}  // namespace component_names

// An object handed out by a looked-up component, whose operations are asked for one by one
// (dynamic_cast to the operation's interface): a caller uses an operation only when the
// object offers it.
class LookedUpObject {
 public:
  virtual ~LookedUpObject() = default;
};

// An operation a tracker may offer: one event hit. `value` is absent when not given.
class EventTrackingOperation {
 public:
  virtual ~EventTrackingOperation() = default;
  virtual void trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                                      std::optional<qint64> value) = 0;
};

// An operation a tracker may offer: names the screen (its "cd" field) and sends an
// application-view hit for it.
class ScreenViewTrackingOperation {
 public:
  virtual ~ScreenViewTrackingOperation() = default;
  virtual void sendView(const QString& screenName) = 0;
};

class TrackerKitComponent {
 public:
  virtual ~TrackerKitComponent() = default;
  // Null while the kit has no default tracker.
  virtual std::shared_ptr<LookedUpObject> defaultTracker() const = 0;
};

class UsageAnalyticsComponent {
 public:
  virtual ~UsageAnalyticsComponent() = default;
  virtual void event(const QString& eventId) = 0;
  virtual void event(const QString& eventId, const QString& label) = 0;
  virtual bool isJailbroken() const = 0;
};

class ScramblerComponent {
 public:
  virtual ~ScramblerComponent() = default;
  virtual QString EncodingString(const QString& text) const = 0;
  // Absent when the text is not a scrambled value.
  virtual std::optional<QString> DecodeString(const QString& text) const = 0;
};

// Shows a modal alert with one button. Safe from any thread: the alert appears later on the
// main thread.
class AlertPresenterComponent {
 public:
  virtual ~AlertPresenterComponent() = default;
  virtual void displayAlert(const QString& title, const QString& message, const QString& buttonTitle) = 0;
};

// The promotion component's shared instance, as the launch-ad library uses it.
class PromotionInstance {
 public:
  virtual ~PromotionInstance() = default;
  // A tap on the launch ad: the advertised application's id and its download link.
  virtual void LunchADGotoDownLoad(const QString& appId, const QString& url) = 0;
};

class PromotionComponent {
 public:
  virtual ~PromotionComponent() = default;
  // The shared instance; null when it cannot be had (an integration error of the caller's).
  virtual std::shared_ptr<PromotionInstance> sendMessage() const = 0;
};

}  // namespace platform
