// The promotion component in the launch and the push-message tap hand-off.
#include <QVariantMap>

#include "app/e2e/AppTest.h"
#include "BuildSettings.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "promotion/ZOVGetMAC.h"
#include "support/QtPrinters.h"

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

QStringList reportedHits(services::ReferenceServicesFixture& services) {
  ZOVGetMAC::waitForReports();
  QStringList ids;
  for (const auto& request : services.services().requests().list("/DynamicCDN/HitAndDownLoad/"))
    ids << QString::fromStdString(request.parameters.value("advertisedId", std::string())) + u'/' +
               QString::fromStdString(request.parameters.value("appid", std::string()));
  return ids;
}

TEST_F(AppTest, LaunchStartsThePromotionComponentWithTheStoreIdWhichRetriesThePendingReports) {
  defaults().setObject(QStringList{QStringLiteral("301")}, kUnpassListKey);
  defaults().setObject(QStringLiteral("1"), kUnpassListNewCheckKey);
  launch();
  EXPECT_EQ(ZOVGetMAC::sendMessage().myAppId(), QString::fromLatin1(build_settings::StoreAppId));
  EXPECT_EQ(ZOVGetMAC::sendMessage().clientType(), 0);
  EXPECT_EQ(reportedHits(services), QStringList{QStringLiteral("301/") + QString::fromLatin1(build_settings::StoreAppId)});
  EXPECT_EQ(defaults().stringArrayForKey(kUnpassListKey), QStringList());
}

TEST_F(AppTest, ATappedPushMessageReachesThePromotionComponent) {
  launch();
  const QVariantMap message{{QStringLiteral("appID"), QStringLiteral("777")},
                            {QStringLiteral("msgUrl"), QStringLiteral("nivora://not-opened")}};
  platform::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("tapMpNotiViewTuiSong"), message);
  EXPECT_EQ(reportedHits(services), QStringList{QStringLiteral("777/") + QString::fromLatin1(build_settings::StoreAppId)});
}

}  // namespace
