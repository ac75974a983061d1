#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "app/AppDelegate.h"
#include "services/ReferenceServicesFixture.h"
#include "support/AppDriver.h"

class LogInViewController;
namespace ui {
class ViewController;
}

// The application on a fresh installation, offscreen on a 320 x 568 handset with system
// version 8.0 and animations off, against the reference services in-process over real
// HTTP. The registered number of the scenario has three missed calls, one of them from a
// contact in the installation's address book. The access prompt is the app's own dialog;
// the test answers it with a tap on one of its buttons.
class AppTest : public ::testing::Test, protected AppDriver {
 protected:
  static constexpr const char* kNumber = "13912345678";
  static constexpr const char* kContactName = "李雷";

  AppTest();
  void SetUp() override;
  void TearDown() override;

  // Registers the launch defaults' overrides first where a test needs a stored state.
  void launch();

  // The screen the user sees (AppDriver::topViewController) in the application's window.
  ui::ViewController* topViewController() const;
  LogInViewController* registrationScreen() const;
  // Empties the number field, types the text key by key and taps the login button.
  void registerTyped(const QString& typed);
  // Registration requests the services received.
  size_t registrationRequests();

  // Lets the next tap through: text messages cover the screen until they hide.
  static void waitForMessageToHide();

  services::ReferenceServicesFixture services;
  std::unique_ptr<AppDelegate> app;
  bool allowAccess = true;
  int accessPrompts = 0;

 private:
  // The background work the app started must end before the process does.
  void waitForBackgroundWork();

  int contactLoads_ = 0;
};
