#include "platform/handoff/StoreProductViewController.h"

namespace platform {
namespace {

// Main thread only, like the sheets it makes.
StoreProductViewController::Factory& factory() {
  static StoreProductViewController::Factory installed;
  return installed;
}

}  // namespace

void StoreProductViewController::setFactory(Factory made) { factory() = std::move(made); }

std::unique_ptr<StoreProductViewController> StoreProductViewController::create() {
  return factory() ? factory()() : nullptr;
}

}  // namespace platform
