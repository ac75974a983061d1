// nivora on a home that does not exist yet makes it, and says so once.
#include <QDir>
#include <QFileInfo>

#include "app/e2e/ProgramTest.h"
#include "platform/env/Paths.h"

namespace {

using HomeCreationTest = ProgramTest;

TEST_F(HomeCreationTest, MakesAMissingHomeAndSaysSoOnce) {
  const QString base = startServices();
  ASSERT_FALSE(base.isEmpty()) << servicesErrors().toStdString();
  const QString home = platform::Paths::home() + QStringLiteral("/new/installation");
  const QByteArray said = "nivora: created the installation home at " + home.toUtf8() + '\n';
  for (const int count : {1, 0}) {
    QProcess nivora;
    startNivora(nivora, base, {QStringLiteral("--home"), home, QStringLiteral("--exit-after-first-frame")});
    ASSERT_TRUE(nivora.waitForFinished(60000));
    const QByteArray errors = nivora.readAllStandardError();
    EXPECT_EQ(nivora.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(errors.count(said), count) << errors.toStdString();
    EXPECT_TRUE(QFileInfo(home).isDir());
  }
}

}  // namespace
