#include "BadgeScreenshots.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ScreenshotTour.h"
#include "app/AppDelegate.h"
#include "config/ServiceEndpoints.h"
#include "platform/env/Environment.h"
#include "platform/env/Http.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "records/screens/RecordViewController.h"

namespace BadgeScreenshots {
namespace {

constexpr int kRecordsTab = 0;
constexpr int kSettingsTab = 1;

struct NewCall {
  QString caller;
  int minutesAgo;
};

// The next page 1 of missed calls brings the calls, through the reference services' admin
// call that plans one answer in place of the normal one: the services' own calls stay as
// they were, so a tour leaves no calls behind. Call times are the service's wall clock (UTC+8).
bool answerNextPageWith(const QList<NewCall>& calls) {
  QJsonArray items;
  const QDateTime now = platform::Environment::current().now().toUTC();
  for (const NewCall& call : calls) {
    const QDateTime time = now.addSecs(-60 * call.minutesAgo).toOffsetFromUtc(8 * 3600);
    items.append(QJsonObject{{QStringLiteral("MainCall"), call.caller},
                             {QStringLiteral("CallTime"), time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))}});
  }
  const QByteArray page =
      QJsonDocument(QJsonObject{{QStringLiteral("ReturnCode"), 10000}, {QStringLiteral("MissedcallsInfo"), items}})
          .toJson(QJsonDocument::Compact);
  platform::HttpRequest request;
  request.method = QStringLiteral("POST");
  request.url = ServiceEndpoints::recordServiceBase() + QStringLiteral("/admin/misbehave");
  request.body = QJsonDocument(QJsonObject{{QStringLiteral("path"), QStringLiteral("/missedcalls/1-20.html")},
                                           {QStringLiteral("mode"), QStringLiteral("body")},
                                           {QStringLiteral("contentType"), QStringLiteral("application/json")},
                                           {QStringLiteral("body"), QString::fromUtf8(page)}})
                     .toJson(QJsonDocument::Compact);
  request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
  request.timeoutSeconds = 5;
  const platform::HttpResponse response = platform::Http::sendSynchronous(request);
  return response.ok() && response.status == 200;
}

ui::TabBarItem* recordsItem(ScreenshotTour& tour) {
  ui::TabBarController* tabs = tour.app()->tabBarController();
  auto* navigation =
      tabs ? qobject_cast<ui::NavigationController*>(tabs->viewControllers().value(kRecordsTab)) : nullptr;
  auto* records = navigation ? qobject_cast<RecordViewController*>(navigation->viewControllers().value(0)) : nullptr;
  return records ? records->tabBarItem() : nullptr;
}

}  // namespace

bool reachRecordsBadge(ScreenshotTour& tour) {
  ui::TabBarController* tabs = tour.app()->tabBarController();
  ui::TabBarItem* item = recordsItem(tour);
  if (!item) return tour.fail(QStringLiteral("the records tab is not there"));
  tabs->setSelectedIndex(kSettingsTab);
  // 张伟 (a contact of the demo address book) the latest.
  if (!answerNextPageWith(
          {{QStringLiteral("02368881234"), 3}, {QStringLiteral("15011112222"), 2}, {QStringLiteral("13800138000"), 1}}))
    return tour.fail(QStringLiteral("the services did not take the new calls (admin API)"));
  // The user comes back to the application from another one.
  emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
  emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
  if (!tour.waitUntil([item] { return item->badgeValue() == QLatin1String("3"); }))
    return tour.fail(QStringLiteral("the records tab does not count the three new calls"));
  tour.pause(0.1);
  return true;
}

void leaveRecordsBadge(ScreenshotTour& tour) {
  ui::TabBarController* tabs = tour.app()->tabBarController();
  tabs->setSelectedIndex(kRecordsTab);
  tour.pause(0.1);
  tabs->setSelectedIndex(kSettingsTab);
  tour.pause(0.1);
}

}  // namespace BadgeScreenshots
