// The status bar over the set-up guide stays readable: from system 7 on it lies over the
// guide's pictures with dark text, or with light text once the about tab has been shown.
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "account/screens/ShowImageViewController.h"
#include "app/e2e/AppTest.h"
#include "app/e2e/Screens.h"
#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "support/TestHome.h"

namespace {

enum class Route { Registration, SettingsAfterAbout };

struct GuideCase {
  const char* name;
  Route route;
  const char* systemVersion;
  friend void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.name; }
};

const GuideCase kGuides[] = {
    {"RegistrationOnSevenOne", Route::Registration, "7.1"},
    {"RegistrationOnEight", Route::Registration, "8.0"},
    {"SettingsAfterAboutOnSevenOne", Route::SettingsAfterAbout, "7.1"},
    {"SettingsAfterAboutOnEight", Route::SettingsAfterAbout, "8.0"},
};

double luminance(const QColor& color) {
  const auto channel = [](double value) {
    value /= 255;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) + 0.0722 * channel(color.blue());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class GuideStatusBarTest : public AppTest, public ::testing::WithParamInterface<GuideCase> {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    ui::StatusBar::setStyle(ui::StatusBar::Style::Default);
  }

  ShowImageViewController* openGuide() {
    testing_support::handset().setSystemVersion(QString::fromLatin1(GetParam().systemVersion));
    if (GetParam().route == Route::Registration) {
      launch();
      registerTyped(QString::fromLatin1(kNumber));
    } else {
      platform::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(kNumber),
                                                               QStringLiteral("loginphonenumber"));
      launch();
      ui::TabBar* bar = app->tabBarController()->tabBar();
      touch::tap(bar, bar->itemRect(2).center());
      touch::tap(bar, bar->itemRect(1).center());
      if (!screens::tapRowTitled(topViewController(), QStringLiteral("开启和关闭教程"))) return nullptr;
    }
    settle();
    return qobject_cast<ShowImageViewController*>(topViewController());
  }

  // How far the status bar's text stands out from what lies under it, measured at its
  // edges where no text is drawn.
  static double statusBarContrast() {
    const QImage shown = ui::Window::mainWindow()->grab(QRect(0, 0, 320, 20)).toImage();
    const QColor ink = ui::StatusBar::style() == ui::StatusBar::Style::LightContent ? Qt::white : Qt::black;
    double lowest = 21;
    for (const QPoint spot :
         {QPoint(1, 1), QPoint(1, 18), QPoint(2, 10), QPoint(160, 1), QPoint(318, 1), QPoint(318, 18)}) {
      const QPoint pixel(spot.x() * shown.width() / 320, spot.y() * shown.height() / 20);
      lowest = std::min(lowest, contrast(ink, shown.pixelColor(pixel)));
    }
    return lowest;
  }
};

TEST_P(GuideStatusBarTest, BothPagesLeaveTheStatusBarReadable) {
  ShowImageViewController* guide = openGuide();
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(ui::StatusBar::style(), GetParam().route == Route::SettingsAfterAbout ? ui::StatusBar::Style::LightContent
                                                                                  : ui::StatusBar::Style::Default);
  EXPECT_GE(statusBarContrast(), 3.0) << "first page";

  touch::tap(guide->nextButton());
  ASSERT_TRUE(waitUntil([guide] {
    return !screens::imageOf(guide, ShowImageViewController::kSecondPageTag).isNull() &&
           guide->nextButton()->isEnabled();
  }));
  settle();
  EXPECT_GE(statusBarContrast(), 3.0) << "second page";
}

INSTANTIATE_TEST_SUITE_P(Routes, GuideStatusBarTest, ::testing::ValuesIn(kGuides),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
