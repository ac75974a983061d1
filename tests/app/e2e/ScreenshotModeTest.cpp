// The nivora program's screenshot mode, run as a person runs it: nivora-services with the
// demo scenario, and nivora from an installation holding the sample contacts. Both run as
// programs of their own (the test process starts no threads before it starts them).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/AddressBookDatabase.h"

namespace {

class ScreenshotModeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    services_.terminate();
    services_.waitForFinished(10000);
  }

  // Starts the reference services on a free port; their base URL, or "" when they did not start.
  QString startServices() {
    services_.start(QStringLiteral(NIVORA_SERVICES_PATH),
                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--scenario"), QStringLiteral("demo")});
    if (!services_.waitForReadyRead(30000)) return {};
    const QString line = QString::fromUtf8(services_.readLine()).trimmed();
    return line.startsWith(QLatin1String("listening on ")) ? line.mid(13) : QString();
  }

  QProcess services_;
};

TEST_F(ScreenshotModeTest, WritesAPictureOfEveryStateAndExits) {
  const QString base = startServices();
  ASSERT_FALSE(base.isEmpty()) << services_.readAllStandardError().toStdString();
  const QString contacts = platform::AddressBookDatabase::contactsFilePath();
  QDir().mkpath(QFileInfo(contacts).path());
  ASSERT_TRUE(QFile::copy(QStringLiteral(NIVORA_DEMO_CONTACTS), contacts));
  QTemporaryDir pictures;

  QProcess nivora;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"NIVORA_RECORD_SERVICE_BASE", "NIVORA_API_SERVICE_BASE", "NIVORA_AD_SERVICE_BASE"}) {
    environment.insert(QString::fromLatin1(name), base);
  }
  environment.insert(QStringLiteral("NIVORA_COLLECT_URL"), base + QStringLiteral("/collect"));
  nivora.setProcessEnvironment(environment);
  nivora.start(QStringLiteral(NIVORA_APP_PATH),
               {QStringLiteral("--home"), qEnvironmentVariable("NIVORA_HOME"), QStringLiteral("--screenshots"),
                pictures.path()});
  ASSERT_TRUE(nivora.waitForFinished(90000));
  EXPECT_EQ(nivora.exitCode(), 0) << nivora.readAllStandardError().toStdString();

  const QStringList written = QString::fromUtf8(nivora.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  const QStringList files = QDir(pictures.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
  EXPECT_EQ(written.size(), files.size());
  for (const char* state : {"01-registration.png", "02-registration-invalid-number.png", "03-registration-offline.png",
                            "04-guide.png", "05-access-prompt.png", "06-guide-access-granted.png", "07-records.png",
                            "08-records-edit-mode.png", "09-guide-access-refused.png"}) {
    EXPECT_TRUE(files.contains(QLatin1String(state))) << state;
  }
  for (const QString& file : files) {
    EXPECT_EQ(QImage(QDir(pictures.path()).filePath(file)).size(), QSize(640, 1136)) << file.toStdString();
  }
}

}  // namespace
