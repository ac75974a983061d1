#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "platform/handoff/StoreProductViewController.h"

namespace ui {

class NavigationController;
class StoreProductScreen;

// The in-application store sheet of this kit: a page (StoreProductScreen) under a
// navigation bar with a "取消" item, presented over the top-most screen of the key window.
// The product comes from the store's look-up over HTTP on the shared background queue
// (StoreProductLookup), so the main thread never waits for the store. The get button hands
// the product's store page to the system (platform::UrlOpener); the close item tells the
// delegate.
//
// A product that cannot be loaded ends the load with false, and a presented sheet then
// closes itself through its delegate, as if the user had closed it: no empty sheet stays.
//
// Ownership: the caller owns the sheet; the page belongs to the sheet until presented,
// then to the controller it was presented from. Destroying the sheet takes its page off
// the screen and drops every load still running. REQUIRES: main thread.
class StoreProductSheet : public QObject, public platform::StoreProductViewController {
  Q_OBJECT

 public:
  // The look-up address for a store id.
  using LookupUrl = std::function<QString(const QString& itemIdentifier)>;

  explicit StoreProductSheet(LookupUrl lookupUrl);
  ~StoreProductSheet() override;

  void loadProductWithParameters(const QString& itemIdentifier, std::function<void(bool loaded)> completion) override;
  bool present(bool animated) override;
  void dismiss(bool animated) override;

  StoreProductScreen* screen() const;
  // The navigation container that is presented.
  NavigationController* navigation() const;
  bool isPresented() const;

 private:
  void close();
  void openStorePage();

  LookupUrl lookupUrl_;
  QPointer<NavigationController> navigation_;
  QPointer<StoreProductScreen> screen_;
  // Only the newest load changes the page.
  quint64 loads_ = 0;
};

}  // namespace ui
