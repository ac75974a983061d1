// Sharing from the about tab: the store link, the sheet's targets, and what choosing a
// target hands on.
#include <QClipboard>
#include <QGuiApplication>
#include <QUrlQuery>

#include "BuildSettings.h"
#include "platform/handoff/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "settings/screens/RespectViewController.h"
#include "settings/screens/SettingsAppTest.h"
#include "settings/screens/ShareCallManager.h"
#include "settings/screens/ShareTargetAction.h"
#include "settings/screens/SocialShareSheet.h"

namespace {

using ShareTargetAction::Action;

const QString kText = QString::fromUtf16(ShareCall::kShareText);
const QString kStoreLink = QStringLiteral("https://apps.apple.com/cn/app/id") +
                           QString::fromLatin1(build_settings::StoreAppId) + QStringLiteral("?mt=8");

struct StoreLinkCase {
  const char* name;
  double systemVersion;
  const char* link;  // %1: the store id
};

class StoreLinkTest : public ::testing::TestWithParam<StoreLinkCase> {};

TEST_P(StoreLinkTest, IsTheWebPageFromVersionSixAndTheReviewPageBefore) {
  EXPECT_EQ(ShareCall::storeLink(GetParam().systemVersion, QStringLiteral("1000462511")),
            QString::fromLatin1(GetParam().link).arg(QStringLiteral("1000462511")));
}

INSTANTIATE_TEST_SUITE_P(Versions, StoreLinkTest,
                         ::testing::Values(StoreLinkCase{"Five", 5.1,
                                                         "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
                                                         "viewContentsUserReviews?type=Purple+Software&id=%1"},
                                           StoreLinkCase{"Six", 6.0, "https://apps.apple.com/cn/app/id%1?mt=8"},
                                           StoreLinkCase{"Seven", 7.0, "https://apps.apple.com/cn/app/id%1?mt=8"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The configuration the about screen's sharing fills in.
kits::ShareExtendedConfiguration appConfiguration() {
  kits::ShareExtendedConfiguration config;
  config.title = kText;
  config.wechatSession = {kStoreLink, QString(), kits::ShareMessageTypeWeb};
  config.wechatTimeline = {kStoreLink, QString(), kits::ShareMessageTypeApp};
  config.qq = {kStoreLink, kText, kits::ShareMessageTypeText};
  return config;
}

QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

struct ActionCase {
  const char* name;
  QString target;
  Action::Kind kind;
  QString url;  // fully encoded; empty for a copy
};

class ShareTargetActionTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ShareTargetActionTest, HandsTheTextAndStoreLinkToTheTarget) {
  const Action action = ShareTargetAction::actionForTarget(GetParam().target, kText + kStoreLink, appConfiguration());
  EXPECT_EQ(action.kind, GetParam().kind);
  EXPECT_EQ(action.url.toString(QUrl::FullyEncoded), GetParam().url);
  EXPECT_EQ(action.text, kText + kStoreLink);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ShareTargetActionTest,
    ::testing::Values(ActionCase{"TextMessage", kits::kShareToSms, Action::Kind::OpenUrl,
                                 QStringLiteral("sms:?body=") + encoded(kText + kStoreLink)},
                      ActionCase{"QQ", kits::kShareToQQ, Action::Kind::OpenUrl,
                                 QStringLiteral("https://connect.qq.com/widget/shareqq/index.html?url=") +
                                     encoded(kStoreLink) + QStringLiteral("&title=") + encoded(kText)},
                      ActionCase{"Weibo", kits::kShareToSina, Action::Kind::OpenUrl,
                                 QStringLiteral("https://service.weibo.com/share/share.php?title=") +
                                     encoded(kText + kStoreLink)},
                      ActionCase{"WeChatChat", kits::kShareToWechatSession, Action::Kind::CopyText, QString()},
                      ActionCase{"WeChatTimeline", kits::kShareToWechatTimeline, Action::Kind::CopyText, QString()},
                      ActionCase{"Unknown", QStringLiteral("facebook"), Action::Kind::CopyText, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShareTargetActionLinkTest, ALinksOwnQuerySurvivesInsideTheShareAddress) {
  const Action action = ShareTargetAction::actionForTarget(kits::kShareToQQ, kText, appConfiguration());
  EXPECT_EQ(QUrlQuery(action.url).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), kStoreLink);
}

class ShareSheetTest : public SettingsAppTest {
 protected:
  ShareSheetTest() { setSwitchOpen(true); }
  SocialShareSheet* openSheet() {
    launch();
    tapTab(2);
    if (!tapRowTitled(aboutScreen(), QStringLiteral("分享好友"))) return nullptr;
    return sheet();
  }
  SocialShareSheet* sheet() const { return app->window()->findChild<SocialShareSheet*>(); }
  ui::ProgressHUD* notice() const { return app->window()->findChild<ui::ProgressHUD*>(); }
};

TEST_F(ShareSheetTest, WithoutQQTheTextMessageTakesTheThirdPlace) {
  SocialShareSheet* shown = openSheet();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->targets(), QStringList({"wxsession", "wxtimeline", "sms", "sina"}));
  EXPECT_EQ(shown->shareText(), kText + kStoreLink);
  EXPECT_EQ(shown->appKey(), QString::fromLatin1(build_settings::AnalyticsAppKey));
  EXPECT_EQ(kits::SocialShareKit::sharedInstance().extConfig(), appConfiguration());
  snapshot(QStringLiteral("share-sheet"));
}

TEST_F(ShareSheetTest, WithQQInstalledQQTakesTheThirdPlace) {
  installQQ();
  SocialShareSheet* shown = openSheet();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->targets(), QStringList({"wxsession", "wxtimeline", "qq", "sina"}));
}

TEST_F(ShareSheetTest, TextMessageOpensTheComposerWithTheTextAsBody) {
  SocialShareSheet* shown = openSheet();
  ASSERT_NE(shown, nullptr);
  touch::tap(shown->targetButton(kits::kShareToSms));
  settle();
  ASSERT_FALSE(openedUrls().isEmpty());
  EXPECT_EQ(openedUrls().last().toString(QUrl::FullyEncoded),
            QStringLiteral("sms:?body=") + encoded(kText + kStoreLink));
  EXPECT_EQ(sheet(), nullptr);
  // The messages program has it until the user comes back.
  kits::SocialShareKit& kit = kits::SocialShareKit::sharedInstance();
  EXPECT_EQ(kit.pendingHandOff(), kits::kShareToSms);
  EXPECT_EQ(kit.applicationDidBecomeActive(), kits::kShareToSms);
  EXPECT_EQ(kit.pendingHandOff(), QString());
  EXPECT_EQ(kit.applicationDidBecomeActive(), QString()) << "one return ends one hand-off";
}

TEST_F(ShareSheetTest, WeChatCopiesTheTextWithANotice) {
  SocialShareSheet* shown = openSheet();
  ASSERT_NE(shown, nullptr);
  QGuiApplication::clipboard()->clear();
  touch::tap(shown->targetButton(kits::kShareToWechatSession));
  settle();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), kText + kStoreLink);
  ASSERT_NE(notice(), nullptr);
  EXPECT_EQ(notice()->labelText(), QStringLiteral("分享内容已复制，请粘贴发送"));
  EXPECT_TRUE(openedUrls().isEmpty());
  EXPECT_EQ(sheet(), nullptr);
}

TEST_F(ShareSheetTest, AnAddressNothingTakesIsCopiedInstead) {
  platform::UrlOpener::setHandler(QStringLiteral("sms"), {});
  SocialShareSheet* shown = openSheet();
  ASSERT_NE(shown, nullptr);
  QGuiApplication::clipboard()->clear();
  touch::tap(shown->targetButton(kits::kShareToSms));
  settle();
  EXPECT_TRUE(openedUrls().isEmpty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), kText + kStoreLink);
  EXPECT_EQ(kits::SocialShareKit::sharedInstance().pendingHandOff(), QString()) << "nothing was handed on";
}

TEST_F(ShareSheetTest, CancelClosesTheSheetAndSharesNothing) {
  SocialShareSheet* shown = openSheet();
  ASSERT_NE(shown, nullptr);
  touch::tap(shown->cancelButton());
  settle();
  EXPECT_EQ(sheet(), nullptr);
  EXPECT_TRUE(openedUrls().isEmpty());
}

}  // namespace
