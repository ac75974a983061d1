#pragma once

#include <QString>

// Runs SQL on a database file through a connection of its own, as another program would
// (to damage, lock or fill a store under the connection being tested). A failing
// statement fails the test with SQLite's message.
void runElsewhere(const QString& path, const char* sql);
