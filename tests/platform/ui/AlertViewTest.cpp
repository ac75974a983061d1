#include <QPointer>
#include <QStringList>

#include "platform/env/HandsetEnvironment.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Touch.h"
#include "support/TestHome.h"

namespace {

class Recorder : public ui::AlertViewDelegate {
 public:
  void alertViewClickedButtonAtIndex(ui::AlertView*, int index) override {
    log.append(QStringLiteral("clicked %1").arg(index));
  }
  void alertViewWillDismissWithButtonIndex(ui::AlertView*, int index) override {
    log.append(QStringLiteral("will %1").arg(index));
  }
  void alertViewDidDismissWithButtonIndex(ui::AlertView*, int index) override {
    log.append(QStringLiteral("did %1").arg(index));
  }
  QStringList log;
};

struct ButtonCase {
  QString cancel;
  QStringList others;
  int tapped;           // index of the button tapped
  QString tappedTitle;  // its title, to be sure it is the right one on screen
};

class AlertIndexTest : public KitTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(AlertIndexTest, TappedButtonReportsItsIndexThenClosesTheAlert) {
  Recorder recorder;
  QPointer<ui::AlertView> alert = new ui::AlertView(QStringLiteral("标题"), QStringLiteral("内容"), &recorder,
                                                    GetParam().cancel, GetParam().others);
  alert->show();
  ui::Button* button = alert->buttonAtIndex(GetParam().tapped);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->title(), GetParam().tappedTitle);
  touch::tap(button);
  settle();
  const int i = GetParam().tapped;
  EXPECT_EQ(recorder.log, QStringList({QStringLiteral("clicked %1").arg(i), QStringLiteral("will %1").arg(i),
                                       QStringLiteral("did %1").arg(i)}));
  EXPECT_TRUE(alert.isNull());
}

INSTANTIATE_TEST_SUITE_P(Buttons, AlertIndexTest,
                         ::testing::Values(ButtonCase{"取消", {"确定"}, 0, "取消"},
                                           ButtonCase{"取消", {"确定"}, 1, "确定"},
                                           ButtonCase{"取消", {"一", "二", "三"}, 3, "三"},
                                           ButtonCase{QString(), {"一", "二"}, 0, "一"},
                                           ButtonCase{"返回", {}, 0, "返回"}));

class AlertViewTest : public KitTest {};

TEST_F(AlertViewTest, IndicesFollowTheCancelButton) {
  ui::AlertView with(QString(), QString(), nullptr, QStringLiteral("取消"), {QStringLiteral("好")});
  EXPECT_EQ(with.cancelButtonIndex(), 0);
  EXPECT_EQ(with.addButtonWithTitle(QStringLiteral("再来")), 2);
  ui::AlertView without(QString(), QString(), nullptr, QString(), {QStringLiteral("好")});
  EXPECT_EQ(without.cancelButtonIndex(), -1);
  EXPECT_EQ(without.buttonTitleAtIndex(0), QStringLiteral("好"));
}

TEST_F(AlertViewTest, TwoButtonsSitSideBySideWithCancelOnTheLeft) {
  auto* alert = new ui::AlertView(QStringLiteral("标题"), QStringLiteral("内容"), nullptr, QStringLiteral("取消"),
                                  {QStringLiteral("确定")});
  alert->show();
  EXPECT_LT(alert->buttonAtIndex(0)->frame().left(), alert->buttonAtIndex(1)->frame().left());
  EXPECT_EQ(alert->buttonAtIndex(0)->frame().top(), alert->buttonAtIndex(1)->frame().top());
  // The title and message labels are its first two subviews.
  EXPECT_EQ(alert->subviews().at(0), alert->titleLabel());
  EXPECT_EQ(alert->subviews().at(1), alert->messageLabel());
  // Centred on the screen.
  EXPECT_EQ(alert->convertPointTo(alert->bounds().center(), window), QPointF(160, 284));
}

TEST_F(AlertViewTest, AlertIsModal) {
  auto* behind = new ui::Button(QRectF(0, 0, 320, 568));
  int taps = 0;
  behind->addAction(ui::Control::Event::TouchUpInside, [&](ui::Control*) { ++taps; });
  window->addSubview(behind);
  auto* alert = new ui::AlertView(QStringLiteral("标题"), QString(), nullptr, QStringLiteral("好"));
  alert->show();
  touch::tap(behind, QPointF(160, 40));
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(alert->isShown());
}

TEST_F(AlertViewTest, AddedViewsLieBetweenMessageAndButtons) {
  auto* alert = new ui::AlertView(QStringLiteral("标题"), QStringLiteral("内容"), nullptr, QStringLiteral("好"));
  auto* extra = new ui::View(QRectF(0, 0, 200, 30));
  alert->addSubview(extra);
  alert->show();
  EXPECT_GT(extra->frame().top(), alert->messageLabel()->frame().bottom());
  EXPECT_LT(extra->frame().bottom(), alert->buttonAtIndex(0)->frame().top());
  EXPECT_EQ(extra->frame().left(), (ui::AlertView::kWidth - 200) / 2);
}

// A push message's text goes to its alert as it came: however long, the alert stays
// within the screen, its text scrolls inside it and its buttons can be tapped.
struct LongTextCase {
  int characters;
  QSize screen;
};

class LongAlertTest : public KitTest, public ::testing::WithParamInterface<LongTextCase> {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    delete window;
    testing_support::handset().setMainScreenSize(GetParam().screen);
    window = new ui::Window;
    window->makeKeyAndVisible();
  }
  static QString longText(int characters) {
    const QString sentence = QStringLiteral("明天有雨，出门请带伞。");
    return sentence.repeated(characters / int(sentence.size()) + 1).left(characters);
  }
};

TEST_P(LongAlertTest, ButtonsStayOnTheScreenAndTheTextScrolls) {
  Recorder recorder;
  QPointer<ui::AlertView> alert = new ui::AlertView(QStringLiteral("天气提醒"), longText(GetParam().characters),
                                                    &recorder, QStringLiteral("返回"), {QStringLiteral("查看")});
  alert->show();
  const QRectF screen = ui::Screen::bounds();
  for (int i = 0; i < alert->numberOfButtons(); ++i) {
    const ui::Button* button = alert->buttonAtIndex(i);
    const QRectF onScreen(button->convertPointTo(QPointF(0, 0), window), button->frame().size());
    EXPECT_TRUE(screen.contains(onScreen)) << i << " lies at " << ::testing::PrintToString(onScreen);
  }
  const QRectF alertOnScreen(alert->convertPointTo(QPointF(0, 0), window), alert->frame().size());
  EXPECT_TRUE(screen.contains(alertOnScreen)) << ::testing::PrintToString(alertOnScreen);

  // For a person to look at: the alert as it opens, and scrolled to the end.
  const QString picture = QStringLiteral(NIVORA_SCREENSHOT_DIR "/alert-%1-%2x%3")
                              .arg(GetParam().characters)
                              .arg(screen.width())
                              .arg(screen.height());
  ui::Snapshot::writePng(window, picture + QStringLiteral(".png"));

  // The end of the text is reached by dragging it up.
  ui::Label* message = alert->messageLabel();
  const QPointF endBefore = message->convertPointTo(QPointF(0, message->frame().height()), window);
  touch::drag(alert, QPointF(135, 200), QPointF(135, 40), 10, 16, 200);
  touch::drag(alert, QPointF(135, 200), QPointF(135, 40), 10, 16, 200);
  settle();
  const QPointF endAfter = message->convertPointTo(QPointF(0, message->frame().height()), window);
  EXPECT_LT(endAfter.y(), endBefore.y());
  ui::Snapshot::writePng(window, picture + QStringLiteral("-scrolled.png"));

  touch::tap(alert->buttonAtIndex(1));
  settle();
  EXPECT_EQ(recorder.log,
            QStringList({QStringLiteral("clicked 1"), QStringLiteral("will 1"), QStringLiteral("did 1")}));
  EXPECT_TRUE(alert.isNull());
}

INSTANTIATE_TEST_SUITE_P(Texts, LongAlertTest,
                         ::testing::Values(LongTextCase{430, QSize(320, 568)}, LongTextCase{430, QSize(320, 480)},
                                           LongTextCase{2000, QSize(320, 568)}, LongTextCase{2000, QSize(320, 480)}),
                         [](const ::testing::TestParamInfo<LongTextCase>& info) {
                           return std::to_string(info.param.characters) + "_" +
                                  std::to_string(info.param.screen.height());
                         });

}  // namespace
