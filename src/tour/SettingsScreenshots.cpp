#include "SettingsScreenshots.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "ScreenshotTour.h"
#include "app/AppDelegate.h"
#include "config/ServiceEndpoints.h"
#include "platform/env/Http.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "settings/AppCheckSwitch.h"
#include "settings/screens/BannerAdView.h"
#include "settings/screens/FeedbackViewController.h"
#include "settings/screens/ProtocolViewCon.h"
#include "settings/screens/RespecTableViewCell.h"
#include "settings/screens/RespectViewController.h"
#include "settings/screens/SettingViewController.h"
#include "settings/screens/SocialShareSheet.h"

namespace SettingsScreenshots {
namespace {

constexpr int kSettingsTab = 1;
constexpr int kAboutTab = 2;

// Gives the tab's first screen as the wanted type, or null when the tabs are not the window's
// root, as while another root screen is up, or when the screen is of a different type.
template <class Screen>
Screen* showTab(ScreenshotTour& tour, int index) {
  ui::TabBarController* tabs = tour.app()->tabBarController();
  if (!tabs || tour.app()->window()->rootViewController() != tabs) return nullptr;
  tabs->setSelectedIndex(index);
  auto* navigation = qobject_cast<ui::NavigationController*>(tabs->selectedViewController());
  if (!navigation) return nullptr;
  // Drops screens an earlier step may have left pushed, so the cast below sees the tab's own first
  // screen.
  navigation->popToRootViewControllerAnimated(false);
  tour.pause(0.1);
  return qobject_cast<Screen*>(navigation->topViewController());
}

// Selects the row as a tap on it does.
bool selectRowTitled(RespectViewController* screen, const QString& title) {
  ui::TableView* table = screen->RespectListView();
  // Titles are matched exactly and among visible rows only; a row outside the view is reported as
  // not found.
  for (ui::TableViewCell* cell : table->visibleCells()) {
    if (cell->textLabel()->text() != title) continue;
    const std::optional<ui::IndexPath> row = table->indexPathForCell(cell);
    if (!row) return false;
    // The screen's selection handler is called directly, so whatever the row opens is started from
    // here and the callers check for it.
    screen->didSelectRowAtIndexPath(table, *row);
    return true;
  }
  return false;
}

// The conversation comes in a navigation container of its own.
FeedbackViewController* shownConversation(ScreenshotTour& tour) {
  auto* presented = qobject_cast<ui::NavigationController*>(tour.topViewController());
  return presented ? qobject_cast<FeedbackViewController*>(presented->topViewController()) : nullptr;
}

// True as soon as one visible row shows its tag label; it does not tell which row that is.
bool feedbackBadgeShown(RespectViewController* screen) {
  for (ui::TableViewCell* cell : screen->RespectListView()->visibleCells()) {
    if (!static_cast<RespecTableViewCell*>(cell)->tagLab()->hidden()) return true;
  }
  return false;
}

// The reference services' admin call that sets the remote switch for this version.
bool setServiceSwitch(bool open) {
  platform::HttpRequest request;
  request.method = QStringLiteral("POST");
  request.url = ServiceEndpoints::apiServiceBase() + QStringLiteral("/admin/switch");
  // For a closed switch the body is {"isOpen":false}.
  request.body = QJsonDocument(QJsonObject{{QStringLiteral("isOpen"), open}}).toJson(QJsonDocument::Compact);
  request.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
  request.timeoutSeconds = 5;
  // Blocks until the answer or the failure is in, so the caller can relaunch right after, knowing
  // the outcome.
  const platform::HttpResponse response = platform::Http::sendSynchronous(request);
  // Any status other than exactly 200 counts as failure, even another success code such as 204.
  return response.ok() && response.status == 200;
}

// The switch's answer is kept per version; without it the next start asks the services.
void forgetSwitchAnswer() {
  platform::UserDefaults::standardUserDefaults().removeObjectForKey(AppCheckSwitch::switchKey());
}

}  // namespace

bool reachSettingsSwitchOpen(ScreenshotTour& tour) {
  if (!tour.app()->isOpen())
    return tour.fail(QStringLiteral("the remote switch is closed (the demo scenario opens it)"));
  if (!showTab<SettingViewController>(tour, kSettingsTab))
    return tour.fail(QStringLiteral("the settings tab is not shown"));
  return true;
}

bool reachAboutFeedbackBadge(ScreenshotTour& tour) {
  auto* about = showTab<RespectViewController>(tour, kAboutTab);
  if (!about) return tour.fail(QStringLiteral("the about tab is not shown"));
  // The label is polled because it may appear after the tab is shown; without the wait the picture
  // could miss it.
  if (!tour.waitUntil([about] { return feedbackBadgeShown(about); })) {
    return tour.fail(QStringLiteral("no unread feedback reply (the demo scenario has one for everyone)"));
  }
  return true;
}

bool reachShareSheet(ScreenshotTour& tour) {
  auto* about = qobject_cast<RespectViewController*>(tour.topViewController());
  if (!about || !selectRowTitled(about, QStringLiteral("分享好友"))) {
    return tour.fail(QStringLiteral("the about tab offers no sharing"));
  }
  if (!tour.app()->window()->findChild<SocialShareSheet*>())
    return tour.fail(QStringLiteral("the share sheet did not open"));
  return true;
}

void leaveShareSheet(ScreenshotTour& tour) {
  // Nothing is dismissed when no sheet is found, so leaving twice does no harm.
  if (auto* sheet = tour.app()->window()->findChild<SocialShareSheet*>()) sheet->dismiss();
  tour.pause(0.1);
}

bool reachAgreement(ScreenshotTour& tour) {
  auto* about = qobject_cast<RespectViewController*>(tour.topViewController());
  if (!about || !selectRowTitled(about, QStringLiteral("用户协议")))
    return tour.fail(QStringLiteral("the about tab is not shown"));
  tour.pause(0.1);
  if (!qobject_cast<ProtocolViewCon*>(tour.topViewController()))
    return tour.fail(QStringLiteral("the agreement did not open"));
  return true;
}

void leaveAgreement(ScreenshotTour& tour) {
  if (auto* agreement = qobject_cast<ProtocolViewCon*>(tour.topViewController())) agreement->back(nullptr);
  tour.pause(0.1);
}

bool reachFeedback(ScreenshotTour& tour) {
  auto* about = qobject_cast<RespectViewController*>(tour.topViewController());
  if (!about || !selectRowTitled(about, QStringLiteral("意见反馈")))
    return tour.fail(QStringLiteral("the about tab is not shown"));
  FeedbackViewController* feedback = shownConversation(tour);
  if (!feedback) return tour.fail(QStringLiteral("the feedback conversation did not open"));
  if (!tour.waitUntil([feedback] { return !feedback->messages().isEmpty(); })) {
    return tour.fail(QStringLiteral("the conversation shows no reply"));
  }
  return true;
}

void leaveFeedback(ScreenshotTour& tour) {
  if (FeedbackViewController* feedback = shownConversation(tour)) feedback->close();
  tour.pause(0.1);
}

// The order matters: the services must answer closed before the stored answer is dropped, and both
// must happen before the relaunch, whose start then asks afresh.
bool reachSettingsSwitchClosed(ScreenshotTour& tour) {
  if (!setServiceSwitch(false)) return tour.fail(QStringLiteral("the services did not close the switch (admin API)"));
  forgetSwitchAnswer();
  tour.relaunch();
  // Asks the tour for the delegate again, because the relaunch replaced the earlier one.
  if (tour.app()->isOpen()) return tour.fail(QStringLiteral("the switch still reads open"));
  auto* settings = showTab<SettingViewController>(tour, kSettingsTab);
  if (!settings) return tour.fail(QStringLiteral("the settings tab is not shown"));
  // The banner view may not exist yet or may still be hidden, so both are tested on each round of
  // the wait.
  if (!tour.waitUntil([settings] { return settings->GABannerView() && !settings->GABannerView()->hidden(); })) {
    return tour.fail(QStringLiteral("no banner ad arrived"));
  }
  return true;
}

// The services outlive the tour (the run command keeps them): the demo's switch comes back.
void leaveSettingsSwitchClosed(ScreenshotTour&) { setServiceSwitch(true); }

}  // namespace SettingsScreenshots
