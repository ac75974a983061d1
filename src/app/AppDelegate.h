#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <memory>

#include "interfaces/AppDelegateInterface.h"
#include "platform/application/ApplicationDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"

namespace platform {
class ObjectContext;
class ObjectModel;
class ObjectStoreCoordinator;
struct Notification;
}  // namespace platform
namespace ui {
class Window;
}  // namespace ui

// The session owner, alive for the whole run: the window, the two root containers (the
// registration flow and the main tabs), the remote switch's answer, whether the launch ad
// may run, and the record store's stack. Any screen reaches it through appDelegate().
// REQUIRES: main thread, for every member.
class AppDelegate : public QObject, public ApplicationDelegate, public AppDelegateInterface {
  Q_OBJECT

 public:
  explicit AppDelegate(QObject* parent = nullptr);
  ~AppDelegate() override;

  // The delegate of the shared application object.
  static AppDelegate* appDelegate();

  ui::Window* window() const { return window_; }
  // The registered number as read at launch; registration and log-out change only the
  // persisted "loginphonenumber".
  QString logInPhone() const { return logInPhone_; }
  ui::TabBarController* tabBarController() const { return tabBarController_; }
  ui::NavigationController* logInViewNav() const { return logInViewNav_; }
  bool lunchAD() const { return lunchAD_; }
  bool isOpen() const override { return isOpen_; }

  // The record store's stack (PersistentStoreStack), created on first use.
  QString applicationDocumentsDirectory() const;
  const platform::ObjectModel* managedObjectModel();
  platform::ObjectStoreCoordinator* persistentStoreCoordinator();
  platform::ObjectContext* managedObjectContext();
  void saveContext();

  bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions) override;
  void applicationDidBecomeActive() override;
  void applicationWillTerminate() override;
  void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) override;
  void didReceiveLocalNotification(const LocalNotification& notification) override;
  void didReceiveRemoteNotification(const QVariantMap& userInfo) override;

  // "LogIn": the registration flow becomes the window's root; "TabBar": the main tabs,
  // with the records tab selected and the registration flow back at its first screen; any
  // other name switches nothing. Both containers are built at the first call.
  void goToDesignationViewController(const QString& name) override;

  // Configures the social-sharing kit, once per run.
  void initShare();
  // Opens the share sheet over the window's root screen.
  void shareCallManager() override;
  // A push message was tapped: the message's application id and link go to the promotion
  // component. A notification without a message changes nothing.
  void tapReceivedNotificationHandler(const platform::Notification& notification);
  // The feedback kit's reply check has ended: counts the new replies for the about screen.
  void umCheck(const platform::Notification& notification);
  // The launch ad is over ("LunchADFinishedNotification", observed only in runs that
  // started it): with the switch open, the push library's fetch starts on a thread of its
  // own, at most once per run.
  void lunchADFinished();
  // The push library's fetch for this application. Runs on the thread lunchADFinished
  // started, the one operation here that does not run on the main thread.
  static void pushMessage();

 private:
  // The bars' and the tabs' pictures, read on another thread while the launch goes on to
  // build the containers that show them.
  static void readContainerImagesAhead();
  void buildLogInFlow(const QString& barBackground);
  void buildTabs(const QString& barBackground);
  void registerForRemoteNotifications();
  // At launch, once the window is shown: the launch ad over it, when the switch is open and
  // a registered number was found.
  void startLaunchAd();

  ui::Window* window_ = nullptr;
  QString logInPhone_;
  QPointer<ui::TabBarController> tabBarController_;
  QPointer<ui::NavigationController> logInViewNav_;
  bool lunchAD_ = false;
  bool isOpen_ = false;
  // Stops the push fetch's thread and waits for it a short while; a thread that has not
  // ended by then is left to the end of the process.
  void stopPushThread();

  // The push fetch's thread. A message it would find now could only be shown to a user
  // who is leaving, so the quit never waits long for it.
  std::unique_ptr<QThread> pushThread_;
};
