#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

class QObject;

// Reading the accessibility tree the way a screen reader walks it (the interfaces Qt hands
// to AT-SPI), offscreen and without a bus.
namespace accessible_tree {

// A screen reader's word for the role ("push button", "list item").
QString roleName(QAccessible::Role role);
// One node as a line: role, "name", the description in brackets, the states that a reader
// says (selected, checked, disabled), then the actions other than the focus action.
QString describe(QAccessibleInterface* node);
// The tree below `root` (itself first), top to bottom, each line indented two spaces a level.
QStringList lines(QObject* root);
QStringList lines(QAccessibleInterface* root);
// Every node of the tree below `root` (itself first), depth first.
QList<QAccessibleInterface*> nodes(QAccessibleInterface* root);
// The actions of a node, without the focus action every focusable widget has.
QStringList actions(QAccessibleInterface* node);

}  // namespace accessible_tree
