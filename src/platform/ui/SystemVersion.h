#pragma once

namespace ui {

// The system version rules of the screens: the platform's version text read as a
// floating-point number ("7.1" → 7.1) and compared with 6, 7 and 8.
class SystemVersion {
 public:
  static double number();
  static bool atLeast(double version) { return number() >= version; }
};

}  // namespace ui
