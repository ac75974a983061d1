#pragma once

class ScreenshotTour;

// The push message's top banner over the records screen, as it lies over the status bar
// once it has slid in: with the promoted application's icon, and without one (its
// download failed). They start on the main tabs of a registered user; leaving takes the
// banner away again.
namespace PushBannerScreenshots {

bool reachBannerWithIcon(ScreenshotTour& tour);
bool reachBannerWithoutIcon(ScreenshotTour& tour);
void leaveBanner(ScreenshotTour& tour);

}  // namespace PushBannerScreenshots
