#pragma once

#include "Router.h"
#include "ServiceState.h"

namespace services {

// Peers of the app's outside kits, in forms of our own (services/README.md): the feedback
// kit's conversation, the banner ad view's ad, and the analytics collection endpoint.
void addFeedbackRoutes(Router& router, ServiceState& state);
void addBannerRoutes(Router& router, ServiceState& state);
void addCollectRoutes(Router& router);

}  // namespace services
