// The user agreement, opened from the about tab.
#include <QFile>

#include "BuildSettings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Touch.h"
#include "platform/ui/WebView.h"
#include "resources/Bundle.h"
#include "settings/screens/ProtocolViewCon.h"
#include "settings/screens/RespectViewController.h"
#include "settings/screens/SettingsAppTest.h"

namespace {

class AgreementTest : public SettingsAppTest {
 protected:
  ProtocolViewCon* openAgreement() {
    launch();
    tapTab(2);
    if (!tapRowTitled(aboutScreen(), QStringLiteral("用户协议"))) return nullptr;
    return qobject_cast<ProtocolViewCon*>(topViewController());
  }
  static QStringList linkUrls(ui::WebView* web) {
    QStringList urls;
    for (const auto& link : web->detectedLinks()) urls << link.url.toString();
    return urls;
  }
};

TEST_F(AgreementTest, ShowsTheAgreementWithoutTheTabBar) {
  ProtocolViewCon* agreement = openAgreement();
  ASSERT_NE(agreement, nullptr);
  EXPECT_TRUE(app->tabBarController()->tabBar()->hidden());
  auto* title = qobject_cast<ui::Label*>(agreement->navigationItem()->titleView());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("用户使用许可协议"));
  // Shown whole, not cut short.
  EXPECT_GE(title->frame().width(), title->sizeThatFits(QSizeF()).width());

  QFile resource(resources::Bundle::pathForResource(QStringLiteral("UserAgreement"), QStringLiteral("txt")));
  ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(resource.readAll());
  ui::WebView* web = agreement->myWebView();
  EXPECT_EQ(web->text(), text);
  EXPECT_EQ(web->frame(), agreement->view()->bounds());
  EXPECT_TRUE(web->scrollView()->isPagingEnabled());
  snapshot(QStringLiteral("agreement"));
}

TEST_F(AgreementTest, TellsWhatTheServiceKeepsAndHowToEndForwarding) {
  ProtocolViewCon* agreement = openAgreement();
  ASSERT_NE(agreement, nullptr);
  const QString text = agreement->myWebView()->text();
  const QString forwarding = QString::fromLatin1(build_settings::ForwardingNumber);
  for (const QString& part : {QStringLiteral("**62*") + forwarding + u'#', QStringLiteral("##62#"),
                              QStringLiteral("运营商可能对转移的呼叫收取费用"), QStringLiteral("退出登录"),
                              QStringLiteral("手机号码"), QStringLiteral("未接来电"), QStringLiteral("设备标识")}) {
    EXPECT_TRUE(text.contains(part)) << part.toStdString();
  }
  // Every setting of the build was filled in.
  EXPECT_FALSE(text.contains(u'@'));
}

TEST_F(AgreementTest, NumbersAndLinksAreTappableButControlStringsAreNot) {
  ProtocolViewCon* agreement = openAgreement();
  ASSERT_NE(agreement, nullptr);
  ui::WebView* web = agreement->myWebView();
  const QString dial = QStringLiteral("tel:") + QString::fromLatin1(build_settings::ForwardingNumber);
  const QString store =
      QStringLiteral("https://apps.apple.com/cn/app/id") + QString::fromLatin1(build_settings::StoreAppId);
  EXPECT_EQ(linkUrls(web), QStringList({dial, store}));

  touch::tap(web, web->rectForLink(0).center());
  ASSERT_FALSE(openedUrls().isEmpty());
  EXPECT_EQ(openedUrls().last().toString(), dial);
}

TEST_F(AgreementTest, TheTextFollowsTheScreensSize) {
  ProtocolViewCon* agreement = openAgreement();
  ASSERT_NE(agreement, nullptr);
  ui::View* view = agreement->view();
  view->setFrame(QRectF(view->frame().topLeft(), QSizeF(480, 300)));
  EXPECT_EQ(agreement->myWebView()->frame(), QRectF(0, 0, 480, 300));
}

TEST_F(AgreementTest, TheBackButtonReturnsToTheAboutScreen) {
  ProtocolViewCon* agreement = openAgreement();
  ASSERT_NE(agreement, nullptr);
  ui::View* back = agreement->navigationItem()->leftBarButtonItem()->customView();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->frame().size(), QSizeF(20, 34));
  touch::tap(back);
  settle();
  EXPECT_EQ(topViewController(), aboutScreen());
  EXPECT_FALSE(app->tabBarController()->tabBar()->hidden());
}

}  // namespace
