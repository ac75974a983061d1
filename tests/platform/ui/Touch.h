#pragma once

#include <QPointF>

namespace ui {
class View;
}

// Touches as a person makes them: mouse events sent to the screen's Qt window at a point,
// so they reach whatever view lies there (Qt's own hit testing and grabs), with timestamps
// that a scroll view turns into speeds. Points are in the view's bounds coordinates.
namespace touch {

QPointF centre(ui::View* view);
void tap(ui::View* view, QPointF point);
inline void tap(ui::View* view) { tap(view, centre(view)); }
// Press at `from`, move to `to` in `steps` moves `msPerStep` apart, release `holdMs` later
// (a long hold means the finger stopped before lifting, so nothing flies on).
void drag(ui::View* view, QPointF from, QPointF to, int steps = 10, int msPerStep = 16, int holdMs = 0);

}  // namespace touch
