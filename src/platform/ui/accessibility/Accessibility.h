#pragma once

#include <QAccessible>
#include <QStringList>
#include <functional>

namespace ui {

class View;

// What a screen tells a screen reader about a view beyond its accessibility label (View).
// REQUIRES: main thread.
namespace accessibility {

// Makes the kit's views readable through Qt's accessibility (and so AT-SPI); done once, by
// the first window.
void install();

// The role a reader gives the view in place of the one its class has (a banner is a
// notification); QAccessible::NoRole gives the class's own back.
void setRole(View* view, QAccessible::Role role);
QAccessible::Role role(const View* view);

// An action a reader offers on the view beside what a tap does (a launch ad's "跳过"),
// named in the screen's language; a second one of the same name replaces the first. The
// actions go with the view.
void addAction(View* view, const QString& name, std::function<void()> perform);
QStringList actionNames(const View* view);
// False when the view has no action of that name.
bool performAction(View* view, const QString& name);

// Hears every event the kit sends a reader (a test, a harness); while one listens the kit
// sends its events also when no reader is active. Qt's own events (focus, typing) reach
// only readers. nullptr: none.
using EventListener = void (*)(QAccessibleEvent* event);
void setEventListener(EventListener listener);

}  // namespace accessibility
}  // namespace ui
