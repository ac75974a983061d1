#pragma once

#include <memory>

class AppDelegate;
namespace services {
class ReferenceServices;
}

// The whole application in a test: launched as the system launches it, and brought to
// rest before the test ends. REQUIRES: main thread, a QApplication.
namespace app_launch {

// Launches the application and waits for its window to show and take touches (after a
// launch ad's fetch); nullptr (and a test failure) when the window never shows.
std::unique_ptr<AppDelegate> launch();

// Waits for the work the application left running in the background: the feedback kit's
// deliveries, the remote switch's refresh, requests the services have not answered yet
// and the shared thread pool, with the event loop running so work handing its result to
// the main thread can end. Before the application object goes.
void waitForBackgroundWork(services::ReferenceServices& services);

}  // namespace app_launch
