// The records screen with 100,000 stored calls of the registered number, the size a heavy
// user reaches: loading the screen (reading the whole list newest first and laying out the
// table), scrolling it a row at a time and jumping to its end (cells made for the rows in
// sight only, names looked up per row), and the re-read and reload that follow every
// successful download. Memory: the process's peak and current resident size, as counters.
// "above_empty_store_MB" is the resident size now less that after showing the screen once
// over the empty store; "anon_above_empty_store_MB" the same for anonymous memory only, and
// "sqlite_MB" SQLite's share. The store is filled by a process of its own, as earlier runs
// of the app leave it.
// The scroll from top to bottom notes the resident size at each quarter of the way: it
// stops growing once the cells on screen exist (values are read a batch at a time and
// let go of). Offscreen; offline (the screen's own download fails at once and shows its
// message) except for the download benchmark, which talks to the reference services
// in-process. The first 500 of 5,000 contacts are the callers, so rows show names.
// The fling flies from the first row to the last and stops there, as a finger's flick
// does (bench/support/Fling.h), three times; its frame times are held against those of a
// plain QListView with the same rows flung the same way (nivora-list-view-floor, a
// process of its own). Typing a query takes one character at a time into the search field,
// each with the window's repaint: the slowest keystroke is what the person waits for.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "account/AddressBookPeration.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/env/DelayedPerform.h"
#include "platform/env/Device.h"
#include "platform/env/Dispatch.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "records/NivoraCoerData.h"
#include "records/RecordsKeys.h"
#include "records/screens/RecordSearchBar.h"
#include "records/screens/RecordViewController.h"
#include "services/ReferenceServicesFixture.h"
#include "support/Fling.h"
#include "support/SampleContacts.h"
#include "support/StoredCalls.h"

namespace {

const QString kOwner = QStringLiteral("13912345678");
constexpr int kStoredCalls = 100000;
constexpr int kSecondsApart = 37;
constexpr int kContacts = 5000;
constexpr int kCallers = 500;

// Kilobytes of a "VmHWM:" / "VmRSS:" line of /proc/self/status.
double statusKilobytes(const QByteArray& field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').value(0).toDouble();
  }
  return 0;
}

// Resident size after the screen was shown over the empty store, and once the store is filled.
double emptyStoreMegabytes = 0;
double emptyStoreAnonymousMegabytes = 0;
double storeOnlyMegabytes = 0;

double residentMegabytes() { return statusKilobytes("VmRSS:") / 1024; }
// The anonymous part of it: the heap and SQLite's caches, without the pages of program
// code and fonts that a first use of some drawing path brings in from their files.
double anonymousResidentMegabytes() { return statusKilobytes("RssAnon:") / 1024; }

void reportMemory(benchmark::State& state) {
  state.counters["store_only_rss_MB"] = storeOnlyMegabytes;
  state.counters["above_empty_store_MB"] = residentMegabytes() - emptyStoreMegabytes;
  state.counters["anon_above_empty_store_MB"] = anonymousResidentMegabytes() - emptyStoreAnonymousMegabytes;
  state.counters["peak_rss_MB"] = statusKilobytes("VmHWM:") / 1024;
  state.counters["rss_MB"] = statusKilobytes("VmRSS:") / 1024;
  // SQLite's own part of it (page caches, prepared statements).
  state.counters["sqlite_MB"] = static_cast<double>(sqlite3_memory_used()) / (1024 * 1024);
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
    QCoreApplication::processEvents();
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
    // As the event loop does between frames; without it every jump's posted events pile up.
    QCoreApplication::processEvents();
  }
  reportMemory(state);
}
BENCHMARK(BM_JumpBetweenTopAndEndAndPaint)->Unit(benchmark::kMicrosecond);

// A screenful at a time from the first row to the last, painting each.
void BM_ScrollTopToBottomAndPaint(benchmark::State& state) {
  ShownScreen& shown = shared();
  ui::TableView* table = shown.screen->tableView();
  const double end = table->contentSize().height() - table->frame().height();
  const double step = table->frame().height();
  const char* quarters[] = {"rss_at_quarter_MB", "rss_at_half_MB", "rss_at_three_quarters_MB", "rss_at_end_MB"};
  for (auto _ : state) {
    int quarter = 0;
    for (double y = 0; y <= end; y += step) {
      table->setContentOffset(QPointF(0, y));
      shown.window.repaint();
      // As the event loop does between frames: what was posted (updates, deletions) is handled.
      QCoreApplication::processEvents();
      if (y >= end * (quarter + 1) / 4 - step && quarter < 3) state.counters[quarters[quarter++]] = residentMegabytes();
    }
    table->setContentOffset(QPointF(0, end));
    shown.window.repaint();
    state.counters[quarters[3]] = residentMegabytes();
  }
  state.counters["screens"] = end / step;
  reportMemory(state);
}
BENCHMARK(BM_ScrollTopToBottomAndPaint)->Unit(benchmark::kMillisecond)->Iterations(1);

void reportFrames(benchmark::State& state, const std::vector<double>& frames) {
  state.counters["frames"] = double(frames.size());
  state.counters["p50_frame_us"] = bench::percentile(frames, 0.5);
  state.counters["p99_frame_us"] = bench::percentile(frames, 0.99);
  state.counters["max_frame_us"] = bench::percentile(frames, 1);
}

void BM_FlingTopToBottom(benchmark::State& state) {
  ShownScreen& shown = shared();
  ui::TableView* table = shown.screen->tableView();
  const double end = table->contentSize().height() - table->frame().height();
  std::vector<double> frames;
  for (auto _ : state) {
    state.PauseTiming();
    table->setContentOffset(QPointF(0, 0));
    shown.window.repaint();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    // Only the table is painted, as in a frame of the event loop: the bars around it do not
    // change (the floor paints its list's viewport alone too).
    const std::vector<double> times = bench::flingFrameMicroseconds(end, [&](double offset) {
      table->setContentOffset(QPointF(0, offset));
      table->repaint();
      QCoreApplication::processEvents();
    });
    frames.insert(frames.end(), times.begin(), times.end());
  }
  reportFrames(state, frames);
}
BENCHMARK(BM_FlingTopToBottom)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor's own report: "fling frames N p50_us X p99_us Y max_us Z".
void BM_PlainListViewFlingFloor(benchmark::State& state) {
  for (auto _ : state) {
    QProcess floor;
    floor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    floor.start(QStringLiteral(NIVORA_LIST_VIEW_FLOOR_PATH), {QStringLiteral("--rows"), QString::number(kStoredCalls)});
    const bool finished = floor.waitForFinished(120000) && floor.exitCode() == 0;
    const QList<QByteArray> words = floor.readAllStandardOutput().trimmed().split(' ');
    if (!finished || words.size() != 9) {
      state.SkipWithError("the list view floor gave no frame times");
      break;
    }
    state.counters["frames"] = words[2].toDouble();
    state.counters["p50_frame_us"] = words[4].toDouble();
    state.counters["p99_frame_us"] = words[6].toDouble();
    state.counters["max_frame_us"] = words[8].toDouble();
  }
}
BENCHMARK(BM_PlainListViewFlingFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The query typed into the search field a character at a time, as key presses to its
// editor, each followed by the window's repaint: what a person meets. Untimed before it:
// the window in front, the field takes the keyboard as Ctrl+F gives it (the list scrolled
// to the field), the event loop turns once and the window is repainted, as before anyone's
// first key; "keyboard_taken_ms" is that step, the search's read of the calls included.
// With `readAhead` false that read is dropped once the field has the keyboard, so the first
// key reads the store, as every first key did before the field read ahead. Afterwards
// (untimed) the field is cleared and left, which lets go of the read. "first_keystroke_ms"
// is the median first key, "slowest_keystroke_ms" the slowest of all keys,
// "median_keystroke_ms" the median of all.
void BM_TypeQuery(benchmark::State& state, const char* query, bool readAhead) {
  ShownScreen& shown = shared();
  ui::TableView* table = shown.screen->tableView();
  ui::TextField* field = shown.screen->searchBar()->textField();
  const QString typed = QString::fromUtf8(query);
  std::vector<double> taken;
  std::vector<double> firsts;
  std::vector<double> keystrokes;
  for (auto _ : state) {
    state.PauseTiming();
    // The screen's window in front, as the person's: the messages of its failed downloads
    // come and go in windows of their own, and offscreen nothing hands the front back.
    QApplication::setActiveWindow(&shown.window);
    QElapsedTimer timer;
    timer.start();
    table->setContentOffset(QPointF(0, -RecordSearchBar::kHeight));
    field->becomeFirstResponder();
    QCoreApplication::processEvents();
    shown.window.repaint();
    taken.push_back(double(timer.nsecsElapsed()) / 1e6);
    if (QApplication::focusWidget() != field->editor()) state.SkipWithError("the field did not take the keyboard");
    if (!readAhead) NivoraCoerData::sharedCoerData().forgetLiveCalls();
    state.ResumeTiming();
    for (QChar character : typed) {
      timer.start();
      const QString text(character);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
      QCoreApplication::sendEvent(field->editor(), &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
      QCoreApplication::sendEvent(field->editor(), &release);
      shown.window.repaint();
      keystrokes.push_back(double(timer.nsecsElapsed()) / 1e6);
      if (firsts.size() < taken.size()) firsts.push_back(keystrokes.back());
    }
    state.PauseTiming();
    state.counters["rows"] = double(shown.screen->listViewArray().size());
    if (field->text() != typed) state.SkipWithError("the field did not take the keys");
    field->setText(QString());
    field->resignFirstResponder();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["keyboard_taken_ms"] = bench::percentile(taken, 0.5);
  state.counters["first_keystroke_ms"] = bench::percentile(firsts, 0.5);
  state.counters["slowest_keystroke_ms"] = bench::percentile(keystrokes, 1);
  state.counters["median_keystroke_ms"] = bench::percentile(keystrokes, 0.5);
}
BENCHMARK_CAPTURE(BM_TypeQuery, few_callers, "0000 012", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeQuery, every_caller, "138", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeQuery, name, "联系人12", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeQuery, few_callers_without_reading_ahead, "0000 012", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeQuery, every_caller_without_reading_ahead, "138", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypeQuery, name_without_reading_ahead, "联系人12", false)->Unit(benchmark::kMillisecond);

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
// Typing a number query into the search field: the distinct callers are read and matched,
// then the calls of those found are listed (batched) and the table reloaded; the clearing
// that follows (the whole list again) is not timed. "0000 012" finds 11 of the 500
// callers, "138" every one of them.
void BM_FilterByNumber(benchmark::State& state, const char* query) {
  ShownScreen& shown = shared();
  for (auto _ : state) {
    shown.screen->searchTextChanged(QString::fromLatin1(query));
    shown.window.repaint();
    benchmark::DoNotOptimize(shown.screen->listViewArray().size());
    state.PauseTiming();
    state.counters["rows"] = double(shown.screen->listViewArray().size());
    shown.screen->searchTextChanged(QString());
    state.ResumeTiming();
  }
  reportMemory(state);
}
BENCHMARK_CAPTURE(BM_FilterByNumber, few_callers, "0000 012")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterByNumber, every_caller, "138")->Unit(benchmark::kMillisecond);

// The list re-read twice with repeated calls grouped (searched with a query every caller
// matches, then whole): every call's caller and time are read and grouped by caller and
// day; the rows then read their newest call a batch at a time.
void BM_GroupRepeatedCalls(benchmark::State& state) {
  ShownScreen& shown = shared();
  for (auto _ : state) {
    RecordsKeys::groupRepeatedCalls.setValue(true);
    shown.screen->searchTextChanged(QStringLiteral("138"));  // a re-read, grouped
    shown.screen->searchTextChanged(QString());
    shown.window.repaint();
    state.PauseTiming();
    state.counters["rows"] = double(shown.screen->listViewArray().size());
    RecordsKeys::groupRepeatedCalls.setValue(false);
    shown.screen->searchTextChanged(QStringLiteral("0"));
    shown.screen->searchTextChanged(QString());
    state.ResumeTiming();
  }
  reportMemory(state);
}
BENCHMARK(BM_GroupRepeatedCalls)->Unit(benchmark::kMillisecond);

void BM_SuccessfulPageRereadsAndReloads(benchmark::State& state) {
  ShownScreen& shown = shared();
  handset().setOffline(false);
  int handled = 0;
  const QMetaObject::Connection counting =
      QObject::connect(shown.screen, &RecordViewController::dataHandled, [&handled](bool) { ++handled; });
  for (auto _ : state) {
    const int before = handled;
    platform::Dispatch::performInBackground(
        [screen = shown.screen] { screen->requestLoadData(QStringLiteral("first")); });
    while (handled == before) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QObject::disconnect(counting);
  handset().setOffline(true);
  state.counters["rows"] = shown.screen->tableView()->numberOfRowsInSection(0);
  reportMemory(state);
}
BENCHMARK(BM_SuccessfulPageRereadsAndReloads)->Unit(benchmark::kMillisecond);

const QString kFillOption = QStringLiteral("--fill");

// Fills the store from a process of its own, as the app finds it after earlier runs: what
// writing 100,000 calls leaves in this process's heap and caches is not the screen's.
void fillStoreElsewhere() {
  QProcess filler;
  filler.setProcessChannelMode(QProcess::ForwardedChannels);
  filler.start(QCoreApplication::applicationFilePath(), {kFillOption});
  if (!filler.waitForFinished(600000) || filler.exitStatus() != QProcess::NormalExit || filler.exitCode() != 0)
    qFatal("cannot fill the store");
}

// Waits until the rows' callers have names.
void loadContacts() {
  AddressBookPeration& contacts = AddressBookPeration::sharedInspector();
  QElapsedTimer waited;
  waited.start();
  while (contacts.allPeopleForPhone()->size() < kCallers && waited.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (contacts.allPeopleForPhone()->size() < kCallers) qFatal("the contacts did not load");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && QString::fromLocal8Bit(argv[1]) == kFillOption) {
    QCoreApplication application(argc, argv);
    bench::fillStore(kOwner, kStoredCalls, kSecondsApart);
    bench::writeContacts(kContacts, [](int i) {
      return i < kCallers ? bench::caller(i) : QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'));
    });
    platform::AddressBookDatabase::shared().setAuthorizationStatus(
        platform::AddressBookAuthorizationStatus::Authorized);
    return 0;
  }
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
    services.services().state().addMissedCall(
        kOwner, {QStringLiteral("13700000000"), QDateTime::currentDateTime().addSecs(-60 * n)});
  }
  platform::UserDefaults::standardUserDefaults().setObject(kOwner, QStringLiteral("loginphonenumber"));
  {
    // The same screen over an empty store, shown once: what the screen costs without records.
    ShownScreen empty;
    empty.window.repaint();
    QCoreApplication::processEvents();
  }
  emptyStoreMegabytes = residentMegabytes();
  emptyStoreAnonymousMegabytes = anonymousResidentMegabytes();
  fillStoreElsewhere();
  loadContacts();
  storeOnlyMegabytes = residentMegabytes();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
