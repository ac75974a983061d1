/*
 * Turns Qt's accessibility tree into text that tests can compare with plain strings. `describe`
 * writes one node as a line, its parts in a fixed order, leaving out those that are empty. `lines`
 * applies it to a node and all below it, indenting by depth, while `nodes` collects the same
 * interfaces as pointers for tests of membership. Both go depth first, a parent before its
 * children.
 */
#include "platform/ui/AccessibleTree.h"

namespace accessible_tree {

QString roleName(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Window:
      return QStringLiteral("window");
    case QAccessible::Heading:
      return QStringLiteral("heading");
    case QAccessible::Button:
      return QStringLiteral("push button");
    case QAccessible::CheckBox:
      return QStringLiteral("check box");
    case QAccessible::List:
      return QStringLiteral("list");
    case QAccessible::ListItem:
      return QStringLiteral("list item");
    case QAccessible::PageTabList:
      return QStringLiteral("page tab list");
    case QAccessible::PageTab:
      return QStringLiteral("page tab");
    case QAccessible::StaticText:
      return QStringLiteral("label");
    case QAccessible::EditableText:
      return QStringLiteral("text");
    case QAccessible::Graphic:
      return QStringLiteral("image");
    case QAccessible::Document:
      return QStringLiteral("document");
    case QAccessible::Dialog:
      return QStringLiteral("dialog");
    case QAccessible::AlertMessage:
      return QStringLiteral("alert");
    case QAccessible::Notification:
      return QStringLiteral("notification");
    case QAccessible::StatusBar:
      return QStringLiteral("status bar");
    case QAccessible::Client:
      return QStringLiteral("panel");
    default:
      // A role without a name above still gives a distinct text, its number in hex: 18 would read
      // "role 0x12".
      return QStringLiteral("role 0x%1").arg(int(role), 0, 16);
  }
}

QStringList actions(QAccessibleInterface* node) {
  QAccessibleActionInterface* action = node->actionInterface();
  if (!action) return {};
  QStringList names = action->actionNames();
  // Taken out so that being able to take the focus does not show up as an action in the expected
  // lines.
  names.removeAll(QAccessibleActionInterface::setFocusAction());
  return names;
}

QString describe(QAccessibleInterface* node) {
  // The quotes are written even around an empty name, so a nameless list reads `list ""`.
  QString line = roleName(node->role()) + QStringLiteral(" \"") + node->text(QAccessible::Name) + QLatin1Char('"');
  const QString description = node->text(QAccessible::Description);
  if (!description.isEmpty()) line += QStringLiteral(" [") + description + QLatin1Char(']');
  const QAccessible::State state = node->state();
  QStringList states;
  if (state.selected) states << QStringLiteral("selected");
  // Asks `checkable` first: without that, every label and button would read "not checked".
  if (state.checkable) states << (state.checked ? QStringLiteral("checked") : QStringLiteral("not checked"));
  if (state.disabled) states << QStringLiteral("disabled");
  if (state.focused) states << QStringLiteral("focused");
  if (!states.isEmpty()) line += QStringLiteral(" (") + states.join(QStringLiteral(", ")) + QLatin1Char(')');
  const QStringList names = actions(node);
  if (!names.isEmpty()) line += QStringLiteral(" {") + names.join(QStringLiteral(", ")) + QLatin1Char('}');
  const QAccessibleTextInterface* text = node->textInterface();
  // An empty field gets no value part at all, not an empty pair of quotes.
  if (text && text->characterCount() > 0)
    line += QStringLiteral(" = \"") + text->text(0, text->characterCount()) + QLatin1Char('"');
  return line;
}

namespace {

void walk(QAccessibleInterface* node, int depth, QStringList& out) {
  // Two spaces per level below the root given, which itself stands at the margin whatever its
  // place in the full tree.
  out.append(QString(depth * 2, QLatin1Char(' ')) + describe(node));
  for (int i = 0; i < node->childCount(); ++i) {
    // A child the node counts but returns as null is skipped.
    if (QAccessibleInterface* child = node->child(i)) walk(child, depth + 1, out);
  }
}

void gather(QAccessibleInterface* node, QList<QAccessibleInterface*>& out) {
  out.append(node);
  for (int i = 0; i < node->childCount(); ++i) {
    if (QAccessibleInterface* child = node->child(i)) gather(child, out);
  }
}

}  // namespace

QStringList lines(QAccessibleInterface* root) {
  QStringList out;
  // A null root gives an empty list, so an object without an interface fails a comparison instead
  // of crashing.
  if (root) walk(root, 0, out);
  return out;
}

QStringList lines(QObject* root) { return lines(QAccessible::queryAccessibleInterface(root)); }

// The pointers belong to Qt, so callers must not delete them or keep them beyond the life of the
// views.
QList<QAccessibleInterface*> nodes(QAccessibleInterface* root) {
  QList<QAccessibleInterface*> out;
  if (root) gather(root, out);
  return out;
}

}  // namespace accessible_tree
