#pragma once

#include <QList>
#include <QPointer>

#include "ViewController.h"

namespace ui {

class TabBar;

// Screens side by side behind a tab bar; one is shown. A tap on an item selects its screen;
// a tap on the selected item takes its navigation stack back to the root. The container
// owns its screens. A screen's view is loaded when it is first shown, so a container that is
// built but not on screen sends nothing on its screens' behalf. REQUIRES: main thread.
class TabBarController : public ViewController {
  Q_OBJECT

 public:
  explicit TabBarController(QObject* parent = nullptr);
  ~TabBarController() override;

  void setViewControllers(const QList<ViewController*>& controllers);
  QList<ViewController*> viewControllers() const;
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  ViewController* selectedViewController() const;
  // Exists from construction: setting it up loads no view.
  TabBar* tabBar();

  // Kit plumbing: a screen's item or a navigation stack changed.
  void tabItemsDidChange();
  void bottomBarVisibilityDidChange();

 protected:
  void loadView() override;
  QList<ViewController*> shownChildren() const override;

 private:
  void layoutContainer();
  bool tabBarHidden() const;
  void itemTapped(int index);

  QList<QPointer<ViewController>> controllers_;
  int selected_ = -1;
  QPointer<TabBar> tabBar_;
  View* content_ = nullptr;
};

}  // namespace ui
