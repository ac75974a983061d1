#include "platform/env/Environment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QObject>
#include <QStringList>

#include "platform/env/DelayedPerform.h"
#include "platform/env/Device.h"
#include "platform/env/Dispatch.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Http.h"
#include "platform/env/Paths.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

using namespace platform;

namespace {

// Answers every call itself and notes which one was asked; background work runs at once.
class RecordingEnvironment : public Environment {
 public:
  QDateTime now() const override {
    note("now");
    return QDateTime(QDate(2014, 10, 20), QTime(12, 0), Qt::UTC);
  }
  HttpResponse transfer(const HttpRequest&) override {
    note("transfer");
    HttpResponse response;
    response.status = 200;
    return response;
  }
  QString home() const override {
    note("home");
    return testing_support::testHome() + QStringLiteral("/recorded");
  }
  QString systemVersion() const override {
    note("systemVersion");
    return QStringLiteral("7.1");
  }
  QSize mainScreenSize() const override {
    note("mainScreenSize");
    return {320, 480};
  }
  QString crossApplicationIdentifierFile() const override {
    note("crossApplicationIdentifierFile");
    return QStringLiteral("/x");
  }
  PerformId performAfter(double, QObject*, std::function<void()>) override {
    note("performAfter");
    return 42;
  }
  void cancelPerform(PerformId) override { note("cancelPerform"); }
  void schedule(std::function<void()> fn) override {
    note("schedule");
    fn();
  }
  void startThread(std::function<void()> fn) override {
    note("startThread");
    fn();
  }

  mutable QStringList calls;

 private:
  void note(const char* call) const { calls << QString::fromLatin1(call); }
};

struct CallCase {
  const char* call;
  std::function<void()> make;  // one call through the platform's ordinary entry points
};

class ThroughTheEnvironment : public ::testing::TestWithParam<CallCase> {};

// Every call reaches an environment installed as a forwarding wrapper's target: a call the
// wrapper does not forward would reach the real machine instead.
TEST_P(ThroughTheEnvironment, PlatformCallsReachTheTargetOfAForwardingWrapper) {
  RecordingEnvironment recording;
  ForwardingEnvironment forwarding(recording);
  Environment::install(&forwarding);
  GetParam().make();
  Environment::install(nullptr);
  EXPECT_EQ(recording.calls, QStringList{QString::fromLatin1(GetParam().call)});
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ThroughTheEnvironment,
    ::testing::Values(CallCase{"now", [] { Environment::current().now(); }},
                      CallCase{"transfer", [] { Http::get(QStringLiteral("http://127.0.0.1:1/"), 1); }},
                      CallCase{"home", [] { EXPECT_TRUE(Paths::home().endsWith(QStringLiteral("/recorded"))); }},
                      CallCase{"systemVersion", [] { EXPECT_DOUBLE_EQ(Device::systemVersionNumber(), 7.1); }},
                      CallCase{"mainScreenSize", [] { EXPECT_EQ(Device::mainScreenSize(), QSize(320, 480)); }},
                      CallCase{"crossApplicationIdentifierFile",
                               [] { EXPECT_EQ(Device::crossApplicationIdentifierFile(), QStringLiteral("/x")); }},
                      CallCase{"performAfter", [] { EXPECT_EQ(DelayedPerform::after(1, nullptr, [] {}), 42u); }},
                      CallCase{"cancelPerform", [] { DelayedPerform::cancel(7); }},
                      CallCase{"schedule", [] { Dispatch::globalAsync([] {}); }},
                      CallCase{"startThread", [] { Dispatch::performInBackground([] {}); }}),
    [](const auto& info) { return std::string(info.param.call); });

// The installation home is the environment's: NIVORA_HOME by default (the test home), the
// handset's when one is set (as the program's --home does), and its folders are created there.
TEST(Environment, InstallationHomeFollowsTheHandsetOverTheVariable) {
  EXPECT_EQ(Environment::current().home(), QDir(testing_support::testHome()).absolutePath());
  HandsetEnvironment handset(Environment::current());
  const QString elsewhere = testing_support::testHome() + QStringLiteral("/other-installation");
  handset.setHome(elsewhere + QStringLiteral("/../other-installation"));
  Environment::install(&handset);
  const QString documents = Paths::documentsDirectory();
  Environment::install(nullptr);
  EXPECT_EQ(documents, QDir(elsewhere).absolutePath() + QStringLiteral("/Documents"));
  EXPECT_TRUE(QDir(documents).exists());
  EXPECT_TRUE(Paths::home().startsWith(QDir(testing_support::testHome()).absolutePath()));
  EXPECT_FALSE(Paths::home().startsWith(QDir(elsewhere).absolutePath()));
}

}  // namespace
