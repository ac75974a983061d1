#include "TabBarController.h"

#include "ContainerView.h"
#include "NavigationController.h"
#include "TabBar.h"
#include "TabBarItem.h"

namespace ui {

TabBarController::TabBarController(QObject* parent) : ViewController(parent), tabBar_(new TabBar) {
  tabBar_->setTapHandler([this](int index) { itemTapped(index); });
  // Ctrl+1, Ctrl+2, ... as a tap on the first, second, ... item.
  for (int index = 0; index < 9; ++index) {
    addKeyCommand(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + index)), [this, index] {
      if (index >= viewControllers().size()) return false;
      itemTapped(index);
      return true;
    });
  }
}

TabBarController::~TabBarController() {
  // Until the view is loaded the bar has no superview to own it.
  if (tabBar_ && !tabBar_->parentWidget()) delete tabBar_.data();
}

void TabBarController::loadView() {
  auto* container = new ContainerView([this] { layoutContainer(); });
  container->setBackgroundColor(Qt::white);
  content_ = new View(container->bounds());
  container->addSubview(content_);
  container->addSubview(tabBar_);
  setView(container);
  tabItemsDidChange();
  if (ViewController* shown = selectedViewController()) content_->addSubview(shown->view());
  layoutContainer();
}

TabBar* TabBarController::tabBar() { return tabBar_; }

QList<ViewController*> TabBarController::viewControllers() const {
  QList<ViewController*> controllers;
  for (const auto& controller : controllers_) {
    if (controller) controllers.append(controller);
  }
  return controllers;
}

ViewController* TabBarController::selectedViewController() const {
  if (selected_ < 0 || selected_ >= controllers_.size()) return nullptr;
  return controllers_[selected_];
}

QList<ViewController*> TabBarController::shownChildren() const {
  if (ViewController* shown = selectedViewController()) return {shown};
  return {};
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers) {
  ViewController* old = selectedViewController();
  const bool onScreen = isAppearing();
  if (old && onScreen) old->beginAppearanceTransition(false, false);
  if (old && old->isViewLoaded()) old->view()->detachFromSuperview();
  if (old && onScreen) old->endAppearanceTransition();
  for (const auto& controller : controllers_) {
    if (controller && !controllers.contains(controller)) controller->deleteLater();
  }
  controllers_.clear();
  for (ViewController* controller : controllers) {
    controller->setParentViewController(this);
    controllers_.append(controller);
  }
  selected_ = controllers.isEmpty() ? -1 : 0;
  tabItemsDidChange();
  if (!isViewLoaded()) return;
  if (ViewController* shown = selectedViewController()) {
    content_->addSubview(shown->view());
    layoutContainer();
    if (onScreen) {
      shown->beginAppearanceTransition(true, false);
      shown->endAppearanceTransition();
    }
  }
}

void TabBarController::setSelectedIndex(int index) {
  if (index < 0 || index >= controllers_.size() || index == selected_) return;
  ViewController* old = selectedViewController();
  ViewController* next = controllers_[index];
  selected_ = index;
  tabBar_->setSelectedIndex(index);
  if (!isViewLoaded()) return;
  const bool onScreen = isAppearing();
  if (onScreen) {
    if (old) old->beginAppearanceTransition(false, false);
    next->beginAppearanceTransition(true, false);
  }
  if (old && old->isViewLoaded()) old->view()->detachFromSuperview();
  content_->addSubview(next->view());
  layoutContainer();
  if (onScreen) {
    if (old) old->endAppearanceTransition();
    next->endAppearanceTransition();
  }
}

void TabBarController::itemTapped(int index) {
  if (index == selected_) {
    if (auto* navigation = qobject_cast<NavigationController*>(selectedViewController())) {
      navigation->popToRootViewControllerAnimated(true);
    }
    return;
  }
  setSelectedIndex(index);
}

void TabBarController::tabItemsDidChange() {
  QList<TabBarItem*> items;
  for (ViewController* controller : viewControllers()) items.append(controller->tabBarItem());
  tabBar_->setItems(items);
  tabBar_->setSelectedIndex(selected_);
}

bool TabBarController::tabBarHidden() const {
  auto* navigation = qobject_cast<NavigationController*>(selectedViewController());
  return navigation && navigation->hidesBottomBar();
}

void TabBarController::bottomBarVisibilityDidChange() { layoutContainer(); }

void TabBarController::layoutContainer() {
  if (!isViewLoaded()) return;
  const QSizeF size = view()->frame().size();
  const bool hidden = tabBarHidden();
  tabBar_->setHidden(hidden);
  tabBar_->setFrame(QRectF(0, size.height() - TabBar::kHeight, size.width(), TabBar::kHeight));
  const double height = hidden ? size.height() : size.height() - TabBar::kHeight;
  content_->setFrame(QRectF(0, 0, size.width(), height));
  if (ViewController* shown = selectedViewController()) shown->view()->setFrame(QRectF(0, 0, size.width(), height));
}

}  // namespace ui
