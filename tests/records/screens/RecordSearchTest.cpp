/*
 * Checks the search and grouping rules of the records list as plain functions, with two tables of
 * cases and a small test of the title. A search case builds a RecordSearch from the typed text and
 * asks whether it matches a caller, given a fixed table of contacts. A grouping case hands its
 * calls to groupRepeatedCalls() and compares the call IDs that come out, so order counts both
 * between groups and inside them.
 */
#include <gtest/gtest.h>

#include "records/screens/RecordSearch.h"
#include "records/screens/RepeatedCalls.h"
#include "support/QtPrinters.h"

// What a search finds and how repeated calls group, without a screen.
namespace {

struct MatchCase {
  const char* typed;
  const char* caller;
  bool found;
};

// googletest finds this through the namespace of its argument, so it has to stay beside the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* out) { *out << '"' << c.typed << "\" in \"" << c.caller << '"'; }

class RecordSearchMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RecordSearchMatchTest, MatchesNamesAndNumbers) {
  AddressBookPeration::PhoneTable people;
  // The keys are bare eleven-digit numbers, so a caller written "+86 13800138000" gets its name
  // only after normalising.
  people.insert(QStringLiteral("13800138000"), {QStringLiteral("李娜"), {}});
  people.insert(QStringLiteral("13912345678"), {QStringLiteral("Zoë Wang"), {}});
  const RecordSearch search(QString::fromUtf8(GetParam().typed));
  EXPECT_EQ(search.matches(QString::fromUtf8(GetParam().caller), people), GetParam().found);
}

// A query of digits and separators is reduced to its digits: "138 0013" becomes 1380013, which
// begins 13800138000, while "0013 8001" becomes 00138001, where the number has 00138000. Letters
// turn the query into text, so "wang 139" does not combine a name with a number.
INSTANTIATE_TEST_SUITE_P(Cases, RecordSearchMatchTest,
                         ::testing::Values(MatchCase{"138 0013", "+86 13800138000", true},  // separators dropped
                                           MatchCase{"(138) 0013-8000", "13800138000", true},
                                           MatchCase{"+86 138 0013 8000", "13800138000", true},  // the query normalised
                                           MatchCase{"8613800138000", "+86 138-0013-8000", true},
                                           MatchCase{"0013 8001", "13800138000", false},
                                           MatchCase{"李", "+86 13800138000", true},  // the contact's name
                                           MatchCase{"李娜", "13800138001", false},
                                           MatchCase{"zoË", "13912345678", true},        // case ignored beyond ASCII
                                           MatchCase{"wang 139", "13912345678", false},  // a name is matched as text
                                           MatchCase{"12 34", "13912305678", false},  // digits in a row, not scattered
                                           MatchCase{"1234", "13912345678", true},
                                           MatchCase{"55", "021-5555", true},  // no contact: the number shown
                                           MatchCase{"-", "021-5555", true},   // no digit: text of the row
                                           MatchCase{"主叫", "", true},        // the row of a call without number
                                           MatchCase{"0", "(null)", false},
                                           MatchCase{"  ", "13800138000", true}));  // blanks: everything

struct GroupCase {
  // Also the suffix of the generated test's name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  std::vector<NivoraCoerData::CallSummary> calls;  // newest first
  std::vector<std::vector<qint64>> groups;
};

void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.name; }

class RepeatedCallsTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(RepeatedCallsTest, GroupsByCallerAndDay) {
  std::vector<std::vector<qint64>> groups;
  for (const CallGroup& group : groupRepeatedCalls(GetParam().calls)) groups.push_back(group.callIDs);
  EXPECT_EQ(groups, GetParam().groups);
}

// The third value of a call is its time as yyyyMMddHHmmss, and the first eight digits decide the
// day: 20141019235959 and 20141020000000 are a second apart yet form two groups. In Interleaved,
// calls 4 and 2 join across call 3 and stand where the newer one was, while 3 and 1 share a caller
// but not a day. An empty number and "(null)" count as one caller, "unknown" as another.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedCallsTest,
    ::testing::Values(
        GroupCase{"SameCallerSameDay",
                  {{3, "13600000000", "20141020110000"}, {1, "13600000000", "20141020090000"}},
                  {{3, 1}}},
        GroupCase{"SameCallerOtherDay",
                  {{3, "13600000000", "20141020000000"}, {1, "13600000000", "20141019235959"}},
                  {{3}, {1}}},
        GroupCase{"OtherCallerSameDay",
                  {{3, "13600000001", "20141020110000"}, {1, "13600000000", "20141020090000"}},
                  {{3}, {1}}},
        GroupCase{"WritingsOfOneNumber",
                  {{3, "+86 136-0000-0000", "20141020110000"},
                   {2, "8613600000000", "20141020100000"},
                   {1, "13600000000", "20141020090000"}},
                  {{3, 2, 1}}},
        GroupCase{"CallsWithoutNumber",
                  {{3, "", "20141020110000"}, {2, "(null)", "20141020100000"}, {1, "unknown", "20141020090000"}},
                  {{3, 2}, {1}}},
        GroupCase{"Interleaved",
                  {{4, "13600000000", "20141020110000"},
                   {3, "13600000001", "20141020100000"},
                   {2, "13600000000", "20141020090000"},
                   {1, "13600000001", "20141019090000"}},
                  {{4, 2}, {3}, {1}}}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

TEST(GroupedCallerTitleTest, CountsOnlyRepeatedCalls) {
  EXPECT_EQ(groupedCallerTitle(QStringLiteral("李娜"), 3), "李娜 (3)");
  EXPECT_EQ(groupedCallerTitle(QStringLiteral("李娜"), 1), "李娜");
}

}  // namespace
