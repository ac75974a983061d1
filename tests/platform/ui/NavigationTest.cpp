#include <QPointer>
#include <QStringList>

#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Touch.h"
#include "support/TestHome.h"

namespace {

// A screen with a button that pushes the next screen, recording its appearance.
class Page : public ui::ViewController {
 public:
  Page(QStringList* log, QString name) : log_(log), name_(std::move(name)) {}
  ui::Button* button = nullptr;
  std::function<void()> onButton;

 protected:
  void viewDidLoad() override {
    button = new ui::Button(QRectF(20, 100, 280, 44));
    button->setTitle(name_);
    button->addAction(ui::Control::Event::TouchUpInside, [this](ui::Control*) {
      if (onButton) onButton();
    });
    view()->addSubview(button);
  }
  void viewWillAppear(bool) override { log_->append(name_ + "+"); }
  void viewDidDisappear(bool) override { log_->append(name_ + "-"); }

 private:
  QStringList* log_;
  QString name_;
};

class NavigationTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    root = new Page(&log, "root");
    navigation = new ui::NavigationController(root);
    window->setRootViewController(navigation);
  }
  void TearDown() override {
    window->setRootViewController(nullptr);
    delete navigation;
    KitTest::TearDown();
  }

  QStringList log;
  Page* root = nullptr;
  ui::NavigationController* navigation = nullptr;
};

TEST_F(NavigationTest, TappedButtonPushesAndBackButtonPops) {
  QPointer<Page> second = new Page(&log, "second");
  root->onButton = [&] { navigation->pushViewController(second, true); };
  touch::tap(root->button);
  EXPECT_EQ(navigation->topViewController(), second);
  EXPECT_EQ(second->navigationController(), navigation);
  ASSERT_FALSE(navigation->navigationBar()->leftButton()->hidden());
  EXPECT_EQ(navigation->navigationBar()->leftButton()->currentTitle(), QStringLiteral("返回"));

  touch::tap(navigation->navigationBar()->leftButton());
  settle();
  EXPECT_EQ(navigation->topViewController(), root);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(log, QStringList({"root+", "second+", "root-", "root+", "second-"}));
}

TEST_F(NavigationTest, ContentLiesBelowABarThatReachesUnderTheStatusBar) {
  // From system version 7 on the bar is 64 points: 20 under the status bar, 44 its own.
  EXPECT_EQ(navigation->navigationBar()->frame(), QRectF(0, 0, 320, 64));
  EXPECT_EQ(root->view()->convertPointTo(QPointF(0, 0), window), QPointF(0, 64));
  EXPECT_EQ(root->view()->frame().height(), 568 - 64);
  navigation->setNavigationBarHidden(true, true);
  EXPECT_EQ(root->view()->convertPointTo(QPointF(0, 0), window), QPointF(0, 0));
  EXPECT_EQ(root->view()->frame().height(), 568);
}

TEST_F(NavigationTest, BarShowsTitleViewAndRightItemWhoseTitleAndStyleChange) {
  auto* title = new ui::Label(QRectF(0, 0, 150, 40));
  title->setText(QStringLiteral("来电提醒"));
  root->navigationItem()->setTitleView(title);
  int taps = 0;
  root->navigationItem()->setRightBarButtonItem(
      new ui::BarButtonItem(QStringLiteral("编辑"), ui::BarButtonItem::Style::Plain, [&](ui::BarButtonItem* sender) {
        ++taps;
        sender->setTitle(QStringLiteral("完成"));
        sender->setStyle(ui::BarButtonItem::Style::Done);
      }));
  EXPECT_EQ(title->superview(), navigation->navigationBar());
  EXPECT_EQ(title->frame(), QRectF(85, 22, 150, 40));
  ui::Button* right = navigation->navigationBar()->rightButton();
  touch::tap(right);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(right->currentTitle(), QStringLiteral("完成"));
  EXPECT_TRUE(right->titleFont().bold());
}

struct BarTintCase {
  const char* name;
  const char* systemVersion;
  QColor title;
  friend void PrintTo(const BarTintCase& c, std::ostream* os) { *os << c.name; }
};

class BarButtonTintTest : public KitTest, public ::testing::WithParamInterface<BarTintCase> {};

// Before version 7 the bars were dark and their buttons white; a blue title would vanish.
TEST_P(BarButtonTintTest, PlainItemsFollowTheSystemsLook) {
  testing_support::handset().setSystemVersion(QString::fromLatin1(GetParam().systemVersion));
  QStringList log;
  auto* page = new Page(&log, "page");
  page->navigationItem()->setRightBarButtonItem(
      new ui::BarButtonItem(QStringLiteral("编辑"), ui::BarButtonItem::Style::Plain, [](ui::BarButtonItem*) {}));
  ui::NavigationController navigation(page);
  window->setRootViewController(&navigation);
  EXPECT_EQ(navigation.navigationBar()->rightButton()->titleColor(), GetParam().title);
  window->setRootViewController(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Versions, BarButtonTintTest,
                         ::testing::Values(BarTintCase{"Six", "6.1", QColor(Qt::white)},
                                           BarTintCase{"Seven", "7.0", QColor(0, 122, 255)},
                                           BarTintCase{"Eight", "8.0", QColor(0, 122, 255)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, CustomLeftItemReplacesTheBackButton) {
  auto* second = new Page(&log, "second");
  navigation->pushViewController(second, false);
  auto* back = new ui::Button(QRectF(0, 0, 20, 34));
  back->addAction(ui::Control::Event::TouchUpInside,
                  [&](ui::Control*) { navigation->popViewControllerAnimated(true); });
  second->navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(back));
  EXPECT_TRUE(navigation->navigationBar()->leftButton()->hidden());
  touch::tap(back);
  EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(NavigationTest, PopToRootDropsEveryPushedScreen) {
  QPointer<Page> second = new Page(&log, "second");
  QPointer<Page> third = new Page(&log, "third");
  navigation->pushViewController(second, false);
  navigation->pushViewController(third, false);
  navigation->popToRootViewControllerAnimated(true);
  settle();
  EXPECT_EQ(navigation->viewControllers(), QList<ui::ViewController*>({root}));
  EXPECT_TRUE(second.isNull());
  EXPECT_TRUE(third.isNull());
  EXPECT_EQ(root->view()->superview() != nullptr, true);
}

class TabsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    tabs = new ui::TabBarController;
    QList<ui::ViewController*> navigations;
    for (const char* name : {"records", "settings", "about"}) {
      auto* page = new Page(&log, name);
      page->setTabBarItem(new ui::TabBarItem(name, QImage(), QImage()));
      pages.append(page);
      navigations.append(new ui::NavigationController(page));
    }
    tabs->setViewControllers(navigations);
    window->setRootViewController(tabs);
  }
  void TearDown() override {
    window->setRootViewController(nullptr);
    delete tabs;
    KitTest::TearDown();
  }
  void tapTab(int index) {
    ui::TabBar* bar = tabs->tabBar();
    touch::tap(bar, bar->itemRect(index).center());
  }

  QStringList log;
  QList<Page*> pages;
  ui::TabBarController* tabs = nullptr;
};

TEST_F(TabsTest, TappingAnItemShowsItsScreen) {
  EXPECT_EQ(tabs->selectedIndex(), 0);
  tapTab(1);
  EXPECT_EQ(tabs->selectedIndex(), 1);
  EXPECT_EQ(pages[1]->view()->window(), window);
  EXPECT_EQ(pages[0]->view()->window(), nullptr);
  EXPECT_EQ(log, QStringList({"records+", "settings+", "records-"}));
  EXPECT_EQ(tabs->tabBar()->frame(), QRectF(0, 568 - 49, 320, 49));
}

TEST_F(TabsTest, PushedScreenThatAsksHidesTheTabBar) {
  auto* guide = new Page(&log, "guide");
  guide->setHidesBottomBarWhenPushed(true);
  auto* navigation = qobject_cast<ui::NavigationController*>(tabs->selectedViewController());
  navigation->pushViewController(guide, true);
  EXPECT_TRUE(tabs->tabBar()->hidden());
  EXPECT_EQ(guide->view()->convertPointTo(QPointF(0, 568 - 64), window), QPointF(0, 568));
  navigation->popViewControllerAnimated(false);
  EXPECT_FALSE(tabs->tabBar()->hidden());
}

TEST_F(TabsTest, TappingTheSelectedItemReturnsToItsRoot) {
  auto* navigation = qobject_cast<ui::NavigationController*>(tabs->selectedViewController());
  navigation->pushViewController(new Page(&log, "detail"), false);
  tapTab(0);
  EXPECT_EQ(navigation->viewControllers().size(), 1);
}

}  // namespace
