#pragma once

class ScreenshotTour;

// The launch ad's states for the screenshot tour, on a start of a registered installation
// with the switch open: the launch image covering the window while the ad is fetched, then
// the ad shown; once on the handset's screen and once on a 480-point screen.
namespace LaunchAdScreenshots {

bool reachCover(ScreenshotTour& tour);
bool reachShownAd(ScreenshotTour& tour);
// The same on a 480-point screen; leaving puts the handset's own screen back.
bool reachCoverOnSmallScreen(ScreenshotTour& tour);
bool reachShownAdOnSmallScreen(ScreenshotTour& tour);
void leaveShownAdOnSmallScreen(ScreenshotTour& tour);

}  // namespace LaunchAdScreenshots
