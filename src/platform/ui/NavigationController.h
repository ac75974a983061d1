#pragma once

#include <QList>
#include <QPointer>

#include "ViewController.h"

namespace ui {

class ContainerView;
class NavigationBar;

// A stack of screens under a navigation bar. Push slides the new screen in from the right,
// pop slides it out; both may be immediate. The container owns the screens on its stack;
// a popped screen is deleted once its transition has ended. Nothing loads a view before the
// container's own view is loaded (it is first shown). Touches are off while a
// transition runs. REQUIRES: main thread.
class NavigationController : public ViewController {
  Q_OBJECT

 public:
  explicit NavigationController(ViewController* root, QObject* parent = nullptr);
  ~NavigationController() override;

  void pushViewController(ViewController* controller, bool animated);
  void popViewControllerAnimated(bool animated);
  void popToRootViewControllerAnimated(bool animated);
  QList<ViewController*> viewControllers() const;
  ViewController* topViewController() const;

  // Exists from construction: setting it up loads no view.
  NavigationBar* navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);

  TabBarItem* tabBarItem() override;

  // True while a screen above the root asks for the tab bar to be hidden.
  bool hidesBottomBar() const;

 protected:
  void loadView() override;
  QList<ViewController*> shownChildren() const override;

 private:
  void layoutContainer();
  double barTopInset() const;
  QRectF contentBounds() const;
  void showTopItem();
  void transition(ViewController* from, ViewController* to, bool forward, bool animated,
                  QList<QPointer<ViewController>> discarded);

  QList<QPointer<ViewController>> stack_;
  QPointer<NavigationBar> bar_;
  View* content_ = nullptr;
  bool barHidden_ = false;
  int transitions_ = 0;
};

}  // namespace ui
