// What the nivora program installs so that taps on numbers and links reach the desktop's
// programs.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include "app/SystemUrlHandlers.h"
#include "platform/handoff/UrlOpener.h"
#include "platform/ui/WebView.h"

namespace {

const QStringList kDesktopSchemes = {QStringLiteral("tel"), QStringLiteral("sms"), QStringLiteral("http"),
                                     QStringLiteral("https")};

}  // namespace

// Stands in for the desktop's programs: QDesktopServices hands it what it would open.
class DesktopPrograms : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> received;

 public slots:
  void open(const QUrl& url) { received.append(url); }
};

class SystemUrlHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const QString& scheme : kDesktopSchemes) QDesktopServices::setUrlHandler(scheme, &desktop, "open");
    installSystemUrlHandlers();
  }
  void TearDown() override {
    for (const QString& scheme : kDesktopSchemes) {
      QDesktopServices::unsetUrlHandler(scheme);
      platform::UrlOpener::setHandler(scheme, nullptr);
    }
    ui::WebView::setUrlOpener(nullptr);
  }

  DesktopPrograms desktop;
};

TEST_F(SystemUrlHandlersTest, NumbersMessagesAndLinksReachTheDesktop) {
  const QList<QUrl> addresses = {QUrl(QStringLiteral("tel:13912345678")), QUrl(QStringLiteral("sms:13912345678")),
                                 QUrl(QStringLiteral("http://www.example.com/a")),
                                 QUrl(QStringLiteral("https://www.example.com/b?x=1"))};
  for (const QUrl& url : addresses) {
    EXPECT_TRUE(platform::UrlOpener::canOpenURL(url)) << url.toString().toStdString();
    EXPECT_TRUE(platform::UrlOpener::openURL(url)) << url.toString().toStdString();
  }
  EXPECT_EQ(desktop.received, addresses);
}

TEST_F(SystemUrlHandlersTest, ControlCodesAndProgramsTheDesktopLacksStayClosed) {
  EXPECT_FALSE(platform::UrlOpener::openURL(QUrl(QStringLiteral("tel:**21*13800000000#"))));
  EXPECT_FALSE(platform::UrlOpener::canOpenURL(QUrl(QStringLiteral("mqqapi://"))));
  EXPECT_TRUE(desktop.received.isEmpty());
}

TEST_F(SystemUrlHandlersTest, LinksTappedInADocumentGoThroughTheSameRule) {
  ui::WebView document;
  document.followLink(QUrl(QStringLiteral("tel:4008001234")));
  document.followLink(QUrl(QStringLiteral("tel:##62#")));
  document.followLink(QUrl(QStringLiteral("https://www.example.com/")));
  EXPECT_EQ(desktop.received,
            (QList<QUrl>{QUrl(QStringLiteral("tel:4008001234")), QUrl(QStringLiteral("https://www.example.com/"))}));
}

#include "SystemUrlHandlersTest.moc"
