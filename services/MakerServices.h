#pragma once

#include "Router.h"
#include "ServiceState.h"

namespace services {

class GeneratedImages;

// The maker's three services, each at the root of the one port (the app's three base
// URLs all name it). Answer forms and codes: services/README.md.
void addRecordServiceRoutes(Router& router, ServiceState& state);
void addPlatformApiRoutes(Router& router, ServiceState& state);
void addAdServiceRoutes(Router& router, ServiceState& state, const GeneratedImages& images);

}  // namespace services
