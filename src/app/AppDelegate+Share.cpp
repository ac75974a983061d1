// Sharing the application: the social-sharing kit's sheet over the window's root screen
// (the sheet and the message live with the about screen, in the settings screens).
#include "AppDelegate.h"
#include "settings/screens/ShareCallManager.h"

void AppDelegate::shareCallManager() { ShareCall::shareCallManager(window_); }
