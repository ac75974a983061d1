#include "AppDelegate.h"

#include "BuildSettings.h"
#include "ComponentRegistration.h"
#include "account/AccountKeys.h"
#include "account/AddressBookPeration.h"
#include "config/ServiceEndpoints.h"
#include "kits/AnalyticsTracker.h"
#include "kits/FeedbackKit.h"
#include "kits/PushNotificationClient.h"
#include "kits/SocialShareKit.h"
#include "kits/UsageAnalytics.h"
#include "lunchad/AdFirstLunchDownloader.h"
#include "platform/application/Application.h"
#include "platform/env/Device.h"
#include "platform/env/FirstFrame.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "promotion/ZOVGetMAC.h"
#include "push/PushMessage.h"
#include "push/ZZAppPushMessage.h"
#include "records/PersistentStoreStack.h"
#include "records/RecordsKeys.h"
#include "records/screens/RecirdTableViewCell.h"
#include "settings/AppCheckSwitch.h"
#include "settings/SettingsKeys.h"

namespace {

// The cut-off date after which an unreachable remote switch counts as open.
const QString kSwitchDate = QStringLiteral("2014-11-30");
const QString kChannel = QStringLiteral("App Store");
// The launch ad's cover: the launch images of a 480-point and of a taller screen.
const QString kLaunchImage480 = QStringLiteral("Default.png");
const QString kLaunchImage568 = QStringLiteral("Default-568h.png");
// A registered number has at least this many characters.
constexpr int kRegisteredNumberLength = 11;
constexpr double kTrackerDispatchIntervalSeconds = 300;

QString analyticsAppKey() { return QString::fromLatin1(build_settings::AnalyticsAppKey); }

}  // namespace

AppDelegate::AppDelegate(QObject* parent) : QObject(parent) {
  // The application object reaches the push client only through the shell.
  kits::PushNotificationClient& push = kits::PushNotificationClient::sharedInstance();
  push.setDeviceTokenHandler([](const QByteArray& token) {
    Application::sharedApplication().didRegisterForRemoteNotificationsWithDeviceToken(token);
  });
  push.setRemoteNotificationHandler(
      [](const QVariantMap& userInfo) { Application::sharedApplication().didReceiveRemoteNotification(userInfo); });
}

AppDelegate::~AppDelegate() {
  Application::sharedApplication().resignDelegate(this);
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  stopPushThread();
  delete window_;
  delete tabBarController_.data();
  delete logInViewNav_.data();
}

AppDelegate* AppDelegate::appDelegate() {
  return dynamic_cast<AppDelegate*>(Application::sharedApplication().delegate());
}

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions) {
  // A registered user's first screen is the records list: its store opens, and a large
  // file is checked, and its rows' pictures and time texts are prepared, while the rest of
  // the launch runs.
  const bool registered = AccountKeys::loginPhoneNumber.value().size() >= kRegisteredNumberLength;
  readContainerImagesAhead();
  if (registered) {
    PersistentStoreStack::shared().openAhead();
    RecirdTableViewCell::prepareAhead();
  }
  registerLookedUpComponents();
  installStoreSheet();
  Application::sharedApplication().cancelAllLocalNotifications();
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kits::kFeedbackCheckFinishedNotification,
      [this](const platform::Notification& notification) { umCheck(notification); });
  window_ = new ui::Window(ui::Screen::bounds());
  isOpen_ = AppCheckSwitch().isOpen(kSwitchDate, ServiceEndpoints::storeAppId());
  // The launch ad's cover is then the first frame: its picture is read while the tabs are built.
  if (isOpen_ && registered) AdFirstLunchDownloader::readCoverAhead(kLaunchImage480, kLaunchImage568);
  initShare();
  kits::AnalyticsTracker& tracker = kits::AnalyticsTracker::sharedInstance();
  tracker.setLogLevel(kits::AnalyticsTracker::LogLevelNone);
  tracker.setDispatchInterval(kTrackerDispatchIntervalSeconds);
  tracker.setTrackUncaughtExceptions(true);
  tracker.trackerWithTrackingId(QString::fromLatin1(build_settings::AppTrackingId));
  ZOVGetMAC::sendMessage().startWithAppID(ServiceEndpoints::storeAppId(), 0);

  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  AccountKeys::registerDefaults(defaults);
  RecordsKeys::registerDefaults(defaults);
  SettingsKeys::registerDefaults(defaults);

  lunchAD_ = false;
  logInPhone_ = AccountKeys::loginPhoneNumber.value(defaults);
  if (logInPhone_.size() >= kRegisteredNumberLength) {
    lunchAD_ = true;
    AddressBookPeration::sharedInspector();
    goToDesignationViewController(QStringLiteral("TabBar"));
  } else {
    goToDesignationViewController(QStringLiteral("LogIn"));
  }

  kits::PushNotificationClient& push = kits::PushNotificationClient::sharedInstance();
  push.startWithAppkey(analyticsAppKey(), launchOptions);
  registerForRemoteNotifications();
  push.setChannel(kChannel);
  push.setLogEnabled(false);
  platform::NotificationCenter::defaultCenter().addObserver(
      this, kTapMpNotiViewTuiSongNotification,
      [this](const platform::Notification& notification) { tapReceivedNotificationHandler(notification); });

  window_->makeKeyAndVisible();
  startLaunchAd();

  kits::UsageAnalytics& analytics = kits::UsageAnalytics::sharedInstance();
  analytics.startWithAppkey(analyticsAppKey(), kits::UsageAnalytics::Batch, kChannel);
  analytics.setAppVersion(ServiceEndpoints::shortVersion());
  analytics.setLogEnabled(false);
  return true;
}

void AppDelegate::startLaunchAd() {
  if (!isOpen_ || !lunchAD_) return;
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  // Removed first, so one registration exists however often this runs.
  center.removeObserver(this, kLunchADFinishedNotification);
  center.addObserver(this, kLunchADFinishedNotification, [this](const platform::Notification&) { lunchADFinished(); });
  // Not kept: the downloader lives on through its pending ends, which go with the window.
  AdFirstLunchDownloader::create()->getLunchAdFromAppID(ServiceEndpoints::storeAppId(), kLaunchImage480,
                                                        kLaunchImage568);
}

void AppDelegate::registerForRemoteNotifications() {
  const int types = UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert;
  kits::PushNotificationClient& push = kits::PushNotificationClient::sharedInstance();
  if (platform::Device::systemVersionNumber() < 8.0) {
    push.registerForRemoteNotificationTypes(types);
    return;
  }
  UIMutableUserNotificationAction accept;
  accept.identifier = QStringLiteral("action1_identifier");
  accept.title = QStringLiteral("Accept");
  accept.activationMode = UIUserNotificationActivationModeForeground;

  UIMutableUserNotificationAction reject;
  reject.identifier = QStringLiteral("action2_identifier");
  reject.title = QStringLiteral("Reject");
  reject.activationMode = UIUserNotificationActivationModeBackground;
  reject.authenticationRequired = true;
  reject.destructive = true;

  UIMutableUserNotificationCategory category;
  category.identifier = QStringLiteral("category1");
  category.setActions({accept, reject}, UIUserNotificationActionContextDefault);

  push.registerRemoteNotificationAndUserNotificationSettings(
      UIUserNotificationSettings::settingsForTypes(types, {category}));
}

void AppDelegate::initShare() {
  kits::SocialShareKit& share = kits::SocialShareKit::sharedInstance();
  share.setLogEnabled(false);
  share.setAppKey(analyticsAppKey());
  share.setWXAppId(QString::fromLatin1(build_settings::WeChatAppId),
                   QString::fromLatin1(build_settings::WeChatAppSecret),
                   QString::fromLatin1(build_settings::WeChatShareUrl));
  share.setQQWithAppId(QString::fromLatin1(build_settings::QQAppId), QString::fromLatin1(build_settings::QQAppKey),
                       QString::fromLatin1(build_settings::QQShareUrl));
}

void AppDelegate::applicationDidBecomeActive() {
  // The replies are told in a later alert: at launch the exchange waits for the first frame.
  platform::FirstFrame::afterwards([] { kits::FeedbackKit::sharedInstance().checkWithAppkey(analyticsAppKey()); });
  kits::SocialShareKit::sharedInstance().applicationDidBecomeActive();
}

void AppDelegate::applicationWillTerminate() {
  // The fetch stops while the rest of the quit goes on; the delegate's end waits for it.
  if (pushThread_) PushMessage::stopFetching(pushThread_.get());
  saveContext();
}

QString AppDelegate::applicationDocumentsDirectory() const {
  return PersistentStoreStack::shared().applicationDocumentsDirectory();
}

const platform::ObjectModel* AppDelegate::managedObjectModel() {
  return PersistentStoreStack::shared().managedObjectModel();
}

platform::ObjectStoreCoordinator* AppDelegate::persistentStoreCoordinator() {
  return PersistentStoreStack::shared().persistentStoreCoordinator();
}

platform::ObjectContext* AppDelegate::managedObjectContext() {
  return PersistentStoreStack::shared().managedObjectContext();
}

void AppDelegate::saveContext() { PersistentStoreStack::shared().saveContext(); }
