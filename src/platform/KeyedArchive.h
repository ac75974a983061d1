#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace platform {

// The platform's archived form of a text list, as older versions of the maker's libraries
// stored it in the user defaults (binary data under a key that now holds a plain list).
//
// Format: a QDataStream (Qt 6.0 encoding, big-endian) of the magic 0x4E564B41 ("NVKA"),
// the format version 1 as quint32, then the QStringList.
class KeyedArchive {
 public:
  static QByteArray archivedDataWithRootObject(const QStringList& list);
  // Nothing for data that is not such an archive (another magic or version, cut short,
  // or with bytes after the list).
  static std::optional<QStringList> unarchiveObjectWithData(const QByteArray& data);
};

}  // namespace platform
