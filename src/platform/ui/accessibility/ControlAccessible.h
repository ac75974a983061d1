#pragma once

#include "ViewAccessible.h"

namespace ui {

class Control;

namespace accessibility {

// A control: a push button when the screen names it (a plate that takes taps), else out of
// the tree; its press action does what a tap does, while taps reach it.
class ControlAccessible : public ViewAccessible {
 public:
  explicit ControlAccessible(Control* control, QAccessible::Role role = QAccessible::Button);

  Control* control() const;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

 protected:
  bool takesTaps() const;
  void tap();
};

// A button is always a node, named by its label, else its title; an icon-only button the
// screen left unnamed is read as a nameless button, which the screen's tests catch.
class ButtonAccessible : public ControlAccessible {
 public:
  explicit ButtonAccessible(Control* button);
  bool presentsItself() const override { return true; }

 protected:
  QString ownName() const override;
};

// A switch: a check box that is checked while on, named by its label or else by the texts of
// the row it sits in; toggling it does what a tap does.
class SwitchAccessible : public ControlAccessible {
 public:
  explicit SwitchAccessible(Control* toggle);
  bool presentsItself() const override { return true; }
  QAccessible::State state() const override;
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;

 protected:
  QString ownName() const override;
};

}  // namespace accessibility
}  // namespace ui
