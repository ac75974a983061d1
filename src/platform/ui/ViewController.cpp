#include "ViewController.h"

#include <QKeyEvent>

#include "Animation.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "TabBarController.h"
#include "TabBarItem.h"
#include "Window.h"

namespace ui {
namespace {

constexpr double kPresentDuration = 0.3;

}  // namespace

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController() { delete view_.data(); }

View* ViewController::view() {
  if (!view_) {
    loadView();
    if (!view_) setView(new View(Screen::bounds()));
    viewDidLoad();
  }
  return view_;
}

void ViewController::loadView() {
  auto* view = new View(Screen::bounds());
  view->setBackgroundColor(Qt::white);
  view->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
  setView(view);
}

void ViewController::setView(View* view) {
  view->ownedByController_ = true;
  view_ = view;
}

void ViewController::setTitle(const QString& title) {
  title_ = title;
  navigationItem()->setTitle(title);
}

NavigationItem* ViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = new NavigationItem(this);
  return navigationItem_;
}

TabBarItem* ViewController::tabBarItem() {
  if (!tabBarItem_) setTabBarItem(new TabBarItem(title_, QImage(), QImage()));
  return tabBarItem_;
}

void ViewController::setTabBarItem(TabBarItem* item) {
  if (item == tabBarItem_) return;
  delete tabBarItem_;
  tabBarItem_ = item;
  if (item) item->setParent(this);
  if (TabBarController* tabs = tabBarController()) tabs->tabItemsDidChange();
}

void ViewController::setParentViewController(ViewController* parent) {
  parent_ = parent;
  if (parent) setParent(parent);
}

NavigationController* ViewController::navigationController() const {
  for (ViewController* c = parent_; c; c = c->parent_) {
    if (auto* navigation = qobject_cast<NavigationController*>(c)) return navigation;
  }
  return nullptr;
}

TabBarController* ViewController::tabBarController() const {
  for (ViewController* c = parent_; c; c = c->parent_) {
    if (auto* tabs = qobject_cast<TabBarController*>(c)) return tabs;
  }
  return nullptr;
}

void ViewController::setEditing(bool editing, bool) { editing_ = editing; }

ViewController* ViewController::outermost() {
  ViewController* c = this;
  while (c->parent_) c = c->parent_;
  return c;
}

void ViewController::presentViewController(ViewController* controller, bool animated,
                                           std::function<void()> completion) {
  if (!controller || presented_) return;
  Window* window = isViewLoaded() && view()->window() ? view()->window() : Window::mainWindow();
  if (!window) return;
  presented_ = controller;
  controller->presenting_ = this;
  controller->setParent(this);
  ViewController* covered = outermost();
  View* view = controller->view();
  const QRectF target = window->rootViewFrame();
  view->setFrame(target.translated(0, animated && Animation::enabled() ? target.height() : 0));
  window->addSubview(view);
  covered->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  QPointer<ViewController> shown(controller);
  Animation::animate(
      animated ? kPresentDuration : 0, [&] { view->setFrame(target); },
      [shown, covered = QPointer<ViewController>(covered), completion](bool) {
        if (covered) covered->endAppearanceTransition();
        if (shown) shown->endAppearanceTransition();
        if (completion) completion();
      });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
  if (!presented_ && presenting_) {
    presenting_->dismissViewController(animated, std::move(completion));
    return;
  }
  if (!presented_) return;
  QPointer<ViewController> dismissed = presented_.data();
  presented_ = nullptr;
  QPointer<ViewController> uncovered = outermost();
  View* view = dismissed->view();
  dismissed->beginAppearanceTransition(false, animated);
  uncovered->beginAppearanceTransition(true, animated);
  Animation::animate(
      animated ? kPresentDuration : 0, [&] { view->setFrame(view->frame().translated(0, view->frame().height())); },
      [dismissed, uncovered, completion](bool) {
        if (dismissed) {
          dismissed->view()->detachFromSuperview();
          dismissed->endAppearanceTransition();
          dismissed->deleteLater();
        }
        if (uncovered) uncovered->endAppearanceTransition();
        if (completion) completion();
      });
}

void ViewController::addKeyCommand(const QKeySequence& keys, KeyCommand command) {
  keyCommands_.append({keys, std::move(command)});
}

void ViewController::addKeyCommand(QKeySequence::StandardKey key, KeyCommand command) {
  for (const QKeySequence& keys : QKeySequence::keyBindings(key)) addKeyCommand(keys, command);
}

bool ViewController::dispatchKeyCommand(const QKeyEvent& event) {
  for (ViewController* child : shownChildren()) {
    if (child->dispatchKeyCommand(event)) return true;
  }
  // The keypad's Enter is Enter.
  const QKeySequence pressed(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
  for (const auto& [keys, command] : keyCommands_) {
    if (keys == pressed && command()) return true;
  }
  if (event.key() == Qt::Key_Escape && presenting_) {
    dismissViewController(true);
    return true;
  }
  return false;
}

ViewController* ViewController::frontmostController() {
  if (presented_) return presented_->frontmostController();
  for (ViewController* child : shownChildren()) {
    if (ViewController* front = child->frontmostController(); front != child) return front;
  }
  return this;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  if (appearing == isAppearing()) return;
  appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
  appearanceAnimated_ = animated;
  view();
  if (appearing) {
    viewWillAppear(animated);
  } else {
    viewWillDisappear(animated);
  }
  forwardedTo_.clear();
  QList<ViewController*> children = shownChildren();
  if (presented_) children.append(presented_);
  for (ViewController* child : children) {
    forwardedTo_.append(child);
    child->beginAppearanceTransition(appearing, animated);
  }
}

void ViewController::endAppearanceTransition() {
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(appearanceAnimated_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    return;
  }
  const auto forwarded = std::move(forwardedTo_);
  forwardedTo_.clear();
  for (const QPointer<ViewController>& child : forwarded) {
    if (child) child->endAppearanceTransition();
  }
}

}  // namespace ui
