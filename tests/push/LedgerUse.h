#pragma once

// What the process does with the push ledger's file, counted through SQLite's own hooks
// (every connection opened after start(), whoever opens it): the connections opened and
// the statements run on them. Safe from any thread.
namespace ledger_use {

// Counts from now on, for connections opened from now on. REQUIRES: before the ledger's
// first connection in this process, so that the connection it keeps is counted as well.
void start();
void reset();
int connections();
int statements();

}  // namespace ledger_use
