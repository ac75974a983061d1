#include "KeyedArchive.h"

#include <QDataStream>
#include <QIODevice>

namespace platform {
namespace {

constexpr quint32 kMagic = 0x4E564B41;
constexpr quint32 kFormatVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

}  // namespace

QByteArray KeyedArchive::archivedDataWithRootObject(const QStringList& list) {
  QByteArray data;
  QDataStream stream(&data, QIODevice::WriteOnly);
  stream.setVersion(kStreamVersion);
  stream << kMagic << kFormatVersion << list;
  return data;
}

std::optional<QStringList> KeyedArchive::unarchiveObjectWithData(const QByteArray& data) {
  QDataStream stream(data);
  stream.setVersion(kStreamVersion);
  quint32 magic = 0;
  quint32 version = 0;
  stream >> magic >> version;
  if (stream.status() != QDataStream::Ok || magic != kMagic || version != kFormatVersion) return std::nullopt;
  QStringList list;
  stream >> list;
  if (stream.status() != QDataStream::Ok || !stream.atEnd()) return std::nullopt;
  return list;
}

}  // namespace platform
