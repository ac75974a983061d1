#include <QFile>

#include "platform/env/DelayedPerform.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "records/screens/MessageComposeViewController.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordsScreenTest.h"
#include "services/Scenario.h"
#include "support/PictureComparison.h"
#include "support/TestHome.h"

// Pictures of the records screen compared with reference pictures: the demo scenario's
// calls with the sample address book's names, in browsing and in edit mode, with a short
// message, and the text-message composer.
namespace records_screens_test {
namespace {

class ScreenshotTest : public RecordsScreenTest {
 protected:
  void showDemo() {
    QFile contacts(QStringLiteral(NIVORA_DEMO_CONTACTS));
    ASSERT_TRUE(contacts.open(QIODevice::ReadOnly));
    loadAddressBook(contacts.readAll());
    QString error;
    const std::optional<QByteArray> demo = services::scenario::read(QStringLiteral("demo"), &error);
    ASSERT_TRUE(demo.has_value()) << error.toStdString();
    ASSERT_TRUE(services().loadScenario(*demo, &error)) << error.toStdString();
    showScreen();
    ASSERT_EQ(table()->numberOfRowsInSection(0), 20);
    testing_support::manualClock().advance(1);
    settle();
  }
  // Compares the window with reference/NAME; see tests/platform/ui/ScreenshotTest.cpp for why the
  // tolerance holds for text drawn by another version of the font engine.
  void write(const QString& name) {
    EXPECT_TRUE(matchesReference(ui::Snapshot::render(window_), QStringLiteral(NIVORA_RECORDS_REFERENCES "/") + name,
                                 QStringLiteral(NIVORA_SCREENSHOT_DIR "/actual"), PictureTolerance{64, 0.005}));
  }
};

TEST_F(ScreenshotTest, RecordsFromTheDemoScenario) {
  showDemo();
  write(QStringLiteral("records.png"));
}

TEST_F(ScreenshotTest, RecordsInEditMode) {
  showDemo();
  touch::tap(navigation_->navigationBar()->rightButton());
  ASSERT_TRUE(table()->isEditing());
  write(QStringLiteral("records-edit.png"));
}

TEST_F(ScreenshotTest, RecordsWithASwipedRowAndAShortMessage) {
  showDemo();
  swipeRowLeft(1);
  ASSERT_TRUE(cellAt(1)->showsDeleteConfirmation());
  screen_->OnlyWords(QStringLiteral("请检查网络"));
  write(QStringLiteral("records-swipe-message.png"));
}

TEST_F(ScreenshotTest, TextMessageComposer) {
  showDemo();
  touch::tap(cellAt(0)->smsButton());
  settle();
  ASSERT_NE(qobject_cast<MessageComposeViewController*>(screen_->presentedViewController()), nullptr);
  write(QStringLiteral("records-composer.png"));
}

}  // namespace
}  // namespace records_screens_test
