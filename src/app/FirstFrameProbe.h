#pragma once

#include <QElapsedTimer>
#include <QObject>

class AppDelegate;

// For start-up measurements: once the first screen has drawn its first frame, writes
// "first frame after N ms" (N counted by the given timer, started when the program began)
// on standard output and quits the application. The first screen is the one on top of the
// window's root container: the records tab of a registered installation, the registration
// screen of any other; or a view laid over the whole window above it, the launch ad's
// cover. REQUIRES: main thread.
class FirstFrameProbe : public QObject {
 public:
  FirstFrameProbe(const AppDelegate* app, QElapsedTimer sinceStart);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isFirstScreenPainting(QObject* watched) const;
  bool isCoverPainting(const QWidget* widget) const;

  const AppDelegate* app_;
  QElapsedTimer sinceStart_;
};
