#pragma once

#include <QElapsedTimer>
#include <QObject>

class AppDelegate;

// For start-up measurements: once the records tab has drawn its first frame, writes
// "first frame after N ms" (N counted by the given timer, started when the program began)
// on standard output and quits the application. The records tab is reached only by a
// registered installation; on any other the probe waits for ever. REQUIRES: main thread.
class FirstFrameProbe : public QObject {
 public:
  FirstFrameProbe(const AppDelegate* app, QElapsedTimer sinceStart);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isRecordsTabPainting(QObject* watched) const;

  const AppDelegate* app_;
  QElapsedTimer sinceStart_;
};
