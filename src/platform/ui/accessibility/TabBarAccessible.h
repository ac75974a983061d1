#pragma once

#include <QHash>
#include <QPointer>

#include "ViewAccessible.h"

namespace ui {

class TabBar;

namespace accessibility {

// The tab bar draws its items itself: a page tab list with one page tab per item, made here.
class TabBarAccessible : public ViewAccessible {
 public:
  explicit TabBarAccessible(TabBar* bar);
  ~TabBarAccessible() override;

  TabBar* bar() const;
  bool presentsItself() const override { return true; }

 protected:
  QList<QAccessibleInterface*> nodes() const override;

 private:
  mutable QHash<int, QAccessible::Id> tabs_;  // by item index; registered with QAccessible
};

// One item of a tab bar: a page tab named by its title, selected while its screen shows,
// with its badge as the description ("3 个未接来电", or the badge's own text); pressing it
// does what a tap does.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TabAccessible(TabBar* bar, int index);

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<TabBar> bar_;
  int index_;
};

}  // namespace accessibility
}  // namespace ui
