// nivora-tool's contacts commands on the desktop's address book service (a session bus of
// the test's own) and on the vCard file: what the app sees, and contacts moved between them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ToolRun.h"
#include "support/SystemAddressBookService.h"

namespace {

using testing_support::SystemAddressBookService;
using tools_test::runTool;
using tools_test::ToolRun;

class ContactsSystemAddressBookTest : public ::testing::Test {
 protected:
  ToolRun tool(const QStringList& arguments) {
    // Under AddressSanitizer the service's library keeps memory for the process's life.
    const ToolRun run = runTool(
        arguments, testing_support::testHome() + "/device",
        {{"ASAN_OPTIONS", "fast_unwind_on_malloc=0"}, {"LSAN_OPTIONS", "suppressions=" NIVORA_EDS_LSAN_SUPPRESSIONS}});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return run;
  }
  QString writeFile(const QString& name, const QByteArray& content) {
    const QString path = testing_support::testHome() + u'/' + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }

  SystemAddressBookService service;
};

TEST_F(ContactsSystemAddressBookTest, ListsWhatTheDesktopsAddressBookHoldsByDefault) {
  service.addContact(SystemAddressBookService::card("张伟", {"+86 139-1234-5678", "(023) 6543-2100"}));
  const QString work = service.addSource("Work");
  service.addContact(SystemAddressBookService::card("Colleague", {"010 1234 5678"}), work);
  QStringList lines = QString::fromUtf8(tool({"contacts", "list"}).out).split(u'\n', Qt::SkipEmptyParts);
  lines.sort();
  EXPECT_EQ(lines, QStringList({"Colleague\t010 1234 5678", "张伟\t+86 139-1234-5678\t(023) 6543-2100"}));
  // The vCard file of the installation is another address book, empty here.
  EXPECT_EQ(tool({"contacts", "list", "--address-book", "file"}).out, QByteArray());
}

TEST_F(ContactsSystemAddressBookTest, ImportsIntoTheDefaultAddressBookOnceAndExportsForTheFile) {
  const QString cards =
      writeFile("cards.vcf",
                "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Li;Na;;;\r\nTEL;CELL:13912345678\r\nEND:VCARD\r\n"
                "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:王芳\r\nTEL;TYPE=WORK:(023) 6543-2100\r\nEND:VCARD\r\n");
  const ToolRun imported = tool({"contacts", "import", "--address-book", "system", cards});
  EXPECT_EQ(imported.out.count('\n'), 2) << imported.out.toStdString();
  EXPECT_EQ(service.fullNames(), QStringList({"Na Li", "王芳"}));
  const ToolRun again = tool({"contacts", "import", "--address-book", "system", cards});
  EXPECT_EQ(again.out, QByteArray());
  EXPECT_EQ(service.fullNames(), QStringList({"Na Li", "王芳"}));

  const QString exported = writeFile("exported.vcf", tool({"contacts", "export", "--address-book", "system"}).out);
  tool({"contacts", "import", "--address-book", "file", exported});
  QStringList lines =
      QString::fromUtf8(tool({"contacts", "list", "--address-book", "file"}).out).split(u'\n', Qt::SkipEmptyParts);
  lines.sort();
  EXPECT_EQ(lines, QStringList({"Na Li\t13912345678", "王芳\t(023) 6543-2100"}));
}

}  // namespace
