#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// nivora-services run as a program of its own, for tests whose process must have no other
// thread when it forks or starts programs. Stopped when destroyed.
namespace testing_support {

class ServicesProgram {
 public:
  ~ServicesProgram() {
    process_.terminate();
    process_.waitForFinished(10000);
  }

  // Starts the program at `path` on a free port with the further arguments; its base URL,
  // or "" when it did not start (errors() says why).
  QString start(const QString& path, const QStringList& arguments = {}) {
    process_.start(path, QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    if (!process_.waitForReadyRead(30000)) return {};
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    return line.startsWith(QLatin1String("listening on ")) ? line.mid(13) : QString();
  }
  QString errors() { return QString::fromUtf8(process_.readAllStandardError()); }

 private:
  QProcess process_;
};

}  // namespace testing_support
