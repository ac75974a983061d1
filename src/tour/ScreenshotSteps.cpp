// The screenshot tour's table: the states of the application in the order a user meets
// them on a first start against the demo scenario. A subsystem adds its states by adding
// rows here (the reach functions may live with its screens); later rows start where the
// rows before them left the app: on the settings tab, after the guide's refused page.
#include "BadgeScreenshots.h"
#include "KeyboardScreenshots.h"
#include "LaunchAdScreenshots.h"
#include "PushBannerScreenshots.h"
#include "PushScreenshots.h"
#include "RecordsSearchScreenshots.h"
#include "ScreenshotTour.h"
#include "SettingsScreenshots.h"
#include "account/AddressBookPeration.h"
#include "account/screens/LogInViewController.h"
#include "account/screens/ShowImageViewController.h"
#include "app/AddressBookAccessPrompt.h"
#include "app/AppDelegate.h"
#include "config/ServiceEndpoints.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Http.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StoreProductScreen.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TabBarController.h"
#include "push/ZZAppPushMessage.h"
#include "records/RecordsKeys.h"
#include "records/screens/RecordViewController.h"
#include "toolClass/CustomUITextField.h"

namespace {

// The demo scenario's registered number, typed the way people write it.
const QString kDemoNumberAsTyped = QStringLiteral("+86 139-1234-5678");
// Longer than the text overlays stay.
constexpr double kOverlaySeconds = 1.5;

LogInViewController* registrationScreen(ScreenshotTour& tour) {
  return qobject_cast<LogInViewController*>(tour.topViewController());
}

ShowImageViewController* guideScreen(ScreenshotTour& tour) {
  return qobject_cast<ShowImageViewController*>(tour.topViewController());
}

bool registerTyped(ScreenshotTour& tour, const QString& typed, const QString& expectedMessage) {
  LogInViewController* screen = registrationScreen(tour);
  if (!screen) return tour.fail(QStringLiteral("the registration screen is not shown"));
  tour.waitUntil([screen] { return !screen->HUD(); }, kOverlaySeconds);
  screen->LogInPhoneNumber()->setText(typed);
  ScreenshotTour::tap(screen->loginButton());
  if (!screen->HUD() || screen->HUD()->labelText() != expectedMessage) {
    return tour.fail(QStringLiteral("expected the message \"%1\"").arg(expectedMessage));
  }
  return true;
}

bool secondPageShown(ShowImageViewController* guide) {
  return guide->nextButton()->tag() == ShowImageViewController::kSecondStepTag && guide->nextButton()->isEnabled();
}

bool reachRegistration(ScreenshotTour& tour) {
  if (!registrationScreen(tour)) return tour.fail(QStringLiteral("a first start must show the registration screen"));
  return true;
}

bool reachInvalidNumber(ScreenshotTour& tour) {
  return registerTyped(tour, QStringLiteral("139 1234"), QStringLiteral("手机号码有误"));
}

bool reachOffline(ScreenshotTour& tour) {
  platform::Environment& online = platform::Environment::current();
  platform::HandsetEnvironment offline(online);
  offline.setOffline(true);
  platform::Environment::install(&offline);
  const bool reached = registerTyped(tour, kDemoNumberAsTyped, QStringLiteral("请检查网络"));
  platform::Environment::install(&online);
  return reached;
}

bool reachGuide(ScreenshotTour& tour) {
  LogInViewController* screen = registrationScreen(tour);
  if (!screen) return tour.fail(QStringLiteral("the registration screen is not shown"));
  tour.waitUntil([screen] { return !screen->HUD(); }, kOverlaySeconds);
  screen->LogInPhoneNumber()->setText(kDemoNumberAsTyped);
  ScreenshotTour::tap(screen->loginButton());
  if (!guideScreen(tour)) {
    return tour.fail(
        QStringLiteral("registration did not succeed (is nivora-services running with the demo scenario?)"));
  }
  return true;
}

// The system's question exists only while it waits for the answer, so it is pictured from
// inside the wait, then answered "好".
bool reachAccessPrompt(ScreenshotTour& tour) {
  ShowImageViewController* guide = guideScreen(tour);
  if (!guide) return tour.fail(QStringLiteral("the guide is not shown"));
  bool asked = false;
  AddressBookAccessPrompt::setShownHandler([&tour, &asked](ui::AlertView* dialog) {
    asked = tour.capture();
    ScreenshotTour::tap(dialog->buttonAtIndex(1));
  });
  ScreenshotTour::tap(guide->nextButton());
  const bool answered = tour.waitUntil([&asked] { return asked; });
  AddressBookAccessPrompt::setShownHandler({});
  if (!answered) return tour.fail(QStringLiteral("the address book did not ask for access (asked before?)"));
  return true;
}

bool reachGuideGranted(ScreenshotTour& tour) {
  ShowImageViewController* guide = guideScreen(tour);
  if (!guide || !tour.waitUntil([guide] { return secondPageShown(guide); })) {
    return tour.fail(QStringLiteral("the guide's second page did not come"));
  }
  return true;
}

bool serviceContactLoaded() {
  return AddressBookPeration::sharedInspector().allPeopleForName()->contains(QStringLiteral("Nivora"));
}

bool reachRecords(ScreenshotTour& tour) {
  ShowImageViewController* guide = guideScreen(tour);
  if (!guide) return tour.fail(QStringLiteral("the guide is not shown"));
  // Names in the list come from the contacts, which load in the background.
  if (!tour.waitUntil(serviceContactLoaded)) return tour.fail(QStringLiteral("the contacts did not load"));
  ScreenshotTour::tap(guide->nextButton());
  if (!tour.waitUntil([] { return !RecordsKeys::lastUpdated.value().isEmpty(); })) {
    return tour.fail(QStringLiteral("the missed calls did not download"));
  }
  tour.pause(0.3);
  return true;
}

RecordViewController* recordsScreen(ScreenshotTour& tour) {
  return qobject_cast<RecordViewController*>(tour.topViewController());
}

// The edit button of the navigation bar, tapped once to enter edit mode and once to leave.
bool reachRecordsEditMode(ScreenshotTour& tour) {
  RecordViewController* records = recordsScreen(tour);
  if (!records) return tour.fail(QStringLiteral("the records screen is not shown"));
  records->editTableView(records->editButtonItem());
  if (!records->isEditing()) return tour.fail(QStringLiteral("the records screen did not enter edit mode"));
  return true;
}

void leaveRecordsEditMode(ScreenshotTour& tour) {
  if (RecordViewController* records = recordsScreen(tour)) records->editTableView(records->editButtonItem());
}

// The store sheet's page, when the sheet is what the user sees.
ui::StoreProductScreen* storePage(ScreenshotTour& tour) {
  auto* sheet = qobject_cast<ui::NavigationController*>(tour.topViewController());
  return sheet ? qobject_cast<ui::StoreProductScreen*>(sheet->topViewController()) : nullptr;
}

// A tapped push message that advertises an application of the store (the demo scenario's
// weather application) opens the store sheet over the records.
bool reachStoreSheet(ScreenshotTour& tour) {
  const QString advertised = QStringLiteral("1000500001");
  ZZAppPushMessage message;
  message.appID = advertised;
  message.msgUrl = ServiceEndpoints::storeProductPage(advertised);
  platform::NotificationCenter::defaultCenter().postNotificationName(kTapMpNotiViewTuiSongNotification, message);
  if (!tour.waitUntil([&tour] {
        ui::StoreProductScreen* page = storePage(tour);
        return page && page->state() != ui::StoreProductScreen::State::Loading;
      })) {
    return tour.fail(QStringLiteral("the store sheet did not open"));
  }
  if (storePage(tour)->state() != ui::StoreProductScreen::State::Loaded) {
    return tour.fail(QStringLiteral("the store did not know the advertised application"));
  }
  return true;
}

void leaveStoreSheet(ScreenshotTour& tour) {
  if (ui::StoreProductScreen* page = storePage(tour)) {
    ScreenshotTour::tap(page->navigationController()->navigationBar()->leftButton());
  }
  tour.pause(0.1);
}

// The guide as the settings tab's row "开启和关闭教程" opens it.
ShowImageViewController* openGuideFromSettings(ScreenshotTour& tour) {
  ui::TabBarController* tabs = tour.app()->tabBarController();
  tabs->setSelectedIndex(1);
  auto* settings = qobject_cast<ui::NavigationController*>(tabs->selectedViewController());
  auto* guide = new ShowImageViewController;
  guide->setSuperViewName(QStringLiteral("setting"));
  guide->setHidesBottomBarWhenPushed(true);
  settings->pushViewController(guide, false);
  tour.pause(0.1);
  return guide;
}

// Access turned off in the handset's privacy settings, then the guide opened from the
// settings tab: its second page tells how to dial the codes by hand.
bool reachGuideRefused(ScreenshotTour& tour) {
  platform::AddressBookDatabase::shared().setAuthorizationStatus(platform::AddressBookAuthorizationStatus::Denied);
  ShowImageViewController* guide = openGuideFromSettings(tour);
  ScreenshotTour::tap(guide->nextButton());
  if (!secondPageShown(guide)) return tour.fail(QStringLiteral("the guide's second page did not come"));
  return true;
}

void leaveGuideRefused(ScreenshotTour& tour) {
  if (ShowImageViewController* guide = guideScreen(tour)) ScreenshotTour::tap(guide->nextButton());
  platform::AddressBookDatabase::shared().setAuthorizationStatus(platform::AddressBookAuthorizationStatus::Authorized);
  tour.pause(0.1);
}

// Once the about tab has been shown the status bar has light content everywhere (from
// system 7 on); the guide's pictures keep it readable.
bool reachGuideAfterAbout(ScreenshotTour& tour) {
  tour.app()->tabBarController()->setSelectedIndex(2);
  tour.pause(0.1);
  const bool lightStatusBar = ui::StatusBar::style() == ui::StatusBar::Style::LightContent;
  if (ui::SystemVersion::atLeast(7) && !lightStatusBar) return tour.fail(QStringLiteral("the about tab was not shown"));
  openGuideFromSettings(tour);
  return true;
}

void leaveGuideAfterAbout(ScreenshotTour& tour) {
  if (ShowImageViewController* guide = guideScreen(tour))
    guide->navigationController()->popViewControllerAnimated(false);
  tour.pause(0.1);
}

}  // namespace

QList<ScreenshotStep> screenshotSteps() {
  return {
      {QStringLiteral("registration"), reachRegistration},
      {QStringLiteral("registration-invalid-number"), reachInvalidNumber},
      {QStringLiteral("registration-offline"), reachOffline},
      {QStringLiteral("guide"), reachGuide},
      {QStringLiteral("access-prompt"), reachAccessPrompt},
      {QStringLiteral("guide-access-granted"), reachGuideGranted},
      {QStringLiteral("records"), reachRecords},
      {QStringLiteral("records-edit-mode"), reachRecordsEditMode, leaveRecordsEditMode},
      {QStringLiteral("push-banner"), PushBannerScreenshots::reachBannerWithIcon, PushBannerScreenshots::leaveBanner},
      {QStringLiteral("push-banner-no-icon"), PushBannerScreenshots::reachBannerWithoutIcon,
       PushBannerScreenshots::leaveBanner},
      {QStringLiteral("store-sheet"), reachStoreSheet, leaveStoreSheet},
      {QStringLiteral("guide-access-refused"), reachGuideRefused, leaveGuideRefused},
      {QStringLiteral("settings-switch-open"), SettingsScreenshots::reachSettingsSwitchOpen},
      {QStringLiteral("records-badge"), BadgeScreenshots::reachRecordsBadge, BadgeScreenshots::leaveRecordsBadge},
      {QStringLiteral("about-feedback-badge"), SettingsScreenshots::reachAboutFeedbackBadge},
      {QStringLiteral("share-sheet"), SettingsScreenshots::reachShareSheet, SettingsScreenshots::leaveShareSheet},
      {QStringLiteral("agreement"), SettingsScreenshots::reachAgreement, SettingsScreenshots::leaveAgreement},
      {QStringLiteral("feedback"), SettingsScreenshots::reachFeedback, SettingsScreenshots::leaveFeedback},
      {QStringLiteral("settings-switch-closed"), SettingsScreenshots::reachSettingsSwitchClosed,
       SettingsScreenshots::leaveSettingsSwitchClosed},
      {QStringLiteral("guide-after-about"), reachGuideAfterAbout, leaveGuideAfterAbout},
      {QStringLiteral("launch-ad-cover"), LaunchAdScreenshots::reachCover},
      {QStringLiteral("launch-ad-shown"), LaunchAdScreenshots::reachShownAd},
      {QStringLiteral("launch-ad-cover-480"), LaunchAdScreenshots::reachCoverOnSmallScreen},
      {QStringLiteral("launch-ad-shown-480"), LaunchAdScreenshots::reachShownAdOnSmallScreen,
       LaunchAdScreenshots::leaveShownAdOnSmallScreen},
      {QStringLiteral("push-alert"), PushScreenshots::reachAlert, PushScreenshots::leaveAlert},
      {QStringLiteral("records-search"), RecordsSearchScreenshots::reachSearch, RecordsSearchScreenshots::leaveSearch},
      {QStringLiteral("records-grouped"), RecordsSearchScreenshots::reachGrouped,
       RecordsSearchScreenshots::leaveGrouped},
      {QStringLiteral("records-keyboard-row"), KeyboardScreenshots::reachFocusedRow},
      {QStringLiteral("records-keyboard-button"), KeyboardScreenshots::reachFocusedButton,
       KeyboardScreenshots::leaveFocusedButton},
  };
}
