// Start-up as a person sees it: from starting the program to the first frame of its main
// screen, timed from outside, so process creation, loading the libraries, Qt's own start
// and the app's launch all count. nivora starts registered, with 10,000 stored calls and
// 5,000 contacts, against the reference services (in this process, answering at once);
// beside it a bare Qt program that shows one empty window, started the same way. Both
// report their first frame on standard output; "in_program_ms" is what they count from
// their own main(), the rest of the wall time is the system starting the process and
// loading it. Every start after the first finds the caches of the one before, as a
// user's everyday start does. Offscreen unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/AddressBookDatabase.h"
#include "platform/UserDefaults.h"
#include "services/ReferenceServicesFixture.h"
#include "support/SampleContacts.h"
#include "support/StoredCalls.h"

namespace {

const QString kOwner = QStringLiteral("13912345678");
constexpr int kStoredCalls = 10000;
constexpr int kContacts = 5000;
// A call every ten minutes: 10,000 calls reach back about ten weeks.
constexpr int kSecondsApart = 600;
constexpr int kTimeoutMs = 60000;

QString installationHome;

// Starts the program and waits for its report; the milliseconds it counted itself, or
// nothing (with the benchmark marked as failed) when it did not report.
std::optional<qint64> startToFirstFrame(benchmark::State& state, const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  QByteArray output;
  while (!output.contains('\n') && process.waitForReadyRead(kTimeoutMs)) output += process.readAllStandardOutput();
  state.PauseTiming();
  const QRegularExpressionMatch report =
      QRegularExpression(QStringLiteral("^first frame after (\\d+) ms\\n")).match(QString::fromUtf8(output));
  if (!process.waitForFinished(kTimeoutMs)) {
    process.kill();
    process.waitForFinished();
  }
  state.ResumeTiming();
  if (!report.hasMatch()) {
    state.SkipWithError(qPrintable(program + QStringLiteral(" reported no first frame")));
    return std::nullopt;
  }
  return report.captured(1).toLongLong();
}

void runStarts(benchmark::State& state, const QString& program, const QStringList& arguments) {
  qint64 inProgram = 0;
  for (auto _ : state) {
    const std::optional<qint64> counted = startToFirstFrame(state, program, arguments);
    if (!counted) break;
    inProgram += *counted;
  }
  state.counters["in_program_ms"] = benchmark::Counter(static_cast<double>(inProgram), benchmark::Counter::kAvgIterations);
}

void BM_NivoraStartToRecordsTabFirstFrame(benchmark::State& state) {
  runStarts(state, QStringLiteral(NIVORA_APP_PATH),
            {QStringLiteral("--home"), installationHome, QStringLiteral("--exit-after-first-frame")});
}
BENCHMARK(BM_NivoraStartToRecordsTabFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_BareQtWindowStartToFirstFrame(benchmark::State& state) {
  runStarts(state, QStringLiteral(NIVORA_BARE_WINDOW_PATH), {});
}
BENCHMARK(BM_BareQtWindowStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  installationHome = home.path();
  qputenv("NIVORA_HOME", installationHome.toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication application(argc, argv);
  // Before the services start their threads: the fixture changes the environment the
  // programs inherit.
  services::ReferenceServicesFixture services;
  platform::UserDefaults::standardUserDefaults().setObject(kOwner, QStringLiteral("loginphonenumber"));
  bench::fillStore(kOwner, kStoredCalls, kSecondsApart);
  // The first 500 are the stored calls' callers, so the list shows names.
  bench::writeContacts(kContacts, [](int i) { return bench::caller(i).insert(3, u'-'); });
  platform::AddressBookDatabase::shared().setAuthorizationStatus(platform::AddressBookAuthorizationStatus::Authorized);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
