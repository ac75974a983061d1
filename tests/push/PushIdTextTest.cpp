// Numeric ids keep their exact decimal text through the fetch, however long: the ledger
// compares ids as text, so two ids that read alike would be one message.
#include <QStringList>
#include <vector>

#include "push/PushFetchFixture.h"
#include "support/QtPrinters.h"

namespace {

using push_test::PushFetchTest;

struct IdCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> shownBefore;  // (message id, application id)
  // The main messages of this version's entry, and the "Supply" list, as the body has them.
  const char* messages;
  const char* supply;
  const char* msgID;
  const char* appID;
};

const IdCase kIds[] = {
    {"AboveSigned64Bits", {}, R"({"MsgID":9223372036854775808,"AppId":0})", "[]", "9223372036854775808", "0"},
    {"AboveUnsigned64Bits", {}, R"({"MsgID":18446744073709551616,"AppId":0})", "[]", "18446744073709551616", "0"},
    {"BelowSigned64Bits", {}, R"({"MsgID":-9223372036854775809,"AppId":0})", "[]", "-9223372036854775809", "0"},
    {"NeighboursStayApart",
     {{"18446744073709551617", "0"}},
     R"({"MsgID":18446744073709551617,"AppId":0},{"MsgID":18446744073709551618,"AppId":0})",
     "[]",
     "18446744073709551618",
     "0"},
    {"LongApplicationIdIsKnown",
     {{"1", "100000000000000000000001"}},
     R"({"MsgID":7,"AppId":100000000000000000000001})",
     R"([{"AppId":100000000000000000000003}])",
     "7",
     "100000000000000000000003"},
    {"LastOfARepeatedKey",
     {},
     R"({"MsgID":18446744073709551617,"MsgID":18446744073709551618,"AppId":0})",
     "[]",
     "18446744073709551618",
     "0"},
    {"LargeFloat", {}, R"({"MsgID":1e17,"AppId":0})", "[]", "100000000000000000", "0"},
    {"Fraction", {}, R"({"MsgID":0.1,"AppId":0})", "[]", "0.1", "0"},
    {"FractionWithAnExponent", {}, R"({"MsgID":25e-3,"AppId":0})", "[]", "0.025", "0"},
    {"FractionPastADoublesDigits", {}, R"({"MsgID":12345678901234567.5,"AppId":0})", "[]", "12345678901234567.5", "0"},
};

class PushIdTextTest : public PushFetchTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(PushIdTextTest, NumericIdsKeepTheirExactText) {
  const IdCase& c = GetParam();
  for (const auto& [msgId, appId] : c.shownBefore) recordShown(QString::fromUtf8(msgId), QString::fromUtf8(appId));
  services::Misbehaviour raw;
  raw.pathPrefix = "/NewMessageWithFill/";
  raw.mode = services::Misbehaviour::Mode::Body;
  raw.body = R"({"Main":[{"Version":")" + ServiceEndpoints::shortVersion().toStdString() + R"(","Msg":[)" + c.messages +
             R"(]}],"Supply":)" + c.supply + "}";
  fixture.services().misbehaviours().add(raw);

  fetch();

  ASSERT_EQ(presented().size(), 1);
  EXPECT_EQ(presented()[0].msgID, QString::fromUtf8(c.msgID));
  EXPECT_EQ(presented()[0].appID, QString::fromUtf8(c.appID));
}

INSTANTIATE_TEST_SUITE_P(Ids, PushIdTextTest, ::testing::ValuesIn(kIds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
