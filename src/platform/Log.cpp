#include "Log.h"

#include <QDateTime>
#include <cstdio>
#include <mutex>

namespace platform {

void log(const QString& text) {
  static std::mutex mutex;
  // The local-time conversion is inside the lock: glibc's time-zone state is not safe
  // for concurrent first use.
  std::lock_guard lock(mutex);
  const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")).toUtf8() +
                          text.toUtf8() + '\n';
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
  std::fflush(stderr);
}

}  // namespace platform
