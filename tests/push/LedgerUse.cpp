#include "LedgerUse.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string_view>

namespace ledger_use {
namespace {

std::atomic<int> openedConnections{0};
std::atomic<int> startedStatements{0};

int countStatement(unsigned, void*, void*, void*) {
  ++startedStatements;
  return 0;
}

int onOpen(sqlite3* db, const char**, const sqlite3_api_routines*) {
  const char* file = sqlite3_db_filename(db, "main");
  if (!file || !std::string_view(file).ends_with("/dataBaseNew.sqlite")) return SQLITE_OK;
  ++openedConnections;
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, countStatement, nullptr);
  return SQLITE_OK;
}

}  // namespace

void start() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(onOpen)); }

void reset() {
  openedConnections = 0;
  startedStatements = 0;
}

int connections() { return openedConnections; }
int statements() { return startedStatements; }

}  // namespace ledger_use
