#pragma once

#include <QString>
#include <optional>

// The push library's companion: the device questions and identifiers the fetch needs, the
// parameter scrambler and the usage-analytics client. Everything outside the library is
// looked up by name in the platform's Registry, so the library links neither. Safe from
// any thread.
class ZZPushMessage {
 public:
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
};
