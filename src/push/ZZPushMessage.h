#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

struct ZZAppPushMessage;

namespace platform {
class LookedUpObject;
}

// The categories and actions of the presentation reports (reportPresentation).
namespace push_reports {
inline const QString kAlertCategory = QStringLiteral("内部弹窗推送_SDK");
inline const QString kBannerCategory = QStringLiteral("内部TOP推送_SDK");
inline const QString kReceived = QStringLiteral("收到推送");
inline const QString kShown = QStringLiteral("显示推送");
inline const QString kTapped = QStringLiteral("点击推送");
}  // namespace push_reports

// The push library's companion: event reports, the device questions and identifiers the fetch
// needs, the parameter scrambler and the usage-analytics client. Everything outside the library is
// looked up by name in the platform's Registry, so the library links neither. Safe from
// any thread.
class ZZPushMessage {
 public:
  // The integration error of a build whose tracker kit cannot build events (older than
  // version 3.0): what() is the reason, name() "GA统计失败".
  class TrackerKitTooOld : public std::runtime_error {
   public:
    TrackerKitTooOld();
    static QString name() { return QStringLiteral("GA统计失败"); }
  };

  // Created on first use, once, whichever thread asks first.
  static ZZPushMessage& sharedInstance();

  // The tracker kit's default tracker as it was when the instance was created; null when
  // the kit was not registered or had no default tracker then.
  std::shared_ptr<platform::LookedUpObject> ga() const { return ga_; }
  // One event through `ga`; without `ga` only a log line. A tracker that cannot build
  // events throws TrackerKitTooOld.
  void trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                              std::optional<qint64> value) const;
  // One event hit in the measurement-protocol form, as the push library sends it
  // (PushLibraryTrackingId, "内部推送SDK", "2.3"): the label always, `value` never. Goes out
  // in the background; its outcome is not looked at.
  void gaMPEventWithCategory(const QString& category, const QString& action, const QString& label,
                             std::optional<qint64> value) const;
  // A presentation step of a message: the tracker-kit event, then the hit, both labelled
  // "title|msg|msgUrl" and without a value.
  void reportPresentation(const QString& category, const QString& action, const ZZAppPushMessage& message) const;

  // The usage-analytics client's jailbreak answer; false without the client.
  static bool isJailbroken();
  // The scrambler "MyLib_Secret"'s result; absent, after the alert "获取MyLib_Secret失败" /
  // "请添加MyLib_Secret.a", when no scrambler is registered.
  static std::optional<QString> EncodingString(const QString& text);
  // The device-identifier extension's values: no identifier is derived from a hardware
  // address (always ""), and the cross-application identifier (40 lower-case hex digits).
  static QString uniqueMacDeviceIdentifier();
  static QString uniqueOpenUDID();
  // Forwarded to the usage-analytics client; dropped without it.
  static void event(const QString& eventId);
  static void event(const QString& eventId, const QString& label);
  // A modal alert with one button "确定", through the registered alert presenter; written to
  // the debug log when there is none.
  static void displayAlert(const QString& title, const QString& message);

 private:
  ZZPushMessage();

  const std::shared_ptr<platform::LookedUpObject> ga_;
};
