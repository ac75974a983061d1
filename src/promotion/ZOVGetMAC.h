#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/handoff/StoreProductViewController.h"

// Persisted settings of the promotion component.
// "unpasslist" (text list): store ids whose hit report was not accepted yet, each once, at
//   most ZOVGetMAC::kMaximumPendingIds. Written by AssainDownLoad and start-up; read by both.
// "unpasslistnewcheck" (text "1", read as boolean): the one-time migration of an older
//   archived "unpasslist" has run. Written and read by startWithAppID.
inline const QString kUnpassListKey = QStringLiteral("unpasslist");
inline const QString kUnpassListNewCheckKey = QStringLiteral("unpasslistnewcheck");

// Notifications. "ZOV_PUSH_URL_BROWSER": posted by openUrl with client type 1, object =
// the link (QString); the host shows the page itself. The component observes
// "UIApplicationDidEnterBackgroundNotification" (cancelOpenStatus).
inline const QString kZovPushUrlBrowserNotification = QStringLiteral("ZOV_PUSH_URL_BROWSER");
inline const QString kApplicationDidEnterBackgroundNotification =
    QStringLiteral("UIApplicationDidEnterBackgroundNotification");

// The maker's promotion component: acts on a tap on a promotion (a launch ad or a push
// message carrying the store id of an advertised application and a link). It reports the
// tap to the platform API (the hit report), keeps reports that were not accepted in the
// pending list and repeats them at the next start, and leads to the download: the
// in-application store sheet, the system, or the host's own browser.
//
// Links come from the maker's services, so the system opens only http and https links;
// any other scheme (itms-services: included) opens nothing and is logged. The hit report
// is sent either way.
//
// Taps, the store sheet and start-up: REQUIRES: main thread. Hit and link reports run on
// the reports' own thread (platform::BackgroundReports); they share only the pending list,
// changed under one lock. Once the quit has begun no report changes the list: a first
// report not ended by then is not accepted, so its id is pending from the quit on.
class ZOVGetMAC : public platform::StoreProductViewControllerDelegate {
 public:
  // Beyond this many pending ids the oldest is dropped (logged): ids a service never
  // accepts would otherwise make the list grow for good.
  static constexpr int kMaximumPendingIds = 100;

  // The shared instance, created on the first call.
  static ZOVGetMAC& sendMessage();

  // The host's own store id and client type (1: the host opens web links itself); then
  // the one-time migration of the pending list and the retry of at most five of its ids.
  // Ids that are no store id, and repeats, leave the list unsent (logged).
  void startWithAppID(const QString& appId, int clientType);

  void pushMessageClick(const QString& appId, const QString& url);
  void gotoDownLoad(const QString& appId, const QString& url);
  void LunchADGotoDownLoad(const QString& appId, const QString& url);
  void qiYeBanGotoDownLoad(const QString& appId, const QString& url);

  // The hit report for an advertised id, in the background; isDel: a retry from the
  // pending list (a refusal then moves the id to the back of the list). An id that is no
  // store id is not sent (logged) and, on a retry, leaves the list. Safe from any thread.
  void AssainDownLoad(const QString& appId, bool isDel);
  // The link report to the record service, in the background. Safe from any thread.
  void AssainDownLoadLink(const QString& link);

  // 0: a store web link (system 6 or later); 1: an enterprise installation
  // ("itms-services://"); 2: anything else.
  int convertPushUrlTypeByUrl(const QString& url) const;
  void openAppStore(const QString& appId, const QString& url, bool isDelay);
  // pair: the advertised id and the link.
  void goDownload(const QStringList& pair);
  void openUrl(const QString& url);
  QString findAppidFromStr(const QString& url) const;  // "" where there is none
  // A copy of the stored pending list; empty when there is none. Safe from any thread.
  QStringList getUnPassListDictionary() const;

  void productViewControllerDidFinish(platform::StoreProductViewController* controller) override;
  void cancelOpenStatus();

  QString myAppId() const { return _MyAppId; }
  int clientType() const { return _cType; }
  bool isOpen() const { return isOpen_; }

  // The ids of an older archived pending list: of each entry "id,further text" the text
  // before the first comma; entries without a comma or with nothing before it are dropped.
  static QStringList idsOfArchivedEntries(const QStringList& entries);

  // Waits until every hit and link report started so far has ended. For tests and tools;
  // the program never waits for them.
  static void waitForReports();

 private:
  ZOVGetMAC();
  ~ZOVGetMAC() override;

  bool refuseWithoutOwnId();
  void reportAndOpen(const QString& appId, const QString& url, bool delayedSheet);
  void openInSystem(const QString& url);
  void migrateArchivedUnpassList();

  QString _MyAppId;
  int _cType = 0;
  bool isOpen_ = false;
  // Sheets on screen, until the user closes them.
  std::vector<std::unique_ptr<platform::StoreProductViewController>> shownSheets_;
};
