#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace ui {

// Pictures of windows and views, at a chosen pixel density (2: the handset's), for tests,
// transitions and the application's screenshot mode. A window is drawn with everything on
// it: status bar, views added on top, and the windows above it.
class Snapshot {
 public:
  static QImage render(QWidget* widget, double scale = 2);
  static bool writePng(QWidget* widget, const QString& path, double scale = 2);
};

}  // namespace ui
