#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <functional>
#include <nlohmann/json.hpp>

#include "app/e2e/ProgramTest.h"
#include "platform/contacts/AddressBook.h"
#include "platform/env/Http.h"
#include "platform/settings/UserDefaults.h"
#include "support/XServer.h"

// The nivora program in a window of a private X server (Xvfb), against nivora-services, for
// tests that act as the person at the keyboard. The including target defines
// NIVORA_XVFB_PATH ("" when Xvfb is missing: the tests are skipped), NIVORA_APP_PATH and
// NIVORA_SERVICES_PATH.
class XWindowProgramTest : public ProgramTest {
 protected:
  static constexpr QSize kScreen{320, 568};
  static inline const QString kNumber = QStringLiteral("13912345678");

  void SetUp() override {
    if (QString::fromLatin1(NIVORA_XVFB_PATH).isEmpty())
      GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    ASSERT_TRUE(x_.start(QStringLiteral(NIVORA_XVFB_PATH), kScreen)) << x_.errors().toStdString();
    base_ = startServices();
    ASSERT_FALSE(base_.isEmpty()) << servicesErrors().toStdString();
  }
  void TearDown() override {
    if (app_.state() == QProcess::NotRunning) return;
    app_.terminate();
    if (!app_.waitForFinished(10000)) app_.kill();
  }

  // Starts nivora on the X server, with this process's environment, and waits for its
  // window to show.
  void launch() {
    qputenv("DISPLAY", x_.displayName().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // To a file: a pipe nobody reads would stop the program once full.
    app_.setProcessChannelMode(QProcess::MergedChannels);
    app_.setStandardOutputFile(logPath());
    startNivora(app_, base_, {QStringLiteral("--home"), qEnvironmentVariable("NIVORA_HOME")});
    ASSERT_TRUE(app_.waitForStarted(30000)) << app_.errorString().toStdString();
    ASSERT_TRUE(waitUntil([this] { return x_.hasWindowOfSize(kScreen); })) << output();
  }

  // An installation that registered the number earlier and was allowed the address book,
  // on services whose switch is closed (no launch ad, no push message over the screen).
  void registeredEarlier() {
    platform::AddressBook::setAccessPromptHandler([] { return true; });
    bool answered = false;
    platform::AddressBook::requestAccess([&](bool) { answered = true; });
    while (!answered) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    platform::UserDefaults::standardUserDefaults().setObject(kNumber, QStringLiteral("loginphonenumber"));
    platform::UserDefaults::standardUserDefaults().synchronize();
    const platform::HttpResponse closed = platform::Http::sendSynchronous(
        {QStringLiteral("POST"), base_ + QStringLiteral("/admin/switch"), R"({"isOpen":false})", {}, 5});
    ASSERT_EQ(closed.status, 200);
  }

  // Polls `condition` until it holds; false when the program ended or `ms` went by first.
  bool waitUntil(const std::function<bool()>& condition, int ms = 30000) {
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
      if (deadline.hasExpired() || !alive()) return false;
      QThread::msleep(50);
    }
    return true;
  }
  // Also notices an end that the (absent) event loop has not been told of.
  bool alive() { return !app_.waitForFinished(0) && app_.state() == QProcess::Running; }
  static QString logPath() { return QDir(qEnvironmentVariable("NIVORA_HOME")).filePath(QStringLiteral("nivora.log")); }
  static std::string output() {
    QFile log(logPath());
    return log.open(QIODevice::ReadOnly) ? log.readAll().right(4000).toStdString() : std::string();
  }

  // What the services received at `path`, oldest first.
  nlohmann::json requests(const char* path) const {
    const platform::HttpResponse answer =
        platform::Http::get(base_ + QStringLiteral("/admin/requests?path=") + QString::fromLatin1(path), 10);
    const nlohmann::json listed = nlohmann::json::parse(answer.body.toStdString(), nullptr, false);
    return listed.is_object() ? listed.value("requests", nlohmann::json::array()) : nlohmann::json::array();
  }

  XServer x_;
  QString base_;
  QProcess app_;
};
