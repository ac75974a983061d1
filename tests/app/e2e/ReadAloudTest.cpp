#include <QAccessible>
#include <iostream>

#include "account/screens/ShowImageViewController.h"
#include "app/e2e/AppTest.h"
#include "app/e2e/Screens.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/AccessibleTree.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordViewController.h"

// The screens as a screen reader reads them, through the interfaces Qt hands to AT-SPI: the
// records tab of a registered installation (the three tabs by name, each row by caller and
// time), every control that has an action by a name, the registration and the guide.
namespace {

class RecordsTabReadAloudTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    platform::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(kNumber),
                                                             QStringLiteral("loginphonenumber"));
  }
  RecordViewController* records() const {
    auto* navigation = qobject_cast<ui::NavigationController*>(app->tabBarController()->viewControllers().at(0));
    return navigation ? qobject_cast<RecordViewController*>(navigation->viewControllers().value(0)) : nullptr;
  }
  QAccessibleInterface* screen() const { return QAccessible::queryAccessibleInterface(app->window()); }
  QList<QAccessibleInterface*> nodesOfRole(QAccessible::Role role) const {
    QList<QAccessibleInterface*> found;
    for (QAccessibleInterface* node : accessible_tree::nodes(screen())) {
      if (node->role() == role) found.append(node);
    }
    return found;
  }
  static QStringList names(const QList<QAccessibleInterface*>& nodes) {
    QStringList found;
    for (QAccessibleInterface* node : nodes) found.append(node->text(QAccessible::Name));
    return found;
  }
};

TEST_F(RecordsTabReadAloudTest, TabsRowsAndEveryControlAreReadByName) {
  launch();
  ASSERT_NE(records(), nullptr);
  ASSERT_TRUE(waitUntil([&] { return records()->listViewArray().size() == 3 && !records()->isLoading(); }));
  // The contacts load on a thread of their own; the rows show names once they are in.
  ASSERT_TRUE(waitUntil([&] {
    auto* first = static_cast<RecirdTableViewCell*>(records()->tableView()->cellForRowAtIndexPath({0, 0}));
    return first && first->titleFirst()->text() == QString::fromUtf8(kContactName);
  }));
  settle();
  const QStringList lines = accessible_tree::lines(screen());
  std::cout << "The records tab, read aloud:\n" << lines.join(QLatin1Char('\n')).toStdString() << std::endl;

  EXPECT_EQ(names(nodesOfRole(QAccessible::PageTab)), QStringList({"提醒列表", "设置中心", "关于"}));
  EXPECT_EQ(names(nodesOfRole(QAccessible::Heading)), QStringList({"来电提醒"}));

  QStringList shown;
  for (ui::TableViewCell* cell : records()->tableView()->visibleCells()) {
    auto* row = static_cast<RecirdTableViewCell*>(cell);
    shown.append(row->titleFirst()->text() + QStringLiteral(", ") + row->titleSecond()->text());
  }
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(names(nodesOfRole(QAccessible::ListItem)), shown);
  EXPECT_TRUE(shown.first().startsWith(QString::fromUtf8(kContactName))) << shown.first().toStdString();

  for (QAccessibleInterface* row : nodesOfRole(QAccessible::ListItem))
    EXPECT_EQ(accessible_tree::actions(row), QStringList({"Press", "回拨", "发短信", "删除"}));
  for (QAccessibleInterface* node : accessible_tree::nodes(screen())) {
    if (!accessible_tree::actions(node).isEmpty()) {
      EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << accessible_tree::describe(node).toStdString();
    }
  }
}

// Every tab of the main screens: each control that has an action is read by a name.
class TabReadAloudTest : public RecordsTabReadAloudTest, public ::testing::WithParamInterface<int> {};

TEST_P(TabReadAloudTest, EveryControlWithAnActionHasAName) {
  launch();
  ASSERT_TRUE(waitUntil([&] { return records()->listViewArray().size() == 3 && !records()->isLoading(); }));
  app->tabBarController()->setSelectedIndex(GetParam());
  settle();
  const QStringList lines = accessible_tree::lines(screen());
  std::cout << lines.join(QLatin1Char('\n')).toStdString() << std::endl;
  // The tab's list by the tab's own name, so a reader does not say a bare "list".
  const QStringList tabNames{"提醒列表", "设置中心", "关于"};
  EXPECT_TRUE(lines.contains(QStringLiteral("  list \"%1\"").arg(tabNames[GetParam()])));
  for (QAccessibleInterface* node : accessible_tree::nodes(screen())) {
    if (!accessible_tree::actions(node).isEmpty()) {
      EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << accessible_tree::describe(node).toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tabs, TabReadAloudTest, ::testing::Values(0, 1, 2));

struct PushedCase {
  const char* name;
  int tab;
  const char* row;
  friend void PrintTo(const PushedCase& c, std::ostream* os) { *os << c.name; }
};

const PushedCase kPushed[] = {{"Guide", 1, "开启和关闭教程"},
                              {"Share", 2, "分享好友"},
                              {"Feedback", 2, "意见反馈"},
                              {"Agreement", 2, "用户协议"}};

// The screens opened from the settings and about tabs: each control that has an action is
// read by a name.
class OpenedScreenReadAloudTest : public RecordsTabReadAloudTest, public ::testing::WithParamInterface<PushedCase> {};

TEST_P(OpenedScreenReadAloudTest, EveryControlWithAnActionHasAName) {
  launch();
  ASSERT_TRUE(waitUntil([&] { return records()->listViewArray().size() == 3 && !records()->isLoading(); }));
  app->tabBarController()->setSelectedIndex(GetParam().tab);
  settle();
  ASSERT_TRUE(screens::tapRowTitled(topViewController(), QString::fromUtf8(GetParam().row)));
  settle();
  const QStringList lines = accessible_tree::lines(screen());
  std::cout << lines.join(QLatin1Char('\n')).toStdString() << std::endl;
  int actionable = 0;
  for (QAccessibleInterface* node : accessible_tree::nodes(screen())) {
    if (accessible_tree::actions(node).isEmpty()) continue;
    ++actionable;
    EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << accessible_tree::describe(node).toStdString();
  }
  EXPECT_GT(actionable, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, OpenedScreenReadAloudTest, ::testing::ValuesIn(kPushed),
                         [](const auto& info) { return std::string(info.param.name); });

using FirstStartReadAloudTest = AppTest;

// The registration screen's field and button by name, then the guide's picture by its text.
TEST_F(FirstStartReadAloudTest, RegistrationAndTheGuideAreReadByName) {
  launch();
  QAccessibleInterface* screen = QAccessible::queryAccessibleInterface(app->window());
  const QStringList registration = accessible_tree::lines(screen);
  std::cout << registration.join(QLatin1Char('\n')).toStdString() << std::endl;
  EXPECT_TRUE(registration.contains(QStringLiteral("  push button \"登录\" {Press}")));
  bool fieldNamed = false;
  for (QAccessibleInterface* node : accessible_tree::nodes(screen))
    fieldNamed |= node->role() == QAccessible::EditableText &&
                  node->text(QAccessible::Name) == QStringLiteral("请输入您的手机号码");
  EXPECT_TRUE(fieldNamed);

  registerTyped(QString::fromLatin1(kNumber));
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<ShowImageViewController*>(topViewController()) != nullptr; }));
  settle();
  const QStringList guide = accessible_tree::lines(screen);
  std::cout << guide.join(QLatin1Char('\n')).toStdString() << std::endl;
  ASSERT_GE(guide.size(), 3);
  EXPECT_TRUE(guide[1].startsWith(QStringLiteral("  image \"开启来电提醒。"))) << guide[1].toStdString();
  EXPECT_EQ(guide[2], QStringLiteral("  push button \"下一步\" {Press}"));
}

}  // namespace
