#pragma once

class ScreenshotTour;

// The screenshot tour's states of the settings and about tabs and of the screens they
// open, in the order the tour meets them (rows of the tour's table). They start on the
// main tabs of a registered user, with the demo scenario's services: the remote switch
// open for this version and a support reply to everyone. The last one closes the switch
// on the services (their admin API), starts the application anew, and opens the switch
// again when it leaves.
namespace SettingsScreenshots {

bool reachSettingsSwitchOpen(ScreenshotTour& tour);
bool reachAboutFeedbackBadge(ScreenshotTour& tour);
bool reachShareSheet(ScreenshotTour& tour);
void leaveShareSheet(ScreenshotTour& tour);
bool reachAgreement(ScreenshotTour& tour);
void leaveAgreement(ScreenshotTour& tour);
bool reachFeedback(ScreenshotTour& tour);
void leaveFeedback(ScreenshotTour& tour);
bool reachSettingsSwitchClosed(ScreenshotTour& tour);
void leaveSettingsSwitchClosed(ScreenshotTour& tour);

}  // namespace SettingsScreenshots
