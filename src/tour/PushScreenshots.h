#pragma once

class ScreenshotTour;

// The in-application push message's states for the screenshot tour, on a new start of the
// registered installation with the switch open: once the launch ad is over and its push
// fetch has ended, a message shown as an alert over the records.
namespace PushScreenshots {

bool reachAlert(ScreenshotTour& tour);
void leaveAlert(ScreenshotTour& tour);

}  // namespace PushScreenshots
