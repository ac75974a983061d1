#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/testing/StartupSettings.h"
#include "support/TestHome.h"

// nivora-tool run as a program, in the test's installation home.
namespace tools_test {

struct ToolRun {
  QByteArray out;
  QByteArray err;
  int exitCode = -1;  // also when the program did not end normally
};

// Runs the built program with the device folder (NIVORA_DEVICE_DIR) and further variables.
inline ToolRun runTool(const QStringList& arguments, const QString& deviceDir,
                       const std::vector<std::pair<QString, QString>>& variables = {}) {
  QProcessEnvironment environment = platform::programEnvironment();
  environment.insert(QStringLiteral("NIVORA_HOME"), testing_support::testHome());
  environment.insert(QStringLiteral("NIVORA_DEVICE_DIR"), deviceDir);
  for (const auto& [name, value] : variables) environment.insert(name, value);
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(NIVORA_TOOL_PATH), arguments);
  ToolRun run;
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return run;
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  run.exitCode = process.exitCode();
  return run;
}

}  // namespace tools_test
