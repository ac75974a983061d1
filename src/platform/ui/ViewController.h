#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <functional>

#include "View.h"

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;

// A screen: owns its view (created on first use by loadView(), then viewDidLoad()) and
// gets the appearance callbacks from its window or container. Containers own the
// controllers they hold (QObject children); a presented controller belongs to its presenter
// until it is dismissed. REQUIRES: main thread.
class ViewController : public QObject {
  Q_OBJECT

 public:
  explicit ViewController(QObject* parent = nullptr);
  ~ViewController() override;

  View* view();
  bool isViewLoaded() const { return !view_.isNull(); }

  QString title() const { return title_; }
  void setTitle(const QString& title);
  NavigationItem* navigationItem();
  // A navigation container without an item of its own shows its root screen's.
  virtual TabBarItem* tabBarItem();
  void setTabBarItem(TabBarItem* item);  // takes ownership

  ViewController* parentViewController() const { return parent_; }
  NavigationController* navigationController() const;
  TabBarController* tabBarController() const;

  // While this controller is on a navigation stack above its root, the tab bar is hidden.
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }

  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);

  // Covers the window's content with the controller's view, sliding up from the bottom.
  void presentViewController(ViewController* controller, bool animated, std::function<void()> completion = {});
  // Dismisses what this controller presented (or, on a presented controller, itself); the
  // dismissed controller is deleted afterwards.
  void dismissViewController(bool animated, std::function<void()> completion = {});
  ViewController* presentedViewController() const { return presented_; }
  ViewController* presentingViewController() const { return presenting_; }

  // A key command of the screen, for a key that the focused control leaves: true when it
  // took the key (a command may decline, as Escape does at the root of a stack). While the
  // screen is in front, its shown children (the screen within a container) are asked first.
  // The standard key adds each of the platform's bindings of it.
  using KeyCommand = std::function<bool()>;
  void addKeyCommand(const QKeySequence& keys, KeyCommand command);
  void addKeyCommand(QKeySequence::StandardKey key, KeyCommand command);
  // Kit plumbing: runs the matching command of the shown children, else of this controller;
  // Escape on a presented controller that has none dismisses it.
  bool dispatchKeyCommand(const QKeyEvent& event);
  // Kit plumbing: the controller last presented over this one or over what it shows, else this.
  ViewController* frontmostController();

  // Kit plumbing for windows and containers.
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  bool isAppearing() const { return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared; }
  void setParentViewController(ViewController* parent);

 protected:
  virtual void loadView();  // default: a white view of the screen's size
  void setView(View* view);
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool) {}
  virtual void viewDidAppear(bool) {}
  virtual void viewWillDisappear(bool) {}
  virtual void viewDidDisappear(bool) {}
  // Containers: the children shown with this controller, which share its appearance.
  virtual QList<ViewController*> shownChildren() const { return {}; }
  TabBarItem* ownTabBarItem() const { return tabBarItem_; }

 private:
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
  ViewController* outermost();

  QPointer<View> view_;
  QString title_;
  NavigationItem* navigationItem_ = nullptr;
  TabBarItem* tabBarItem_ = nullptr;
  QPointer<ViewController> parent_;
  QPointer<ViewController> presented_;
  QPointer<ViewController> presenting_;
  bool hidesBottomBarWhenPushed_ = false;
  bool editing_ = false;
  Appearance appearance_ = Appearance::Disappeared;
  bool appearanceAnimated_ = false;
  QList<QPointer<ViewController>> forwardedTo_;
  QList<std::pair<QKeySequence, KeyCommand>> keyCommands_;
};

}  // namespace ui
