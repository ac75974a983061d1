#include "KeyboardFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "AlertView.h"
#include "Button.h"
#include "FocusRing.h"
#include "StatusBarView.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "ViewController.h"
#include "Window.h"

namespace ui {
namespace {

QPointer<KeyboardFocus> current;
// The sheets' close buttons for Escape (setEscapeControl); gone sheets are dropped.
QList<std::pair<QPointer<View>, QPointer<Control>>> escapeControls;

// A stop of Tab with the part of it that is in sight, in the screen window.
struct Stop {
  View* view;
  QRectF shown;
};

QRectF inWindow(const QWidget* widget, const Window* screen) {
  return QRectF(widget->mapTo(screen, QPoint(0, 0)), widget->size());
}

bool takesPart(const View* view) {
  return view->isVisible() && !view->isParked() && view->isUserInteractionEnabled() && view->alpha() >= 0.01;
}

TableViewCell* selectedCell(const TableView* table) {
  const std::optional<IndexPath> selected = table->indexPathForSelectedRow();
  return selected ? table->cellForRowAtIndexPath(*selected) : nullptr;
}

void collect(View* view, const QRectF& clip, const Window* screen, QList<Stop>& stops) {
  for (View* child : view->subviews()) {
    if (!takesPart(child) || qobject_cast<FocusRing*>(child)) continue;
    const QRectF shown = inWindow(child, screen).intersected(clip);
    if (shown.isEmpty()) continue;
    if (auto* control = qobject_cast<Control*>(child)) {
      if (control->isEnabled() && control->takesKeyboardFocus()) stops.append({control, shown});
      continue;
    }
    if (auto* table = qobject_cast<TableView*>(child)) {
      // The rows are one stop; only the selected row's controls are stops of their own.
      stops.append({table, shown});
      if (View* header = table->tableHeaderView(); header && takesPart(header)) collect(header, shown, screen, stops);
      if (TableViewCell* cell = selectedCell(table); cell && takesPart(cell)) collect(cell, shown, screen, stops);
      continue;
    }
    collect(child, shown, screen, stops);
  }
}

// What the ring goes round for a stop: a table's selected row (the first in sight when none
// is), else the stop itself.
QWidget* ringTargetOf(View* view) {
  if (auto* table = qobject_cast<TableView*>(view)) return selectedCell(table);
  return view;
}

// The part of `widget` in sight through its superviews, in the screen window.
QRectF shownPart(const QWidget* widget, const Window* screen) {
  QRectF shown = inWindow(widget, screen);
  for (const QWidget* w = widget->parentWidget(); w && w != screen; w = w->parentWidget())
    shown = shown.intersected(inWindow(w, screen));
  return shown;
}

bool isActivationKey(const QKeyEvent* event) {
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  return modifiers == Qt::NoModifier &&
         (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space);
}

AlertView* alertIn(View* front) {
  for (View* view : front->subviews()) {
    if (auto* alert = qobject_cast<AlertView*>(view); alert && alert->isShown()) return alert;
  }
  return nullptr;
}

// The screen keys go to when `front` is a screen's view (not a layer of the kit's own).
ViewController* controllerOf(View* front) {
  Window* screen = Window::mainWindow();
  ViewController* root = screen ? screen->rootViewController() : nullptr;
  ViewController* frontmost = root ? root->frontmostController() : nullptr;
  return frontmost && frontmost->isViewLoaded() && frontmost->view() == front ? frontmost : nullptr;
}

}  // namespace

KeyboardFocus::KeyboardFocus(Window* screen) : QObject(screen), screen_(screen) {
  current = this;
  ring_ = new FocusRing;
  screen->addSubview(ring_);
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!now) byKeyboard_ = false;
    // A focus within a cover leaves what the cover took it from to come back.
    if (now && lost_ && isInFront(lost_)) lost_ = nullptr;
    placeRing();
  });
}

KeyboardFocus::~KeyboardFocus() {
  if (current == this) current = nullptr;
}

View* KeyboardFocus::front() {
  Window* screen = Window::mainWindow();
  if (!screen) return nullptr;
  const QRectF content = screen->rootViewFrame();
  const QObjectList children = screen->children();
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    auto* view = qobject_cast<View*>(*it);
    if (!view || qobject_cast<FocusRing*>(view) || qobject_cast<StatusBarView*>(view) || !takesPart(view)) continue;
    // A banner over part of the screen leaves the screen below it in front.
    if (view->frame().contains(content)) return view;
  }
  // Views laid straight on the screen, without a screen's view under them.
  return screen;
}

bool KeyboardFocus::isInFront(const QWidget* widget) {
  View* shown = front();
  return widget && shown && (shown == widget || shown->isAncestorOf(widget));
}

QList<View*> KeyboardFocus::chain() {
  View* shown = front();
  Window* screen = Window::mainWindow();
  if (!shown || !screen) return {};
  QList<Stop> stops;
  collect(shown, inWindow(shown, screen), screen, stops);
  // A table stands where its selected (else first) row is, after the field above its rows.
  for (Stop& stop : stops) {
    if (qobject_cast<TableView*>(stop.view)) {
      if (QWidget* row = ringTargetOf(stop.view)) stop.shown = shownPart(row, screen);
    }
  }
  std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
    const int aTop = qRound(a.shown.top());
    const int bTop = qRound(b.shown.top());
    return aTop != bTop ? aTop < bTop : a.shown.left() < b.shown.left();
  });
  QList<View*> views;
  for (const Stop& stop : stops) views.append(stop.view);
  return views;
}

View* KeyboardFocus::focusedView() {
  const QList<View*> stops = chain();
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (auto* view = qobject_cast<View*>(w); view && stops.contains(view)) return view;
  }
  return nullptr;
}

void KeyboardFocus::focusByKeyboard(View* view) {
  if (!view) return;
  if (current) current->byKeyboard_ = true;
  if (auto* table = qobject_cast<TableView*>(view)) table->selectRowForFocus();
  view->setFocus(Qt::TabFocusReason);
  focusedPartChanged();
}

void KeyboardFocus::moveFocus(bool forward) {
  const QList<View*> stops = chain();
  if (stops.isEmpty()) return;
  const qsizetype at = stops.indexOf(focusedView());
  qsizetype next = forward ? 0 : stops.size() - 1;
  if (at >= 0) next = (at + (forward ? 1 : stops.size() - 1)) % stops.size();
  focusByKeyboard(stops[next]);
}

void KeyboardFocus::focusedPartChanged() {
  if (current) current->placeRing();
}

QRectF KeyboardFocus::ringRect() {
  return current && !current->ring_->isHidden() ? current->ring_->surrounded() : QRectF();
}

void KeyboardFocus::dropFocusOutOfFront(QWidget* focused) {
  if (!focused || focused->window() != screen_) return;
  for (QWidget* w = focused; w; w = w->parentWidget()) {
    if (auto* view = qobject_cast<View*>(w); view && chain().contains(view)) return;
  }
  focused->clearFocus();
}

void KeyboardFocus::coverFocus() {
  QWidget* focused = QApplication::focusWidget();
  if (!focused || focused->window() != screen_ || isInFront(focused)) return;
  focusHidden(focused);
}

void KeyboardFocus::focusHidden(QWidget* focused) {
  if (!current || !focused) return;
  const bool byKeyboard = current->byKeyboard_;
  focused->clearFocus();
  // The focus within a cover that goes leaves what the cover took it from to come back.
  if (current->lost_ && current->lost_->isVisible()) return;
  current->lost_ = focused;
  current->lostByKeyboard_ = byKeyboard;
}

void KeyboardFocus::restoreLostFocus() {
  QWidget* now = QApplication::focusWidget();
  // Still covered or hidden: later.
  if (!lost_ || !lost_->isVisible() || !isInFront(lost_)) return;
  // (A view being hidden tells its subviews only after its own hide event.)
  if (now && now->window() == screen_ && now->isVisibleTo(screen_) && isInFront(now)) {
    lost_ = nullptr;
    return;
  }
  const QList<View*> stops = chain();
  for (QWidget* w = lost_; w; w = w->parentWidget()) {
    auto* view = qobject_cast<View*>(w);
    if (!view || !stops.contains(view)) continue;
    const bool byKeyboard = lostByKeyboard_;
    QWidget* restored = lost_;
    lost_ = nullptr;
    if (auto* table = qobject_cast<TableView*>(restored)) table->selectRowForFocus();
    restored->setFocus(Qt::OtherFocusReason);
    byKeyboard_ = byKeyboard;
    placeRing();
    return;
  }
}

void KeyboardFocus::placeRing() {
  ringTarget_ = nullptr;
  View* focused = byKeyboard_ ? focusedView() : nullptr;
  QWidget* target = focused ? ringTargetOf(focused) : nullptr;
  if (!target || !target->isVisible()) {
    ring_->surround(QRectF());
    return;
  }
  ringTarget_ = target;
  ring_->surround(shownPart(target, screen_));
}

bool KeyboardFocus::keyPressed(QKeyEvent* event) {
  View* shown = front();
  if (!shown) return false;
  if (AlertView* alert = alertIn(shown)) {
    if (event->key() != Qt::Key_Escape || alert->cancelButtonIndex() < 0) return false;
    alert->buttonAtIndex(alert->cancelButtonIndex())->sendActions(Control::Event::TouchUpInside);
    return true;
  }
  if (event->key() == Qt::Key_Escape) {
    escapeControls.removeIf([](const auto& entry) { return !entry.first || !entry.second; });
    for (const auto& [sheet, control] : escapeControls) {
      if (sheet != shown || !control->isEnabled()) continue;
      control->sendActions(Control::Event::TouchUpInside);
      return true;
    }
  }
  ViewController* controller = controllerOf(shown);
  if (controller && controller->dispatchKeyCommand(*event)) return true;
  if (isActivationKey(event)) {
    if (auto* table = qobject_cast<TableView*>(focusedView())) {
      table->chooseSelectedRow();
      return true;
    }
  }
  return false;
}

void KeyboardFocus::setEscapeControl(View* sheet, Control* control) { escapeControls.append({sheet, control}); }

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // A desktop shows the ring only while the keyboard leads.
      if (byKeyboard_) {
        byKeyboard_ = false;
        placeRing();
      }
      break;
    case QEvent::FocusIn:
      // The window coming to the front hands the keyboard to Qt's first field, which may
      // lie out of sight or behind the front: rather none.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason && watched->isWidgetType())
        dropFocusOutOfFront(static_cast<QWidget*>(watched));
      break;
    case QEvent::ChildRemoved:
      // A sheet deleted without being hidden first.
      if (watched == screen_ && lost_) restoreLostFocus();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide: {
      if (!watched->isWidgetType() || watched == ring_) break;
      auto* widget = static_cast<QWidget*>(watched);
      // What moves the ring's target, or changes what is in front.
      const bool moves = (ringTarget_ && (widget == ringTarget_ || widget->isAncestorOf(ringTarget_))) ||
                         (byKeyboard_ && widget == QApplication::focusWidget());
      const bool frontMayChange = widget->parentWidget() == screen_;
      // An alert or a sheet that comes up takes the keys from what lies behind it, which has
      // them back once it is in front again.
      if (frontMayChange && event->type() == QEvent::Show) coverFocus();
      if (lost_ &&
          (frontMayChange || (event->type() == QEvent::Show && (widget == lost_ || widget->isAncestorOf(lost_)))))
        restoreLostFocus();
      if (moves || (byKeyboard_ && frontMayChange)) placeRing();
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
