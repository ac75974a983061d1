// The promotion component in the launch and the push-message tap hand-off.
#include <QVariantMap>

#include "BuildSettings.h"
#include "app/e2e/AppTest.h"
#include "config/ServiceEndpoints.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoreProductScreen.h"
#include "platform/ui/Window.h"
#include "promotion/ZOVGetMAC.h"
#include "push/ZZAppPushMessage.h"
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
  EXPECT_EQ(reportedHits(services),
            QStringList{QStringLiteral("301/") + QString::fromLatin1(build_settings::StoreAppId)});
  EXPECT_EQ(defaults().stringArrayForKey(kUnpassListKey), QStringList());
}

TEST_F(AppTest, ATappedPushMessageReachesThePromotionComponent) {
  launch();
  ZZAppPushMessage message;
  message.appID = QStringLiteral("777");
  message.msgUrl = QStringLiteral("nivora://not-opened");
  platform::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("tapMpNotiViewTuiSong"), message);
  EXPECT_EQ(reportedHits(services),
            QStringList{QStringLiteral("777/") + QString::fromLatin1(build_settings::StoreAppId)});
}

// The program installs the UI kit's store sheet at launch: a store link opens it.
TEST_F(AppTest, ATappedPushMessageWithAStoreLinkOpensTheStoreSheet) {
  const QString advertised = QStringLiteral("1000500001");
  services.services().state().change([&](services::ServiceData& data) {
    data.products[advertised] = {QStringLiteral("天气早知道"), QStringLiteral("晴雨科技有限公司"), QString()};
  });
  launch();
  ZZAppPushMessage message;
  message.appID = advertised;
  message.msgUrl = ServiceEndpoints::storeProductPage(advertised);
  platform::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("tapMpNotiViewTuiSong"), message);
  ui::StoreProductScreen* page = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    ui::ViewController* presented = app->window()->rootViewController()->presentedViewController();
    auto* sheet = qobject_cast<ui::NavigationController*>(presented);
    page = sheet ? qobject_cast<ui::StoreProductScreen*>(sheet->topViewController()) : nullptr;
    return page && page->state() == ui::StoreProductScreen::State::Loaded;
  }));
  EXPECT_EQ(page->nameLabel()->text(), QStringLiteral("天气早知道"));
  EXPECT_TRUE(ZOVGetMAC::sendMessage().isOpen());
}

}  // namespace
