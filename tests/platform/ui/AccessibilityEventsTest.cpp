/*
 * Checks the accessibility events kit views send when they change. While the fixture has `hear`
 * installed as the listener, each event is appended to the shared list `heard`, together with a
 * text line describing its node at that moment. A test changes a view and then compares `heardOf`
 * for one event type with the lines it expects, so order and number count within a type but not
 * between types. Tests whose set-up sends events of its own empty `heard` just before the change
 * they are about.
 */
#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include "platform/ui/AccessibleTree.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/accessibility/Accessibility.h"

// What reaches a screen reader when the screen changes: the events the kit sends, heard by
// the kit's listener (Qt hands no event to an update handler without an active reader, and
// the offscreen platform has none).
namespace {

struct Heard {
  QAccessible::Event type;
  // Kept as text and not as a pointer, because the node may read differently, or be gone, by the
  // time the test looks. Empty when the event has no interface.
  QString node;  // the node's line as the reader reads it then
};

// At namespace scope because the listener is a plain function with no fixture to write to. `SetUp`
// empties it so that one test does not see the events of another.
QList<Heard> heard;

void hear(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  heard.append({event->type(), iface ? accessible_tree::describe(iface) : QString()});
}

// The lines of the events of one type, in order.
QStringList heardOf(QAccessible::Event type) {
  QStringList lines;
  for (const Heard& one : heard) {
    if (one.type == type) lines.append(one.node);
  }
  return lines;
}

class AccessibilityEventsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    heard.clear();
    // Installed after the base set-up, so events sent while the window is prepared are not
    // recorded.
    ui::accessibility::setEventListener(hear);
  }
  void TearDown() override {
    // Removed before the base tear-down, so views taken apart there no longer report to `hear`.
    ui::accessibility::setEventListener(nullptr);
    KitTest::TearDown();
  }
};

TEST_F(AccessibilityEventsTest, AChangedLabelRenamesItselfOrTheRowThatReadsIt) {
  auto* label = new ui::Label(QRectF(10, 100, 200, 30));
  window->addSubview(label);
  label->setText(QStringLiteral("来电提醒"));
  auto* cell = new ui::TableViewCell;
  window->addSubview(cell);
  // The text changes on a label inside the cell, yet the event names the list item: the row reads
  // its label's text as its own name, and the label sends no second event.
  cell->textLabel()->setText(QStringLiteral("张伟"));
  EXPECT_EQ(heardOf(QAccessible::NameChanged), QStringList({"label \"来电提醒\"", "list item \"张伟\" {Press}"}));
}

TEST_F(AccessibilityEventsTest, ALabelOrPlaceholderGivenByTheScreenRenamesTheNode) {
  auto* field = new ui::TextField(QRectF(10, 100, 200, 40));
  window->addSubview(field);
  field->setPlaceholder(QStringLiteral("请输入手机号码"));
  // The accessibility label takes over from the placeholder as the name. The first expected line
  // still shows the placeholder because it was written down when the first event arrived.
  field->setAccessibilityLabel(QStringLiteral("手机号码"));
  EXPECT_EQ(heardOf(QAccessible::NameChanged), QStringList({"text \"请输入手机号码\"", "text \"手机号码\""}));
}

TEST_F(AccessibilityEventsTest, ASwitchTurnedOnReportsItsCheckedState) {
  auto* toggle = new ui::Switch(QPointF(10, 100));
  toggle->setAccessibilityLabel(QStringLiteral("合并重复来电"));
  window->addSubview(toggle);
  toggle->setOn(true);
  EXPECT_EQ(heardOf(QAccessible::StateChanged), QStringList({"check box \"合并重复来电\" (checked) {Toggle}"}));
}

class OneRow : public ui::TableViewDataSource {
 public:
  int numberOfRowsInSection(ui::TableView*, int) override { return int(rows.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override {
    auto* cell = new ui::TableViewCell;
    // A new cell is made on each call, so no cell class has to be registered. The tests change
    // `rows` directly and then tell the table.
    cell->textLabel()->setText(rows[indexPath.row]);
    return cell;
  }
  QStringList rows{QStringLiteral("张伟")};
};

TEST_F(AccessibilityEventsTest, NewAndRemovedRowsReorderTheList) {
  OneRow data;
  auto* table = new ui::TableView(QRectF(0, 20, 320, 400));
  table->setDataSource(&data);
  window->addSubview(table);
  table->reloadData();
  // Drops the events of the first load, leaving one reorder for the added row and one for the
  // removed row.
  heard.clear();
  data.rows.append(QStringLiteral("李雷"));
  table->reloadData();
  // The data shrinks before the table is told, so the row count it asks for (2 down to 1) already
  // fits the deletion.
  data.rows.removeFirst();
  table->deleteRowsAtIndexPaths({ui::IndexPath{0, 0}}, ui::RowAnimation::None);
  EXPECT_EQ(heardOf(QAccessible::ObjectReorder), QStringList({"list \"\"", "list \"\""}));
  EXPECT_EQ(accessible_tree::lines(table), QStringList({"list \"\"", "  list item \"李雷\" {Press}"}));
}

TEST_F(AccessibilityEventsTest, ASelectedRowIsHeardAndIsTheFocusWhileItsTableHasTheKeyboard) {
  OneRow data;
  data.rows.append(QStringLiteral("李雷"));
  auto* table = new ui::TableView(QRectF(0, 20, 320, 400));
  table->setDataSource(&data);
  window->addSubview(table);
  table->reloadData();
  // The keyboard focus is on the table, not on a cell. The selected row is then reported as
  // focused in its place.
  table->setFocus();
  ASSERT_TRUE(table->hasFocus());
  heard.clear();
  table->selectRowAtIndexPath(ui::IndexPath{0, 1});
  table->selectRowAtIndexPath(ui::IndexPath{0, 0});
  EXPECT_EQ(heardOf(QAccessible::Focus), QStringList({"list item \"李雷\" (selected, focused) {Press}",
                                                      "list item \"张伟\" (selected, focused) {Press}"}));
  // Three changes: the first selection turns row 1 on, and the second turns row 1 off and row 0
  // on.
  EXPECT_EQ(heardOf(QAccessible::StateChanged).size(), 3);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(table)->focusChild(),
            QAccessible::queryAccessibleInterface(table->cellForRowAtIndexPath(ui::IndexPath{0, 0})));
}

TEST_F(AccessibilityEventsTest, AShownAlertStartsADialogAndIsAnnounced) {
  auto* alert =
      new ui::AlertView(QStringLiteral("提示"), QStringLiteral("请检查网络"), nullptr, QStringLiteral("确定"));
  alert->show();
  // Dismissed without animation, so the end of the dialog can be checked without waiting.
  alert->dismissWithClickedButtonIndex(0, false);
  const QString line = QStringLiteral("alert \"提示\" [请检查网络]");
  EXPECT_EQ(heardOf(QAccessible::DialogStart), QStringList({line}));
  EXPECT_EQ(heardOf(QAccessible::Alert), QStringList({line}));
  EXPECT_EQ(heardOf(QAccessible::DialogEnd).size(), 1);
}

TEST_F(AccessibilityEventsTest, AShownProgressOverlayIsAnnouncedWithItsText) {
  ui::ProgressHUD* hud = ui::ProgressHUD::showHUDAddedTo(window, false);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setLabelText(QStringLiteral("发送成功"));
  // Nothing is announced until `settle()`, which lets the mode and text set after showing still
  // make it into the single announcement.
  EXPECT_EQ(heardOf(QAccessible::Alert), QStringList());
  settle();
  EXPECT_EQ(heardOf(QAccessible::Alert), QStringList({"status bar \"发送成功\""}));
}

TEST_F(AccessibilityEventsTest, AnotherSelectedTabOrANewBadgeIsHeardOnTheTabs) {
  ui::TabBarController tabs;
  QList<ui::ViewController*> pages;
  for (const char* title : {"提醒列表", "设置"}) {
    auto* page = new ui::ViewController;
    page->setTabBarItem(new ui::TabBarItem(QString::fromUtf8(title), QImage(), QImage()));
    pages.append(page);
  }
  tabs.setViewControllers(pages);
  window->setRootViewController(&tabs);
  heard.clear();
  tabs.setSelectedIndex(1);
  // Moving from tab 0 to tab 1 sends two events, first for the tab that loses the selection and
  // then for the one that gains it.
  EXPECT_EQ(heardOf(QAccessible::StateChanged),
            QStringList({"page tab \"提醒列表\" {Press}", "page tab \"设置\" (selected) {Press}"}));
  heard.clear();
  pages[0]->tabBarItem()->setBadgeValue(QStringLiteral("2"));
  // Only asks that this line is among the events, so other description changes do not fail the
  // test.
  EXPECT_TRUE(heardOf(QAccessible::DescriptionChanged).contains(QStringLiteral("page tab \"提醒列表\" [2] {Press}")));
  // `tabs` is a local destroyed at the end of the test, so the window has to let go of it first.
  window->setRootViewController(nullptr);
}

}  // namespace
