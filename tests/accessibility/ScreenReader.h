#pragma once

#include <atspi/atspi-constants.h>

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct _AtspiAccessible;

// One accessible object of a program as a screen reader finds it at one moment, with
// everything below it.
struct Accessible {
  QString name;
  // AT-SPI's role name: "push button", "page tab", "list item", "heading", "alert", ...
  QString role;
  QString description;
  // The text of its text interface ("" without one), as an editable field holds it.
  QString text;
  QList<AtspiStateType> states;
  // The names of its actions ("Press", "SetFocus", ...), in the program's order.
  QStringList actions;
  // On the screen, in pixels.
  QRect extents;
  std::vector<Accessible> children;
  std::shared_ptr<_AtspiAccessible> handle;

  bool has(AtspiStateType state) const { return states.contains(state); }
  // The first object at or below this one that `matches`, depth first; null when none does.
  const Accessible* find(const std::function<bool(const Accessible&)>& matches) const;
  std::vector<const Accessible*> findAll(const std::function<bool(const Accessible&)>& matches) const;
  // The first object of the role and name at or below this one that is on the screen.
  const Accessible* shown(const QString& role, const QString& name) const;
  // The object that has the keyboard focus; null when none has.
  const Accessible* focused() const;
};

// What a screen reader says of the tree, top to bottom: a line for every object on the
// screen that has a name, a text or an action ("name, role", then its states that a reader
// speaks), in the tree's order; the unnamed panels that only hold others are left out.
QStringList spokenLines(const Accessible& root);

// A client of the accessibility bus, as a screen reader is: it reads a program's tree
// through libatspi with the cache switched off, so every read asks the program itself, and
// runs accessible actions. The buses are those of this process's environment (see
// AccessibilityBus). REQUIRES: one thread.
class ScreenReader {
 public:
  ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;
  ~ScreenReader();

  // The program of process `pid` as it is now; none while it has not joined the bus.
  std::optional<Accessible> read(qint64 pid);
  // Runs the object's action of that name; false when it has none such or the program
  // refused it.
  bool act(const Accessible& object, const QString& action);
};
