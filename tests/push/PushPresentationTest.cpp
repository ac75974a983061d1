// Each "JailBreak" code, on the device that shows it, is presented as the code table
// says: 0 and 1 as an alert, 2 and 3 as the top banner.
#include "platform/ui/AlertView.h"
#include "push/MPNotiView.h"
#include "push/MPNotiWindow.h"
#include "push/PushFetchFixture.h"
#include "support/AppDriver.h"
#include "support/QtPrinters.h"

namespace {

using nlohmann::json;
using push_test::PushFetchTest;

struct CodeCase {
  const char* name;
  qint64 code;
  bool jailbroken;
  bool alert;  // else the top banner
};

const CodeCase kCodes[] = {
    {"Code0OnAPlainDevice", 0, false, true},
    {"Code1OnAJailbrokenDevice", 1, true, true},
    {"Code2OnAPlainDevice", 2, false, false},
    {"Code3OnAJailbrokenDevice", 3, true, false},
};

class PushPresentationTest : public PushFetchTest, public AppDriver, public ::testing::WithParamInterface<CodeCase> {
 protected:
  void SetUp() override {
    useHandset();
    PushFetchTest::SetUp();
  }
  static bool bannerShown() {
    MPNotiWindow* window = PushMessage::shared().notiWindow();
    return window && window->isVisible() && window->mpNotiV();
  }
};

TEST_P(PushPresentationTest, ShownAsTheCodeSays) {
  const CodeCase& c = GetParam();
  setJailbroken(c.jailbroken);
  serveMessages({{"Main", json::array({{{"Version", ServiceEndpoints::shortVersion().toStdString()},
                                        {"Msg", json::array({{{"MsgID", "61"},
                                                              {"AppId", "1000500001"},
                                                              {"Title", "天气早知道"},
                                                              {"Msg", "明天有雨"},
                                                              {"JailBreak", c.code}}})}}})}});

  fetch();

  ASSERT_TRUE(waitUntil([] { return shownAlert() != nullptr || bannerShown(); }));
  EXPECT_EQ(shownAlert() != nullptr, c.alert);
  EXPECT_EQ(bannerShown(), !c.alert);
  ASSERT_FALSE(reports().isEmpty());
  EXPECT_EQ(reports()[0][0], c.alert ? QStringLiteral("内部弹窗推送_SDK") : QStringLiteral("内部TOP推送_SDK"));
  EXPECT_TRUE(PushMessage::shared().manager().isExistRowWithAppid(QStringLiteral("1000500001"), QStringLiteral("61")));
}

INSTANTIATE_TEST_SUITE_P(Codes, PushPresentationTest, ::testing::ValuesIn(kCodes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
