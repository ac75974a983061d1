// The floor of the scrolling benchmark: a plain QListView in a window of the handset's
// size, 100,000 rows (or --rows N) of two lines of text each (a caller's number and a call
// time, in the application's font), flung from its top to its end the same way the
// benchmark flings the records screen, three times (--flings N), from the top each time.
// Prints the times of all their frames:
//   fling frames N p50_us X p99_us Y max_us Z
#include <QAbstractListModel>
#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <cstdio>

#include "platform/ui/Font.h"
#include "support/Fling.h"

namespace {

constexpr int kRowHeight = 60;

// Texts made when asked, as the records screen makes its rows' texts.
class TwoLineRows : public QAbstractListModel {
 public:
  explicit TwoLineRows(int rows) : rows_(rows) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::SizeHintRole) return QSize(320, kRowHeight);
    if (role != Qt::DisplayRole) return {};
    const int n = rows_ - 1 - index.row();
    return QStringLiteral("138%1\n%2/%3 %4:%5")
        .arg(n % 500, 8, 10, QLatin1Char('0'))
        .arg(1 + n / 31 % 12)
        .arg(1 + n % 28)
        .arg(n / 60 % 24, 2, 10, QLatin1Char('0'))
        .arg(n % 60, 2, 10, QLatin1Char('0'));
  }

 private:
  int rows_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  const qsizetype option = arguments.indexOf(QStringLiteral("--rows"));
  TwoLineRows rows(option > 0 ? arguments.value(option + 1).toInt() : 100000);
  QListView list;
  QFont font(QString::fromLatin1(ui::Font::kFamily));
  font.setPixelSize(17);
  list.setFont(font);
  list.setUniformItemSizes(true);
  list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list.setModel(&rows);
  list.resize(320, 568);
  list.show();
  QApplication::processEvents();
  list.viewport()->repaint();
  QScrollBar* bar = list.verticalScrollBar();
  const qsizetype flingsOption = arguments.indexOf(QStringLiteral("--flings"));
  const int flings = flingsOption > 0 ? arguments.value(flingsOption + 1).toInt() : 3;
  std::vector<double> frames;
  for (int fling = 0; fling < flings; ++fling) {
    bar->setValue(0);
    list.viewport()->repaint();
    const std::vector<double> times = bench::flingFrameMicroseconds(bar->maximum(), [&](double offset) {
      bar->setValue(int(offset));
      list.viewport()->repaint();
      QApplication::processEvents();
    });
    frames.insert(frames.end(), times.begin(), times.end());
  }
  std::printf("fling frames %zu p50_us %.0f p99_us %.0f max_us %.0f\n", frames.size(), bench::percentile(frames, 0.5),
              bench::percentile(frames, 0.99), bench::percentile(frames, 1));
  return 0;
}
