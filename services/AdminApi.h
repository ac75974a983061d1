#pragma once

#include "Router.h"

namespace services {

class ReferenceServices;

// The admin API under /admin/ (JSON in and out; errors are 400 {"error": "..."}).
// Only for loopback clients: the caller of these routes checks that.
void addAdminRoutes(Router& router, ReferenceServices& services);

}  // namespace services
