// Screen switching: the two root containers, built at the first call, and the window's
// root replaced by name.
#include "AppDelegate.h"
#include "TabBarItemUniversal.h"
#include "account/screens/LogInViewController.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "records/screens/RecordViewController.h"
#include "settings/screens/RespectViewController.h"
#include "settings/screens/SettingViewController.h"
#include "toolClass/ColorImage.h"

namespace {

struct Tab {
  ui::ViewController* (*makeRoot)();
  const char* title;
  const char* image;
  const char* selectedImage;
};

const Tab kTabs[] = {
    {[]() -> ui::ViewController* { return new RecordViewController; }, "提醒列表", "btn_calllist_nor.png",
     "btn_calllist_sel.png"},
    {[]() -> ui::ViewController* { return new SettingViewController; }, "设置中心", "btn_set_nor.png",
     "btn_set_sel.png"},
    {[]() -> ui::ViewController* { return new RespectViewController; }, "关于", "btn_inf_nor.png", "btn_inf_sel.png"},
};

const QColor kTabBarColor(238, 241, 248);
constexpr int kAboutTab = 2;  // in kTabs

}  // namespace

void AppDelegate::goToDesignationViewController(const QString& name) {
  const QString barBackground =
      ui::SystemVersion::atLeast(7) ? QStringLiteral("top_128.png") : QStringLiteral("top.png");
  if (!logInViewNav_) buildLogInFlow(barBackground);
  if (!tabBarController_) buildTabs(barBackground);

  if (name == QLatin1String("LogIn")) {
    window_->setRootViewController(logInViewNav_);
  } else if (name == QLatin1String("TabBar")) {
    logInViewNav_->popToRootViewControllerAnimated(true);
    tabBarController_->setSelectedIndex(0);
    window_->setRootViewController(tabBarController_);
  }
}

void AppDelegate::buildLogInFlow(const QString& barBackground) {
  logInViewNav_ = new ui::NavigationController(new LogInViewController, this);
  logInViewNav_->navigationBar()->setBackgroundImage(ui::Image::named(barBackground));
}

void AppDelegate::buildTabs(const QString& barBackground) {
  tabBarController_ = new ui::TabBarController(this);
  QList<ui::ViewController*> navigations;
  for (const Tab& tab : kTabs) {
    ui::ViewController* root = tab.makeRoot();
    root->setTabBarItem(Universal::itemWithTitle(QString::fromUtf8(tab.title),
                                                 ui::Image::named(QString::fromLatin1(tab.image)),
                                                 ui::Image::named(QString::fromLatin1(tab.selectedImage))));
    auto* navigation = new ui::NavigationController(root);
    navigation->navigationBar()->setBackgroundImage(ui::Image::named(barBackground));
    navigations.append(navigation);
  }
  tabBarController_->tabBar()->setBackgroundImage(ColorImage::ImageCreateWithColor(kTabBarColor));
  tabBarController_->tabBar()->setSelectionIndicatorImage(ColorImage::ImageCreateWithColor(kTabBarColor));
  tabBarController_->setViewControllers(navigations);
  // The desktop's help key (F1) opens the about screen, the program's own page.
  tabBarController_->addKeyCommand(QKeySequence::HelpContents, [this] {
    tabBarController_->setSelectedIndex(kAboutTab);
    if (auto* about = qobject_cast<ui::NavigationController*>(tabBarController_->selectedViewController()))
      about->popToRootViewControllerAnimated(true);
    return true;
  });
}
