#pragma once

#include <QString>

// A series of missed calls for filling the app's store at the sizes users reach.
namespace bench {

// The n-th call's time: the first on 2013/01/01 08:00:00, each `secondsApart` after the
// one before, as the record service writes it (UTC+8).
QString callTime(int n, int secondsApart);
// The n-th call's caller: one of 500 numbers, in turn.
QString caller(int n);
// Inserts calls 0 .. count-1 of the owner into the app's store, 5,000 to a save.
void fillStore(const QString& owner, int count, int secondsApart);

}  // namespace bench
