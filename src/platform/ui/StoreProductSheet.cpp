#include "StoreProductSheet.h"

#include <optional>

#include "BarButtonItem.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "StoreProductLookup.h"
#include "StoreProductScreen.h"
#include "Window.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Log.h"
#include "platform/handoff/UrlOpener.h"

namespace ui {
namespace {

// The screen the user sees in the key window (the screen window when the key window has
// no screens, as an alert's has not): the root, or what it presents, to the top.
ViewController* topMostScreen() {
  ViewController* top = nullptr;
  for (Window* window : {Window::keyWindow(), Window::mainWindow()}) {
    if (window && window->rootViewController()) {
      top = window->rootViewController();
      break;
    }
  }
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return top;
}

}  // namespace

StoreProductSheet::StoreProductSheet(LookupUrl lookupUrl) : lookupUrl_(std::move(lookupUrl)) {
  screen_ = new StoreProductScreen;
  navigation_ = new NavigationController(screen_);
  // The page may outlive the sheet for a moment (its presenter deletes it later).
  const QPointer<StoreProductSheet> self(this);
  screen_->navigationItem()->setLeftBarButtonItem(
      new BarButtonItem(QStringLiteral("取消"), BarButtonItem::Style::Plain, [self](BarButtonItem*) {
        if (self) self->close();
      }));
  screen_->setGetAction([self] {
    if (self) self->openStorePage();
  });
}

StoreProductSheet::~StoreProductSheet() {
  if (isPresented()) {
    dismiss(false);
  } else {
    delete navigation_.data();
  }
}

StoreProductScreen* StoreProductSheet::screen() const { return screen_; }

NavigationController* StoreProductSheet::navigation() const { return navigation_; }

// A dismissed controller still names its presenter; only the presenter knows it is gone.
bool StoreProductSheet::isPresented() const {
  return navigation_ && navigation_->presentingViewController() &&
         navigation_->presentingViewController()->presentedViewController() == navigation_;
}

void StoreProductSheet::loadProductWithParameters(const QString& itemIdentifier,
                                                  std::function<void(bool loaded)> completion) {
  const quint64 load = ++loads_;
  const QString url = lookupUrl_(itemIdentifier);
  QPointer<StoreProductSheet> self(this);
  platform::Dispatch::globalAsync([self = std::move(self), url, load, completion = std::move(completion)]() mutable {
    std::optional<StoreProductDetails> product = StoreProductLookup::fetch(url);
    platform::Dispatch::mainAsync(
        [self = std::move(self), load, completion = std::move(completion), product = std::move(product)] {
          if (!self) return;
          if (load == self->loads_ && self->screen_) {
            if (product)
              self->screen_->showProduct(*product);
            else
              self->screen_->showFailure();
          }
          if (completion) completion(product.has_value());
          // The completion may have dropped the sheet.
          if (self && !product && load == self->loads_ && self->isPresented()) self->close();
        });
  });
}

bool StoreProductSheet::present(bool animated) {
  if (!navigation_ || isPresented()) return isPresented();
  ViewController* from = topMostScreen();
  if (!from) {
    platform::log(QStringLiteral("store sheet: no screen to show it over"));
    return false;
  }
  from->presentViewController(navigation_, animated);
  return isPresented();
}

void StoreProductSheet::dismiss(bool animated) {
  if (!isPresented()) return;
  navigation_->presentingViewController()->dismissViewController(animated);
}

void StoreProductSheet::close() {
  if (delegate()) {
    delegate()->productViewControllerDidFinish(this);
  } else {
    dismiss(true);
  }
}

void StoreProductSheet::openStorePage() {
  if (!screen_ || screen_->state() != StoreProductScreen::State::Loaded) return;
  const QUrl link = screen_->product().link;
  if (!platform::UrlOpener::openURL(link))
    platform::log(QStringLiteral("store sheet: nothing opens %1").arg(link.toString()));
}

}  // namespace ui
