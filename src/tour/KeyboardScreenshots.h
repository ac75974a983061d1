#pragma once

class ScreenshotTour;

// The screenshot tour's states of the records list used by keys (rows of the tour's table):
// they start and end on the records tab with nothing focused.
namespace KeyboardScreenshots {

// Tab to the list and Down: the second row selected, the focus ring round it.
bool reachFocusedRow(ScreenshotTour& tour);
// Tab on from that row: the ring round its call button.
bool reachFocusedButton(ScreenshotTour& tour);
void leaveFocusedButton(ScreenshotTour& tour);

}  // namespace KeyboardScreenshots
