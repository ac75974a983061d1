#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <optional>
#include <variant>

namespace platform {

// The platform's archived forms: a text list, as older versions of the maker's libraries
// stored it in the user defaults (binary data under a key that now holds a plain list), and
// a keyed object whose values are texts and integers (an archivable record of those
// libraries, one value per field name).
//
// Format: a QDataStream (Qt 6.0 encoding, big-endian) of the magic 0x4E564B41 ("NVKA") and
// the format version as quint32; version 1 holds the QStringList; version 2 the number of
// entries as quint32, then per entry its key (QString), a quint8 kind (0 text, 1 integer)
// and the value (QString or qint64).
class KeyedArchive {
 public:
  using Value = std::variant<QString, qint64>;
  using Object = QMap<QString, Value>;

  static QByteArray archivedDataWithRootObject(const QStringList& list);
  static QByteArray archivedDataWithRootObject(const Object& object);
  // Nothing for data that is not such an archive (another magic or version, cut short,
  // or with bytes after the list).
  static std::optional<QStringList> unarchiveObjectWithData(const QByteArray& data);
  // The same for a keyed object; also nothing for an unknown kind of value.
  static std::optional<Object> unarchiveKeyedObjectWithData(const QByteArray& data);

  // A key that is missing or holds the other kind reads as "" and 0, as the platform's
  // keyed decoding of a missing key does.
  static QString textForKey(const Object& object, const QString& key);
  static qint64 integerForKey(const Object& object, const QString& key);
};

}  // namespace platform
