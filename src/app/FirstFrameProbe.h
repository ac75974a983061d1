#pragma once

#include <QObject>
#include <functional>

class AppDelegate;

// Calls back once, when the first screen has drawn its first frame and the frame is
// complete. The first screen is the one on top of the window's root container: the records
// tab of a registered installation, the registration screen of any other; or a view laid
// over the whole window above it, the launch ad's cover. REQUIRES: main thread.
class FirstFrameProbe : public QObject {
 public:
  FirstFrameProbe(const AppDelegate* app, std::function<void()> onFirstFrame);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isFirstScreenPainting(QObject* watched) const;
  bool isCoverPainting(const QWidget* widget) const;

  const AppDelegate* app_;
  std::function<void()> onFirstFrame_;
};
