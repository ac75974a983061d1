// Memory of the demo installation as scripts/run gives it to a person: nivora against
// nivora-services (demo scenario, the launch ad's switch open), registered with the demo
// number, the sample contacts imported and access to them granted, on the records tab in a
// real X server (a private Xvfb; offscreen when there is none). 20 s after the start the
// launch ad has ended and the download and the contact load are done; the resident and the
// proportional set size are read then from /proc/PID/smaps_rollup ("pss_anon_MB" is the
// heap's share, "pss_file_MB" that of mapped libraries and fonts). Beside it the peer,
// GNOME Calls, started the same way in the same server on a private session bus; the
// benchmark says so when it is not installed. Each run is a fresh process over the same
// installation, as a person's every later start is. `--baseline=PATH` measures another
// build of nivora too, in the same run (to compare builds side by side).
//   MemoryBench [--benchmark_repetitions=N] [--baseline=PATH]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "platform/contacts/AddressBookDatabase.h"
#include "platform/settings/UserDefaults.h"
#include "support/xserver/XServer.h"

namespace {

const QString kOwner = QStringLiteral("13912345678");
constexpr int kSettleSeconds = 20;
constexpr int kStartTimeoutMs = 30000;
const QString kFillOption = QStringLiteral("--fill");
const QString kPeerPath = QStringLiteral("/usr/bin/gnome-calls");

QString installationHome;
QString baselinePath;
QString servicesBase;
QProcessEnvironment programEnvironment;

// The kilobytes of each "Name:   N kB" line of a smaps_rollup file.
QHash<QByteArray, double> rollupKilobytes(qint64 pid) {
  QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
  QHash<QByteArray, double> fields;
  if (!rollup.open(QIODevice::ReadOnly)) return fields;
  for (const QByteArray& line : rollup.readAll().split('\n')) {
    const int colon = line.indexOf(':');
    if (colon > 0 && line.endsWith(" kB"))
      fields.insert(line.left(colon), line.mid(colon + 1).trimmed().split(' ')[0].toDouble());
  }
  return fields;
}

// The process among `pid` and its descendants whose command name is `name`, or 0.
qint64 processNamed(qint64 pid, const QByteArray& name) {
  QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
  if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name) return pid;
  QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
  if (!children.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& child : children.readAll().split(' ')) {
    if (child.trimmed().isEmpty()) continue;
    if (const qint64 found = processNamed(child.trimmed().toLongLong(), name)) return found;
  }
  return 0;
}

// Starts `program`, waits the settling time and reports the memory of its process named
// `name` (the program itself or one it started).
void measureSettled(benchmark::State& state, const QString& program, const QStringList& arguments,
                    const QByteArray& name, const QProcessEnvironment& environment) {
  for (auto _ : state) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(kStartTimeoutMs)) {
      state.SkipWithError(qPrintable(program + QStringLiteral(" did not start")));
      break;
    }
    QThread::sleep(kSettleSeconds);
    const qint64 measured = processNamed(process.processId(), name);
    const QHash<QByteArray, double> rollup = rollupKilobytes(measured);
    // The measured program first: a session bus started for it ends with it.
    if (measured > 0 && measured != process.processId()) ::kill(pid_t(measured), SIGTERM);
    if (!process.waitForFinished(measured != process.processId() ? 10000 : 0)) {
      process.terminate();
      if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
      }
    }
    if (rollup.isEmpty()) {
      state.SkipWithError(qPrintable(QStringLiteral("no running %1 to measure").arg(QString::fromLatin1(name))));
      break;
    }
    state.counters["rss_MB"] = rollup.value("Rss") / 1024;
    state.counters["pss_MB"] = rollup.value("Pss") / 1024;
    state.counters["pss_anon_MB"] = rollup.value("Pss_Anon") / 1024;
    state.counters["pss_file_MB"] = rollup.value("Pss_File") / 1024;
  }
}

void BM_NivoraDemoOnRecordsTabAfter20s(benchmark::State& state) {
  measureSettled(state, QStringLiteral(NIVORA_APP_PATH), {QStringLiteral("--home"), installationHome}, "nivora",
                 programEnvironment);
}
BENCHMARK(BM_NivoraDemoOnRecordsTabAfter20s)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

void BM_BaselineNivoraDemoOnRecordsTabAfter20s(benchmark::State& state) {
  measureSettled(state, baselinePath, {QStringLiteral("--home"), installationHome}, "nivora", programEnvironment);
}

void BM_GnomeCallsAfter20s(benchmark::State& state) {
  if (!QFile::exists(kPeerPath)) {
    state.SkipWithError("gnome-calls is not installed (Debian package gnome-calls)");
    for (auto _ : state) {
    }
    return;
  }
  // Its own home, so it finds no one's data and leaves none.
  QTemporaryDir home;
  QProcessEnvironment environment = programEnvironment;
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
  environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
  environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
  // No accessibility bus of its own: it would outlive the session.
  environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
  measureSettled(state, QStringLiteral("dbus-run-session"), {QStringLiteral("--"), kPeerPath}, "gnome-calls",
                 environment);
}
BENCHMARK(BM_GnomeCallsAfter20s)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1)->Repetitions(3);

// Run in a process of its own whose installation home is the environment's: what a person
// has after registering the demo number and granting access to the imported contacts.
void registerDemoNumber() {
  platform::UserDefaults::standardUserDefaults().setObject(kOwner, QStringLiteral("loginphonenumber"));
  platform::UserDefaults::standardUserDefaults().synchronize();
  platform::AddressBookDatabase::shared().setAuthorizationStatus(platform::AddressBookAuthorizationStatus::Authorized);
}

bool run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, arguments);
  return process.waitForFinished(kStartTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && QString::fromLocal8Bit(argv[1]) == kFillOption) {
    QCoreApplication application(argc, argv);
    registerDemoNumber();
    return 0;
  }
  const QByteArray baselineOption = "--baseline=";
  if (argc > 1 && QByteArray(argv[argc - 1]).startsWith(baselineOption))
    baselinePath = QString::fromLocal8Bit(argv[--argc] + baselineOption.size());
  QCoreApplication application(argc, argv);
  if (!baselinePath.isEmpty()) {
    benchmark::RegisterBenchmark("BM_BaselineNivoraDemoOnRecordsTabAfter20s", BM_BaselineNivoraDemoOnRecordsTabAfter20s)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3);
  }
  QTemporaryDir home;
  installationHome = home.path();
  programEnvironment = QProcessEnvironment::systemEnvironment();
  programEnvironment.insert(QStringLiteral("NIVORA_HOME"), installationHome);
  if (!run(QStringLiteral(NIVORA_TOOL_PATH),
           {QStringLiteral("contacts"), QStringLiteral("import"), QStringLiteral(NIVORA_DEMO_CONTACTS_PATH)},
           programEnvironment) ||
      !run(QCoreApplication::applicationFilePath(), {kFillOption}, programEnvironment))
    qFatal("cannot prepare the demo installation");

  QProcess services;
  services.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  services.start(QStringLiteral(NIVORA_SERVICES_PATH),
                 {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--scenario"), QStringLiteral("demo")});
  if (services.waitForReadyRead(kStartTimeoutMs)) servicesBase = QString::fromUtf8(services.readLine()).trimmed();
  if (!servicesBase.startsWith(QLatin1String("listening on "))) qFatal("nivora-services did not start");
  servicesBase = servicesBase.mid(13);
  for (const char* name : {"NIVORA_RECORD_SERVICE_BASE", "NIVORA_API_SERVICE_BASE", "NIVORA_AD_SERVICE_BASE"})
    programEnvironment.insert(QString::fromLatin1(name), servicesBase);
  programEnvironment.insert(QStringLiteral("NIVORA_COLLECT_URL"), servicesBase + QStringLiteral("/collect"));
  programEnvironment.insert(QStringLiteral("NIVORA_STORE_WEB_ADDRESS"),
                            servicesBase.section(QStringLiteral("://"), 1) + QStringLiteral("/store"));

  XServer server;
  const QString xvfb = QStringLiteral(NIVORA_XVFB_PATH);
  if (!xvfb.isEmpty() && server.start(xvfb, QSize(1024, 768))) {
    programEnvironment.insert(QStringLiteral("DISPLAY"), server.displayName());
    programEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    benchmark::AddCustomContext("display", "Xvfb " + server.displayName().toStdString());
  } else {
    programEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    benchmark::AddCustomContext("display", "offscreen (no Xvfb)");
  }
  programEnvironment.remove(QStringLiteral("WAYLAND_DISPLAY"));

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  services.terminate();
  services.waitForFinished(10000);
  return 0;
}
