#pragma once

class ScreenshotTour;

// The screenshot tour's state of new calls counted on the records tab: calls the network
// forwarded while the user was on another tab, downloaded when he came back to the
// application. It starts and ends on the settings tab; leaving it shows the records tab
// once, which clears the count.
namespace BadgeScreenshots {

bool reachRecordsBadge(ScreenshotTour& tour);
void leaveRecordsBadge(ScreenshotTour& tour);

}  // namespace BadgeScreenshots
