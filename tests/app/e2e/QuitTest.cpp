// Quitting does not wait for background work whose answer only a later launch reads: the
// remote switch's refresh against a platform API that never answers.
#include "app/e2e/ProgramTest.h"
#include "platform/env/Http.h"
#include "platform/settings/UserDefaults.h"
#include "settings/AppCheckSwitch.h"

namespace {

using QuitTest = ProgramTest;

// The platform default time-out of a request; a process that lingers this long waited for it.
constexpr int kPlatformTimeoutMs = 60000;

TEST_F(QuitTest, ASilentSwitchServiceDoesNotHoldTheExit) {
  const QString base = startServices();
  ASSERT_FALSE(base.isEmpty()) << servicesErrors().toStdString();
  platform::HttpRequest plan;
  plan.method = QStringLiteral("POST");
  plan.url = base + QStringLiteral("/admin/misbehave");
  plan.headers = {{"Content-Type", "application/json"}};
  plan.body = R"({"path": "/DynamicCDN/ConfigParam.html", "mode": "delay", "seconds": 600, "count": 5})";
  const platform::HttpResponse planned = platform::Http::sendSynchronous(plan);
  ASSERT_EQ(planned.status, 200) << planned.body.toStdString();
  // A value from an earlier launch: this launch only refreshes it in the background.
  platform::UserDefaults::standardUserDefaults().setBool(true, AppCheckSwitch::switchKey());

  QProcess nivora;
  startNivora(
      nivora, base,
      {QStringLiteral("--home"), qEnvironmentVariable("NIVORA_HOME"), QStringLiteral("--exit-after-first-frame")});
  ASSERT_TRUE(nivora.waitForFinished(kPlatformTimeoutMs / 2))
      << "still running: the exit waits for the switch's refresh";
  EXPECT_EQ(nivora.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(nivora.exitCode(), 0) << nivora.readAllStandardError().toStdString();
}

}  // namespace
