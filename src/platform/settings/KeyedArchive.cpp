#include "platform/settings/KeyedArchive.h"

#include <QDataStream>
#include <QIODevice>

namespace platform {
namespace {

constexpr quint32 kMagic = 0x4E564B41;
constexpr quint32 kListFormatVersion = 1;
constexpr quint32 kObjectFormatVersion = 2;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
constexpr quint8 kTextKind = 0;
constexpr quint8 kIntegerKind = 1;

// Reads the header; false for another magic or version.
bool readHeader(QDataStream& stream, quint32 version) {
  stream.setVersion(kStreamVersion);
  quint32 magic = 0;
  quint32 found = 0;
  stream >> magic >> found;
  return stream.status() == QDataStream::Ok && magic == kMagic && found == version;
}

void writeHeader(QDataStream& stream, quint32 version) {
  stream.setVersion(kStreamVersion);
  stream << kMagic << version;
}

}  // namespace

QByteArray KeyedArchive::archivedDataWithRootObject(const QStringList& list) {
  QByteArray data;
  QDataStream stream(&data, QIODevice::WriteOnly);
  writeHeader(stream, kListFormatVersion);
  stream << list;
  return data;
}

QByteArray KeyedArchive::archivedDataWithRootObject(const Object& object) {
  QByteArray data;
  QDataStream stream(&data, QIODevice::WriteOnly);
  writeHeader(stream, kObjectFormatVersion);
  stream << static_cast<quint32>(object.size());
  for (auto entry = object.cbegin(); entry != object.cend(); ++entry) {
    stream << entry.key();
    if (const auto* text = std::get_if<QString>(&entry.value()))
      stream << kTextKind << *text;
    else
      stream << kIntegerKind << std::get<qint64>(entry.value());
  }
  return data;
}

std::optional<QStringList> KeyedArchive::unarchiveObjectWithData(const QByteArray& data) {
  QDataStream stream(data);
  if (!readHeader(stream, kListFormatVersion)) return std::nullopt;
  QStringList list;
  stream >> list;
  if (stream.status() != QDataStream::Ok || !stream.atEnd()) return std::nullopt;
  return list;
}

std::optional<KeyedArchive::Object> KeyedArchive::unarchiveKeyedObjectWithData(const QByteArray& data) {
  QDataStream stream(data);
  if (!readHeader(stream, kObjectFormatVersion)) return std::nullopt;
  quint32 count = 0;
  stream >> count;
  Object object;
  for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
    QString key;
    quint8 kind = 0;
    stream >> key >> kind;
    if (kind == kTextKind) {
      QString text;
      stream >> text;
      object.insert(key, text);
    } else if (kind == kIntegerKind) {
      qint64 integer = 0;
      stream >> integer;
      object.insert(key, integer);
    } else {
      return std::nullopt;
    }
  }
  if (stream.status() != QDataStream::Ok || !stream.atEnd()) return std::nullopt;
  return object;
}

QString KeyedArchive::textForKey(const Object& object, const QString& key) {
  const auto found = object.constFind(key);
  if (found == object.cend()) return QString();
  const auto* text = std::get_if<QString>(&found.value());
  return text ? *text : QString();
}

qint64 KeyedArchive::integerForKey(const Object& object, const QString& key) {
  const auto found = object.constFind(key);
  if (found == object.cend()) return 0;
  const auto* integer = std::get_if<qint64>(&found.value());
  return integer ? *integer : 0;
}

}  // namespace platform
