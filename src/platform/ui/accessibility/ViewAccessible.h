#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QStringList>

namespace ui {

class View;

namespace accessibility {

// A kit view as a screen reader sees it. The tree it reads holds only the views that say
// something: a plain container or a decoration is left out and its shown descendants hang
// from the nearest node above it, so no nameless "filler" stands between a list and its
// rows. Hidden views (also parked cells and views faded out) are not in the tree.
// REQUIRES: main thread.
class ViewAccessible : public QAccessibleWidget {
 public:
  ViewAccessible(View* view, QAccessible::Role role);

  View* view() const;
  // Whether the view is a node of the tree; by default only when it has a label or a role
  // of its own.
  virtual bool presentsItself() const;

  QAccessibleInterface* parent() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QString text(QAccessible::Text t) const override;
  QAccessible::Role role() const override;
  // The actions the screen gave the view, then the focus action of a focusable widget.
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;

 protected:
  // The nodes below this one, in reading order.
  virtual QList<QAccessibleInterface*> nodes() const;
  // The name when the screen gave the view no accessibility label.
  virtual QString ownName() const;
  virtual QString description() const { return QString(); }
};

// Whether the node reads the labels below it as its name (a row, a section heading, a
// banner): their texts in reading order; those labels are then no nodes of their own.
bool readsLabels(QAccessibleInterface* iface);

// Whether the widget is on screen as far as its own flags go (not hidden, parked or faded out).
bool isShown(const QWidget* widget);
// Whether the widget's interface is a node of the tree.
bool isNode(QAccessibleInterface* iface);
// The nodes for the shown widgets below `widget`, in reading order (top to bottom, then
// left to right), looking through the widgets that are no nodes.
QList<QAccessibleInterface*> nodesBelow(const QWidget* widget);
// The node that the widget's node hangs from.
QAccessibleInterface* nodeAbove(const QWidget* widget);
// The texts of the shown labels below `widget` in reading order, without empty ones.
QStringList shownTexts(const QWidget* widget);

}  // namespace accessibility
}  // namespace ui
