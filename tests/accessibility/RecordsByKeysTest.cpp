// The records list used by keys and accessible actions only, as a screen reader's user does:
// a call back from a row, a row chosen with the arrows, deleted with Delete and confirmed,
// the search, a refresh, the other tabs by their shortcuts, and quitting.
#include "accessibility/RecordsTabTest.h"

namespace {

const QString kButton = QStringLiteral("push button");
const QString kPageTab = QStringLiteral("page tab");
const QString kSearchField = QStringLiteral("搜索姓名或号码");
const QString kCallBack = QStringLiteral("回拨");
const QString kDelete = QStringLiteral("删除");

bool isList(const Accessible& node) { return node.role == QLatin1String("list"); }

bool selectedTab(const Accessible& tree, const QString& name) {
  const Accessible* tab = tree.shown(kPageTab, name);
  return tab && tab->has(ATSPI_STATE_SELECTED);
}

// Where in the list a row of that text is; calls.size() when nowhere.
size_t indexOf(const std::vector<ListedCall>& calls, const QString& rowText) {
  return size_t(
      std::find_if(calls.begin(), calls.end(), [&](const ListedCall& call) { return call.rowText == rowText; }) -
      calls.begin());
}

TEST_F(RecordsTabTest, ARowsCallBackActionCallsItsCaller) {
  const std::vector<ListedCall> calls = listedCalls();
  ASSERT_FALSE(calls.empty());
  const Accessible first = *shownRows().front();
  ASSERT_TRUE(first.actions.contains(kCallBack)) << first.actions.join(QLatin1Char('/')).toStdString() << heard();
  ASSERT_TRUE(reader_->act(first, kCallBack));
  EXPECT_TRUE(waitUntil([&] { return !opened().isEmpty(); }, 10000)) << heard();
  EXPECT_EQ(opened(), QStringList{QStringLiteral("tel:") + calls.front().caller});
}

TEST_F(RecordsTabTest, TheArrowsChooseARowAndReturnCallsItBack) {
  const std::vector<ListedCall> calls = listedCalls();
  ASSERT_TRUE(tabTo(isList)) << heard();
  ASSERT_TRUE(reads([](const Accessible& tree) { return selectedRow(tree) != nullptr; })) << heard();
  const QString first = selectedRow(tree())->name;
  x_.pressKey("Down");
  ASSERT_TRUE(reads([&](const Accessible& tree) { return selectedRow(tree) && selectedRow(tree)->name != first; }))
      << heard();
  const Accessible& chosen = *selectedRow(tree());
  EXPECT_TRUE(chosen.has(ATSPI_STATE_FOCUSED)) << heard();
  const size_t index = indexOf(calls, chosen.name);
  ASSERT_LT(index, calls.size()) << heard();
  EXPECT_EQ(index, indexOf(calls, first) + 1);

  x_.pressKey("Return");
  EXPECT_TRUE(waitUntil([&] { return !opened().isEmpty(); }, 10000)) << heard();
  EXPECT_EQ(opened(), QStringList{QStringLiteral("tel:") + calls[index].caller});
}

TEST_F(RecordsTabTest, DeleteAsksAndTheConfirmedCallIsGoneForGood) {
  const size_t stored = listedCalls().size();
  ASSERT_TRUE(tabTo(isList)) << heard();
  ASSERT_TRUE(reads([](const Accessible& tree) { return selectedRow(tree) != nullptr; })) << heard();
  const QString chosen = selectedRow(tree())->name;
  x_.pressKey("Delete");
  // The same confirmation as the swipe: the row's delete button, which Return presses.
  ASSERT_TRUE(shows(kButton, kDelete)) << heard();
  x_.pressKey("Return");
  ASSERT_TRUE(reads([&](const Accessible& tree) {
    return !tree.find([&](const Accessible& node) { return isShownRow(node) && node.name == chosen; });
  })) << heard();
  const std::vector<ListedCall> deleted = listedCalls(true);
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted.front().rowText, chosen);
  EXPECT_EQ(listedCalls().size(), stored - 1);
}

TEST_F(RecordsTabTest, TabAlwaysMovesTheFocusOnAndShiftTabMovesItBack) {
  // At the start no field has the keyboard (the search field lies out of sight above the
  // first row: typing would filter the list unseen); the first Tab gives it to the first
  // control, from where Tab and Shift+Tab go on and back.
  reads([](const Accessible&) { return true; });
  const Accessible* atStart = tree().focused();
  EXPECT_FALSE(atStart && atStart->role == QLatin1String("text")) << heard();
  x_.pressKey("Tab");
  ASSERT_TRUE(reads([&](const Accessible& tree) { return tree.focused() != nullptr; }, 3000)) << heard();
  QStringList visited;
  for (int i = 0; i < 8; ++i) {
    reads([](const Accessible&) { return true; });
    const QString before = focusedObject();
    x_.pressKey("Tab");
    EXPECT_TRUE(reads([&](const Accessible&) { return focusedObject() != before; }, 3000))
        << "Tab left the focus on " << before.toStdString() << " after "
        << visited.join(QStringLiteral(" > ")).toStdString();
    visited.append(focusedObject());
    x_.pressKey("Tab", "Shift_L");
    EXPECT_TRUE(reads([&](const Accessible&) { return focusedObject() == before; }, 3000))
        << "Shift+Tab went to " << focusedObject().toStdString() << ", not back to " << before.toStdString();
    x_.pressKey("Tab");
    reads([&](const Accessible&) { return focusedObject() == visited.back(); }, 3000);
  }
}

TEST_F(RecordsTabTest, CtrlFSearchesAndEscapeClearsTheSearch) {
  const std::vector<ListedCall> calls = listedCalls();
  x_.pressKey("f", "Control_L");
  ASSERT_TRUE(reads([](const Accessible& tree) {
    const Accessible* focus = tree.focused();
    return focus && focus->role == QLatin1String("text") && focus->name == kSearchField;
  })) << heard();
  // 张伟's number.
  x_.type(QStringLiteral("13800138000"));
  ASSERT_TRUE(reads([](const Accessible& tree) {
    const std::vector<const Accessible*> rows = tree.findAll(isShownRow);
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const Accessible* row) {
      return row->name.startsWith(QStringLiteral("张伟, "));
    });
  })) << heard();
  x_.pressKey("Escape");
  // Every call again, in order, as far as the list shows them.
  EXPECT_TRUE(reads([&](const Accessible& tree) {
    const Accessible* field = tree.shown(QStringLiteral("text"), kSearchField);
    const std::vector<const Accessible*> rows = tree.findAll(isShownRow);
    if (!field || !field->text.isEmpty() || rows.size() < 5) return false;
    const size_t first = indexOf(calls, rows.front()->name);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (first + i >= calls.size() || rows[i]->name != calls[first + i].rowText) return false;
    }
    return true;
  })) << heard();
}

TEST_F(RecordsTabTest, F5AsksTheServicesForTheNewestCalls) {
  const size_t asked = requests("/missedcalls/1-20.html").size();
  x_.pressKey("F5");
  EXPECT_TRUE(waitUntil([&] { return requests("/missedcalls/1-20.html").size() > asked; }, 10000)) << heard();
}

TEST_F(RecordsTabTest, CtrlQQuitsAsClosingTheWindowDoes) {
  x_.pressKey("q", "Control_L");
  ASSERT_TRUE(app_.waitForFinished(10000)) << heard();
  EXPECT_EQ(app_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app_.exitCode(), 0) << output();
}

TEST_F(RecordsTabTest, OnTheSettingsTabTheArrowsAndTabReachTheSwitchAndSpaceFlipsIt) {
  const QString mergeCalls = QStringLiteral("合并重复来电");
  x_.pressKey("2", "Control_L");
  ASSERT_TRUE(reads([](const Accessible& tree) { return selectedTab(tree, QStringLiteral("设置中心")); })) << heard();
  // A list is one stop of Tab; the arrows choose its row, whose own control Tab reaches next.
  ASSERT_TRUE(tabTo(isList)) << heard();
  auto selectedName = [](const Accessible& tree) {
    const Accessible* row = selectedRow(tree);
    return row ? row->name : QString();
  };
  for (int i = 0; i < 6 && selectedName(tree()) != mergeCalls; ++i) {
    const QString before = selectedName(tree());
    x_.pressKey("Down");
    reads([&](const Accessible& tree) { return selectedName(tree) != before; }, 2000);
  }
  ASSERT_EQ(selectedName(tree()), mergeCalls) << heard();
  ASSERT_TRUE(tabTo([&](const Accessible& node) {
    return node.role == QLatin1String("check box") && node.name == mergeCalls;
  })) << heard();
  const bool was = tree().focused()->has(ATSPI_STATE_CHECKED);
  x_.pressKey("space");
  EXPECT_TRUE(reads([&](const Accessible& tree) {
    const Accessible* box = tree.shown(QStringLiteral("check box"), QStringLiteral("合并重复来电"));
    return box && box->has(ATSPI_STATE_CHECKED) != was;
  })) << heard();
}

TEST_F(RecordsTabTest, OnTheAboutTabReturnOpensTheAgreementAndEscapeGoesBack) {
  x_.pressKey("3", "Control_L");
  ASSERT_TRUE(reads([](const Accessible& tree) { return selectedTab(tree, QStringLiteral("关于")); })) << heard();
  ASSERT_TRUE(tabTo(isList)) << heard();
  ASSERT_TRUE(reads([](const Accessible& tree) { return selectedRow(tree) != nullptr; })) << heard();
  const auto agreementSelected = [](const Accessible& tree) {
    const Accessible* row = selectedRow(tree);
    return row && row->name == QStringLiteral("用户协议");
  };
  for (int i = 0; i < 3 && !agreementSelected(tree()); ++i) {
    const QString before = selectedRow(tree()) ? selectedRow(tree())->name : QString();
    x_.pressKey("Down");
    reads([&](const Accessible& tree) { return selectedRow(tree) && selectedRow(tree)->name != before; }, 3000);
  }
  ASSERT_TRUE(agreementSelected(tree())) << heard();
  x_.pressKey("Return");
  ASSERT_TRUE(shows(QStringLiteral("heading"), QStringLiteral("用户使用许可协议"))) << heard();
  x_.pressKey("Escape");
  EXPECT_TRUE(reads([](const Accessible& tree) {
    return tree.shown(QStringLiteral("heading"), QStringLiteral("关于")) &&
           !tree.shown(QStringLiteral("heading"), QStringLiteral("用户使用许可协议"));
  })) << heard();
}

// A shortcut (pressed on the tab first named), the tab it selects and an object that the
// screen then shows.
struct TabShortcut {
  const char* label;
  const char* from;
  const char* modifier;  // null: none
  const char* key;
  const char* tab;
  const char* shownRole;
  const char* shownName;
};

class TabShortcutTest : public RecordsTabTest, public ::testing::WithParamInterface<TabShortcut> {};

TEST_P(TabShortcutTest, SelectsItsTabAndTheScreenIsRead) {
  const TabShortcut& shortcut = GetParam();
  const QString from = QString::fromUtf8(shortcut.from);
  if (from == QStringLiteral("关于")) {
    x_.pressKey("3", "Control_L");
    ASSERT_TRUE(reads([&](const Accessible& tree) { return selectedTab(tree, from); })) << heard();
  }
  x_.pressKey(shortcut.key, shortcut.modifier);
  EXPECT_TRUE(reads([&](const Accessible& tree) {
    return selectedTab(tree, QString::fromUtf8(shortcut.tab)) &&
           tree.shown(QString::fromUtf8(shortcut.shownRole), QString::fromUtf8(shortcut.shownName));
  })) << heard();
}

const TabShortcut kShortcuts[] = {
    {"CtrlTwo", "提醒列表", "Control_L", "2", "设置中心", "check box", "合并重复来电"},
    {"CtrlThree", "提醒列表", "Control_L", "3", "关于", "heading", "关于"},
    {"F1", "提醒列表", nullptr, "F1", "关于", "heading", "关于"},
    {"CtrlOne", "关于", "Control_L", "1", "提醒列表", "heading", "来电提醒"},
};

INSTANTIATE_TEST_SUITE_P(Keys, TabShortcutTest, ::testing::ValuesIn(kShortcuts),
                         [](const ::testing::TestParamInfo<TabShortcut>& info) { return info.param.label; });

}  // namespace
