/*
 * Drives the records list into two states, filtered by a typed name and grouped by repeated calls,
 * and undoes each afterwards. Both go through showTab, which switches tabs and hands back the
 * screen on top. Search works on the records screen alone, while grouping first flips a switch on
 * the settings tab and then comes back to scroll to a row worth showing. That setting is kept
 * outside the records screen, so leaving the grouped state has to visit the settings tab again.
 */
#include "RecordsSearchScreenshots.h"

#include <algorithm>

#include "ScreenshotTour.h"
#include "account/AddressBookPeration.h"
#include "app/AppDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "records/RecordsKeys.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordSearchBar.h"
#include "records/screens/RecordViewController.h"
#include "settings/screens/SettingViewController.h"

namespace RecordsSearchScreenshots {
namespace {

constexpr int kRecordsTab = 0;
constexpr int kSettingsTab = 1;
const QString kTyped = QStringLiteral("李娜");
const QString kGroupCallsTitle = QStringLiteral("合并重复来电");

// Returns whatever tops the tab's navigation stack, without popping to its root. If another screen
// has been pushed there, the caller's cast gives null and the step reports the expected screen as
// not shown.
ui::ViewController* showTab(ScreenshotTour& tour, int index) {
  ui::TabBarController* tabs = tour.app()->tabBarController();
  if (!tabs) return nullptr;
  tabs->setSelectedIndex(index);
  tour.pause(0.1);
  auto* navigation = qobject_cast<ui::NavigationController*>(tabs->selectedViewController());
  return navigation ? navigation->topViewController() : nullptr;
}

// Taps the settings tab's switch "合并重复来电" until it is `on`.
bool setGrouping(ScreenshotTour& tour, bool on) {
  auto* settings = qobject_cast<SettingViewController*>(showTab(tour, kSettingsTab));
  if (!settings) return false;
  // Just the rows on screen are searched, so a switch row scrolled out of view counts as missing.
  for (ui::TableViewCell* cell : settings->SettingListView()->visibleCells()) {
    auto* toggle = qobject_cast<ui::Switch*>(cell->accessoryView());
    if (cell->textLabel()->text() != kGroupCallsTitle || !toggle) continue;
    // A tap flips the switch, so it is sent only when the state differs; tapping one that is
    // already on would turn it off.
    if (toggle->isOn() != on) ScreenshotTour::tap(toggle);
    // The stored setting decides, not the switch's look: a tap that did not reach the setting
    // gives false.
    return RecordsKeys::groupRepeatedCalls.value() == on;
  }
  return false;
}

}  // namespace

bool reachSearch(ScreenshotTour& tour) {
  auto* records = qobject_cast<RecordViewController*>(showTab(tour, kRecordsTab));
  if (!records) return tour.fail(QStringLiteral("the records screen is not shown"));
  // Names come from the contacts, which load in the background after a start.
  if (!tour.waitUntil([] { return AddressBookPeration::sharedInspector().allPeopleForName()->contains(kTyped); })) {
    return tour.fail(QStringLiteral("the contacts did not load"));
  }
  // A negative offset pulls the content down by the bar's height, which uncovers the search field
  // above the first row.
  records->tableView()->setContentOffset(QPointF(0, -RecordSearchBar::kHeight));
  ui::TextField* field = records->searchBar()->textField();
  field->becomeFirstResponder();
  field->setText(kTyped);
  tour.pause(0.1);
  // The filtered list is read after the pause, once the event loop has run with the new text.
  if (records->listViewArray().empty())
    return tour.fail(QStringLiteral("nobody called \"%1\" (is the demo address book loaded?)").arg(kTyped));
  return true;
}

void leaveSearch(ScreenshotTour& tour) {
  if (auto* records = qobject_cast<RecordViewController*>(showTab(tour, kRecordsTab))) {
    records->searchBar()->textField()->setText(QString());
    records->searchBar()->textField()->resignFirstResponder();
    records->tableView()->setContentOffset(QPointF(0, 0));
  }
  tour.pause(0.1);
}

bool reachGrouped(ScreenshotTour& tour) {
  if (!setGrouping(tour, true))
    return tour.fail(QStringLiteral("the settings tab has no switch \"%1\"").arg(kGroupCallsTitle));
  auto* records = qobject_cast<RecordViewController*>(showTab(tour, kRecordsTab));
  if (!records) return tour.fail(QStringLiteral("the records screen is not shown"));
  const std::vector<CallGroup>& groups = records->callGroups();
  // The first group with more than one call; its distance from the start serves as its row, so
  // counts of 1, 1, 3 give row 2.
  const auto repeated =
      std::find_if(groups.begin(), groups.end(), [](const CallGroup& group) { return group.count() > 1; });
  if (repeated == groups.end()) return tour.fail(QStringLiteral("no caller called twice on a day"));
  // The first row with a count, in the middle of the screen.
  const double rowTop = records->tableView()->rectForRow({0, int(repeated - groups.begin())}).top();
  // Leaves three row heights above the chosen row. With rows of equal height h, row 5 gives 5h -
  // 3h = 2h, while row 1 would give -2h and is held at 0, since a negative offset would uncover
  // the search field.
  records->tableView()->setContentOffset(QPointF(0, std::max(0.0, rowTop - 3 * RecirdTableViewCell::kHeight)));
  tour.pause(0.1);
  return true;
}

// The settings tab comes first and the records tab last, so the tour goes on from the records tab.
void leaveGrouped(ScreenshotTour& tour) {
  setGrouping(tour, false);
  if (auto* records = qobject_cast<RecordViewController*>(showTab(tour, kRecordsTab))) {
    records->tableView()->setContentOffset(QPointF(0, 0));
  }
}

}  // namespace RecordsSearchScreenshots
