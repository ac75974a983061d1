#include "NavigationController.h"

#include "Animation.h"
#include "BarButtonItem.h"
#include "ContainerView.h"
#include "NavigationBar.h"
#include "NavigationItem.h"
#include "StatusBar.h"
#include "TabBarController.h"
#include "Window.h"

namespace ui {
namespace {

constexpr double kSlideDuration = 0.35;
constexpr double kBarDuration = 0.2;
// The screen being covered moves by this share of the width, as on the handset.
constexpr double kParallax = 0.3;

}  // namespace

NavigationController::NavigationController(ViewController* root, QObject* parent)
    : ViewController(parent), bar_(new NavigationBar) {
  if (root) {
    root->setParentViewController(this);
    stack_.append(root);
  }
  // Escape goes back: the screen's own back (or close) item where it has one, as a tap on it.
  addKeyCommand(QKeySequence(Qt::Key_Escape), [this] {
    if (stack_.size() < 2 && !presentingViewController()) return false;
    ViewController* top = topViewController();
    BarButtonItem* back = top ? top->navigationItem()->leftBarButtonItem() : nullptr;
    if (back && back->isEnabled() && !back->title().isEmpty()) {
      back->trigger();
    } else if (stack_.size() > 1) {
      popViewControllerAnimated(true);
    } else {
      return false;
    }
    return true;
  });
}

void NavigationController::loadView() {
  auto* container = new ContainerView([this] { layoutContainer(); });
  content_ = new View(container->bounds());
  container->addSubview(content_);
  container->addSubview(bar_);
  setView(container);
  if (ViewController* top = topViewController()) content_->addSubview(top->view());
  showTopItem();
  layoutContainer();
}

NavigationController::~NavigationController() {
  // Until the view is loaded the bar has no superview to own it.
  if (bar_ && !bar_->parentWidget()) delete bar_.data();
}

NavigationBar* NavigationController::navigationBar() { return bar_; }

QList<ViewController*> NavigationController::viewControllers() const {
  QList<ViewController*> controllers;
  for (const auto& controller : stack_) {
    if (controller) controllers.append(controller);
  }
  return controllers;
}

ViewController* NavigationController::topViewController() const {
  for (auto it = stack_.crbegin(); it != stack_.crend(); ++it) {
    if (*it) return *it;
  }
  return nullptr;
}

TabBarItem* NavigationController::tabBarItem() {
  if (ownTabBarItem()) return ownTabBarItem();
  const QList<ViewController*> controllers = viewControllers();
  return controllers.isEmpty() ? ViewController::tabBarItem() : controllers.first()->tabBarItem();
}

QList<ViewController*> NavigationController::shownChildren() const {
  if (ViewController* top = topViewController()) return {top};
  return {};
}

bool NavigationController::hidesBottomBar() const {
  const QList<ViewController*> controllers = viewControllers();
  for (int i = 1; i < controllers.size(); ++i) {
    if (controllers[i]->hidesBottomBarWhenPushed()) return true;
  }
  return false;
}

double NavigationController::barTopInset() const {
  if (!StatusBar::overlaysContent() || StatusBar::hidden() || !isViewLoaded()) return 0;
  View* container = const_cast<NavigationController*>(this)->view();
  Window* window = container->window();
  const double top = window ? container->convertPointTo(QPointF(0, 0), window).y() : 0;
  return top < StatusBar::kHeight ? StatusBar::kHeight : 0;
}

QRectF NavigationController::contentBounds() const { return QRectF(QPointF(0, 0), content_->frame().size()); }

void NavigationController::layoutContainer() {
  if (!isViewLoaded()) return;
  View* container = view();
  const double width = container->frame().width();
  const double height = container->frame().height();
  const double inset = barTopInset();
  const double barHeight = NavigationBar::kHeight + inset;
  bar_->setTopInset(inset);
  bar_->setFrame(QRectF(0, barHidden_ ? -barHeight : 0, width, barHeight));
  const double top = barHidden_ ? 0 : barHeight;
  content_->setFrame(QRectF(0, top, width, height - top));
  if (transitions_ == 0) {
    if (ViewController* shown = topViewController()) shown->view()->setFrame(contentBounds());
  }
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  if (hidden == barHidden_) return;
  barHidden_ = hidden;
  if (!isViewLoaded()) return;
  Animation::animate(animated ? kBarDuration : 0, [this] { layoutContainer(); });
}

void NavigationController::showTopItem() {
  ViewController* top = topViewController();
  if (!isViewLoaded() || !top) return;
  NavigationItem* item = top->navigationItem();
  const bool back = viewControllers().size() > 1 && !item->leftBarButtonItem() && !item->hidesBackButton();
  bar_->showItem(item,
                 back ? std::function<void()>([this] { popViewControllerAnimated(true); }) : std::function<void()>());
}

void NavigationController::pushViewController(ViewController* controller, bool animated) {
  if (!controller || viewControllers().contains(controller)) return;
  ViewController* from = topViewController();
  controller->setParentViewController(this);
  stack_.append(controller);
  if (TabBarController* tabs = tabBarController()) tabs->bottomBarVisibilityDidChange();
  if (!isViewLoaded()) return;
  transition(from, controller, true, animated, {});
}

void NavigationController::popViewControllerAnimated(bool animated) {
  if (viewControllers().size() <= 1) return;
  QPointer<ViewController> from = topViewController();
  stack_.removeAll(from);
  if (TabBarController* tabs = tabBarController()) tabs->bottomBarVisibilityDidChange();
  if (!isViewLoaded()) {
    from->deleteLater();
    return;
  }
  transition(from, topViewController(), false, animated, {from});
}

void NavigationController::popToRootViewControllerAnimated(bool animated) {
  const QList<ViewController*> controllers = viewControllers();
  if (controllers.size() <= 1) return;
  QList<QPointer<ViewController>> discarded;
  for (int i = 1; i < controllers.size(); ++i) discarded.append(controllers[i]);
  ViewController* from = controllers.last();
  stack_ = {controllers.first()};
  if (TabBarController* tabs = tabBarController()) tabs->bottomBarVisibilityDidChange();
  if (!isViewLoaded()) {
    for (auto& controller : discarded) controller->deleteLater();
    return;
  }
  transition(from, controllers.first(), false, animated, discarded);
}

void NavigationController::transition(ViewController* from, ViewController* to, bool forward, bool animated,
                                      QList<QPointer<ViewController>> discarded) {
  showTopItem();
  layoutContainer();
  const bool onScreen = isAppearing();
  const QRectF bounds = contentBounds();
  const double width = bounds.width();
  View* toView = to->view();
  content_->addSubview(toView);
  if (!forward && from) content_->bringSubviewToFront(from->view());
  toView->setFrame(bounds.translated(animated && Animation::enabled() ? (forward ? width : -width * kParallax) : 0, 0));
  if (onScreen) {
    if (from) from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
  }
  ++transitions_;
  content_->setUserInteractionEnabled(false);
  QPointer<NavigationController> self(this);
  QPointer<ViewController> leaving(from);
  QPointer<ViewController> arriving(to);
  Animation::animate(
      animated ? kSlideDuration : 0,
      [&] {
        toView->setFrame(bounds);
        if (from) from->view()->setFrame(bounds.translated(forward ? -width * kParallax : width, 0));
      },
      [self, leaving, arriving, onScreen, discarded](bool) {
        if (self) {
          --self->transitions_;
          if (self->transitions_ == 0) self->content_->setUserInteractionEnabled(true);
        }
        if (leaving && (!self || leaving != self->topViewController())) leaving->view()->detachFromSuperview();
        if (onScreen) {
          if (leaving) leaving->endAppearanceTransition();
          if (arriving) arriving->endAppearanceTransition();
        }
        for (const auto& controller : discarded) {
          if (!controller) continue;
          if (controller->isViewLoaded()) controller->view()->detachFromSuperview();
          controller->deleteLater();
        }
        if (self) self->layoutContainer();
      });
}

}  // namespace ui
