// The nivora program's screenshot mode, run as a person runs it: nivora-services with the
// demo scenario, and nivora from an installation holding the sample contacts.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/e2e/ProgramTest.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/env/Http.h"
#include "platform/net/Json.h"

namespace {

using ScreenshotModeTest = ProgramTest;

TEST_F(ScreenshotModeTest, WritesAPictureOfEveryStateAndExits) {
  const QString base = startServices();
  ASSERT_FALSE(base.isEmpty()) << servicesErrors().toStdString();
  const QString contacts = platform::AddressBookDatabase::contactsFilePath();
  QDir().mkpath(QFileInfo(contacts).path());
  ASSERT_TRUE(QFile::copy(QStringLiteral(NIVORA_DEMO_CONTACTS), contacts));
  QTemporaryDir pictures;

  QProcess nivora;
  startNivora(nivora, base,
              {QStringLiteral("--home"), qEnvironmentVariable("NIVORA_HOME"), QStringLiteral("--screenshots"),
               pictures.path()});
  ASSERT_TRUE(nivora.waitForFinished(90000));
  EXPECT_EQ(nivora.exitCode(), 0) << nivora.readAllStandardError().toStdString();

  const QStringList written = QString::fromUtf8(nivora.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  const QStringList files = QDir(pictures.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
  EXPECT_EQ(written.size(), files.size());
  for (const char* state :
       {"01-registration.png", "02-registration-invalid-number.png", "03-registration-offline.png", "04-guide.png",
        "05-access-prompt.png", "06-guide-access-granted.png", "07-records.png", "08-records-edit-mode.png",
        "09-push-banner.png", "10-push-banner-no-icon.png", "11-store-sheet.png", "12-guide-access-refused.png",
        "14-records-badge.png", "20-guide-after-about.png", "21-launch-ad-cover.png", "22-launch-ad-shown.png",
        "23-launch-ad-cover-480.png", "24-launch-ad-shown-480.png", "25-push-alert.png"}) {
    EXPECT_TRUE(files.contains(QLatin1String(state))) << state;
  }
  // The handset's screen, save for the launch ad's pictures on a 480-point screen.
  for (const QString& file : files) {
    const QSize screen = file.endsWith(QLatin1String("-480.png")) ? QSize(640, 960) : QSize(640, 1136);
    EXPECT_EQ(QImage(QDir(pictures.path()).filePath(file)).size(), screen) << file.toStdString();
  }
}

// The services' state in scenario form (the calls, the switch, ads, messages, products).
nlohmann::json servicesScenario(const QString& base) {
  platform::HttpRequest request;
  request.url = base + QStringLiteral("/admin/state");
  request.timeoutSeconds = 5;
  const platform::HttpResponse response = platform::Http::sendSynchronous(request);
  const std::optional<nlohmann::json> state = platform::json::parse(response.body);
  return state && state->is_object() ? state->value("scenario", nlohmann::json()) : nlohmann::json();
}

// A newcomer's first try: no home of his own, no address book imported.
TEST_F(ScreenshotModeTest, NeedsNoPreparedHomeAndLeavesTheServicesCallsAsTheyWere) {
  const QString base = startServices();
  ASSERT_FALSE(base.isEmpty()) << servicesErrors().toStdString();
  const nlohmann::json before = servicesScenario(base);
  ASSERT_TRUE(before.is_object());
  QTemporaryDir pictures;

  QProcess nivora;
  startNivora(nivora, base, {QStringLiteral("--screenshots"), pictures.path()});
  ASSERT_TRUE(nivora.waitForFinished(90000));
  EXPECT_EQ(nivora.exitCode(), 0) << nivora.readAllStandardError().toStdString();
  const QStringList files = QDir(pictures.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
  EXPECT_TRUE(files.contains(QStringLiteral("26-records-search.png"))) << files.join(u' ').toStdString();
  EXPECT_TRUE(files.contains(QStringLiteral("27-records-grouped.png"))) << files.join(u' ').toStdString();
  EXPECT_TRUE(files.contains(QStringLiteral("28-records-keyboard-row.png"))) << files.join(u' ').toStdString();
  EXPECT_TRUE(files.contains(QStringLiteral("29-records-keyboard-button.png"))) << files.join(u' ').toStdString();
  EXPECT_EQ(servicesScenario(base), before);
}

}  // namespace
