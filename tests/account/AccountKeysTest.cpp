#include "account/AccountKeys.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

namespace {

// A settings file of the test's own, so registered defaults do not leak into other tests.
class AccountKeysTest : public ::testing::Test {
 protected:
  QString filePath() const { return dir_.filePath(QStringLiteral("defaults.json")); }
  QTemporaryDir dir_;
  platform::UserDefaults defaults_{dir_.filePath(QStringLiteral("defaults.json"))};
};

// Stored settings files hold these texts: a renamed key would log every user out.
TEST_F(AccountKeysTest, KeyAndNotificationTextsAreThoseStoredFilesAndObserversUse) {
  EXPECT_EQ(AccountKeys::loginPhoneNumber.key(), "loginphonenumber");
  EXPECT_EQ(AccountKeys::firstLogin.key(), "firstLogin");
  EXPECT_EQ(AccountKeys::deviceToken.key(), "deviceToken");
  EXPECT_EQ(AccountKeys::needLoadContactAddressBook.key(), "NeedLoadContactAddressBook");
  EXPECT_EQ(AccountKeys::addressBookAuthorizationNotification, "AssressBookAuthorizationSuccess");
  EXPECT_EQ(AccountKeys::addressBookLoadedNotification, "LoadOverContactAddressBookPeration");
}

TEST_F(AccountKeysTest, RegisteredDefaultsAreReadUntilAValueIsStoredAndAreNeverWritten) {
  EXPECT_FALSE(AccountKeys::firstLogin.value(defaults_));
  AccountKeys::registerDefaults(defaults_);
  EXPECT_TRUE(AccountKeys::firstLogin.value(defaults_));
  EXPECT_EQ(AccountKeys::loginPhoneNumber.value(defaults_), "");
  EXPECT_FALSE(QFile::exists(filePath()));

  AccountKeys::firstLogin.setValue(false, defaults_);
  EXPECT_FALSE(AccountKeys::firstLogin.value(defaults_));
  EXPECT_EQ(defaults_.objectForKey(QStringLiteral("firstLogin")), QVariant(false));
}

// A value written through its declaration is the one a reader of the raw key sees, and
// back, for each type a table declares.
TEST_F(AccountKeysTest, DeclaredValuesAreStoredUnderTheirKeyWithTheirType) {
  AccountKeys::loginPhoneNumber.setValue(QStringLiteral("13912345678"), defaults_);
  EXPECT_EQ(defaults_.stringForKey(QStringLiteral("loginphonenumber")), "13912345678");
  defaults_.setBool(true, QStringLiteral("NeedLoadContactAddressBook"));
  EXPECT_TRUE(AccountKeys::needLoadContactAddressBook.value(defaults_));

  const platform::SettingValue<qint64> count{QStringLiteral("count"), 0};
  count.setValue(7, defaults_);
  EXPECT_EQ(defaults_.objectForKey(QStringLiteral("count")), QVariant(qint64{7}));
  defaults_.setObject(QStringLiteral("12"), QStringLiteral("count"));
  EXPECT_EQ(count.value(defaults_), 12);

  // What was written reaches the file, and a second reader of it.
  platform::UserDefaults reread(filePath());
  EXPECT_EQ(AccountKeys::loginPhoneNumber.value(reread), "13912345678");
}

}  // namespace
