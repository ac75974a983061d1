#include "Registry.h"

const Registry& imageRegistry() {
  static const Registry registry = [] {
    Registry r;
    addTabIcons(r);
    addBars(r);
    addButtons(r);
    addDesktopIcons(r);
    addLaunchImages(r);
    addRegistrationBackgrounds(r);
    addGuidePictures(r);
    return r;
  }();
  return registry;
}
