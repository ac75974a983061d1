#include "platform/env/KeptFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/env/Log.h"

namespace platform {

QString keptText(const QString& path, const std::function<bool(const QString&)>& accept,
                 const std::function<QString()>& make, bool* saved) {
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    const QString kept = QString::fromUtf8(file.readAll()).trimmed();
    if (accept(kept)) {
      if (saved) *saved = true;
      return kept;
    }
  }
  const QString value = make();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile out(path);
  const QByteArray bytes = value.toUtf8();
  const bool written = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
  if (saved) *saved = written;
  return value;
}

void setCorruptFileAside(const QString& path, const QString& owner, const QString& what) {
  const QString kept = path + QStringLiteral(".corrupt-") +
                       QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
  QFile::rename(path, kept);
  log(QStringLiteral("%1: unreadable %2 moved to %3").arg(owner, what, kept));
}

}  // namespace platform
