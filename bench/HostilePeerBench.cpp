// Memory and time of the application against a hostile peer: every case of the hostile
// table (tests/hostile), each run as the test program's own process, measured from outside
// with wait4(): the peak resident memory of that process, its processor time (user and
// system) and its wall time. A case that fails or crashes reports its exit status instead
// of counting as measured. `--tests=PATH` measures another build of the table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

QString testsPath = QStringLiteral(NIVORA_HOSTILE_TESTS_PATH);
const QString kTestsOption = QStringLiteral("--tests=");

// "Suite/Fixture.Test/Case" for every case the program lists.
QStringList caseNames() {
  QProcess lister;
  lister.start(testsPath, {QStringLiteral("--gtest_list_tests")});
  if (!lister.waitForFinished(60000) || lister.exitCode() != 0)
    qFatal("cannot list the cases of %s", qPrintable(testsPath));
  QStringList names;
  QString suite;
  for (const QString& line : QString::fromUtf8(lister.readAllStandardOutput()).split(u'\n')) {
    if (line.isEmpty()) continue;
    const QString name = line.trimmed().section(u' ', 0, 0);
    if (!line.startsWith(u' '))
      suite = name;
    else
      names << suite + name;
  }
  return names;
}

struct Run {
  int status = -1;
  rusage usage{};
  double wallSeconds = 0;
};

// The case in a process of its own, as CTest runs it.
Run runCase(const QString& name) {
  const std::string program = testsPath.toStdString();
  const std::string filter = "--gtest_filter=" + name.toStdString();
  std::vector<char*> arguments{const_cast<char*>(program.c_str()), const_cast<char*>(filter.c_str()), nullptr};
  std::vector<std::string> environment{"QT_QPA_PLATFORM=offscreen", "TZ=Asia/Shanghai", "LANG=C.UTF-8",
                                       "LC_ALL=C.UTF-8",
                                       "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/nivora-test-bus"};
  for (char** variable = environ; *variable; ++variable) {
    const std::string text = *variable;
    const std::string key = text.substr(0, text.find('=') + 1);
    bool pinned = false;
    for (const std::string& p : environment) pinned = pinned || p.starts_with(key);
    if (!pinned) environment.push_back(text);
  }
  std::vector<char*> variables;
  for (std::string& text : environment) variables.push_back(text.data());
  variables.push_back(nullptr);

  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), &quiet, nullptr, arguments.data(), variables.data()) == 0)
    wait4(child, &run.status, 0, &run.usage);
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&quiet);
  return run;
}

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

void hostileCase(benchmark::State& state, const QString& name) {
  for (auto _ : state) {
    const Run run = runCase(name);
    state.SetIterationTime(run.wallSeconds);
    state.counters["peak_rss_mb"] = static_cast<double>(run.usage.ru_maxrss) / 1024;
    state.counters["cpu_s"] = seconds(run.usage.ru_utime) + seconds(run.usage.ru_stime);
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
      const std::string outcome = WIFSIGNALED(run.status) ? "killed by signal " + std::to_string(WTERMSIG(run.status))
                                                          : "exit status " + std::to_string(WEXITSTATUS(run.status));
      state.SkipWithError(("the case failed: " + outcome).c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  for (const QString& argument : QCoreApplication::arguments())
    if (argument.startsWith(kTestsOption)) testsPath = argument.mid(kTestsOption.size());
  for (const QString& name : caseNames()) {
    benchmark::RegisterBenchmark(name.section(u'/', -1).toStdString().c_str(), hostileCase, name)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
