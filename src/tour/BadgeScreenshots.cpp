#include "BadgeScreenshots.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include "ScreenshotTour.h"
#include "app/AppDelegate.h"
#include "config/ServiceEndpoints.h"
#include "platform/Http.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "records/screens/RecordViewController.h"

namespace BadgeScreenshots {
namespace {

constexpr int kRecordsTab = 0;
constexpr int kSettingsTab = 1;
const QString kDemoNumber = QStringLiteral("13912345678");

// The reference services' admin call that adds a call as the network forwards one.
bool addServiceCall(const QString& caller, int minutesAgo) {
  platform::HttpRequest request;
  request.method = QStringLiteral("POST");
  request.url = ServiceEndpoints::recordServiceBase() + QStringLiteral("/admin/missed-calls");
  request.body = QJsonDocument(QJsonObject{{QStringLiteral("user"), kDemoNumber},
                                           {QStringLiteral("caller"), caller},
                                           {QStringLiteral("minutesAgo"), minutesAgo}})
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
  if (!addServiceCall(QStringLiteral("02368881234"), 3) || !addServiceCall(QStringLiteral("15011112222"), 2) ||
      !addServiceCall(QStringLiteral("13800138000"), 1))
    return tour.fail(QStringLiteral("the services did not take the new calls"));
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
