#pragma once

#include <QString>

#include "platform/settings/SettingValue.h"

// The account's persisted settings and notification names, each declared once. The key
// texts are what stored settings files hold: never change them.
namespace AccountKeys {

// The registered phone number; "" when no one is registered (also after logging out).
// Writers: LogInViewController::registered, SettingViewController (log out).
// Readers: AppDelegate at launch (registration or the tabs), RecordViewController (whose
// calls to show and delete), SettingViewController, nivora-tool records.
inline const platform::SettingValue<QString> loginPhoneNumber{QStringLiteral("loginphonenumber"), QString()};

// true until the first registration has shown the guide once.
// Writer and reader: LogInViewController::registered.
inline const platform::SettingValue<bool> firstLogin{QStringLiteral("firstLogin"), true};

// The push device token as hex, sent scrambled with the registration.
// Writer: AppDelegate (push registration). Reader: LogInViewController::sendRegistration.
inline const platform::SettingValue<QString> deviceToken{QStringLiteral("deviceToken"), QString()};

// Set once access to the address book was granted or the service contact added: the
// address-book component then (re)loads the contacts.
// Writer and reader: AddressBookPeration.
inline const platform::SettingValue<bool> needLoadContactAddressBook{QStringLiteral("NeedLoadContactAddressBook"),
                                                                     false};

// Posted (object: the bool answer) when the user has answered the address-book access
// prompt. Poster: AddressBookPeration. Observer: ShowImageViewController (the guide).
inline const QString addressBookAuthorizationNotification = QStringLiteral("AssressBookAuthorizationSuccess");

// Posted on the main thread when the contacts are loaded and hold the service contact.
// Poster: AddressBookPeration. Observer: the records screen (its rows show names from then on).
inline const QString addressBookLoadedNotification = QStringLiteral("LoadOverContactAddressBookPeration");

// Registers the defaults above; at launch, before any reader.
inline void registerDefaults(platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults()) {
  loginPhoneNumber.registerDefault(defaults);
  firstLogin.registerDefault(defaults);
  deviceToken.registerDefault(defaults);
  needLoadContactAddressBook.registerDefault(defaults);
}

}  // namespace AccountKeys
