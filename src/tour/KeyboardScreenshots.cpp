#include "KeyboardScreenshots.h"

#include <QApplication>
#include <QKeyEvent>

#include "ScreenshotTour.h"
#include "app/AppDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordViewController.h"

namespace KeyboardScreenshots {
namespace {

constexpr int kRecordsTab = 0;
constexpr int kMostTabs = 10;

// A key as the keyboard sends it: to the widget with the focus, else the window.
void press(ScreenshotTour& tour, Qt::Key key) {
  QWidget* target = QApplication::focusWidget();
  if (!target) target = tour.app()->window();
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &up);
  tour.pause(0.05);
}

RecordViewController* recordsScreen(ScreenshotTour& tour) {
  ui::TabBarController* tabs = tour.app()->tabBarController();
  if (!tabs) return nullptr;
  tabs->setSelectedIndex(kRecordsTab);
  auto* navigation = qobject_cast<ui::NavigationController*>(tabs->selectedViewController());
  return navigation ? qobject_cast<RecordViewController*>(navigation->topViewController()) : nullptr;
}

}  // namespace

bool reachFocusedRow(ScreenshotTour& tour) {
  RecordViewController* records = recordsScreen(tour);
  if (!records) return tour.fail(QStringLiteral("the records screen is not shown"));
  if (records->tableView()->numberOfRowsInSection(0) < 2) return tour.fail(QStringLiteral("the list has no two rows"));
  for (int i = 0; i < kMostTabs && QApplication::focusWidget() != records->tableView(); ++i) press(tour, Qt::Key_Tab);
  if (QApplication::focusWidget() != records->tableView())
    return tour.fail(QStringLiteral("Tab never reached the list"));
  press(tour, Qt::Key_Down);
  return true;
}

bool reachFocusedButton(ScreenshotTour& tour) {
  RecordViewController* records = recordsScreen(tour);
  const auto selected = records ? records->tableView()->indexPathForSelectedRow() : std::nullopt;
  auto* cell =
      selected ? qobject_cast<RecirdTableViewCell*>(records->tableView()->cellForRowAtIndexPath(*selected)) : nullptr;
  if (!cell) return tour.fail(QStringLiteral("no row is selected"));
  press(tour, Qt::Key_Tab);
  if (QApplication::focusWidget() != cell->phoneButton())
    return tour.fail(QStringLiteral("Tab from the row did not reach its call button"));
  return true;
}

void leaveFocusedButton(ScreenshotTour& tour) {
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  tour.pause(0.05);
}

}  // namespace KeyboardScreenshots
