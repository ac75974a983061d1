#pragma once

// SIGTERM (a session ending, a service manager), SIGINT (Ctrl+C in a terminal) and SIGHUP
// (the terminal or the session gone) quit the application as closing its window does: the
// event loop ends, the application's termination callback saves what it holds, and the
// program ends as usual. The handler only writes the signal to a pipe, which the event loop
// reads. A second of these signals while quitting ends the process at once, as the
// signal's default does: a quit that hangs can still be ended.
// REQUIRES: main thread, the Qt application object; install once.
namespace TerminationSignals {

void install();

}  // namespace TerminationSignals
