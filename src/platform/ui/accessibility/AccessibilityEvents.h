#pragma once

class QAccessibleEvent;

namespace ui {

class AlertView;
class Label;
class Switch;
class TabBar;
class TableView;
class TableViewCell;
class View;

// What the kit tells a screen reader when a view changes. Each call costs nothing while no
// reader is active (QAccessible::isActive()) and no listener (Accessibility.h) hears.
// REQUIRES: main thread.
namespace accessibility {

// Whether anyone hears the kit's events.
bool heard();
void send(QAccessibleEvent& event);

// The view's name changed (a new accessibility label, a field's placeholder).
void nameChanged(View* view);
// A label shows another text: its own name, and the name of the row, heading or alert that
// reads it, change.
void textChanged(Label* label);
void checkedChanged(Switch* toggle);
// Rows came, went or were replaced.
void rowsChanged(TableView* table);
// The row was selected or deselected; a selected row of a table that has the keyboard is
// the focus.
void selectionChanged(TableViewCell* cell);
// Another tab is selected, or a tab's title or badge changed.
void tabsChanged(TabBar* bar);
void alertShown(AlertView* alert);
void alertDismissed(AlertView* alert);
// A view that has just come into sight and that a reader speaks at once (a banner, a progress
// overlay): shown, and announced as an alert once this turn of the event loop ends, with the
// text it has by then.
void announce(View* view);

}  // namespace accessibility
}  // namespace ui
