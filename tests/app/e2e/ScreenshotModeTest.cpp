// The nivora program's screenshot mode, run as a person runs it: against the reference
// services with the demo scenario, from an installation holding the sample contacts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/AddressBookDatabase.h"
#include "services/ReferenceServicesFixture.h"

namespace {

services::ServiceData demoScenario() {
  QString error;
  const std::optional<QByteArray> text = services::scenario::read(QStringLiteral("demo"), &error);
  const std::optional<services::ServiceData> data =
      text ? services::scenario::parse(*text, QDateTime::currentDateTimeUtc(), &error) : std::nullopt;
  EXPECT_TRUE(data.has_value()) << error.toStdString();
  return data.value_or(services::scenario::empty());
}

TEST(ScreenshotModeTest, WritesAPictureOfEveryStateAndExits) {
  services::ReferenceServicesFixture services(demoScenario());
  // The demo installation: its address book holds the sample contacts.
  const QString contacts = platform::AddressBookDatabase::contactsFilePath();
  QDir().mkpath(QFileInfo(contacts).path());
  ASSERT_TRUE(QFile::copy(QStringLiteral(NIVORA_DEMO_CONTACTS), contacts));
  QTemporaryDir pictures;

  QProcess nivora;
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
