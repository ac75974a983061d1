#pragma once

#include <QString>
#include <optional>

// How the promotion component reads the links of the maker's services. Stateless; safe
// from any thread.
namespace PromotionLinks {

// The link as every tap entry point uses it: with every space (U+0020) removed.
QString withoutSpaces(const QString& link);

// The text between the first "/id" and the first "?mt=8"; nothing if either marker is
// missing, if "?mt=8" does not come after "/id", or if nothing lies between them.
std::optional<QString> findAppidFromStr(const QString& link);

// The numeric value of a text as the maker's libraries read it: optional leading
// blanks, an optional sign, then the leading decimal digits ("12ab" → 12, "ab" → 0).
qint64 leadingIntegerValue(const QString& text);

// Whether a text is a store id: one or more ASCII digits. Only such ids go into a request
// or the pending list: any other character ('/', '?', '#', '.') would change the request's
// path or query.
bool isStoreId(const QString& text);

// Whether the system may open a link that came from the maker's services: only http and
// https. Anything else (file:, javascript:, data:, itms-services:, tel:, custom schemes)
// could run or install something on the user's behalf.
bool isSafeToOpen(const QString& link);

}  // namespace PromotionLinks
