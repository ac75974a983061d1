#include "support/ProgramWindowTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include "platform/contacts/AddressBook.h"
#include "platform/env/Http.h"
#include "platform/settings/UserDefaults.h"
#include "support/PictureComparison.h"

using nlohmann::json;

const QSize ProgramWindowTest::kScreen(320, 568);
const QString ProgramWindowTest::kNumber = QStringLiteral("13912345678");
const QRect ProgramWindowTest::kContent(0, 20, 320, 548);
const QRect ProgramWindowTest::kListRows(0, 110, 320, 400);

void ProgramWindowTest::SetUp() {
  if (QString::fromLatin1(NIVORA_XVFB_PATH).isEmpty())
    GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
  ASSERT_TRUE(x_.start(QStringLiteral(NIVORA_XVFB_PATH), kScreen)) << x_.errors().toStdString();
  base_ = startServices();
  ASSERT_FALSE(base_.isEmpty()) << servicesErrors().toStdString();
}

void ProgramWindowTest::TearDown() {
  if (app_.state() == QProcess::NotRunning) return;
  app_.terminate();
  if (!app_.waitForFinished(10000)) app_.kill();
}

void ProgramWindowTest::launch() {
  qputenv("DISPLAY", x_.displayName().toLatin1());
  qputenv("QT_QPA_PLATFORM", "xcb");
  // Under the address sanitizer: what the X11 platform's own libraries keep is not ours.
  if (qEnvironmentVariableIsEmpty("LSAN_OPTIONS")) qputenv("LSAN_OPTIONS", "suppressions=" NIVORA_LSAN_SUPPRESSIONS);
  // To a file: a pipe nobody reads would stop the program once full.
  app_.setProcessChannelMode(QProcess::MergedChannels);
  app_.setStandardOutputFile(logPath());
  startNivora(app_, base_, {QStringLiteral("--home"), qEnvironmentVariable("NIVORA_HOME")});
  ASSERT_TRUE(app_.waitForStarted(30000)) << app_.errorString().toStdString();
  ASSERT_TRUE(waitUntil([this] { return x_.hasWindowOfSize(kScreen); })) << output();
  still();
}

void ProgramWindowTest::registeredEarlier(bool askedForContacts) {
  if (askedForContacts) {
    platform::AddressBook::setAccessPromptHandler([] { return true; });
    bool answered = false;
    platform::AddressBook::requestAccess([&](bool) { answered = true; });
    while (!answered) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  platform::UserDefaults::standardUserDefaults().setObject(kNumber, QStringLiteral("loginphonenumber"));
  platform::UserDefaults::standardUserDefaults().synchronize();
  const platform::HttpResponse closed = platform::Http::sendSynchronous(
      {QStringLiteral("POST"), base_ + QStringLiteral("/admin/switch"), R"({"isOpen":false})", {}, 5});
  ASSERT_EQ(closed.status, 200);
}

void ProgramWindowTest::act(const std::function<void()>& step) {
  const QImage before = still();
  step();
  ASSERT_TRUE(waitUntil([&] { return !samePicture(x_.grab(), before, kContent); })) << output();
  still();
}

bool ProgramWindowTest::waitUntil(const std::function<bool()>& condition, int ms) {
  const QDeadlineTimer deadline(ms);
  while (!condition()) {
    if (deadline.hasExpired() || !alive()) return false;
    QThread::msleep(50);
  }
  return true;
}

QImage ProgramWindowTest::still() {
  QImage last = x_.grab();
  int same = 0;
  waitUntil([&] {
    const QImage now = x_.grab();
    same = differingFraction(now, last, 8) < 0.001 ? same + 1 : 0;
    last = now;
    return same >= 4;
  });
  return last;
}

void ProgramWindowTest::save(const QImage& picture, const QString& name) {
  const QString folder = QStringLiteral(NIVORA_SCREENSHOT_DIR "/xwindow");
  QDir().mkpath(folder);
  picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

bool ProgramWindowTest::alive() { return !app_.waitForFinished(0) && app_.state() == QProcess::Running; }

QString ProgramWindowTest::logPath() {
  return QDir(qEnvironmentVariable("NIVORA_HOME")).filePath(QStringLiteral("nivora.log"));
}

std::string ProgramWindowTest::output() {
  QFile log(logPath());
  return log.open(QIODevice::ReadOnly) ? log.readAll().right(4000).toStdString() : std::string();
}

json ProgramWindowTest::requests(const char* path) const {
  const platform::HttpResponse answer =
      platform::Http::get(base_ + QStringLiteral("/admin/requests?path=") + QString::fromLatin1(path), 10);
  const json listed = json::parse(answer.body.toStdString(), nullptr, false);
  return listed.is_object() ? listed.value("requests", json::array()) : json::array();
}

bool ProgramWindowTest::samePicture(const QImage& a, const QImage& b, const QRect& rect) {
  return differingFraction(a.copy(rect), b.copy(rect), 8) == 0;
}

bool ProgramWindowTest::showsRows(const QImage& screen) {
  int dark = 0;
  for (int y = kListRows.top(); y <= kListRows.bottom(); ++y) {
    for (int x = kListRows.left(); x <= kListRows.right(); ++x) dark += qGray(screen.pixel(x, y)) < 100;
  }
  return dark > 500;
}
