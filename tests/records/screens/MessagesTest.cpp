#include <QTest>

#include "platform/env/DelayedPerform.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/handoff/UrlOpener.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "records/screens/MessageComposeViewController.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordsScreenTest.h"
#include "support/RecordingUrlOpenerSink.h"
#include "support/TestHome.h"

namespace records_screens_test {
namespace {

QStringList openedAddresses() {
  QStringList addresses;
  for (const QUrl& url : testing_support::RecordingUrlOpenerSink::installed().urls.all())
    addresses << url.toString(QUrl::FullyEncoded);
  return addresses;
}

int overlaysOnWindow(ui::Window* window) {
  int count = 0;
  for (ui::ProgressHUD* hud : window->findChildren<ui::ProgressHUD*>()) {
    if (hud->parentWidget() == window) ++count;
  }
  return count;
}

TEST_F(RecordsScreenTest, AShortMessageShowsOverTheWindowForOnePointTwoSeconds) {
  showScreen();  // no calls: "暂无数据"
  ASSERT_EQ(shownMessage(), "暂无数据");
  ui::ProgressHUD* hud = screen_->HUD();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->parentWidget(), window_);
  EXPECT_EQ(hud->mode(), ui::ProgressHUD::Mode::Text);
  EXPECT_EQ(hud->margin(), 10);
  EXPECT_EQ(hud->yOffset(), -24);
  testing_support::manualClock().advance(1.19);
  EXPECT_EQ(shownMessage(), "暂无数据");
  testing_support::manualClock().advance(0.01);
  settle();
  EXPECT_EQ(shownMessage(), "");
  EXPECT_EQ(screen_->HUD(), nullptr);
  EXPECT_EQ(overlaysOnWindow(window_), 0);
}

TEST_F(RecordsScreenTest, ANewShortMessageReplacesTheOneShownAtOnce) {
  showScreen();
  testing_support::manualClock().advance(1);
  screen_->OnlyWords(QStringLiteral("网络错误"));
  EXPECT_EQ(shownMessage(), "网络错误");
  settle();
  EXPECT_EQ(overlaysOnWindow(window_), 1);
  // The new one has its own 1.2 seconds; the old one's end changes nothing.
  testing_support::manualClock().advance(1);
  EXPECT_EQ(shownMessage(), "网络错误");
  EXPECT_NE(screen_->HUD(), nullptr);
  testing_support::manualClock().advance(0.2);
  settle();
  EXPECT_EQ(shownMessage(), "");
  EXPECT_EQ(overlaysOnWindow(window_), 0);
}

TEST_F(RecordsScreenTest, TheScreenAppearingAgainRemovesAShortMessage) {
  showScreen();
  ASSERT_EQ(shownMessage(), "暂无数据");
  navigation_->beginAppearanceTransition(false, false);
  navigation_->endAppearanceTransition();
  navigation_->beginAppearanceTransition(true, false);
  navigation_->endAppearanceTransition();
  settle();
  EXPECT_EQ(shownMessage(), "");
  EXPECT_EQ(screen_->HUD(), nullptr);
}

struct DialCase {
  const char* name;
  const char* caller;
  const char* opened;  // "" when nothing may open
};

void PrintTo(const DialCase& dial, std::ostream* out) { *out << '"' << dial.caller << '"'; }

const DialCase kDials[] = {
    {"Mobile", "13800138000", "tel:13800138000"},
    {"CountryCode", "+8613800138000", "tel:+8613800138000"},
    {"Separators", "+86 138-0013-8000", "tel:+86%20138-0013-8000"},
    {"AreaCodeInBrackets", "(023) 6886-1234", "tel:(023)%206886-1234"},
    {"ServiceNumber", "95588", "tel:95588"},
    {"ForwardingRegistration", "**62*02388888888#", ""},
    {"ForwardingErasure", "##62#", ""},
    {"DeviceCode", "*#06#", ""},
    {"HiddenCallerPrefix", "#31#13800138000", ""},
    {"TrailingHash", "13800138000#", ""},
    {"EscapedStar", "1%2A3", ""},
    {"Query", "13800138000?call=1", ""},
    {"Extension", "13800138000;ext=2", ""},
    {"Pause", "13800138000,1", ""},
    {"PlusAlone", "+", ""},
    {"Withheld", "", ""},
    {"NullText", "(null)", ""},
    {"FullWidthDigits", "１３８００１３８０００", ""},
};

class CallBackTest : public RecordsScreenTest, public ::testing::WithParamInterface<DialCase> {};

TEST_P(CallBackTest, DialsOnlyAPlainNumber) {
  storeRecords({{QString::fromUtf8(GetParam().caller), "2014/10/20 09:00:00"}});
  testing_support::handset().setOffline(true);
  showScreen();
  ASSERT_EQ(table()->numberOfRowsInSection(0), 1);
  testing_support::manualClock().advance(1.2);  // the overlay "请检查网络" takes touches while it shows
  settle();
  touch::tap(cellAt(0)->phoneButton());
  const QString opened = QString::fromUtf8(GetParam().opened);
  EXPECT_EQ(openedAddresses(), opened.isEmpty() ? QStringList() : QStringList({opened}));
}

INSTANTIATE_TEST_SUITE_P(Callers, CallBackTest, ::testing::ValuesIn(kDials),
                         [](const ::testing::TestParamInfo<DialCase>& info) { return std::string(info.param.name); });

class TextMessageTest : public RecordsScreenTest {
 protected:
  // One call from 13800138000; its message button tapped.
  MessageComposeViewController* openComposer() {
    addServiceCalls({{"13800138000", "2014/10/20 09:00:00"}});
    showScreen();
    touch::tap(cellAt(0)->smsButton());
    settle();
    return qobject_cast<MessageComposeViewController*>(screen_->presentedViewController());
  }
  static ui::Button* barButton(MessageComposeViewController* composer, bool right) {
    return right ? composer->navigationBar()->rightButton() : composer->navigationBar()->leftButton();
  }
};

TEST_F(TextMessageTest, TheComposerShowsTheRecipientAndAnEmptyBody) {
  MessageComposeViewController* composer = openComposer();
  ASSERT_NE(composer, nullptr);
  EXPECT_EQ(composer->recipients(), QStringList({"13800138000"}));
  EXPECT_EQ(composer->body(), "");
  EXPECT_EQ(composer->recipientsLabel()->text(), "收件人：13800138000");
  EXPECT_EQ(composer->messageComposeDelegate(), screen_);
  EXPECT_EQ(composer->navigationBar()->tintColor(), QColor(Qt::black));
  EXPECT_EQ(composer->view()->window(), window_);
}

TEST_F(TextMessageTest, SendingHandsTheMessageOnAndSaysSent) {
  MessageComposeViewController* composer = openComposer();
  ASSERT_NE(composer, nullptr);
  touch::tap(composer->bodyField());
  QTest::keyClicks(composer->bodyField(), QStringLiteral("ok & thanks"));
  touch::tap(barButton(composer, true));
  settle();
  EXPECT_EQ(screen_->presentedViewController(), nullptr);
  EXPECT_EQ(openedAddresses(), QStringList({"sms:13800138000?body=ok%20%26%20thanks"}));
  EXPECT_EQ(shownMessage(), "发送成功");
  testing_support::manualClock().advance(1.2);
  EXPECT_EQ(shownMessage(), "");
}

TEST_F(TextMessageTest, AMessageTheSystemDoesNotTakeSaysFailed) {
  platform::UrlOpener::setHandler(QStringLiteral("sms"), [](const QUrl&) { return false; });
  MessageComposeViewController* composer = openComposer();
  ASSERT_NE(composer, nullptr);
  touch::tap(barButton(composer, true));
  settle();
  EXPECT_EQ(screen_->presentedViewController(), nullptr);
  EXPECT_EQ(openedAddresses(), QStringList());
  EXPECT_EQ(shownMessage(), "发送失败");
}

TEST_F(TextMessageTest, CancellingSaysNothing) {
  MessageComposeViewController* composer = openComposer();
  ASSERT_NE(composer, nullptr);
  touch::tap(barButton(composer, false));
  settle();
  EXPECT_EQ(screen_->presentedViewController(), nullptr);
  EXPECT_EQ(openedAddresses(), QStringList());
  EXPECT_EQ(shownMessage(), "");
}

TEST_F(TextMessageTest, WithoutAMessagesProgramTheButtonDoesNothing) {
  platform::UrlOpener::setHandler(QStringLiteral("sms"), nullptr);
  EXPECT_EQ(openComposer(), nullptr);
  EXPECT_EQ(shownMessage(), "");
}

}  // namespace
}  // namespace records_screens_test
