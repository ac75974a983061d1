#pragma once

#include <QDateTime>
#include <QString>

namespace platform {
class HandsetEnvironment;
class ManualClock;
}  // namespace platform

namespace testing_support {

// The temporary installation home of this test process (NIVORA_HOME), removed at exit.
QString testHome();

// The simulated handset of the running test (system version, screen, network switch): the
// HandsetEnvironment in the installed environment's chain, or a fresh one installed on top
// when the test has put another chain in place. REQUIRES: the main thread.
platform::HandsetEnvironment& handset();

// Installs a hand-moved clock over the current environment, starting at `start` (now when
// invalid); stopManualClock() removes it, dropping its pending performs, and puts back what
// was under it. REQUIRES: the main thread.
platform::ManualClock& startManualClock(const QDateTime& start = QDateTime());
void stopManualClock();
// REQUIRES: started.
platform::ManualClock& manualClock();

}  // namespace testing_support
