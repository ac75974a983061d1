/*
 * Checks how kit views appear in the accessibility tree: which become nodes, how they read, and
 * what their actions do. Single views run through a table of cases, each comparing one built view
 * with one expected line. Later tests cover nested containers, rows, tabs, navigation bars, alerts
 * and overlays, mostly by comparing whole subtrees as indented text from `accessible_tree`. Tests
 * of actions go through Qt's action and text interfaces, as a reader would, and then check the
 * view's state and the callbacks that ran.
 */
#include <QAccessible>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/ui/AccessibleTree.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebTextView.h"
#include "platform/ui/WebView.h"

// What a screen reader is told of each kit view: role, name, states and actions, read
// through the interfaces Qt hands to AT-SPI.
namespace {

using accessible_tree::describe;

// A view made in the window and the object whose node a reader meets for it.
struct ViewCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // Returns a `QObject` because the node may belong to something inside the view, as with the text
  // field's editor or the web view's document.
  std::function<QObject*(ui::Window*)> make;
  const char* expected;  // describe()'s line; "" when the view is no node of the tree
};

// The default `y` suits views with one label. Tests of reading order and the table rows pass their
// own, since position decides which label is read first.
ui::Label* label(ui::View* in, const QString& text, double y = 100) {
  auto* made = new ui::Label(QRectF(10, y, 200, 30));
  made->setText(text);
  in->addSubview(made);
  return made;
}

ui::Button* button(ui::View* in) {
  auto* made = new ui::Button(QRectF(10, 100, 80, 40));
  in->addSubview(made);
  return made;
}

// Several cases come in pairs that differ in one respect, such as text or none, label or none, on
// or off, so a failure points at the rule that broke.
const ViewCase kViewCases[] = {
    {"Label", [](ui::Window* w) { return label(w, QStringLiteral("张伟")); }, "label \"张伟\""},
    {"EmptyLabel", [](ui::Window* w) { return label(w, QString()); }, ""},
    {"DecorativeImage",
     [](ui::Window* w) {
       // No accessibility label is set, so the picture counts as decoration and has no node.
       auto* image = new ui::ImageView(ui::Image::named(QStringLiteral("btn_call_nor.png")));
       w->addSubview(image);
       return image;
     },
     ""},
    {"MeaningfulImage",
     [](ui::Window* w) {
       auto* image = new ui::ImageView(ui::Image::named(QStringLiteral("btn_call_nor.png")));
       // The one difference from the case above: with a label, the same picture becomes a node.
       image->setAccessibilityLabel(QStringLiteral("开启呼叫转移"));
       w->addSubview(image);
       return image;
     },
     "image \"开启呼叫转移\""},
    {"TitledButton",
     [](ui::Window* w) {
       ui::Button* b = button(w);
       b->setTitle(QStringLiteral("登录"));
       return b;
     },
     "push button \"登录\" {Press}"},
    {"IconButtonNamedByTheScreen",
     [](ui::Window* w) {
       ui::Button* b = button(w);
       b->setImage(ui::Image::named(QStringLiteral("btn_call_nor.png")));
       // An icon offers no text to read, so the name comes from this label.
       b->setAccessibilityLabel(QStringLiteral("回拨"));
       return b;
     },
     "push button \"回拨\" {Press}"},
    {"DisabledButton",
     [](ui::Window* w) {
       ui::Button* b = button(w);
       b->setTitle(QStringLiteral("获取"));
       // A disabled button still lists Press and is marked as disabled. That pressing it then has
       // no effect is checked in a separate test below.
       b->setEnabled(false);
       return b;
     },
     "push button \"获取\" (disabled) {Press}"},
    {"SwitchOn",
     [](ui::Window* w) {
       auto* toggle = new ui::Switch(QPointF(10, 100));
       toggle->setOn(true);
       toggle->setAccessibilityLabel(QStringLiteral("合并重复来电"));
       w->addSubview(toggle);
       return toggle;
     },
     "check box \"合并重复来电\" (checked) {Toggle}"},
    {"SwitchOff",
     [](ui::Window* w) {
       auto* toggle = new ui::Switch(QPointF(10, 100));
       // Never switched on, and the line says "not checked" outright: a switch reports itself as
       // checkable in both positions.
       toggle->setAccessibilityLabel(QStringLiteral("合并重复来电"));
       w->addSubview(toggle);
       return toggle;
     },
     "check box \"合并重复来电\" (not checked) {Toggle}"},
    {"TextFieldReadThroughItsEditor",
     [](ui::Window* w) -> QObject* {
       auto* field = new ui::TextField(QRectF(10, 100, 200, 40));
       field->setPlaceholder(QStringLiteral("请输入手机号码"));
       field->setText(QStringLiteral("139"));
       w->addSubview(field);
       // The editor carries the node, not the field around it. Its name is the field's
       // placeholder, and the typed text follows as the value, so "139" does not replace the name.
       return field->editor();
     },
     "text \"请输入手机号码\" = \"139\""},
    {"WebPageReadAsADocument",
     [](ui::Window* w) -> QObject* {
       auto* web = new ui::WebView(QRectF(0, 20, 320, 400));
       web->loadData(QStringLiteral("客服电话 10086").toUtf8(), QStringLiteral("text/plain"), QStringLiteral("UTF-8"),
                     QUrl());
       w->addSubview(web);
       // The page's text sits in a child of the web view. That child is the document node, with an
       // empty name and the page's text as its content.
       return web->findChild<ui::WebTextView*>();
     },
     "document \"\" = \"客服电话 10086\""},
    {"PlainContainer",
     [](ui::Window* w) {
       auto* plain = new ui::View(QRectF(0, 0, 320, 200));
       w->addSubview(plain);
       return plain;
     },
     ""},
    {"HiddenButton",
     [](ui::Window* w) {
       ui::Button* b = button(w);
       b->setTitle(QStringLiteral("登录"));
       // Apart from this line the button matches the titled one above, which does get a node.
       b->setHidden(true);
       return b;
     },
     ""},
};

class ViewInterfaceTest : public KitTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewInterfaceTest, ReadsAsTheUserSeesIt) {
  QObject* object = GetParam().make(window);
  const QString expected = QString::fromUtf8(GetParam().expected);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
  // Views expected to stay out of the tree have an interface too, so being left out has to be
  // tested by searching the window's tree, not by a null interface.
  ASSERT_NE(iface, nullptr);
  const QList<QAccessibleInterface*> tree = accessible_tree::nodes(QAccessible::queryAccessibleInterface(window));
  if (expected.isEmpty()) {
    EXPECT_FALSE(tree.contains(iface)) << describe(iface).toStdString();
    return;
  }
  EXPECT_EQ(describe(iface), expected);
  ASSERT_TRUE(tree.contains(iface));
  // The parent must be the window's own node, so a wrapper such as the text field around its
  // editor may not appear in between.
  EXPECT_EQ(iface->parent(), QAccessible::queryAccessibleInterface(window));
}

INSTANTIATE_TEST_SUITE_P(Kit, ViewInterfaceTest, ::testing::ValuesIn(kViewCases),
                         [](const auto& info) { return std::string(info.param.name); });

class AccessibilityTest : public KitTest {};

TEST_F(AccessibilityTest, AContainerWithNothingToSayLeavesItsContentToTheNodeAbove) {
  auto* outer = new ui::View(QRectF(0, 0, 320, 300));
  auto* inner = new ui::View(QRectF(0, 0, 320, 300));
  outer->addSubview(inner);
  window->addSubview(outer);
  // The lower label (y 150) is added before the upper one (y 50), so the expected order can only
  // come from position, not from the order of adding.
  label(inner, QStringLiteral("第二行"), 150);
  label(inner, QStringLiteral("第一行"), 50);
  // Both labels stand one step below the window: neither `outer` nor `inner` adds a line or a
  // level of indentation.
  EXPECT_EQ(accessible_tree::lines(window),
            QStringList({"window \"Nivora\"", "  label \"第一行\"", "  label \"第二行\""}));
  // Skipping containers has to hold in both directions: the window gives the label as child 0, the
  // label gives the window as parent, and the index leads back to 0.
  QAccessibleInterface* first = QAccessible::queryAccessibleInterface(window)->child(0);
  EXPECT_EQ(first->parent(), QAccessible::queryAccessibleInterface(window));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(window)->indexOfChild(first), 0);
}

TEST_F(AccessibilityTest, PressingAButtonDoesWhatATapDoesUnlessItIsDisabled) {
  ui::Button* b = button(window);
  b->setTitle(QStringLiteral("登录"));
  int taps = 0;
  b->addAction(ui::Control::Event::TouchUpInside, [&](ui::Control*) { ++taps; });
  QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(b)->actionInterface();
  ASSERT_NE(actions, nullptr);
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(taps, 1);
  b->setEnabled(false);
  // The same action interface is used again after disabling, and the count stays at 1.
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(taps, 1);
}

TEST_F(AccessibilityTest, TogglingASwitchFlipsItAndTellsItsScreen) {
  auto* toggle = new ui::Switch(QPointF(10, 100));
  window->addSubview(toggle);
  int changes = 0;
  toggle->addAction(ui::Control::Event::ValueChanged, [&](ui::Control*) { ++changes; });
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(toggle);
  // Goes through the reader's action and not `setOn`, and the view, its node and the screen's
  // callback must all agree afterwards.
  iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(iface->state().checked);
  EXPECT_EQ(changes, 1);
}

TEST_F(AccessibilityTest, TextTypedThroughTheReaderReachesTheFieldAsTyping) {
  auto* field = new ui::TextField(QRectF(10, 100, 200, 40));
  window->addSubview(field);
  int changes = 0;
  field->addAction(ui::Control::Event::EditingChanged, [&](ui::Control*) { ++changes; });
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field->editor());
  ASSERT_NE(iface->editableTextInterface(), nullptr);
  iface->editableTextInterface()->insertText(0, QStringLiteral("13912345678"));
  // Replaces characters 0 up to but not including 3, so "139" becomes "186" and 13912345678
  // becomes 18612345678, still 11 characters.
  iface->editableTextInterface()->replaceText(0, 3, QStringLiteral("186"));
  EXPECT_EQ(field->text(), QStringLiteral("18612345678"));
  EXPECT_EQ(iface->textInterface()->text(0, 3), QStringLiteral("186"));
  EXPECT_EQ(iface->textInterface()->characterCount(), 11);
  // One change for the insertion and one for the replacement: replacing counts as a single edit,
  // not as a removal followed by an insertion.
  EXPECT_EQ(changes, 2);
}

// Rows of a caller and a time, with a call-back button, in one section under a header.
class CallRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  int numberOfRowsInSection(ui::TableView*, int) override { return int(rows.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* table, const ui::IndexPath& indexPath) override {
    ui::TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("Call"));
    // The subviews are built only when the label tagged 1 is missing. A reused cell keeps its
    // labels, its button and the button's action, so building again would double them.
    if (!cell->contentView()->viewWithTag(1)) {
      // The time (tag 2, y 30) is added before the caller (tag 1, y 5), yet rows are expected to
      // read the caller first, which again tests order by position.
      label(cell->contentView(), QString(), 30)->setTag(2);
      label(cell->contentView(), QString(), 5)->setTag(1);
      ui::Button* call = button(cell->contentView());
      call->setFrame(QRectF(250, 10, 40, 40));
      call->setAccessibilityLabel(QStringLiteral("回拨"));
      // Captures the cell and reads its label at the moment of the tap. A caller or row index
      // captured here would go stale once the cell is reused or rows above it are deleted.
      call->addAction(ui::Control::Event::TouchUpInside, [this, cell](ui::Control*) {
        log.append(QStringLiteral("call ") + static_cast<ui::Label*>(cell->contentView()->viewWithTag(1))->text());
      });
    }
    // Set on every call, because a reused cell still shows the texts of its former row.
    static_cast<ui::Label*>(cell->contentView()->viewWithTag(1))->setText(rows[indexPath.row].first);
    static_cast<ui::Label*>(cell->contentView()->viewWithTag(2))->setText(rows[indexPath.row].second);
    return cell;
  }
  bool canEditRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return true; }
  void commitEditingStyle(ui::TableView* table, ui::EditingStyle, const ui::IndexPath& indexPath) override {
    // Logged before the removal, while the index still points at the row being deleted.
    log.append(QStringLiteral("delete ") + rows[indexPath.row].first);
    // The data changes first and the table is told second, so the count it reads back matches the
    // deletion.
    rows.removeAt(indexPath.row);
    table->deleteRowsAtIndexPaths({indexPath}, ui::RowAnimation::None);
  }
  double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 60; }
  double heightForHeaderInSection(ui::TableView*, int) override { return 40; }
  ui::View* viewForHeaderInSection(ui::TableView*, int) override {
    auto* header = new ui::View(QRectF(0, 0, 320, 40));
    // The header is a plain view around a label, and the expected tree shows it as one heading
    // node with the label's text.
    label(header, QStringLiteral("我的号码"), 0);
    return header;
  }
  void didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath) override {
    log.append(QStringLiteral("select %1").arg(indexPath.row));
  }

  // The caller as shown, a name or a bare number, and then the time of the call.
  QList<std::pair<QString, QString>> rows{{QStringLiteral("张伟"), QStringLiteral("今天 09:12")},
                                          {QStringLiteral("13800138000"), QStringLiteral("昨天 18:30")}};
  // What the callbacks did, in order, so a test can check both that they ran and their sequence.
  QStringList log;
};

class TableAccessibilityTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    table = new ui::TableView(QRectF(0, 20, 320, 548));
    // Registered before the first load because `cellForRowAtIndexPath` dequeues by this identifier
    // and uses the result without a null check.
    table->registerCellClass<ui::TableViewCell>(QStringLiteral("Call"));
    table->setDataSource(&data);
    table->setDelegate(&data);
    window->addSubview(table);
    table->reloadData();
  }
  // Looks the cell up afresh on each call, so an index means the row now at that place. After row
  // 0 is deleted, `row(0)` is the former row 1.
  QAccessibleInterface* row(int index) {
    return QAccessible::queryAccessibleInterface(table->cellForRowAtIndexPath(ui::IndexPath{0, index}));
  }

  // A member, so it lives through `TearDown`. The table is given its address both as data source
  // and as delegate.
  CallRows data;
  ui::TableView* table = nullptr;
};

TEST_F(TableAccessibilityTest, AListOfRowsNamedByWhatTheyShowWithTheirActions) {
  // A row's name joins its label texts with a comma. Its button stays out of the name but shows up
  // twice, as an action of the row and as a child node with its own Press.
  EXPECT_EQ(
      accessible_tree::lines(table),
      QStringList({"list \"\"", "  heading \"我的号码\"", "  list item \"张伟, 今天 09:12\" {Press, 回拨, 删除}",
                   "    push button \"回拨\" {Press}", "  list item \"13800138000, 昨天 18:30\" {Press, 回拨, 删除}",
                   "    push button \"回拨\" {Press}"}));
}

TEST_F(TableAccessibilityTest, ARowsActionsDoWhatItsTapsDo) {
  // The row's action reaches the button inside the cell: the log gets "call 13800138000", the
  // caller of row 1.
  row(1)->actionInterface()->doAction(QStringLiteral("回拨"));
  row(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(row(1)->state().selected);
  // Runs `commitEditingStyle`, which takes the row out of both the data and the table.
  row(0)->actionInterface()->doAction(QStringLiteral("删除"));
  EXPECT_EQ(data.log, QStringList({"call 13800138000", "select 1", "delete 张伟"}));
  EXPECT_EQ(row(0)->text(QAccessible::Name), QStringLiteral("13800138000, 昨天 18:30"));
  // The header and the one row left. There were three children before the deletion.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(table)->childCount(), 2);
}

class TabBarAccessibilityTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    QList<ui::ViewController*> pages;
    for (const char* title : {"提醒列表", "设置", "关于"}) {
      auto* page = new ui::ViewController;
      page->setTabBarItem(new ui::TabBarItem(QString::fromUtf8(title), QImage(), QImage()));
      pages.append(page);
    }
    tabs->setViewControllers(pages);
    window->setRootViewController(tabs.get());
  }
  void TearDown() override {
    // The window lets go of the controller before it is destroyed, and both happen before the base
    // tear-down.
    window->setRootViewController(nullptr);
    tabs.reset();
    KitTest::TearDown();
  }

  std::unique_ptr<ui::TabBarController> tabs = std::make_unique<ui::TabBarController>();
};

TEST_F(TabBarAccessibilityTest, PageTabsByTitleTheSelectedOneSelectedWithTheBadgeAsDescription) {
  tabs->viewControllers().at(0)->tabBarItem()->setBadgeValue(QStringLiteral("3"));
  // Replaces the bare badge value in the description: the first tab reads "3 个未接来电" and not "3".
  // The third tab has only a value, so it reads "1", and the second has no badge and no brackets.
  tabs->viewControllers().at(0)->tabBarItem()->setAccessibilityBadgeText(QStringLiteral("3 个未接来电"));
  tabs->viewControllers().at(2)->tabBarItem()->setBadgeValue(QStringLiteral("1"));
  EXPECT_EQ(accessible_tree::lines(tabs->tabBar()),
            QStringList({"page tab list \"\"", "  page tab \"提醒列表\" [3 个未接来电] (selected) {Press}",
                         "  page tab \"设置\" {Press}", "  page tab \"关于\" [1] {Press}"}));
}

TEST_F(TabBarAccessibilityTest, PressingATabShowsItsScreen) {
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
  // Children of the bar follow the order of the pages, so child 2 is the third tab. The first one
  // starts out selected and must lose the selection.
  bar->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(tabs->selectedIndex(), 2);
  EXPECT_TRUE(bar->child(2)->state().selected);
  EXPECT_FALSE(bar->child(0)->state().selected);
  EXPECT_EQ(bar->child(2)->parent(), bar);
}

TEST_F(AccessibilityTest, TheNavigationBarsTitleIsAHeadingAndItsButtonsAreNamed) {
  auto* root = new ui::ViewController;
  root->navigationItem()->setTitle(QStringLiteral("关于"));
  root->navigationItem()->setRightBarButtonItem(
      new ui::BarButtonItem(QStringLiteral("编辑"), ui::BarButtonItem::Style::Plain, [](ui::BarButtonItem*) {}));
  auto navigation = std::make_unique<ui::NavigationController>(root);
  auto* pushed = new ui::ViewController;
  pushed->navigationItem()->setTitle(QStringLiteral("用户协议"));
  navigation->pushViewController(pushed, false);
  window->setRootViewController(navigation.get());
  settle();
  // The pushed screen gets a back button the test never made, read before the title. The root's
  // own button is gone while the root is covered.
  EXPECT_EQ(accessible_tree::lines(window),
            QStringList({"window \"Nivora\"", "  push button \"返回\" {Press}", "  heading \"用户协议\""}));
  // Back on the root, its button returns, now after the heading because it sits on the right.
  navigation->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(accessible_tree::lines(window),
            QStringList({"window \"Nivora\"", "  heading \"关于\"", "  push button \"编辑\" {Press}"}));
  // `navigation` is destroyed at the end of the test, so the window must not hold on to it.
  window->setRootViewController(nullptr);
}

TEST_F(AccessibilityTest, AnAlertIsNamedByItsTitleWithItsMessageAndButtons) {
  auto* alert = new ui::AlertView(QStringLiteral("删除通话记录"), QStringLiteral("删除后不会再出现"), nullptr,
                                  QStringLiteral("取消"), {QStringLiteral("删除")});
  alert->show();
  settle();
  QStringList tree = accessible_tree::lines(alert);
  EXPECT_EQ(tree, QStringList({"alert \"删除通话记录\" [删除后不会再出现]", "  push button \"取消\" {Press}",
                               "  push button \"删除\" {Press}"}));
  // `describe` does not print the modal state, so it is checked on its own.
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(alert)->state().modal);
  // The subtree above was read from the alert itself. This shows a reader starting at the window
  // gets to it too.
  EXPECT_TRUE(accessible_tree::nodes(QAccessible::queryAccessibleInterface(window))
                  .contains(QAccessible::queryAccessibleInterface(alert)));
}

TEST_F(AccessibilityTest, TheProgressOverlayIsAStatusReadByItsText) {
  ui::ProgressHUD* hud = ui::ProgressHUD::showHUDAddedTo(window, false);
  // Until a text is set, the overlay reads a default one of its own.
  EXPECT_EQ(describe(QAccessible::queryAccessibleInterface(hud)), QStringLiteral("status bar \"请稍候\""));
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setLabelText(QStringLiteral("请检查网络"));
  // Reads the node directly, so the new text is there without `settle()`, which only the
  // announcement waits for.
  EXPECT_EQ(describe(QAccessible::queryAccessibleInterface(hud)), QStringLiteral("status bar \"请检查网络\""));
}

}  // namespace
