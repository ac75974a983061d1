#include "ViewAccessible.h"

#include <QApplication>
#include <QSet>
#include <algorithm>

#include "Accessibility.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui::accessibility {
namespace {

QRect rectInWindow(const QWidget* widget) {
  return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// Out of sight: wholly outside what its superviews show (the search bar above the first
// row, the refresh control), unless it has the keyboard.
bool inSight(const QWidget* widget) {
  if (widget->hasFocus()) return true;
  QRect shown = rectInWindow(widget);
  for (const QWidget* above = widget->parentWidget(); above && !above->isWindow(); above = above->parentWidget())
    shown &= rectInWindow(above);
  return !shown.isEmpty();
}

// The screens a presented screen covers (the handset's reader skips them too): the root's,
// and those of presented screens that present another in turn.
QSet<const QWidget*> coveredScreens(const QWidget* widget) {
  QSet<const QWidget*> covered;
  auto* window = qobject_cast<const Window*>(widget);
  ViewController* root = window ? window->rootViewController() : nullptr;
  if (!root) return covered;
  for (ViewController* controller : root->findChildren<ViewController*>()) {
    if (!controller->presentedViewController()) continue;
    if (controller->presentingViewController() && controller->isViewLoaded()) covered.insert(controller->view());
    if (root->isViewLoaded()) covered.insert(root->view());
  }
  if (root->presentedViewController() && root->isViewLoaded()) covered.insert(root->view());
  return covered;
}

void collect(const QWidget* widget, QList<QAccessibleInterface*>& out) {
  const QSet<const QWidget*> covered = coveredScreens(widget);
  for (QObject* object : widget->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || child->isWindow() || !isShown(child) || covered.contains(child)) continue;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child);
    if (iface && isNode(iface)) {
      if (inSight(child)) out.append(iface);
    } else {
      collect(child, out);
    }
  }
}

// Lines first (nodes each of whose vertical centre lies within the other's height, as a
// bar's title and buttons, are on one line), then left to right within a line.
void sortForReading(QList<QAccessibleInterface*>& nodes) {
  auto rect = [](QAccessibleInterface* iface) {
    auto* widget = qobject_cast<QWidget*>(iface->object());
    return widget ? rectInWindow(widget) : iface->rect();
  };
  std::stable_sort(nodes.begin(), nodes.end(),
                   [&](QAccessibleInterface* a, QAccessibleInterface* b) { return rect(a).top() < rect(b).top(); });
  auto oneLine = [](const QRect& a, const QRect& b) {
    return a.top() <= b.center().y() && b.center().y() <= a.bottom() && b.top() <= a.center().y() &&
           a.center().y() <= b.bottom();
  };
  for (qsizetype start = 0; start < nodes.size();) {
    const QRect first = rect(nodes[start]);
    qsizetype end = start + 1;
    while (end < nodes.size() && oneLine(first, rect(nodes[end]))) ++end;
    std::stable_sort(nodes.begin() + start, nodes.begin() + end,
                     [&](QAccessibleInterface* a, QAccessibleInterface* b) { return rect(a).left() < rect(b).left(); });
    start = end;
  }
}

bool isSectionHeader(const View* view) {
  auto* table = qobject_cast<TableView*>(view->parentWidget());
  return table && table->isSectionHeaderView(view);
}

}  // namespace

bool isShown(const QWidget* widget) {
  if (widget->isHidden()) return false;
  auto* view = qobject_cast<const View*>(widget);
  return !view || (!view->isParked() && view->alpha() >= 0.01);
}

bool isNode(QAccessibleInterface* iface) {
  if (auto* view = dynamic_cast<ViewAccessible*>(iface)) return view->presentsItself();
  return iface != nullptr;
}

QList<QAccessibleInterface*> nodesBelow(const QWidget* widget) {
  QList<QAccessibleInterface*> nodes;
  collect(widget, nodes);
  sortForReading(nodes);
  return nodes;
}

QAccessibleInterface* nodeAbove(const QWidget* widget) {
  for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(above);
    if (above->isWindow() || isNode(iface)) return iface;
  }
  return QAccessible::queryAccessibleInterface(qApp);
}

QStringList shownTexts(const QWidget* widget) {
  QList<const Label*> labels;
  for (Label* label : widget->findChildren<Label*>()) {
    bool shown = true;
    for (const QWidget* w = label; shown && w != widget; w = w->parentWidget()) shown = isShown(w);
    if (shown && !label->text().trimmed().isEmpty()) labels.append(label);
  }
  std::stable_sort(labels.begin(), labels.end(), [](const Label* a, const Label* b) {
    const QRect ra = rectInWindow(a), rb = rectInWindow(b);
    return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
  });
  QStringList texts;
  for (const Label* label : labels) texts.append(label->text().simplified());
  return texts;
}

ViewAccessible::ViewAccessible(View* view, QAccessible::Role role) : QAccessibleWidget(view, role) {}

View* ViewAccessible::view() const { return static_cast<View*>(widget()); }

bool ViewAccessible::presentsItself() const {
  if (widget()->isWindow() || !view()->accessibilityLabel().isEmpty()) return true;
  if (accessibility::role(view()) != QAccessible::NoRole) return true;
  return isSectionHeader(view()) && !ownName().isEmpty();
}

QAccessible::Role ViewAccessible::role() const {
  const QAccessible::Role given = accessibility::role(view());
  if (given != QAccessible::NoRole) return given;
  if (isSectionHeader(view())) return QAccessible::Heading;
  return QAccessibleWidget::role();
}

bool readsLabels(QAccessibleInterface* iface) {
  if (!iface) return false;
  switch (iface->role()) {
    case QAccessible::ListItem:
    case QAccessible::Notification:
      return true;
    case QAccessible::Heading:
      return !qobject_cast<const Label*>(iface->object());
    default:
      return false;
  }
}

QList<QAccessibleInterface*> ViewAccessible::nodes() const { return nodesBelow(widget()); }

QString ViewAccessible::ownName() const {
  if (widget()->isWindow() && qobject_cast<Window*>(widget())) return widget()->windowTitle();
  if (readsLabels(const_cast<ViewAccessible*>(this))) return shownTexts(widget()).join(QStringLiteral(", "));
  return QString();
}

QAccessibleInterface* ViewAccessible::parent() const {
  if (widget()->isWindow()) return QAccessibleWidget::parent();
  return nodeAbove(widget());
}

QStringList ViewAccessible::actionNames() const {
  return accessibility::actionNames(view()) + QAccessibleWidget::actionNames();
}

void ViewAccessible::doAction(const QString& actionName) {
  if (!accessibility::performAction(view(), actionName)) QAccessibleWidget::doAction(actionName);
}

int ViewAccessible::childCount() const { return int(nodes().size()); }

QAccessibleInterface* ViewAccessible::child(int index) const { return nodes().value(index); }

int ViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
  return int(nodes().indexOf(const_cast<QAccessibleInterface*>(child)));
}

QString ViewAccessible::text(QAccessible::Text t) const {
  switch (t) {
    case QAccessible::Name: {
      const QString label = view()->accessibilityLabel();
      return label.isEmpty() ? ownName() : label;
    }
    case QAccessible::Description:
      return description();
    default:
      return QAccessibleWidget::text(t);
  }
}

}  // namespace ui::accessibility
