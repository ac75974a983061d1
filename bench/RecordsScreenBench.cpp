// The records screen with 100,000 stored calls of the registered number, the size a heavy
// user reaches: loading the screen (reading the whole list newest first and laying out the
// table), scrolling it a row at a time and jumping to its end (cells made for the rows in
// sight only, names looked up per row), and the re-read and reload that follow every
// successful download. Memory: the process's peak and current resident size, as counters.
// Offscreen; offline (the screen's own download fails at once and shows its message)
// except for the download benchmark, which talks to the reference services in-process.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include "platform/DelayedPerform.h"
#include "platform/Dispatch.h"
#include "platform/Device.h"
#include "platform/HandsetEnvironment.h"
#include "platform/ManualClock.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "records/screens/RecordViewController.h"
#include "services/ReferenceServicesFixture.h"
#include "support/StoredCalls.h"

namespace {

const QString kOwner = QStringLiteral("13912345678");
constexpr int kStoredCalls = 100000;
constexpr int kSecondsApart = 37;

// Kilobytes of a "VmHWM:" / "VmRSS:" line of /proc/self/status.
double statusKilobytes(const QByteArray& field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').value(0).toDouble();
  }
  return 0;
}

// Resident size once the store is filled, before any screen exists.
double storeOnlyMegabytes = 0;

void reportMemory(benchmark::State& state) {
  state.counters["store_only_rss_MB"] = storeOnlyMegabytes;
  state.counters["peak_rss_MB"] = statusKilobytes("VmHWM:") / 1024;
  state.counters["rss_MB"] = statusKilobytes("VmRSS:") / 1024;
}

// The screen in a navigation container in the screen window, shown.
struct ShownScreen {
  ShownScreen() {
    screen = new RecordViewController;
    navigation = new ui::NavigationController(screen);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    QCoreApplication::processEvents();
  }
  ~ShownScreen() {
    delete navigation;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ui::Window window;
  ui::NavigationController* navigation = nullptr;
  RecordViewController* screen = nullptr;
};

ShownScreen& shared() {
  static ShownScreen* screen = new ShownScreen;  // kept for the scrolling benchmarks
  return *screen;
}

void BM_LoadScreenWith100kRecords(benchmark::State& state) {
  for (auto _ : state) {
    ShownScreen shown;
    shown.window.repaint();
    benchmark::DoNotOptimize(shown.screen->listViewArray().size());
    state.PauseTiming();
    // The download the screen started fails at once; its answer is handled before the next load.
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  reportMemory(state);
}
BENCHMARK(BM_LoadScreenWith100kRecords)->Unit(benchmark::kMillisecond);

void BM_ScrollOneRowAndPaint(benchmark::State& state) {
  ShownScreen& shown = shared();
  ui::TableView* table = shown.screen->tableView();
  const double end = table->contentSize().height() - table->frame().height();
  double y = 0;
  for (auto _ : state) {
    y = y + 60 > end ? 0 : y + 60;
    table->setContentOffset(QPointF(0, y));
    shown.window.repaint();
  }
  state.counters["rows"] = table->numberOfRowsInSection(0);
  reportMemory(state);
}
BENCHMARK(BM_ScrollOneRowAndPaint)->Unit(benchmark::kMicrosecond);

void BM_JumpBetweenTopAndEndAndPaint(benchmark::State& state) {
  ShownScreen& shown = shared();
  ui::TableView* table = shown.screen->tableView();
  const double end = table->contentSize().height() - table->frame().height();
  bool atEnd = false;
  for (auto _ : state) {
    atEnd = !atEnd;
    table->setContentOffset(QPointF(0, atEnd ? end : 0));
    shown.window.repaint();
  }
  reportMemory(state);
}
BENCHMARK(BM_JumpBetweenTopAndEndAndPaint)->Unit(benchmark::kMicrosecond);

// The benchmark's handset, on a clock nobody moves: overlays and the title delay wait for
// nobody. Static: background work may reach it until the process ends.
platform::HandsetEnvironment& handset() {
  static platform::ManualClock clock(platform::Environment::current());
  static platform::HandsetEnvironment environment(clock);
  return environment;
}

// What the screen does after every successful page, here one that adds nothing new: the
// whole list re-read from the store and the table reloaded (plus the page's round trip to
// the reference services on loopback and its merge).
void BM_SuccessfulPageRereadsAndReloads(benchmark::State& state) {
  ShownScreen& shown = shared();
  handset().setOffline(false);
  int handled = 0;
  const QMetaObject::Connection counting =
      QObject::connect(shown.screen, &RecordViewController::dataHandled, [&handled](bool) { ++handled; });
  for (auto _ : state) {
    const int before = handled;
    platform::Dispatch::performInBackground([screen = shown.screen] { screen->requestLoadData(QStringLiteral("first")); });
    while (handled == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QObject::disconnect(counting);
  handset().setOffline(true);
  state.counters["rows"] = shown.screen->tableView()->numberOfRowsInSection(0);
  reportMemory(state);
}
BENCHMARK(BM_SuccessfulPageRereadsAndReloads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("NIVORA_HOME", home.path().toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::Animation::setEnabled(false);
  platform::Environment::install(&handset());
  handset().setOffline(true);
  // A page of 20 calls the store does not hold yet, for the download benchmark.
  services::ReferenceServicesFixture services;
  for (int n = 0; n < 20; ++n) {
    services.services().state().addMissedCall(kOwner, {QStringLiteral("13700000000"), QDateTime::currentDateTime().addSecs(-60 * n)});
  }
  platform::UserDefaults::standardUserDefaults().setObject(kOwner, QStringLiteral("loginphonenumber"));
  bench::fillStore(kOwner, kStoredCalls, kSecondsApart);
  storeOnlyMegabytes = statusKilobytes("VmRSS:") / 1024;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
