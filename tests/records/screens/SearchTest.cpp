#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "platform/env/Dispatch.h"

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditingDeleteControl.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordSearchBar.h"
#include "records/screens/RecordsScreenTest.h"

// The search field above the records: typing filters the rows by name or number, clearing
// restores them, and rows found can be deleted like any other.
namespace records_screens_test {
namespace {

const QByteArray kContacts =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李娜\r\nN:;李娜;;;\r\nTEL:138 0013 8000\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Smith\r\nN:Smith;Anna;;;\r\nTEL:13912340000\r\nEND:VCARD\r\n";

// Newest first as the list shows them: 李娜 twice (once with the country code), Anna
// Smith, a fixed-line number without a contact, and a call without a number.
const QStringList kAllRows = {"李娜", "Anna Smith", "021-55556666", "李娜", "主叫号码未显示"};

class SearchTest : public RecordsScreenTest {
 protected:
  void showCalls() {
    loadAddressBook(kContacts);
    addServiceCalls({{"+86 13800138000", "2014/10/20 11:00:00"},
                     {"13912340000", "2014/10/20 10:00:00"},
                     {"021-55556666", "2014/10/20 09:00:00"},
                     {"13800138000", "2014/10/19 09:00:00"},
                     {"", "2014/10/18 09:00:00"}});
    showScreen();
    ASSERT_EQ(firstLines(), kAllRows);
  }
  RecordSearchBar* bar() { return screen_->searchBar(); }
  // As a person does: pulls the list down past the field (it springs back to show it
  // whole), taps it and types; Chinese comes from the input method as one committed text.
  void type(const QString& text) {
    if (table()->contentOffset().y() > -RecordSearchBar::kHeight) {
      const QPointF top = table()->bounds().topLeft();
      const int downloads = int(handled_.size());
      touch::drag(table(), top + QPointF(160, 100), top + QPointF(160, 100 + RecordSearchBar::kHeight + 40), 10, 16,
                  300);
      // The lists here are shorter than the table: coming to rest asks for the next page,
      // whose answer reloads the table (and would close a delete button).
      ASSERT_TRUE(waitForDownloads(downloads + 1));
    }
    touch::tap(bar()->textField());
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
      QTest::keyClicks(bar()->textField(), text);
    } else {
      QInputMethodEvent committed;
      committed.setCommitString(text);
      QCoreApplication::sendEvent(bar()->textField(), &committed);
    }
    settle();
  }
};

TEST_F(SearchTest, TheFieldWaitsAboveTheFirstRowUntilTheListIsPulledDownToIt) {
  showCalls();
  ASSERT_NE(bar(), nullptr);
  EXPECT_EQ(table()->tableHeaderView(), bar());
  EXPECT_EQ(bar()->textField()->placeholder(), "搜索姓名或号码");
  EXPECT_EQ(table()->contentOffset().y(), 0);
  EXPECT_EQ(table()->rectForRow({0, 0}).top(), 0);
  EXPECT_EQ(bar()->frame(), QRectF(0, -RecordSearchBar::kHeight, 320, RecordSearchBar::kHeight));
  type(QString());
  EXPECT_EQ(table()->contentOffset().y(), -RecordSearchBar::kHeight);  // it stays in sight
  EXPECT_TRUE(bar()->textField()->isFirstResponder());
}

struct SearchCase {
  const char* name;
  const char* typed;
  QStringList rows;
};

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class SearchCaseTest : public SearchTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchCaseTest, ShowsTheMatchingRowsAsTheUserTypes) {
  showCalls();
  type(QString::fromUtf8(GetParam().typed));
  EXPECT_EQ(firstLines(), GetParam().rows);
  EXPECT_EQ(screen_->listViewArray().size(), size_t(GetParam().rows.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Queries, SearchCaseTest,
    ::testing::Values(SearchCase{"ChineseName", "李娜", {"李娜", "李娜"}},
                      SearchCase{"PartOfAName", "娜", {"李娜", "李娜"}},
                      SearchCase{"NameInAnotherCase", "aNNA sm", {"Anna Smith"}},
                      SearchCase{"NumberWithSeparators", "138 0013", {"李娜", "李娜"}},
                      SearchCase{"NumberWithDashes", "138-0013-8000", {"李娜", "李娜"}},
                      SearchCase{"FullNumberWithCountryCode", "+86 139 1234 0000", {"Anna Smith"}},
                      SearchCase{"PartialNumber", "5555", {"021-55556666"}},
                      SearchCase{"DigitsOfSeveralCallers", "0", {"李娜", "Anna Smith", "021-55556666", "李娜"}},
                      SearchCase{"NoNumberShown", "未显示", {"主叫号码未显示"}}, SearchCase{"NoMatch", "999999", {}},
                      SearchCase{"NoMatchingName", "王", {}}, SearchCase{"OnlyBlanks", "   ", kAllRows}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// What the field does before the store's calls are asked to be kept for a search or let go
// of: read as the field takes the keyboard, so the first key typed only filters them.
struct KeptCallsCase {
  const char* name;
  const char* typed;
  std::vector<Qt::Key> keys;  // pressed after typing
  bool kept;
};

void PrintTo(const KeptCallsCase& c, std::ostream* out) { *out << c.name; }

class KeptCallsTest : public SearchTest, public ::testing::WithParamInterface<KeptCallsCase> {};

TEST_P(KeptCallsTest, TheCallsASearchFiltersAreReadAsTheFieldTakesTheKeyboard) {
  showCalls();
  NivoraCoerData& store = NivoraCoerData::sharedCoerData();
  ASSERT_FALSE(store.keepsLiveCallsOf(kOwner));
  type(QString::fromUtf8(GetParam().typed));
  for (Qt::Key key : GetParam().keys) QTest::keyClick(bar()->textField(), key);
  settle();
  EXPECT_EQ(store.keepsLiveCallsOf(kOwner), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Editing, KeptCallsTest,
    ::testing::Values(KeptCallsCase{"TheFieldTakesTheKeyboard", "", {}, true},
                      KeptCallsCase{"TypedAndErasedInTheField", "5", {Qt::Key_Backspace}, true},
                      KeptCallsCase{"ReturnKeepsTheText", "5", {Qt::Key_Return}, true},
                      KeptCallsCase{"EscapeLeavesTheFieldEmpty", "", {Qt::Key_Escape}, false},
                      KeptCallsCase{"ErasedThenLeft", "5", {Qt::Key_Backspace, Qt::Key_Return}, false}),
    [](const ::testing::TestParamInfo<KeptCallsCase>& info) { return std::string(info.param.name); });

// Calls stored after the field took the keyboard are found by the first key typed.
TEST_F(SearchTest, TheFirstKeyFindsCallsStoredAfterTheFieldTookTheKeyboard) {
  showCalls();
  type(QString());
  storeRecords({{"13700137000", "2014/10/20 11:30:00"}});
  type(QStringLiteral("137"));
  EXPECT_EQ(firstLines(), QStringList({"13700137000"}));
}

TEST_F(SearchTest, ClearingTheFieldRestoresTheList) {
  showCalls();
  type(QStringLiteral("李娜"));
  ASSERT_EQ(firstLines(), QStringList({"李娜", "李娜"}));
  EXPECT_FALSE(bar()->clearButton()->hidden());
  touch::tap(bar()->clearButton());
  settle();
  EXPECT_EQ(bar()->text(), "");
  EXPECT_TRUE(bar()->clearButton()->hidden());
  EXPECT_EQ(firstLines(), kAllRows);

  // Deleting the typed text key by key restores it too.
  type(QStringLiteral("55"));
  ASSERT_EQ(firstLines(), QStringList({"021-55556666"}));
  QTest::keyClick(bar()->textField(), Qt::Key_Backspace);
  QTest::keyClick(bar()->textField(), Qt::Key_Backspace);
  settle();
  EXPECT_EQ(firstLines(), kAllRows);
}

TEST_F(SearchTest, ADownloadKeepsTheFilter) {
  showCalls();
  type(QStringLiteral("李娜"));
  const int downloads = int(handled_.size());
  services().state().addMissedCall(kOwner, {QStringLiteral("13800138000"), environment_.now().addSecs(-30)});
  services().state().addMissedCall(kOwner, {QStringLiteral("13700000000"), environment_.now().addSecs(-20)});
  platform::Dispatch::performInBackground([screen = screen_] { screen->requestLoadData(QStringLiteral("first")); });
  ASSERT_TRUE(waitForDownloads(downloads + 1));
  EXPECT_EQ(firstLines(), QStringList({"李娜", "李娜", "李娜"}));
  EXPECT_EQ(bar()->text(), "李娜");
}

class FilteredDeleteTest : public SearchTest, public ::testing::WithParamInterface<bool> {};

// The deleted call becomes a tombstone; the other rows found stay, and so does the filter.
TEST_P(FilteredDeleteTest, DeletesTheCallOfTheFilteredRow) {
  const bool bySwipe = GetParam();
  showCalls();
  type(QStringLiteral("138 0013"));
  ASSERT_EQ(firstLines(), QStringList({"李娜", "李娜"}));
  if (bySwipe) {
    swipeRowLeft(1);
  } else {
    touch::tap(navigation_->navigationBar()->rightButton());
    touch::tap(cellAt(1)->editingControl());
  }
  ASSERT_TRUE(cellAt(1)->showsDeleteConfirmation());
  touch::tap(cellAt(1)->deleteButton());
  settle();

  EXPECT_EQ(firstLines(), QStringList({"李娜"}));
  EXPECT_EQ(cellAt(0)->object()->valueForKey(RecordList::mainCallKey), "+86 13800138000");
  EXPECT_EQ(bar()->text(), "138 0013");
  EXPECT_EQ(table()->isEditing(), !bySwipe);
  EXPECT_EQ(storedCallers(), QStringList({"+86 13800138000", "13912340000", "021-55556666", ""}));
  const platform::ObjectRef tombstone = NivoraCoerData::sharedCoerData().queryASingle(
      RecordList::entityName, kOwner, RecordList::mainCallKey, QStringLiteral("13800138000"));
  ASSERT_NE(tombstone, nullptr);
  EXPECT_EQ(tombstone->valueForKey(RecordList::deleteAgo), RecordList::deleted);

  touch::tap(bar()->clearButton());
  settle();
  EXPECT_EQ(firstLines(), QStringList({"李娜", "Anna Smith", "021-55556666", "主叫号码未显示"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, FilteredDeleteTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "BySwipe" : "InEditMode");
});

}  // namespace
}  // namespace records_screens_test
