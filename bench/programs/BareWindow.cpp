// The floor of the start-up benchmark: a Qt program that shows one window of the
// handset's size and nothing else, or, with --text TEXT, that text on one line in the
// application's font (its family and size, so the font's discovery and loading count as
// they do for nivora). It reports its first frame in the words nivora uses with
// --exit-after-first-frame, so both programs are started and timed the same way, and quits;
// with --stay it keeps its window until it is ended, for a benchmark that sees the frame on
// an X server from outside.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "platform/ui/Font.h"

namespace {

class BareWindow : public QWidget {
 public:
  BareWindow(QElapsedTimer sinceStart, QString text, bool stay)
      : sinceStart_(sinceStart), text_(std::move(text)), stay_(stay) {
    resize(320, 568);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!text_.isEmpty()) {
      QFont font(QString::fromLatin1(ui::Font::kFamily));
      font.setPixelSize(17);
      font.setStyleStrategy(QFont::PreferAntialias);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QRectF(0, 20, width(), 44), Qt::AlignCenter, text_);
    }
    if (reported_) return;
    reported_ = true;
    QTimer::singleShot(0, this, [this] {
      std::printf("first frame after %lld ms\n", static_cast<long long>(sinceStart_.elapsed()));
      std::fflush(stdout);
      if (!stay_) QApplication::quit();
    });
  }

 private:
  QElapsedTimer sinceStart_;
  QString text_;
  bool stay_;
  bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments();
  const qsizetype option = arguments.indexOf(QStringLiteral("--text"));
  BareWindow window(sinceStart, option > 0 ? arguments.value(option + 1) : QString(),
                    arguments.contains(QStringLiteral("--stay")));
  window.show();
  return application.exec();
}
