#pragma once

class ScreenshotTour;

// The in-application push message's states for the screenshot tour, on a new start of the
// registered installation with the switch open, on the handset's own screen: once the
// launch ad is over and the banner its push fetch brought has been sent up, a message
// shown as an alert over the records.
namespace PushScreenshots {

bool reachAlert(ScreenshotTour& tour);
void leaveAlert(ScreenshotTour& tour);

}  // namespace PushScreenshots
