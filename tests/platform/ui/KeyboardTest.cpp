// The kit used by keys alone, as on a desktop: key presses sent to the widget that has the
// keyboard (else the window), as the platform delivers them.
#include <QApplication>
#include <QTest>

#include "platform/ui/AlertView.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRingPicture.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"

namespace {

class KeyboardTest : public KitTest {
 protected:
  // A key as the keyboard sends it: to the focus widget, else the active window.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window, key, modifiers);
  }
  ui::Button* button(ui::View* in, const QRectF& frame, const QString& name) {
    auto* b = new ui::Button(frame);
    b->setTitle(name);
    b->addAction(ui::Control::Event::TouchUpInside, [this, name](ui::Control*) { pressed.append(name); });
    in->addSubview(b);
    return b;
  }
  // The names of the buttons Tab reaches from no focus, `count` presses.
  QStringList tabbed(int count, bool forward = true) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
      press(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
      auto* focused = qobject_cast<ui::Button*>(QApplication::focusWidget());
      names.append(focused ? focused->title() : QStringLiteral("?"));
    }
    return names;
  }
  static QRectF inWindow(ui::View* view, ui::Window* window) {
    return QRectF(view->convertPointTo(QPointF(0, 0), window), view->frame().size());
  }

  QStringList pressed;
};

TEST_F(KeyboardTest, TabGoesThroughTheShownEnabledControlsInReadingOrder) {
  // Added out of order: the order is where they are, top to bottom, left to right.
  button(window, QRectF(170, 300, 100, 40), "D");
  button(window, QRectF(20, 100, 100, 40), "A");
  button(window, QRectF(20, 300, 100, 40), "C");
  auto* panel = new ui::View(QRectF(0, 150, 320, 100));
  window->addSubview(panel);
  button(panel, QRectF(170, 20, 100, 40), "B");
  button(window, QRectF(20, 400, 100, 40), "hidden")->setHidden(true);
  button(window, QRectF(20, 450, 100, 40), "disabled")->setEnabled(false);
  button(window, QRectF(20, 700, 100, 40), "below the screen");
  auto* passive = new ui::View(QRectF(0, 500, 320, 60));
  passive->setUserInteractionEnabled(false);
  window->addSubview(passive);
  button(passive, QRectF(20, 10, 100, 40), "untouchable");

  EXPECT_EQ(tabbed(5), QStringList({"A", "B", "C", "D", "A"}));
  EXPECT_EQ(tabbed(3, false), QStringList({"D", "C", "B"}));
}

TEST_F(KeyboardTest, TheRingSurroundsTheControlReachedByKeysAndGoesWithAClick) {
  ui::Button* first = button(window, QRectF(20, 100, 100, 40), "A");
  ui::Button* second = button(window, QRectF(20, 200, 100, 40), "B");
  first->setFocus(Qt::OtherFocusReason);
  EXPECT_FALSE(ringDrawnRound(window, inWindow(first, window))) << "focus not from the keyboard shows no ring";
  press(Qt::Key_Tab);
  EXPECT_TRUE(ringDrawnRound(window, inWindow(second, window)));
  EXPECT_FALSE(ringDrawnRound(window, inWindow(first, window)));
  touch::tap(window, QPointF(300, 500));
  EXPECT_FALSE(ringDrawnRound(window, inWindow(second, window)));
}

// A key on a focused control and what it does.
struct ActivationCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  bool acts;
};

const ActivationCase kActivations[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier, true},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, true},
    {"Space", Qt::Key_Space, Qt::NoModifier, true},
    {"Letter", Qt::Key_A, Qt::NoModifier, false},
    {"ControlReturn", Qt::Key_Return, Qt::ControlModifier, false},
};

class ActivationTest : public KeyboardTest, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, AButtonActsAsTappedAndASwitchFlips) {
  button(window, QRectF(20, 100, 100, 40), "A");
  auto* toggle = new ui::Switch(QPointF(20, 200));
  int changes = 0;
  toggle->addAction(ui::Control::Event::ValueChanged, [&](ui::Control*) { ++changes; });
  window->addSubview(toggle);
  press(Qt::Key_Tab);
  press(GetParam().key, GetParam().modifiers);
  EXPECT_EQ(pressed, GetParam().acts ? QStringList({"A"}) : QStringList());
  press(Qt::Key_Tab);
  press(GetParam().key, GetParam().modifiers);
  EXPECT_EQ(toggle->isOn(), GetParam().acts);
  EXPECT_EQ(changes, GetParam().acts ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ActivationTest, ::testing::ValuesIn(kActivations),
                         [](const auto& info) { return std::string(info.param.name); });

class Recorder : public ui::AlertViewDelegate {
 public:
  void alertViewClickedButtonAtIndex(ui::AlertView*, int index) override { clicked.append(index); }
  QList<int> clicked;
};

TEST_F(KeyboardTest, AnAlertTakesTheKeysFromTheScreenBehindAndEscapeIsItsCancelButton) {
  ui::Button* behind = button(window, QRectF(20, 100, 100, 40), "behind");
  press(Qt::Key_Tab);
  Recorder recorder;
  auto* alert = new ui::AlertView("标题", "内容", &recorder, "取消", {"确定"});
  alert->show();
  press(Qt::Key_Return);
  EXPECT_EQ(pressed, QStringList()) << "Enter reached the button behind the alert";
  EXPECT_EQ(tabbed(3), QStringList({"取消", "确定", "取消"}));
  press(Qt::Key_Escape);
  EXPECT_EQ(recorder.clicked, QList<int>({0}));
  settle();
  EXPECT_EQ(QApplication::focusWidget(), behind) << "the focus is not back where it was";
  EXPECT_TRUE(ringDrawnRound(window, inWindow(behind, window)));
}

TEST_F(KeyboardTest, EscapePressesTheCloseButtonASheetOverTheScreenNames) {
  ui::Button* behind = button(window, QRectF(20, 100, 100, 40), "behind");
  press(Qt::Key_Tab);
  auto* sheet = new ui::View(window->bounds());
  window->addSubview(sheet);
  ui::Button* close = button(sheet, QRectF(20, 500, 280, 44), "取消");
  ui::KeyboardFocus::setEscapeControl(sheet, close);
  EXPECT_EQ(tabbed(2), QStringList({"取消", "取消"})) << "Tab reached the screen under the sheet";
  press(Qt::Key_Escape);
  EXPECT_EQ(pressed, QStringList({"取消"}));
  // Closed as the share sheet closes itself: deleted, never hidden.
  delete sheet;
  EXPECT_EQ(QApplication::focusWidget(), behind) << "the focus is not back where it was";
}

TEST_F(KeyboardTest, EnterOnAnAlertButtonReachedByTabChoosesIt) {
  Recorder recorder;
  auto* alert = new ui::AlertView("标题", "内容", &recorder, "取消", {"删除"});
  alert->show();
  EXPECT_EQ(tabbed(2), QStringList({"取消", "删除"}));
  press(Qt::Key_Return);
  EXPECT_EQ(recorder.clicked, QList<int>({1}));
}

// A screen with one button; Escape's commands are the containers'.
class Page : public ui::ViewController {
 public:
  explicit Page(QString name) : name_(std::move(name)) {}
  ui::Button* button = nullptr;

 protected:
  void viewDidLoad() override {
    button = new ui::Button(QRectF(20, 200, 280, 44));
    button->setTitle(name_);
    view()->addSubview(button);
  }

 private:
  QString name_;
};

class ScreensTest : public KeyboardTest {
 protected:
  void TearDown() override {
    window->setRootViewController(nullptr);
    delete root;
    KeyboardTest::TearDown();
  }
  ui::ViewController* root = nullptr;
};

TEST_F(ScreensTest, EscapeGoesBackOneScreenAndStopsAtTheRoot) {
  auto* navigation = new ui::NavigationController(new Page("first"));
  root = navigation;
  window->setRootViewController(navigation);
  navigation->pushViewController(new Page("second"), false);
  navigation->pushViewController(new Page("third"), false);
  press(Qt::Key_Escape);
  EXPECT_EQ(navigation->viewControllers().size(), 2);
  press(Qt::Key_Escape);
  press(Qt::Key_Escape);
  EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(ScreensTest, APresentedScreenHoldsTheKeysAndEscapeClosesItThroughItsCloseItem) {
  auto* page = new Page("under");
  root = page;
  window->setRootViewController(page);
  auto* sheetPage = new Page("sheet");
  auto* sheet = new ui::NavigationController(sheetPage);
  int closes = 0;
  sheetPage->navigationItem()->setLeftBarButtonItem(
      new ui::BarButtonItem("取消", ui::BarButtonItem::Style::Plain, [&](ui::BarButtonItem*) {
        ++closes;
        page->dismissViewController(false);
      }));
  page->presentViewController(sheet, false);
  // The sheet's bar item and its button, never the screen under it.
  EXPECT_EQ(tabbed(3), QStringList({"取消", "sheet", "取消"}));
  press(Qt::Key_Escape);
  EXPECT_EQ(closes, 1);
  settle();
  EXPECT_EQ(page->presentedViewController(), nullptr);
  EXPECT_EQ(tabbed(1), QStringList({"under"}));
}

TEST_F(ScreensTest, ControlAndADigitSwitchToThatTab) {
  auto* tabs = new ui::TabBarController;
  root = tabs;
  tabs->setViewControllers({new Page("one"), new Page("two"), new Page("three")});
  window->setRootViewController(tabs);
  const struct {
    Qt::Key key;
    int selected;
  } steps[] = {{Qt::Key_2, 1}, {Qt::Key_3, 2}, {Qt::Key_4, 2}, {Qt::Key_1, 0}};
  for (const auto& step : steps) {
    press(step.key, Qt::ControlModifier);
    EXPECT_EQ(tabs->selectedIndex(), step.selected) << step.key;
  }
  EXPECT_EQ(tabbed(1), QStringList({"one"})) << "Tab stays on the shown tab";
}

// Counts the close events a widget receives, as its window's close button sends one.
class CloseCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    closes += event->type() == QEvent::Close;
    return false;
  }
  int closes = 0;
};

TEST_F(KeyboardTest, ControlQClosesTheWindowAsItsCloseButtonDoes) {
  CloseCounter counter;
  window->installEventFilter(&counter);
  press(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(counter.closes, 1);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(KeyboardTest, ATextFieldKeepsTabAndTheChainGoesOnAfterEscape) {
  button(window, QRectF(20, 100, 100, 40), "A");
  auto* field = new ui::TextField(QRectF(20, 200, 280, 40));
  window->addSubview(field);
  button(window, QRectF(20, 300, 100, 40), "B");
  press(Qt::Key_Tab);
  press(Qt::Key_Tab);
  EXPECT_TRUE(field->isFirstResponder());
  press(Qt::Key_Tab);
  EXPECT_TRUE(field->isFirstResponder());
  press(Qt::Key_Escape);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(tabbed(1), QStringList({"A"}));
}

}  // namespace
