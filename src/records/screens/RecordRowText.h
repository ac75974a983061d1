#pragma once

#include <QString>
#include <optional>

#include "account/AddressBookPeration.h"

// The first line of a records row: "主叫号码未显示" for a missing, empty or "(null)"
// caller; else the name of the address-book entry for the number as stored, else for the
// normalised number (the table is keyed by normalised numbers, so "+86 138-0013-8000"
// finds "13800138000"); else the number as shown by visibleText, or "主叫号码未显示"
// when nothing of it is visible.
QString recordCallerTitle(const std::optional<QString>& mainCallKey,
                          const AddressBookPeration::PhoneTable& allPeopleForPhone);

// The second line: the call time's row text, "" when the stored time is not a call time.
QString recordCallTimeTitle(const std::optional<QString>& callTimeKey);
