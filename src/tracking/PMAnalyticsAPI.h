#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "maker/LookedUpComponents.h"

// The promotion component's gate to reporting and scrambling. Everything behind it is
// looked up by name in the platform's Registry: the analytics tracker kit, the
// usage-analytics client and the scrambler "MyLib_Secret". A missing reporting channel
// drops the report without a word; a missing scrambler is an integration error the user is
// told about with an alert. Safe from any thread.
class PMAnalyticsAPI {
 public:
  // Created on first use, once, whichever thread asks first.
  static PMAnalyticsAPI& sharedInstance();

  // The tracker kit's default tracker as it was when the instance was created; null when
  // the kit was not registered or had no default tracker then.
  std::shared_ptr<platform::LookedUpObject> ga() const { return ga_; }

  // Forwarded to `ga` when it offers the event operation; otherwise nothing happens.
  void trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                              std::optional<qint64> value) const;

  // A modal alert with the title, the message and the single button "确定", through the
  // registered alert presenter; written to the debug log when there is none.
  static void displayAlert(const QString& title, const QString& message);

  // The scrambler's result; absent (after the alert "获取MyLib_Secret失败" / "请添加MyLib_Secret.a")
  // when no scrambler is registered. DecodeString is also absent for a text that is not a
  // scrambled value.
  static std::optional<QString> EncodingString(const QString& text);
  static std::optional<QString> DecodeString(const QString& text);

  // The usage-analytics client's jailbreak probe; false without the client.
  static bool isJailbroken();
  // Forwarded to the usage-analytics client; dropped without it.
  static void event(const QString& eventId);
  static void event(const QString& eventId, const QString& label);

 private:
  PMAnalyticsAPI();

  const std::shared_ptr<platform::LookedUpObject> ga_;
};
