#include "support/TestHome.h"

#include <QDir>
#include <QTemporaryDir>

namespace testing_support {
namespace {

QTemporaryDir& home() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/nivora-test-XXXXXX"));
  return dir;
}

}  // namespace

QString testHome() { return home().path(); }

}  // namespace testing_support
