#include "Log.h"

#include <QDateTime>
#include <cstdio>
#include <mutex>

namespace platform {

void log(const QString& text) {
  static std::mutex mutex;
  const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")).toUtf8() +
                          text.toUtf8() + '\n';
  std::lock_guard lock(mutex);
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
  std::fflush(stderr);
}

}  // namespace platform
