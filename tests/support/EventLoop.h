#pragma once

#include <chrono>
#include <functional>

// Runs the main thread's event loop, deferred deletions included, until `done` holds;
// false once `bound` went by without it. The bound only keeps a broken test from hanging.
// REQUIRES: main thread, a Qt application object.
bool runEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(20));
