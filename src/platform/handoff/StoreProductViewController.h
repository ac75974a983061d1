#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {

class StoreProductViewController;

class StoreProductViewControllerDelegate {
 public:
  virtual ~StoreProductViewControllerDelegate() = default;
  // The user closed the sheet, or a presented sheet could not load its product (after
  // that load's completion ran), so no empty sheet stays. The delegate dismisses it.
  virtual void productViewControllerDidFinish(StoreProductViewController* controller) = 0;
};

// The in-application store sheet: shows one product of the application store (name,
// seller, icon, description) with a button that leads to its store page. The UI kit
// provides the sheet and installs its factory at start-up; without a factory there is
// no sheet (create() gives nothing), as in a program without a display.
//
// REQUIRES: main thread, for every member.
class StoreProductViewController {
 public:
  using Factory = std::function<std::unique_ptr<StoreProductViewController>()>;

  virtual ~StoreProductViewController() = default;

  void setDelegate(StoreProductViewControllerDelegate* delegate) { delegate_ = delegate; }  // not owned

  // Starts loading the product with this store id. `completion` (may be empty) runs once,
  // on the main thread, with whether the product could be shown; never after the sheet
  // is destroyed.
  virtual void loadProductWithParameters(const QString& itemIdentifier,
                                         std::function<void(bool loaded)> completion) = 0;
  // Over the top-most screen of the key window. Whether the sheet is on screen afterwards:
  // not when there is no screen to show it over.
  virtual bool present(bool animated) = 0;
  virtual void dismiss(bool animated) = 0;

  static void setFactory(Factory factory);
  static std::unique_ptr<StoreProductViewController> create();

 protected:
  StoreProductViewControllerDelegate* delegate() const { return delegate_; }

 private:
  StoreProductViewControllerDelegate* delegate_ = nullptr;
};

}  // namespace platform
