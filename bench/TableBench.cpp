// The kit's table with 100,000 rows: loading it, scrolling it a step at a time with the
// screen redrawn (what one frame of a drag costs), and running through the whole list.
// Peak memory (ru_maxrss) is reported as a counter. Runs on Qt's offscreen platform:
//   build/bench/TableBench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QStringList>

#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kRows = 100000;

// Rows of the records screen's shape: 60 points, two lines of text.
class Calls : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  Calls() {
    callers.reserve(kRows);
    for (int i = 0; i < kRows; ++i) callers.append(QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
  }
  int numberOfRowsInSection(ui::TableView*, int) override { return kRows; }
  double heightForRowAtIndexPath(ui::TableView*, const ui::IndexPath&) override { return 60; }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView* table, const ui::IndexPath& indexPath) override {
    ui::TableViewCell* cell = table->dequeueReusableCell(QStringLiteral("Call"));
    if (!cell) {
      cell = new ui::TableViewCell(QStringLiteral("Call"));
      ++cellsMade;
    }
    cell->textLabel()->setText(callers[indexPath.row]);
    return cell;
  }
  QStringList callers;
  int cellsMade = 0;
};

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

struct Screen {
  Screen() {
    table = new ui::TableView(QRectF(0, 64, 320, 455));
    table->setDataSource(&calls);
    table->setDelegate(&calls);
    window.addSubview(table);
    window.makeKeyAndVisible();
    // Until the window is exposed nothing is drawn.
    QCoreApplication::processEvents();
  }
  Calls calls;
  ui::Window window;
  ui::TableView* table;
};

void BM_TableLoad100k(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    screen.table->reloadData();
    benchmark::DoNotOptimize(screen.table->visibleCells().size());
  }
  state.counters["cells_made"] = screen.calls.cellsMade;
  state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_TableLoad100k)->Unit(benchmark::kMillisecond);

// One frame of a drag: the content moves by a few points and the screen is redrawn.
void BM_TableScrollFrame(benchmark::State& state) {
  Screen screen;
  screen.table->reloadData();
  const double end = screen.table->contentSize().height() - screen.table->frame().height();
  double y = 0;
  for (auto _ : state) {
    y += 23;
    if (y > end) y = 0;
    screen.table->setContentOffset(QPointF(0, y));
    screen.window.repaint();
  }
  state.counters["cells_made"] = screen.calls.cellsMade;
  state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_TableScrollFrame)->Unit(benchmark::kMicrosecond);

// From the first row to the last, a screenful at a time, without drawing; the event loop
// turns between steps as it does between the frames of a fling.
void BM_TableRunThrough100k(benchmark::State& state) {
  Screen screen;
  screen.table->reloadData();
  const double end = screen.table->contentSize().height() - screen.table->frame().height();
  for (auto _ : state) {
    for (double y = 0; y <= end; y += 455) {
      screen.table->setContentOffset(QPointF(0, y));
      QCoreApplication::processEvents();
    }
    screen.table->setContentOffset(QPointF(0, 0));
  }
  state.counters["cells_made"] = screen.calls.cellsMade;
  state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_TableRunThrough100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::Animation::setEnabled(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
