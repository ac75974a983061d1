#pragma once

#include <functional>

#include "StoreProductLookup.h"
#include "ViewController.h"

namespace ui {

class ActivityIndicatorView;
class Button;
class ImageView;
class Label;

// The store sheet's page: while the product loads a spinning wheel; then its icon, name,
// seller, a get button and its short description; or a line saying it could not be
// loaded. The page shows under a navigation bar whose left item closes the sheet (the
// sheet puts it there). REQUIRES: main thread.
class StoreProductScreen : public ViewController {
  Q_OBJECT

 public:
  enum class State { Loading, Loaded, Failed };

  explicit StoreProductScreen(QObject* parent = nullptr);

  State state() const { return state_; }
  // Either may come before the view is loaded; the view shows the latest.
  void showProduct(const StoreProductDetails& product);
  void showFailure();
  const StoreProductDetails& product() const { return product_; }

  // A tap on the get button; empty: the button does nothing.
  void setGetAction(std::function<void()> action) { getAction_ = std::move(action); }

  ImageView* iconView() const { return icon_; }
  Label* nameLabel() const { return name_; }
  Label* sellerLabel() const { return seller_; }
  Label* descriptionLabel() const { return description_; }
  Label* messageLabel() const { return message_; }
  Button* getButton() const { return get_; }

 protected:
  void loadView() override;

 private:
  void apply();

  State state_ = State::Loading;
  StoreProductDetails product_;
  std::function<void()> getAction_;
  View* details_ = nullptr;
  ImageView* icon_ = nullptr;
  Label* name_ = nullptr;
  Label* seller_ = nullptr;
  Button* get_ = nullptr;
  View* rule_ = nullptr;
  Label* heading_ = nullptr;
  Label* description_ = nullptr;
  ActivityIndicatorView* spinner_ = nullptr;
  Label* message_ = nullptr;
};

}  // namespace ui
