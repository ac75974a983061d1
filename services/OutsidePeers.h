#pragma once

#include "Router.h"
#include "ServiceState.h"

namespace services {

// Peers of the app's outside kits, in forms of our own (services/README.md): the feedback
// kit's conversation, the banner ad view's ad, the analytics collection endpoint, and the
// application store's pages that the store sheet reads.
void addFeedbackRoutes(Router& router, ServiceState& state);
void addBannerRoutes(Router& router, ServiceState& state);
void addCollectRoutes(Router& router);
// The application store's product look-up and product pages (under /store/).
void addStoreRoutes(Router& router, ServiceState& state);

}  // namespace services
