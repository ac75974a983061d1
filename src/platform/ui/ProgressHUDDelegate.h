#pragma once

namespace ui {

class ProgressHUD;

class ProgressHUDDelegate {
 public:
  virtual ~ProgressHUDDelegate() = default;
  // The overlay has finished hiding (after its removal, when it removes itself).
  virtual void hudWasHidden(ProgressHUD* hud) = 0;
};

}  // namespace ui
