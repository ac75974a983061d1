// The floor of the start-up benchmark: a Qt program that shows one empty window of the
// handset's size and nothing else. It reports its first frame in the words nivora uses
// with --exit-after-first-frame, so both programs are started and timed the same way.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class BareWindow : public QWidget {
 public:
  explicit BareWindow(QElapsedTimer sinceStart) : sinceStart_(sinceStart) { resize(320, 568); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::white);
    if (reported_) return;
    reported_ = true;
    QTimer::singleShot(0, this, [this] {
      std::printf("first frame after %lld ms\n", static_cast<long long>(sinceStart_.elapsed()));
      std::fflush(stdout);
      QApplication::quit();
    });
  }

 private:
  QElapsedTimer sinceStart_;
  bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  QApplication application(argc, argv);
  BareWindow window(sinceStart);
  window.show();
  return application.exec();
}
