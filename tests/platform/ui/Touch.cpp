#include "platform/ui/Touch.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/ui/View.h"

namespace touch {
namespace {

QWindow* screenOf(ui::View* view) { return static_cast<QWidget*>(view)->window()->windowHandle(); }

QPoint inScreen(ui::View* view, QPointF point) {
  QWidget* top = static_cast<QWidget*>(view)->window();
  const QPointF local = point - view->bounds().topLeft();
  return view->mapTo(top, local).toPoint();
}

}  // namespace

QPointF centre(ui::View* view) { return view->bounds().center(); }

void tap(ui::View* view, QPointF point) {
  QTest::mouseClick(screenOf(view), Qt::LeftButton, Qt::NoModifier, inScreen(view, point));
}

void drag(ui::View* view, QPointF from, QPointF to, int steps, int msPerStep, int holdMs) {
  QWindow* screen = screenOf(view);
  const QPoint start = inScreen(view, from);
  const QPoint end = inScreen(view, to);
  QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, start);
  for (int i = 1; i <= steps; ++i) {
    const QPoint at = start + (end - start) * i / steps;
    QTest::mouseMove(screen, at, msPerStep);
  }
  QTest::mouseRelease(screen, Qt::LeftButton, Qt::NoModifier, end, std::max(1, holdMs));
}

}  // namespace touch
