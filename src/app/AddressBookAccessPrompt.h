#pragma once

#include <functional>

namespace ui {
class AlertView;
}

// The platform's dialog that asks the user, once per installation, whether the
// application may use his address book. REQUIRES: main thread.
class AddressBookAccessPrompt {
 public:
  // Makes this dialog the address book's access prompt.
  static void install();
  // Shows the dialog over everything and waits, in a nested event loop, for the user's
  // answer: true for "好", false for "不允许".
  static bool ask();
  // Told of every dialog once it is on screen; the screenshot tour and the tests answer
  // through it. Empty: nobody is told.
  static void setShownHandler(std::function<void(ui::AlertView* dialog)> handler);
};
