#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

#include "app/AppDelegate.h"
#include "services/ReferenceServicesFixture.h"
#include "support/AppDriver.h"

class RespectViewController;
class SettingViewController;
namespace ui {
class TableViewCell;
class ViewController;
}  // namespace ui

// The application of a registered user (13912345678), offscreen on a 320 x 568 handset
// with system version 8.0 and animations off, against the reference services in-process
// over real HTTP. The services' remote switch for this version is open or closed as the
// test says before launch(); they have a banner ad. Addresses the app opens are taken (and
// recorded) by test handlers for "tel:", "sms:" and web links; "mqqapi:" only when a test
// installs QQ.
class SettingsAppTest : public ::testing::Test, protected AppDriver {
 protected:
  static constexpr const char* kNumber = "13912345678";

  SettingsAppTest();
  void SetUp() override;
  void TearDown() override;

  // Loads a scenario into the services (the switch and the banner are given by the test).
  void loadScenario(const QByteArray& json);
  void setSwitchOpen(bool open);
  void installQQ();
  void launch();

  // Taps the tab bar's item, as a person does.
  void tapTab(int index);
  SettingViewController* settingsScreen() const;
  RespectViewController* aboutScreen() const;
  // The screen the user sees (AppDriver::topViewController) in the application's window.
  ui::ViewController* topViewController() const;
  // The cell in sight that shows the title, or nullptr.
  static ui::TableViewCell* cellTitled(ui::ViewController* screen, const QString& title);
  // Taps the row in sight that shows the title; false when there is none.
  static bool tapRowTitled(ui::ViewController* screen, const QString& title);
  // The titles of a section's rows in sight, top to bottom.
  static QStringList rowTitles(ui::ViewController* screen, int section);

  size_t requestsTo(const std::string& pathPrefix);
  static QList<QUrl> openedUrls();
  // Writes a picture of the handset's screen into the build's screenshot folder.
  void snapshot(const QString& name);

  services::ReferenceServicesFixture services;
  std::unique_ptr<AppDelegate> app;
};
