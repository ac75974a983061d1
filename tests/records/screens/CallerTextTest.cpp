#include "platform/ui/Button.h"
#include "platform/ui/Touch.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordRowText.h"
#include "records/screens/RecordsScreenTest.h"

namespace records_screens_test {
namespace {

using namespace std::string_view_literals;

QString text(std::u16string_view view) { return QString::fromUtf16(view.data(), static_cast<qsizetype>(view.size())); }

struct CallerCase {
  std::u16string_view stored;  // a view, so an embedded NUL is part of the text
  std::u16string_view shown;
};

void PrintTo(const CallerCase& c, std::ostream* out) { *out << text(c.stored).toUcs4().size() << " code points"; }

class CallerTitleTest : public ::testing::TestWithParam<CallerCase> {};

// The row shows what a call-back dials: nothing invisible may reorder, hide or cut it.
TEST_P(CallerTitleTest, ShowsOnlyVisibleCharacters) {
  AddressBookPeration::PhoneTable people;
  people.insert(QStringLiteral("13800138000"), {QStringLiteral("张伟"), {}});
  EXPECT_EQ(recordCallerTitle(text(GetParam().stored), people), text(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Callers, CallerTitleTest,
    ::testing::Values(CallerCase{u"\u202e12345"sv, u"12345"sv},  // right-to-left override: drawn "54321"
                      CallerCase{u"12345\u202c"sv, u"12345"sv},  // pop directional formatting
                      CallerCase{u"\u2067139\u2069\u200f12345678"sv, u"13912345678"sv},  // isolates, right-to-left mark
                      CallerCase{u"139\u200b1234\u2060\ufeff5678"sv, u"13912345678"sv},  // zero widths, BOM
                      CallerCase{u"139\U000E0031\U000E007F12345678"sv, u"13912345678"sv},  // tag characters
                      CallerCase{u"123\u0000456"sv, u"123456"sv},                          // a NUL cuts no text
                      CallerCase{u"123\n456\r\t\u0085\u2028\u2029"sv, u"123456"sv},        // lines and separators
                      CallerCase{u"\u202e\u200b"sv, u"主叫号码未显示"sv},                  // nothing visible is left
                      CallerCase{u"\u202e13800138000"sv, u"张伟"sv},                       // the contact is still found
                      CallerCase{u"+86 138-0013-8001"sv, u"+86 138-0013-8001"sv},  // visible text stays as it came
                      CallerCase{u"١٣٨٠٠١٣٨٠٠١"sv, u"١٣٨٠٠١٣٨٠٠١"sv}, CallerCase{u"未知号码"sv, u"未知号码"sv}));

class CallerTextScreenTest : public RecordsScreenTest {};

// Only the row text changes: the stored caller stays as it came, so a delete matches it.
TEST_F(CallerTextScreenTest, RowsShowTheVisibleCallerAndDeleteTheStoredOne) {
  const QString overridden = QStringLiteral(u"\u202e12345");
  const QString withNul = QString::fromUtf16(u"123\u0000456", 7);
  addServiceCalls({{overridden, "2014/10/20 11:00:00"}, {withNul, "2014/10/20 10:00:00"}});
  showScreen();
  ASSERT_EQ(firstLines(), QStringList({"12345", "123456"}));
  EXPECT_EQ(cellAt(0)->object()->valueForKey(RecordList::mainCallKey), overridden);
  EXPECT_EQ(cellAt(1)->object()->valueForKey(RecordList::mainCallKey), withNul);

  swipeRowLeft(1);
  touch::tap(cellAt(1)->deleteButton());
  EXPECT_EQ(firstLines(), QStringList({"12345"}));
  const auto live = NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, kOwner,
                                                                                   RecordList::inserNum, false);
  ASSERT_TRUE(live);
  ASSERT_EQ(live->size(), 1u);
  EXPECT_EQ(live->front()->valueForKey(RecordList::mainCallKey), overridden);
}

}  // namespace
}  // namespace records_screens_test
