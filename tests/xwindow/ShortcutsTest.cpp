// The running program used by keys alone in a real X window: Tab, Delete, Enter, Escape
// and the shortcuts come from outside through the X server, as a person's keyboard sends
// them, and take the platform's own path to the widgets.
#include <sqlite3.h>

#include <QDir>

#include "platform/contacts/AddressBook.h"
#include "platform/env/Paths.h"
#include "support/ProgramWindowTest.h"

namespace {

// The red of a row's delete button.
const QColor kDeleteRed(255, 59, 48);

class ShortcutsTest : public ProgramWindowTest {
 protected:
  // The registered installation's records list, its rows in.
  void showList() {
    registeredEarlier();
    launch();
    ASSERT_TRUE(waitUntil([this] { return showsRows(x_.grab()); })) << output();
    still();
  }
  // Quits with Ctrl+Q and tells whether the program ended by itself with status 0.
  bool quitsCleanly() {
    x_.pressKey("q", "Control_L");
    return app_.waitForFinished(10000) && app_.exitStatus() == QProcess::NormalExit && app_.exitCode() == 0;
  }
  static int pixelsOf(const QImage& screen, const QColor& colour) {
    int count = 0;
    for (int y = kContent.top(); y <= kContent.bottom(); ++y) {
      for (int x = kContent.left(); x <= kContent.right(); ++x) count += screen.pixelColor(x, y) == colour;
    }
    return count;
  }
  // Records of the number kept as deleted in the store, read once the program has ended.
  static int tombstones() {
    const QString path = QDir(platform::Paths::documentsDirectory()).filePath(QStringLiteral("Nivora.sqlite"));
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      const char* sql = "SELECT count(*) FROM RecordList WHERE deleteAgo = 'NO' AND userPhoneNum = ?1";
      if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        const QByteArray number = kNumber.toUtf8();
        sqlite3_bind_text(statement, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) count = sqlite3_column_int(statement, 0);
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
  }
};

TEST_F(ShortcutsTest, TabToARowDeleteAndEnterDeletesTheCallForGood) {
  showList();
  // Past the bar's edit button to the list, whose first row is selected.
  x_.pressKey("Tab");
  x_.pressKey("Tab");
  save(still(), QStringLiteral("keys-row-focused"));
  act([this] { x_.pressKey("Delete"); });
  const QImage asking = still();
  save(asking, QStringLiteral("keys-delete-asked"));
  EXPECT_GT(pixelsOf(asking, kDeleteRed), 1000) << "no delete button shows";
  act([this] { x_.pressKey("Return"); });
  const QImage deleted = still();
  save(deleted, QStringLiteral("keys-row-deleted"));
  EXPECT_EQ(pixelsOf(deleted, kDeleteRed), 0);
  ASSERT_TRUE(quitsCleanly()) << output();
  EXPECT_EQ(tombstones(), 1);
}

TEST_F(ShortcutsTest, ControlTwoShowsTheSettingsTabAndControlOneTheListAgain) {
  showList();
  const QImage list = still();
  act([this] { x_.pressKey("2", "Control_L"); });
  const QImage settings = still();
  save(settings, QStringLiteral("keys-control-2"));
  EXPECT_FALSE(samePicture(settings, list, kContent));
  act([this] { x_.pressKey("1", "Control_L"); });
  EXPECT_TRUE(samePicture(still(), list, kContent)) << "Ctrl+1 did not bring the list back";
}

TEST_F(ShortcutsTest, EscapeClosesTheAddressBookPromptAsItsCancelButton) {
  // Never asked for the address book: the prompt shows over the list.
  registeredEarlier(false);
  launch();
  // The alert's backdrop dims the white list beside the alert.
  const auto dimmed = [this] {
    const int value = x_.grab().pixelColor(10, 300).value();
    return value > 120 && value < 200;
  };
  ASSERT_TRUE(waitUntil(dimmed)) << "no prompt" << output();
  const QImage prompt = still();
  save(prompt, QStringLiteral("keys-prompt"));
  act([this] { x_.pressKey("Escape"); });
  const QImage closed = still();
  save(closed, QStringLiteral("keys-prompt-closed"));
  EXPECT_EQ(closed.pixelColor(10, 300).value(), 255) << "the backdrop stayed";
  ASSERT_TRUE(quitsCleanly()) << output();
  EXPECT_EQ(platform::AddressBook::authorizationStatus(), platform::AddressBookAuthorizationStatus::Denied);
}

TEST_F(ShortcutsTest, ControlQQuitsWithStatusZero) {
  showList();
  EXPECT_TRUE(quitsCleanly()) << output();
}

}  // namespace
