// Reading the maker's links, and the archived form of a text list.
#include "promotion/PromotionLinks.h"

#include <gtest/gtest.h>

#include "config/ServiceEndpoints.h"
#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/settings/KeyedArchive.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/StartupSettings.h"
#include "promotion/ZOVGetMAC.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

namespace {

TEST(FindAppidFromStr, TakesTheTextBetweenTheFirstMarkers) {
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"https://store.example/cn/app/id12345?mt=8", QStringLiteral("12345")},
      {"http://x/id1?mt=8&id2?mt=8", QStringLiteral("1")},
      {"http://x/idabc?mt=8", QStringLiteral("abc")},
      {"http://x/app/id?mt=8", std::nullopt},                  // nothing between
      {"http://x/?mt=8/id123", std::nullopt},                  // markers the wrong way round
      {"http://x/app/id123", std::nullopt},                    // no "?mt=8"
      {"http://x/app/123?mt=8", std::nullopt},                 // no "/id"
      {"http://x/id?mt/id5?mt=8", QStringLiteral("?mt/id5")},  // the first "/id" counts
      {"", std::nullopt}};
  for (const auto& [link, expected] : cases)
    EXPECT_EQ(PromotionLinks::findAppidFromStr(QString::fromUtf8(link)), expected) << link;
}

TEST(LeadingIntegerValue, ReadsLeadingDigitsLikeTheMakersLibraries) {
  const std::pair<const char*, qint64> cases[] = {
      {"123", 123}, {"12ab", 12}, {"ab12", 0},
      {"", 0},      {" 7", 7},    {"-5", -5},
      {"+9", 9},    {"0", 0},     {"99999999999999999999", 999999999999999999}};
  for (const auto& [text, value] : cases)
    EXPECT_EQ(PromotionLinks::leadingIntegerValue(QString::fromUtf8(text)), value) << text;
}

TEST(IsSafeToOpen, OnlyWebLinksWithAHost) {
  const std::pair<const char*, bool> cases[] = {{"http://promo.example/a", true},
                                                {"HTTPS://promo.example", true},
                                                {"https://127.0.0.1:8170/store", true},
                                                {"file:///etc/passwd", false},
                                                {"javascript:alert(1)", false},
                                                {"data:text/html,x", false},
                                                {"itms-services://?action=x", false},
                                                {"tel:10086", false},
                                                {"nivora://x", false},
                                                {"http:/nohost", false},
                                                {"//promo.example/a", false},
                                                {"", false}};
  for (const auto& [link, safe] : cases) EXPECT_EQ(PromotionLinks::isSafeToOpen(QString::fromUtf8(link)), safe) << link;
}

// The kind of a link by the store's web address and the system version.
struct KindCase {
  const char* link;  // "{store}": the store's web address
  const char* system;
  int kind;
};

TEST(ConvertPushUrlTypeByUrl, StoreLinksFromSystemSixEnterpriseLinksAndTheRest) {
  const platform::StartupSettings store(
      {{QStringLiteral("NIVORA_STORE_WEB_ADDRESS"), QStringLiteral("store.example/pages")}});
  const KindCase cases[] = {{"http://{store}/app/id1?mt=8", "8.0", 0},
                            {"https://{store}/app/id1?mt=8", "6.0", 0},
                            {"http://{store}/app/id1?mt=8", "5.1", 2},
                            {"https://{store}", "7.1", 0},
                            {"ftp://{store}/x", "8.0", 2},
                            {"http://other.example/{store}", "8.0", 2},
                            {"HTTP://{store}/x", "8.0", 2},
                            {"itms-services://?action=download", "8.0", 1},
                            {"itms-services://?action=download", "5.1", 1},
                            {"http://store.example/app", "8.0", 2},
                            {"", "8.0", 2}};
  for (const KindCase& c : cases) {
    testing_support::handset().setSystemVersion(QString::fromLatin1(c.system));
    const QString link =
        QString::fromLatin1(c.link).replace(QStringLiteral("{store}"), QStringLiteral("store.example/pages"));
    EXPECT_EQ(ZOVGetMAC::sendMessage().convertPushUrlTypeByUrl(link), c.kind) << c.link << " on " << c.system;
  }
}

TEST(StoreEndpoints, LookUpAndProductPageLieUnderTheStoresWebAddress) {
  const platform::StartupSettings store(
      {{QStringLiteral("NIVORA_STORE_WEB_ADDRESS"), QStringLiteral("store.example:81/pages/")}});
  EXPECT_EQ(ServiceEndpoints::storeWebAddress(), QStringLiteral("store.example:81/pages"));
  EXPECT_EQ(ServiceEndpoints::storeLookup(QStringLiteral("42")),
            QStringLiteral("http://store.example:81/pages/lookup?id=42"));
  EXPECT_EQ(ServiceEndpoints::storeProductPage(QStringLiteral("42")),
            QStringLiteral("http://store.example:81/pages/app/id42?mt=8"));
  EXPECT_EQ(ZOVGetMAC::sendMessage().findAppidFromStr(ServiceEndpoints::storeProductPage(QStringLiteral("42"))),
            QStringLiteral("42"));
}

TEST(KeyedArchive, KeepsAListAndRefusesWhatIsNoArchive) {
  const QStringList list{"11,a", "", "中文,x"};
  const QByteArray data = platform::KeyedArchive::archivedDataWithRootObject(list);
  EXPECT_EQ(platform::KeyedArchive::unarchiveObjectWithData(data), std::optional(list));
  EXPECT_EQ(platform::KeyedArchive::unarchiveObjectWithData(data.left(data.size() - 1)), std::nullopt) << "cut short";
  EXPECT_EQ(platform::KeyedArchive::unarchiveObjectWithData(data + "x"), std::nullopt) << "bytes after the list";
  QByteArray otherVersion = data;
  otherVersion[7] = 2;
  EXPECT_EQ(platform::KeyedArchive::unarchiveObjectWithData(otherVersion), std::nullopt);
  EXPECT_EQ(platform::KeyedArchive::unarchiveObjectWithData(QByteArray()), std::nullopt);
}

}  // namespace
