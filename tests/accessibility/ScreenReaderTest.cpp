#include "accessibility/ScreenReaderTest.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>

#include "platform/contacts/AddressBookDatabase.h"
#include "support/TestHome.h"

namespace {

// The desktop's opener as the test's: it notes each address, one a line.
QByteArray openerScript(const QString& notes) {
  return QByteArrayLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '") + notes.toLocal8Bit() + QByteArrayLiteral("'\n");
}

}  // namespace

QString ScreenReaderTest::folder() const { return testing_support::testHome() + QStringLiteral("/desktop"); }

void ScreenReaderTest::SetUp() {
  ProgramWindowTest::SetUp();
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_TRUE(bus_.start(folder(), x_.displayName())) << bus_.errors().toStdString();

  const QString bin = folder() + QStringLiteral("/bin");
  ASSERT_TRUE(QDir().mkpath(bin));
  QFile opener(bin + QStringLiteral("/xdg-open"));
  ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
  opener.write(openerScript(folder() + QStringLiteral("/opened.txt")));
  opener.close();
  opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("PATH", bin.toLocal8Bit() + ':' + qgetenv("PATH"));
}

void ScreenReaderTest::TearDown() {
  // Before the buses go: the program leaves the accessibility bus first.
  ProgramWindowTest::TearDown();
  reader_.reset();
}

void ScreenReaderTest::launchSpoken() {
  launch();
  if (HasFatalFailure()) return;
  reader_ = std::make_unique<ScreenReader>();
  ASSERT_TRUE(reads([](const Accessible& program) { return !program.children.empty(); }))
      << "the program's window never reached the accessibility bus\n"
      << heard();
}

void ScreenReaderTest::registeredWithContacts() {
  const QString book = platform::AddressBookDatabase::contactsFilePath();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(book).absolutePath()));
  ASSERT_TRUE(QFile::copy(QStringLiteral(NIVORA_DEMO_CONTACTS), book));
  registeredEarlier();
}

bool ScreenReaderTest::reads(const std::function<bool(const Accessible&)>& holds, int ms) {
  const QDeadlineTimer deadline(ms);
  for (;;) {
    if (std::optional<Accessible> program = reader_->read(app_.processId())) {
      *tree_ = std::move(*program);
      if (holds(*tree_)) return true;
    }
    if (deadline.hasExpired() || !alive()) return false;
    QThread::msleep(100);
  }
}

bool ScreenReaderTest::act(const QString& role, const QString& name, const QString& action) {
  const Accessible* object = tree_->shown(role, name);
  return object && reader_->act(*object, action);
}

QString ScreenReaderTest::focusedObject() const {
  const Accessible* focus = tree_->focused();
  return focus ? focus->role + QLatin1Char(':') + focus->name : QString();
}

bool ScreenReaderTest::tabTo(const std::function<bool(const Accessible&)>& wanted, int most) {
  for (int i = 0; i < most; ++i) {
    reads([](const Accessible&) { return true; });
    const QString before = focusedObject();
    x_.pressKey("Tab");
    // A focus that does not move within the bound is seen by the next press.
    reads([&](const Accessible&) { return focusedObject() != before; }, 3000);
    const Accessible* focus = tree_->focused();
    if (focus && wanted(*focus)) return true;
  }
  return false;
}

std::vector<ListedCall> ScreenReaderTest::listedCalls(bool deleted) {
  QStringList arguments{QStringLiteral("records"), QStringLiteral("--format"), QStringLiteral("json"),
                        QStringLiteral("--number"), kNumber};
  if (deleted) arguments.append(QStringLiteral("--deleted"));
  QProcess tool;
  tool.start(QStringLiteral(NIVORA_TOOL_PATH), arguments);
  if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
  const nlohmann::json rows = nlohmann::json::parse(tool.readAllStandardOutput().toStdString(), nullptr, false);
  std::vector<ListedCall> calls;
  for (const nlohmann::json& row : rows.is_array() ? rows : nlohmann::json::array()) {
    const QString caller = QString::fromStdString(row.value("caller", ""));
    const nlohmann::json name = row.value("name", nlohmann::json());
    const QString title = name.is_string()   ? QString::fromStdString(name.get<std::string>())
                          : caller.isEmpty() ? QStringLiteral("主叫号码未显示")
                                             : caller;
    calls.push_back({caller, title + QStringLiteral(", ") + QString::fromStdString(row.value("timeText", ""))});
  }
  return calls;
}

std::string ScreenReaderTest::heard() {
  const size_t objects = tree_->findAll([](const Accessible&) { return true; }).size();
  const size_t named = tree_->findAll([](const Accessible& node) { return !node.name.isEmpty(); }).size();
  return std::to_string(objects) + " objects, " + std::to_string(named) + " named; the reader hears:\n  " +
         spokenLines(*tree_).join(QStringLiteral("\n  ")).toStdString() + "\nthe log:\n" + output();
}

QStringList ScreenReaderTest::opened() const {
  QFile notes(folder() + QStringLiteral("/opened.txt"));
  if (!notes.open(QIODevice::ReadOnly)) return {};
  return QString::fromLocal8Bit(notes.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
