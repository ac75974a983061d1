// Start-up as a person sees it: from starting the program to the first frame of its main
// screen, timed from outside, so process creation, loading the libraries, Qt's own start
// and the app's launch all count. nivora starts registered against the reference services
// (in this process, answering at once): with 10,000 stored calls and 5,000 contacts, with
// 100,000 calls and 50,000 contacts, with 10,000 calls and 50,000 contacts (the contacts
// load after the first frame: it should not see them), and with 10,000 / 5,000 and the
// remote switch open,
// so the launch ad's cover is the first frame. Beside it the floor: a bare Qt program
// showing one line of Chinese text in the app's font (and, for reference, an empty
// window), started the same way. Every program reports its first frame on standard
// output; "in_program_ms" is what it counts from its own main(), the rest of the wall time
// is the system starting the process and loading it. Every start after the first finds
// the caches of the one before, as a user's everyday start does. Offscreen unless
// QT_QPA_PLATFORM says otherwise. The installations are filled by this program run
// again as `StartupBench --fill HOME CALLS CONTACTS OPEN`, one process each. `--app=PATH` times
// another build of nivora (to compare builds side by side).
//
// The BM_RealWindow rows start the programs in a real X server of their own (Xvfb), where
// the first frame is the one the server shows: from exec until a mapped top-level window
// shows drawn content, seen from outside by another client of the server
// (bench::WindowPaintWatch), never by the program's own report. The records tab, the launch
// ad's cover, the bare window with its Chinese line and the desktop's own call program,
// GNOME Calls, start in turn, 15 rounds after one not counted; each row is the median of its
// starts, with its ratios to the bare window and to GNOME Calls. All of them share a private
// session bus and a fresh home (HOME and the XDG folders). GNOME Calls is a bench-only
// dependency (`scripts/setup --bench`); without it its row says so. `--baseline-app=PATH`
// adds that build's records tab and cover to the same rounds.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

#include "config/ServiceEndpoints.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/StartupSettings.h"
#include "services/ReferenceServicesFixture.h"
#include "settings/AppCheckSwitch.h"
#include "support/PrivateSessionBus.h"
#include "support/RealWindowStarts.h"
#include "support/SampleContacts.h"
#include "support/StoredCalls.h"
#include "support/WindowPaintWatch.h"
#include "support/xserver/XServer.h"

namespace {

const QString kOwner = QStringLiteral("13912345678");
// A call every ten minutes: 10,000 calls reach back about ten weeks.
constexpr int kSecondsApart = 600;
constexpr int kTimeoutMs = 60000;
const QString kFillOption = QStringLiteral("--fill");
// The one line the floor shows: the records tab's title.
const QString kFloorText = QStringLiteral("来电提醒");

QString appPath = QStringLiteral(NIVORA_APP_PATH);
QString everydayHome;      // 10,000 calls, 5,000 contacts
QString heavyHome;         // 100,000 calls, 50,000 contacts
QString manyContactsHome;  // 10,000 calls, 50,000 contacts: the first frame should not see them
QString adCoverHome;       // 10,000 calls, 5,000 contacts, the switch stored open
QString baselineAppPath;   // another build in the real-window rounds, when given
services::ReferenceServicesFixture* referenceServices = nullptr;

// The installation a registered user has after a while: the calls, the contacts (the
// first 500 are the calls' callers, so the list shows names), access to them granted.
// With the switch stored open, the launch ad's cover is its first frame.
// Runs in a process of its own, whose installation home is the environment's.
void fillInstallation(int calls, int contacts, bool switchOpen) {
  platform::UserDefaults::standardUserDefaults().setObject(kOwner, QStringLiteral("loginphonenumber"));
  if (switchOpen) platform::UserDefaults::standardUserDefaults().setBool(true, AppCheckSwitch::switchKey());
  bench::fillStore(kOwner, calls, kSecondsApart);
  bench::writeContacts(contacts, [](int i) { return bench::caller(i).insert(3, u'-'); });
  platform::AddressBookDatabase::shared().setAuthorizationStatus(platform::AddressBookAuthorizationStatus::Authorized);
}

// A new installation home filled by this program in a process of its own; stops the
// benchmark program when that fails.
QString filledInstallation(QTemporaryDir& home, int calls, int contacts, bool switchOpen = false) {
  QProcess filler;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("NIVORA_HOME"), home.path());
  filler.setProcessEnvironment(environment);
  filler.setProcessChannelMode(QProcess::ForwardedChannels);
  filler.start(QCoreApplication::applicationFilePath(), {kFillOption, home.path(), QString::number(calls),
                                                         QString::number(contacts), QString::number(int(switchOpen))});
  if (!filler.waitForFinished(10 * kTimeoutMs) || filler.exitStatus() != QProcess::NormalExit || filler.exitCode() != 0)
    qFatal("cannot fill the installation %s", qPrintable(home.path()));
  return home.path();
}

QStringList nivoraArguments(const QString& home) {
  return {QStringLiteral("--home"), home, QStringLiteral("--exit-after-first-frame")};
}

void openSwitch(bool open) {
  referenceServices->services().state().change(
      [open](services::ServiceData& data) { data.switchByVersion[ServiceEndpoints::shortVersion()] = open; });
}

// Starts the program and waits for its report; the milliseconds it counted itself, or
// nothing (with the benchmark marked as failed) when it did not report.
std::optional<qint64> startToFirstFrame(benchmark::State& state, const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Talks to the reference services of this process.
  process.setProcessEnvironment(platform::programEnvironment());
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
  state.counters["in_program_ms"] =
      benchmark::Counter(static_cast<double>(inProgram), benchmark::Counter::kAvgIterations);
}

void BM_NivoraStartToRecordsTabFirstFrame(benchmark::State& state) {
  runStarts(state, appPath, nivoraArguments(everydayHome));
}
BENCHMARK(BM_NivoraStartToRecordsTabFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_NivoraStartWith100kCallsAnd50kContacts(benchmark::State& state) {
  runStarts(state, appPath, nivoraArguments(heavyHome));
}
BENCHMARK(BM_NivoraStartWith100kCallsAnd50kContacts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_NivoraStartWith10kCallsAnd50kContacts(benchmark::State& state) {
  runStarts(state, appPath, nivoraArguments(manyContactsHome));
}
BENCHMARK(BM_NivoraStartWith10kCallsAnd50kContacts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The first frame is the launch ad's cover over the records tab.
void BM_NivoraStartWithLaunchAdCover(benchmark::State& state) {
  openSwitch(true);
  runStarts(state, appPath, nivoraArguments(everydayHome));
  openSwitch(false);
}
BENCHMARK(BM_NivoraStartWithLaunchAdCover)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The floor the app's start is held against.
void BM_BareQtWindowWithChineseLineStartToFirstFrame(benchmark::State& state) {
  runStarts(state, QStringLiteral(NIVORA_BARE_WINDOW_PATH), {QStringLiteral("--text"), kFloorText});
}
BENCHMARK(BM_BareQtWindowWithChineseLineStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

void BM_BareQtWindowStartToFirstFrame(benchmark::State& state) {
  runStarts(state, QStringLiteral(NIVORA_BARE_WINDOW_PATH), {});
}
BENCHMARK(BM_BareQtWindowStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// ---- In a real X server

constexpr int kRealWindowRounds = 15;
// Room for GNOME Calls' window as it opens on a desktop.
constexpr QSize kRealScreen(1280, 1024);
const QString kPeerName = QStringLiteral("gnome-calls");
const QString kRecordsRow = QStringLiteral("RecordsTab10kCalls5kContacts");
const QString kCoverRow = QStringLiteral("LaunchAdCover10kCalls5kContacts");
const QString kBaseline = QStringLiteral("_Baseline");
const QString kBareWindowRow = QStringLiteral("BareQtWindowWithChineseLine");
const QString kPeerRow = QStringLiteral("GnomeCalls");

// Each row's starts by name, or why none could be measured.
struct RealWindowRun {
  QString unavailable;
  QHash<QString, bench::WindowedStarts> starts;
};

QString realWindowSetupFailure(const QString& what, const QString& why) { return what + QStringLiteral(": ") + why; }

// The programs' surroundings as on a desktop, but their own: the X server, the session bus
// (which starts GNOME Calls' on-demand services, as a desktop's does) and a home whose XDG
// folders are its own.
QProcessEnvironment desktopEnvironment(const XServer& server, const bench::PrivateSessionBus& bus,
                                       const QTemporaryDir& desktopHome, const QTemporaryDir& runtime) {
  QProcessEnvironment environment = platform::programEnvironment();
  for (const char* name : {"WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    environment.remove(QString::fromLatin1(name));
  environment.insert(QStringLiteral("DISPLAY"), server.displayName());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("x11"));
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
  environment.insert(QStringLiteral("HOME"), desktopHome.path());
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  return environment;
}

// Each program's output goes to a file of its own in `logs`.
QList<bench::WindowedProgram> realWindowPrograms(const QProcessEnvironment& environment, const QString& peer,
                                                 const QDir& logs) {
  const QStringList floorArguments{QStringLiteral("--text"), kFloorText, QStringLiteral("--stay")};
  auto closedSwitch = [] { openSwitch(false); };
  auto openedSwitch = [] { openSwitch(true); };
  QList<bench::WindowedProgram> programs{
      {kRecordsRow, appPath, {QStringLiteral("--home"), everydayHome}, environment, closedSwitch, {}},
      {kCoverRow, appPath, {QStringLiteral("--home"), adCoverHome}, environment, openedSwitch, {}},
      {kBareWindowRow, QStringLiteral(NIVORA_BARE_WINDOW_PATH), floorArguments, environment, {}, {}}};
  if (!baselineAppPath.isEmpty()) {
    programs.append({kRecordsRow + kBaseline,
                     baselineAppPath,
                     {QStringLiteral("--home"), everydayHome},
                     environment,
                     closedSwitch,
                     {}});
    programs.append({kCoverRow + kBaseline,
                     baselineAppPath,
                     {QStringLiteral("--home"), adCoverHome},
                     environment,
                     openedSwitch,
                     {}});
  }
  if (!peer.isEmpty()) programs.append({kPeerRow, peer, {}, environment, {}, {}});
  for (bench::WindowedProgram& program : programs)
    program.logFile = logs.filePath(program.name + QStringLiteral(".log"));
  return programs;
}

RealWindowRun measureRealWindows() {
  RealWindowRun run;
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  XServer server;
  bench::PrivateSessionBus bus;
  bench::WindowPaintWatch watch;
  QTemporaryDir desktopHome;
  QTemporaryDir runtime;  // made private to its owner, as XDG_RUNTIME_DIR must be
  if (xvfb.isEmpty())
    run.unavailable = QStringLiteral("Xvfb is not installed (scripts/setup installs it)");
  else if (!server.start(xvfb, kRealScreen))
    run.unavailable = realWindowSetupFailure(QStringLiteral("Xvfb"), server.errors());
  else if (!watch.open(server.displayName()))
    run.unavailable = realWindowSetupFailure(QStringLiteral("watch"), watch.errors());
  else if (!bus.start())
    run.unavailable = bus.errors();
  if (!run.unavailable.isEmpty()) return run;
  const QString peer = QStandardPaths::findExecutable(kPeerName);
  const QList<bench::WindowedProgram> programs =
      realWindowPrograms(desktopEnvironment(server, bus, desktopHome, runtime), peer, QDir(desktopHome.path()));
  const QList<bench::WindowedStarts> starts = bench::startInterleaved(watch, programs, kRealWindowRounds);
  for (qsizetype i = 0; i < programs.size(); ++i) run.starts.insert(programs[i].name, starts[i]);
  if (peer.isEmpty())
    run.starts[kPeerRow].failure = kPeerName + QStringLiteral(" is not installed (scripts/setup --bench installs it)");
  openSwitch(false);
  return run;
}

// Measured once, at the first real-window row, for all of them.
const RealWindowRun& realWindowRun() {
  static const RealWindowRun run = measureRealWindows();
  return run;
}

// The row's median of the row's starts, seen as GB's time of one iteration.
void reportRealWindowRow(benchmark::State& state, const QString& row) {
  const RealWindowRun& run = realWindowRun();
  const bench::WindowedStarts starts = run.starts.value(row);
  const QString failure = run.unavailable.isEmpty() ? starts.failure : run.unavailable;
  if (!failure.isEmpty()) {
    state.SkipWithError(qPrintable(failure));
    return;
  }
  const double milliseconds = bench::median(starts.milliseconds);
  for (auto _ : state) state.SetIterationTime(milliseconds / 1000);
  state.counters["rounds"] = double(starts.milliseconds.size());
  state.counters["fastest_ms"] = *std::min_element(starts.milliseconds.begin(), starts.milliseconds.end());
  state.counters["slowest_ms"] = *std::max_element(starts.milliseconds.begin(), starts.milliseconds.end());
  for (const QString& floor : {kBareWindowRow, kPeerRow}) {
    const bench::WindowedStarts floorStarts = run.starts.value(floor);
    if (floor == row || !floorStarts.failure.isEmpty() || floorStarts.milliseconds.isEmpty()) continue;
    const std::string counter = floor == kBareWindowRow ? "x_bare_window" : "x_gnome_calls";
    state.counters[counter] = milliseconds / bench::median(floorStarts.milliseconds);
  }
}

void registerRealWindowRows() {
  QStringList rows{kRecordsRow, kCoverRow};
  if (!baselineAppPath.isEmpty()) rows << kRecordsRow + kBaseline << kCoverRow + kBaseline;
  rows << kBareWindowRow << kPeerRow;
  for (const QString& row : rows)
    benchmark::RegisterBenchmark(qPrintable(QStringLiteral("BM_RealWindow") + row),
                                 [row](benchmark::State& state) { reportRealWindowRow(state, row); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && QString::fromLocal8Bit(argv[1]) == kFillOption) {
    QCoreApplication application(argc, argv);
    fillInstallation(QString::fromLocal8Bit(argv[3]).toInt(), QString::fromLocal8Bit(argv[4]).toInt(),
                     QString::fromLocal8Bit(argv[5]) == QStringLiteral("1"));
    return 0;
  }
  // Ours are taken out wherever they are; the rest is Google Benchmark's.
  const QByteArray appOption = "--app=";
  const QByteArray baselineOption = "--baseline-app=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    if (argument.startsWith(appOption))
      appPath = QString::fromLocal8Bit(argument.mid(appOption.size()));
    else if (argument.startsWith(baselineOption))
      baselineAppPath = QString::fromLocal8Bit(argument.mid(baselineOption.size()));
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication application(argc, argv);
  QTemporaryDir everyday;
  QTemporaryDir heavy;
  everydayHome = filledInstallation(everyday, 10000, 5000);
  QTemporaryDir manyContacts;
  heavyHome = filledInstallation(heavy, 100000, 50000);
  manyContactsHome = filledInstallation(manyContacts, 10000, 50000);
  QTemporaryDir adCover;
  adCoverHome = filledInstallation(adCover, 10000, 5000, true);
  registerRealWindowRows();
  services::ReferenceServicesFixture fixture;
  referenceServices = &fixture;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
