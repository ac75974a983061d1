#pragma once

#include <QString>

// The one entity of the record store. Every attribute is text; the live flag is the text
// "YES" for a live record and "NO" for one the user deleted (kept as a tombstone so the
// next download does not bring it back).
namespace RecordList {

inline const QString entityName = QStringLiteral("RecordList");
inline const QString mainCallKey = QStringLiteral("mainCallKey");    // the caller, as the service sent it
inline const QString callTimeKey = QStringLiteral("callTimeKey");    // "yyyy/MM/dd HH:mm:ss"
inline const QString inserNum = QStringLiteral("inserNum");          // the call time's 14 digits; sort key
inline const QString userPhoneNum = QStringLiteral("userPhoneNum");  // the owner: the registered number
inline const QString deleteAgo = QStringLiteral("deleteAgo");        // live flag
inline const QString live = QStringLiteral("YES");
inline const QString deleted = QStringLiteral("NO");

// The sort key stored under inserNum: the call time reduced to its digits
// (2014/10/20 13:05:09 gives 20141020130509).
inline QString sortKeyOf(const QString& callTime) {
  QString digits;
  digits.reserve(14);
  for (QChar c : callTime)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits;
}

}  // namespace RecordList
