// The banner view: its texts, the place of "现在", the phone and tablet layouts, the
// automatic hide, the upward drag and the tap, inside its window on an offscreen screen.
#include "push/MPNotiView.h"

#include <QAccessible>
#include <QPointer>

#include "BannerFixture.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/AccessibleTree.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Touch.h"
#include "platform/ui/accessibility/Accessibility.h"
#include "push/MPNotiWindow.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

namespace {

platform::NotificationCenter& center() { return platform::NotificationCenter::defaultCenter(); }

double measuredTitleWidth(const QString& shown) {
  return ui::Font::measure(shown, ui::Font::boldSystem(14), QSizeF(0, 18), true).width();
}

class MPNotiViewTest : public BannerFixture {
 protected:
  explicit MPNotiViewTest(QSize screenSize = QSize(320, 568)) : BannerFixture(screenSize) {}
  void TearDown() override {
    center().removeObserver(this);
    delete banner;
    BannerFixture::TearDown();
  }

  MPNotiView* show(const ZZAppPushMessage& shown, const QImage& image = QImage()) {
    banner = new MPNotiWindow(notificationRect());
    banner->showithArray({image, QVariant::fromValue(shown)});
    return banner->mpNotiV();
  }

  // Counts "hideWindowOfNotiTop" as anyone else would see it.
  int hidePosts() const { return hides; }
  void countHides() {
    center().addObserver(this, kHideWindowOfNotiTopNotification, [this](const platform::Notification&) { ++hides; });
  }

  QPointer<MPNotiWindow> banner;
  int hides = 0;
};

struct TextCase {
  const char* label;
  QString title;
  QString text;
  QString shownTitle;
  QString shownText;
};

class BannerTexts : public MPNotiViewTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(BannerTexts, TitleIsCutToTenUnitsAndTextToEighteenThenDots) {
  MPNotiView* view = show(message(GetParam().title, GetParam().text));
  EXPECT_EQ(view->titleLabel()->text(), GetParam().shownTitle);
  EXPECT_EQ(view->detailLabel()->text(), GetParam().shownText);
  EXPECT_EQ(view->nowLabel()->text(), QStringLiteral("现在"));
}

const QString kFace = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character outside the BMP: two UTF-16 units

INSTANTIATE_TEST_SUITE_P(
    Cases, BannerTexts,
    ::testing::Values(TextCase{"twelve_character_title", QStringLiteral("一二三四五六七八九十甲乙"),
                               QStringLiteral("短"), QStringLiteral("一二三四五六七八九十"), QStringLiteral("短")},
                      TextCase{"ten_character_title_whole", QStringLiteral("0123456789"), QString(),
                               QStringLiteral("0123456789"), QString()},
                      TextCase{"twenty_character_text", QStringLiteral("t"), QStringLiteral("abcdefghijklmnopqrst"),
                               QStringLiteral("t"), QStringLiteral("abcdefghijklmnopqr...")},
                      TextCase{"nineteen_character_text", QStringLiteral("t"),
                               QStringLiteral("一二三四五六七八九十一二三四五六七八九"), QStringLiteral("t"),
                               QStringLiteral("一二三四五六七八九十一二三四五六七八...")},
                      TextCase{"eighteen_character_text_whole", QStringLiteral("t"),
                               QStringLiteral("一二三四五六七八九十一二三四五六七八"), QStringLiteral("t"),
                               QStringLiteral("一二三四五六七八九十一二三四五六七八")},
                      // Six faces are twelve units: the title keeps five, though six characters are fewer than ten.
                      TextCase{"title_counted_in_utf16_units", kFace.repeated(6), QStringLiteral("x"),
                               kFace.repeated(5), QStringLiteral("x")},
                      // Ten faces are twenty units: nine faces and the dots.
                      TextCase{"text_counted_in_utf16_units", QStringLiteral("t"), kFace.repeated(10),
                               QStringLiteral("t"), kFace.repeated(9) + QStringLiteral("...")}),
    [](const auto& info) { return std::string(info.param.label); });

// "现在" follows the measured title at 55 points, but never further right than 270 on a phone.
TEST_F(MPNotiViewTest, NowLabelFollowsTheMeasuredTitleUpToItsLimit) {
  MPNotiView* shortOne = show(message(QStringLiteral("天气")));
  const double shortWidth = measuredTitleWidth(QStringLiteral("天气"));
  EXPECT_NEAR(shortOne->textSizeTemp().width(), shortWidth, 0.01);
  EXPECT_EQ(shortOne->nowLabel()->frame(), QRectF(shortWidth + 55, 15, 50, 18));
  delete banner;

  // Three-em dashes are 42 points each: ten of them measure far beyond the limit.
  const QString wide = QString(10, QChar(0x2E3B));
  ASSERT_GT(measuredTitleWidth(wide), 215) << "the font draws U+2E3B narrower than expected";
  MPNotiView* longOne = show(message(wide));
  EXPECT_GT(longOne->textSizeTemp().width(), 215);
  EXPECT_EQ(longOne->nowLabel()->frame(), QRectF(270, 15, 50, 18));
}

TEST_F(MPNotiViewTest, PhoneLayoutFollowsTheConstructionTable) {
  MPNotiView* view = show(message(), icon());
  EXPECT_EQ(view->frame(), QRectF(0, 0, 320, 64));
  EXPECT_EQ(view->bgControl()->frame(), QRectF(0, 0, 320, 64));
  EXPECT_EQ(view->scrollv()->frame(), QRectF(0, 0, 320, 64));
  EXPECT_EQ(view->scrollv()->contentSize(), QSizeF(0, 100));
  EXPECT_EQ(view->bgLine()->frame(), QRectF(141.5, 59, 37, 5));
  EXPECT_FALSE(view->bgLine()->image().isNull());
  EXPECT_EQ(view->logoImgV()->frame(), QRectF(12.5, 15, 20, 20));
  EXPECT_EQ(view->logoImgV()->image(), icon());
  EXPECT_EQ(view->titleLabel()->frame(), QRectF(45, 13, 225, 18));
  EXPECT_EQ(view->detailLabel()->frame(), QRectF(45, 31, 265, 18));
  EXPECT_EQ(view->message(), message());
  EXPECT_EQ(view->superview(), banner.data());
}

TEST_F(MPNotiViewTest, LeftAloneItHidesEightSecondsAfterSlidingInAndTheWindowHides) {
  countHides();
  MPNotiView* view = show(message());
  EXPECT_FALSE(banner->hidden());
  EXPECT_EQ(view->frame().y(), 0);

  testing_support::manualClock().advance(7.9);
  EXPECT_FALSE(banner->hidden());
  EXPECT_EQ(hidePosts(), 0);
  testing_support::manualClock().advance(0.1);
  EXPECT_EQ(hidePosts(), 1);
  EXPECT_TRUE(banner->hidden());
  EXPECT_EQ(view->frame().y(), -64);
  EXPECT_FALSE(banner->subviews().contains(view));
  EXPECT_EQ(center().observerCount(kHideWindowOfNotiTopNotification), 1);  // only this test's
  // The window stays allocated with its last banner.
  EXPECT_EQ(banner->mpNotiV(), view);
}

class RecordingDelegate : public MpNotiViewDelegate {
 public:
  void mpNotiViewScrollToY(double y) override { offsets.append(y); }
  QList<double> offsets;
};

struct DragCase {
  const char* label;
  double offset;
  double viewY;  // where the banner view is afterwards
  bool dismissed;
  QList<double> toldDelegate;
};

class BannerDrags : public MPNotiViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(BannerDrags, SmallUpwardDragsMoveTheBannerLargerOnesDismissIt) {
  countHides();
  MPNotiView* view = show(message());
  RecordingDelegate delegate;
  view->setDelegate(&delegate);
  view->scrollv()->setContentOffset(QPointF(0, GetParam().offset));
  EXPECT_EQ(view->frame().y(), GetParam().viewY);
  EXPECT_EQ(banner->hidden(), GetParam().dismissed);
  EXPECT_EQ(hidePosts(), GetParam().dismissed ? 1 : 0);
  EXPECT_EQ(delegate.offsets, GetParam().toldDelegate);
  // Small drags move only the view: the window is not its delegate.
  EXPECT_EQ(banner->frame(), QRectF(0, 0, 320, 64));
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerDrags,
                         ::testing::Values(DragCase{"pulled_down", -3, 0, false, {}},
                                           DragCase{"up_by_3", 3, -3, false, {3}},
                                           DragCase{"up_by_exactly_5", 5, -5, false, {5}},
                                           DragCase{"up_beyond_5", 5.5, -64, true, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MPNotiViewTest, AnUpwardSwipeOfTheFingerDismissesTheBanner) {
  MPNotiView* view = show(message());
  touch::drag(view->scrollv(), QPointF(160, 60), QPointF(160, 10), 10, 16, 200);
  EXPECT_TRUE(banner->hidden());
}

// A tap posts the message, then the window hides; the report goes to the tracker kit.
TEST_F(MPNotiViewTest, TapPostsTheMessageThenTheWindowHides) {
  MPNotiView* view = show(message(), icon());
  QList<ZZAppPushMessage> tapped;
  QList<bool> hiddenWhenTapped;
  center().addObserver(this, kTapMpNotiViewTuiSongNotification, [&](const platform::Notification& n) {
    tapped.append(std::any_cast<ZZAppPushMessage>(n.object));
    hiddenWhenTapped.append(banner->hidden());
  });
  touch::tap(view->detailLabel());
  EXPECT_EQ(tapped, QList<ZZAppPushMessage>{message()});
  EXPECT_EQ(hiddenWhenTapped, QList<bool>{false});
  EXPECT_TRUE(banner->hidden());
  EXPECT_EQ(tracker->events.all(),
            (QList<QStringList>{{"内部TOP推送_SDK", "点击推送",
                                 "天气预报|明天有雨，记得带伞|https://apps.example.com/app/id1000500001", "none"}}));
}

QStringList announced;

// A screen reader is told of the banner as it slides in, reads it as a notification of its
// texts, and opens it as a tap does.
TEST_F(MPNotiViewTest, AScreenReaderHearsTheBannerAsANotificationAndOpensIt) {
  announced.clear();
  ui::accessibility::setEventListener([](QAccessibleEvent* event) {
    if (event->type() == QAccessible::Alert) announced.append(accessible_tree::describe(event->accessibleInterface()));
  });
  MPNotiView* view = show(message(), icon());
  settle();
  ui::accessibility::setEventListener(nullptr);
  EXPECT_EQ(announced, QStringList({"notification \"天气预报, 现在, 明天有雨，记得带伞\" {打开}"}));
  QList<ZZAppPushMessage> tapped;
  center().addObserver(this, kTapMpNotiViewTuiSongNotification, [&](const platform::Notification& n) {
    tapped.append(std::any_cast<ZZAppPushMessage>(n.object));
  });
  QAccessible::queryAccessibleInterface(view)->actionInterface()->doAction(QStringLiteral("打开"));
  EXPECT_EQ(tapped, QList<ZZAppPushMessage>{message()});
  EXPECT_TRUE(banner->hidden());
}

// After a tap the banner's timer still runs out and posts "hideWindowOfNotiTop" once more,
// which the window, hidden already, no longer observes.
TEST_F(MPNotiViewTest, TheTimersLateHideIsNotObservedAfterATap) {
  MPNotiView* view = show(message());
  touch::tap(view);
  ASSERT_TRUE(banner->hidden());
  countHides();
  banner->setHidden(false);  // whatever shows it now, the late post must not hide it
  testing_support::manualClock().advance(8);
  EXPECT_EQ(hidePosts(), 1);
  EXPECT_FALSE(banner->hidden());
}

TEST_F(MPNotiViewTest, AnArrayOfFewerThanTwoElementsShowsNothing) {
  banner = new MPNotiWindow(notificationRect());
  banner->showithArray({});
  banner->showithArray({icon()});
  banner->showithArray({icon(), QStringLiteral("not a message")});
  EXPECT_TRUE(banner->hidden());
  EXPECT_EQ(banner->mpNotiV(), nullptr);

  banner->showithArray({QVariant(), QVariant::fromValue(message())});
  ASSERT_NE(banner->mpNotiV(), nullptr);
  EXPECT_FALSE(banner->hidden());
  EXPECT_TRUE(banner->mpNotiV()->logoImgV()->image().isNull());
}

class TabletBannerTest : public MPNotiViewTest {
 protected:
  TabletBannerTest() : MPNotiViewTest(QSize(768, 1024)) {}
};

// A tablet centres the block: M = 768 / 2 - 140, and the title may push "现在" 140 points.
TEST_F(TabletBannerTest, TheBlockIsCentredAndTheTitleLimitIs140) {
  const QString wide = QString(10, QChar(0x2E3B));
  ASSERT_GT(measuredTitleWidth(wide), 140);
  MPNotiView* view = show(message(wide), icon());
  EXPECT_EQ(view->frame(), QRectF(0, 0, 768, 64));
  EXPECT_EQ(view->bgLine()->frame(), QRectF(365.5, 59, 37, 5));
  EXPECT_EQ(view->logoImgV()->frame(), QRectF(214, 15, 20, 20));
  EXPECT_EQ(view->titleLabel()->frame(), QRectF(244, 13, 140, 18));
  EXPECT_EQ(view->nowLabel()->frame(), QRectF(394, 15, 50, 18));
  EXPECT_EQ(view->detailLabel()->frame(), QRectF(244, 31, 265, 18));
}

// Turned to landscape the content is laid out for a 1024-point strip.
TEST_F(TabletBannerTest, LandscapeLaysTheContentOutForTheLongEdge) {
  MPNotiView* view = show(message(QStringLiteral("天气")), icon());
  const double titleWidth = view->textSizeTemp().width();
  ui::StatusBar::setStatusBarOrientation(ui::StatusBar::Orientation::LandscapeLeft);
  EXPECT_EQ(view->frame(), QRectF(0, 0, 1024, 64));
  EXPECT_EQ(view->bgControl()->frame(), QRectF(0, 0, 1024, 64));
  EXPECT_EQ(view->logoImgV()->frame(), QRectF(342, 15, 20, 20));
  EXPECT_EQ(view->titleLabel()->frame(), QRectF(372, 13, 140, 18));
  EXPECT_EQ(view->nowLabel()->frame(), QRectF(372 + titleWidth + 10, 15, 50, 18));
  EXPECT_EQ(view->detailLabel()->frame(), QRectF(372, 31, 265, 18));
  EXPECT_EQ(view->bgLine()->frame(), QRectF(493.5, 59, 37, 5));
}

}  // namespace
