#pragma once

#include "ViewAccessible.h"

namespace ui {

class AlertView;
class ProgressHUD;

namespace accessibility {

// An alert: a dialog of the alert role named by its title, its message as the description,
// its buttons (and the views added to it) as its nodes; its title and message labels are
// no nodes of their own.
class AlertAccessible : public ViewAccessible {
 public:
  explicit AlertAccessible(AlertView* alert);
  bool presentsItself() const override { return true; }
  QAccessible::State state() const override;

 protected:
  QString ownName() const override;
  QString description() const override;

 private:
  AlertView* alert() const;
};

// The progress overlay: a status read by its text ("请稍候" while it only spins).
class ProgressAccessible : public ViewAccessible {
 public:
  static const QString kWaitingName;  // "请稍候"

  explicit ProgressAccessible(ProgressHUD* hud);
  bool presentsItself() const override { return true; }

 protected:
  QList<QAccessibleInterface*> nodes() const override { return {}; }
  QString ownName() const override;
};

}  // namespace accessibility
}  // namespace ui
