#pragma once

class ScreenshotTour;

// The screenshot tour's states of the records list's search and grouping (rows of the
// tour's table). They start and end on the records tab of the demo scenario's user, with
// an empty search field and repeated calls not grouped.
namespace RecordsSearchScreenshots {

// The list pulled down to its search field, "李娜" typed: her calls only.
bool reachSearch(ScreenshotTour& tour);
void leaveSearch(ScreenshotTour& tour);
// The settings tab's switch "合并重复来电" turned on, then the records tab: one row per
// caller and day with the count of calls.
bool reachGrouped(ScreenshotTour& tour);
void leaveGrouped(ScreenshotTour& tour);

}  // namespace RecordsSearchScreenshots
