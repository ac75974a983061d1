#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "accessibility/AccessibilityBus.h"
#include "accessibility/ScreenReader.h"
#include "support/ProgramWindowTest.h"
#include "support/QtPrinters.h"

// A call of the registered number as the records list shows it.
struct ListedCall {
  QString caller;
  // "张伟, 今天 09:12": the caller's name from the address book, else the number, and the
  // time text.
  QString rowText;
};

// The nivora program on a desktop of the test's own (a private X server, session bus and
// accessibility bus), read by a screen reader and driven only as a person who cannot see
// the screen drives it: keys through the X server and accessible actions.
//
// Calling back hands a "tel:" address to the desktop; the desktop's opener (xdg-open) is
// one of the test's, which notes the address instead of placing a call.
class ScreenReaderTest : public ProgramWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts nivora on the desktop and waits until the reader finds its window.
  void launchSpoken();
  // An installation that registered the number earlier, with the sample address book.
  void registeredWithContacts();

  // Reads the program until `holds` is true of its tree; false when the program ended or
  // the bound went by first. tree() is the last tree read either way.
  bool reads(const std::function<bool(const Accessible&)>& holds, int ms = 20000);
  // Until the tree shows an object of the role and name.
  bool shows(const QString& role, const QString& name) {
    return reads([&](const Accessible& tree) { return tree.shown(role, name) != nullptr; });
  }
  const Accessible& tree() const { return *tree_; }
  // Runs the action of the shown object of the role and name in the last tree read.
  bool act(const QString& role, const QString& name, const QString& action = QStringLiteral("Press"));
  // "role:name" of the object that has the keyboard focus in the last tree read; "" when none
  // has.
  QString focusedObject() const;
  // Presses Tab until the focused object is one that `wanted` accepts, at most `most`
  // times; false when the focus never got there.
  bool tabTo(const std::function<bool(const Accessible&)>& wanted, int most = 12);
  bool tabTo(const QString& role, const QString& name) {
    return tabTo([&](const Accessible& node) { return node.role == role && node.name == name; });
  }

  // The stored calls, newest first (the deleted ones with `deleted`), as nivora-tool lists
  // them from the store: the same texts as the list's rows.
  static std::vector<ListedCall> listedCalls(bool deleted = false);

  // What the reader says of the last tree read, and the program's log: for failures.
  std::string heard();
  // The addresses the program handed to the desktop's opener, oldest first.
  QStringList opened() const;

  AccessibilityBus bus_;
  std::unique_ptr<ScreenReader> reader_;

 private:
  QString folder() const;

  std::unique_ptr<Accessible> tree_ = std::make_unique<Accessible>();
};
