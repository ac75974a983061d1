#include <QStringList>

#include "platform/ui/KitTest.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLinkDetector.h"
#include "platform/ui/Touch.h"
#include "platform/ui/WebView.h"
#include "platform/ui/WebViewDelegate.h"

namespace {

using ui::TextLinkDetector;

struct DetectionCase {
  const char* name;
  QString text;
  QStringList urls;
};

class DetectionTest : public ::testing::TestWithParam<DetectionCase> {};

TEST_P(DetectionTest, FindsNumbersAndLinksOnly) {
  QStringList found;
  for (const auto& link :
       TextLinkDetector::detect(GetParam().text, TextLinkDetector::PhoneNumber | TextLinkDetector::Link)) {
    found.append(link.url.toString());
  }
  EXPECT_EQ(found, GetParam().urls);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DetectionTest,
    ::testing::Values(DetectionCase{"Hotline", "客服电话：400-820-8820。", {"tel:4008208820"}},
                      DetectionCase{"Mobile", "请拨打13912345678咨询", {"tel:13912345678"}},
                      DetectionCase{"Spaced", "+86 139 1234 5678", {"tel:+8613912345678"}},
                      DetectionCase{"Web", "详见 https://nivora.example/terms。", {"https://nivora.example/terms"}},
                      DetectionCase{"Www", "访问www.nivora.cn了解", {"http://www.nivora.cn"}},
                      DetectionCase{"Mail", "邮件 help@nivora.cn", {"mailto:help@nivora.cn"}},
                      DetectionCase{"ControlStrings", "拨打 **62*02388888888# 开启，##62# 关闭", {}},
                      DetectionCase{"Date", "自 2014-01-01 起生效", {}},
                      DetectionCase{"ShortDigits", "第 12 条第 3 款", {}}),
    [](const auto& info) { return std::string(info.param.name); });

class LinkRecorder : public ui::WebViewDelegate {
 public:
  bool webViewShouldStartLoad(ui::WebView*, const QUrl& url) override {
    asked.append(url.toString());
    return allow;
  }
  QStringList asked;
  bool allow = true;
};

class WebViewTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    ui::WebView::setUrlOpener([this](const QUrl& url) { opened.append(url.toString()); });
    web = new ui::WebView(QRectF(0, 0, 320, 568));
    web->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
    web->setDataDetectorTypes(TextLinkDetector::PhoneNumber | TextLinkDetector::Link);
    web->setDelegate(&recorder);
    window->addSubview(web);
    web->loadData(QStringLiteral("用户协议\n客服电话：400-820-8820\n网址：https://nivora.example\n").toUtf8(),
                  "text/plain", "UTF-8");
  }
  void TearDown() override {
    ui::WebView::setUrlOpener(nullptr);
    KitTest::TearDown();
  }

  QStringList opened;
  LinkRecorder recorder;
  ui::WebView* web = nullptr;
};

TEST_F(WebViewTest, TappedNumberGoesToTheOpenerAsTel) {
  ASSERT_EQ(web->detectedLinks().size(), 2);
  touch::tap(web, web->rectForLink(0).center());
  EXPECT_EQ(recorder.asked, QStringList({"tel:4008208820"}));
  EXPECT_EQ(opened, QStringList({"tel:4008208820"}));
}

TEST_F(WebViewTest, DelegateMayKeepALinkFromBeingFollowed) {
  recorder.allow = false;
  touch::tap(web, web->rectForLink(1).center());
  EXPECT_EQ(recorder.asked, QStringList({"https://nivora.example"}));
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(WebViewTest, TapBesideTheLinksFollowsNothing) {
  touch::tap(web, QPointF(300, 500));
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(WebViewTest, ResizesWithItsScreenAndRewrapsTheText) {
  web->loadData(QString(QStringLiteral("很长的协议文本。")).repeated(200).toUtf8(), "text/plain", "UTF-8");
  const double tallInNarrow = web->scrollView()->contentSize().height();
  ui::View screen(QRectF(0, 0, 320, 568));
  screen.addSubview(web);
  screen.setFrame(QRectF(0, 0, 568, 320));
  EXPECT_EQ(web->frame(), QRectF(0, 0, 568, 320));
  EXPECT_EQ(web->scrollView()->frame().size(), QSizeF(568, 320));
  EXPECT_LT(web->scrollView()->contentSize().height(), tallInNarrow);
  web->detachFromSuperview();
  delete web;
}

TEST_F(WebViewTest, OtherTypesAndUnknownEncodingsShowNothing) {
  web->loadData("<b>x</b>", "text/html", "UTF-8");
  EXPECT_EQ(web->text(), QString());
  web->loadData("abc", "text/plain", "no-such-encoding");
  EXPECT_EQ(web->text(), QString());
}

}  // namespace
