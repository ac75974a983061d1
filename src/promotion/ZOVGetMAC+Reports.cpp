// Hit and link reports, the pending list of hit reports and what start-up does with it.
#include <QByteArray>
#include <QCoreApplication>
#include <mutex>

#include "PendingHitReports.h"
#include "PromotionLinks.h"
#include "ZOVGetMAC.h"
#include "config/ServiceEndpoints.h"
#include "platform/env/BackgroundReports.h"
#include "platform/env/Device.h"
#include "platform/env/Http.h"
#include "platform/env/Log.h"
#include "platform/env/QuitGuard.h"
#include "platform/settings/KeyedArchive.h"
#include "platform/settings/UserDefaults.h"
#include "tracking/PMAnalyticsAPI.h"

namespace {

const QByteArray kAccepted = "10000";
// At most this many pending ids are reported again per start; the rest wait.
constexpr int kRetriesPerStart = 5;
// The advertising identifier exists from this system version on.
constexpr double kAdvertisingIdSystemVersion = 6.0;

// Every read-change-store of the pending list holds this, so reports that end at the same
// time keep each other's changes.
std::mutex& unpassListMutex() {
  static std::mutex mutex;
  return mutex;
}

// The ids of first reports not ended yet, once per report. Guarded by unpassListMutex().
QStringList& unconfirmedIds() {
  static auto* const ids = new QStringList;  // reports may end while statics go
  return *ids;
}

platform::BackgroundReports& reports() {
  static auto* const shared = new platform::BackgroundReports;  // reports may end while statics go
  return *shared;
}

void runReport(std::function<void()> report, std::function<void()> dropped = {}) {
  reports().run(std::move(report), std::move(dropped));
}

QString advertisingIdentifier() {
  if (platform::Device::systemVersionNumber() < kAdvertisingIdSystemVersion) return QString();
  return platform::Device::advertisingIdentifier();
}

// Through the reporting gate, which alerts when the application registered no scrambler;
// the report then goes with the value left empty rather than in the clear.
QString scrambled(const QString& text) {
  if (text.isEmpty()) return text;
  return PMAnalyticsAPI::EncodingString(text).value_or(QString());
}

// Reads, changes (when `change` says so) and stores the pending list as one step.
void changePendingList(const std::function<bool(QStringList& pending)>& change) {
  std::lock_guard lock(unpassListMutex());
  QStringList pending = platform::UserDefaults::standardUserDefaults().stringArrayForKey(kUnpassListKey);
  if (change(pending)) platform::UserDefaults::standardUserDefaults().setObject(pending, kUnpassListKey);
}

// A first report ends: its id is no longer unconfirmed, and `change` runs on the list.
void endFirstReport(const QString& appId, const std::function<void()>& change) {
  {
    std::lock_guard lock(unpassListMutex());
    unconfirmedIds().removeOne(appId);
  }
  change();
}

void removePending(const QString& appId) {
  changePendingList([&appId](QStringList& pending) { return pending.removeAll(appId) > 0; });
}

void addPending(const QString& appId) {
  changePendingList([&appId](QStringList& pending) {
    if (pending.contains(appId)) return false;
    pending.append(appId);
    pending = PendingHitReports::newestWithinBound(pending, PendingHitReports::Notes::Logged);
    return true;
  });
}

// Once the quit has begun no report writes settings: the ids of first reports still under
// way are not confirmed, so they are pending from then on, as a refused report's would be.
void keepUnconfirmedAtQuit() {
  static std::once_flag connected;
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return;
  std::call_once(connected, [application] {
    QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] {
      QStringList ids;
      {
        std::lock_guard lock(unpassListMutex());
        ids = unconfirmedIds();
      }
      for (const QString& id : ids) addPending(id);
    });
  });
}

// The end of a report, unless the quit has begun (then only a log line).
void afterReport(const QString& appId, const std::function<void()>& end) {
  if (platform::QuitGuard::unlessQuitting(end)) return;
  platform::log(QStringLiteral(
                    "ZOVGetMAC: the hit report for %1 ended after the quit began; the pending list is left as the quit "
                    "stored it")
                    .arg(appId));
}

}  // namespace

QStringList ZOVGetMAC::idsOfArchivedEntries(const QStringList& entries) {
  QStringList ids;
  for (const QString& entry : entries) {
    const qsizetype comma = entry.indexOf(u',');
    if (comma > 0) ids << entry.left(comma);
  }
  return ids;
}

void ZOVGetMAC::waitForReports() { reports().waitUntilAllEnded(); }

QStringList ZOVGetMAC::getUnPassListDictionary() const {
  return PendingHitReports::storedIds(platform::UserDefaults::standardUserDefaults());
}

void ZOVGetMAC::startWithAppID(const QString& appId, int clientType) {
  _MyAppId = appId;
  _cType = clientType;
  migrateArchivedUnpassList();
  QStringList pending;
  {
    std::lock_guard lock(unpassListMutex());
    const QStringList stored = getUnPassListDictionary();
    pending = PendingHitReports::retried(stored, PendingHitReports::Notes::Logged);
    if (pending != stored) platform::UserDefaults::standardUserDefaults().setObject(pending, kUnpassListKey);
  }
  for (const QString& id : pending.mid(0, kRetriesPerStart)) AssainDownLoad(id, true);
}

void ZOVGetMAC::migrateArchivedUnpassList() {
  platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
  std::lock_guard lock(unpassListMutex());
  if (defaults.boolForKey(kUnpassListNewCheckKey)) return;
  defaults.setObject(QStringLiteral("1"), kUnpassListNewCheckKey);
  const QVariant stored = defaults.objectForKey(kUnpassListKey);
  if (stored.typeId() != QMetaType::QByteArray) return;
  const std::optional<QStringList> entries = platform::KeyedArchive::unarchiveObjectWithData(stored.toByteArray());
  if (!entries) platform::log(QStringLiteral("ZOVGetMAC: the archived pending list could not be read; it is dropped"));
  if (!entries || entries->isEmpty()) {
    defaults.removeObjectForKey(kUnpassListKey);
    return;
  }
  defaults.setObject(idsOfArchivedEntries(*entries), kUnpassListKey);
}

void ZOVGetMAC::AssainDownLoad(const QString& appId, bool isDel) {
  if (!PromotionLinks::isStoreId(appId)) {
    if (!appId.isEmpty())
      platform::log(QStringLiteral("ZOVGetMAC: \"%1\" is no store id; no hit report is sent").arg(appId));
    if (isDel) removePending(appId);
    return;
  }
  const QString url = ServiceEndpoints::hitAndDownLoad(
      ServiceEndpoints::apiServiceHost(), appId, _MyAppId, ServiceEndpoints::shortVersion(),
      scrambled(platform::Device::crossApplicationIdentifier()), scrambled(advertisingIdentifier()));
  platform::QuitGuard::watch();
  // A first report dropped unsent is pending like a refused one; a dropped retry keeps its place.
  std::function<void()> dropped;
  if (!isDel) {
    keepUnconfirmedAtQuit();
    {
      std::lock_guard lock(unpassListMutex());
      unconfirmedIds().append(appId);
    }
    dropped = [appId] { afterReport(appId, [&appId] { endFirstReport(appId, [&appId] { addPending(appId); }); }); };
  }
  runReport(
      [url, appId, isDel] {
        const platform::HttpResponse response = platform::Http::get(url, platform::BackgroundReports::kTimeoutSeconds);
        const bool accepted = response.ok() && response.body == kAccepted;
        afterReport(appId, [&] {
          if (!isDel) {
            endFirstReport(appId, [&] { accepted ? removePending(appId) : addPending(appId); });
          } else if (accepted) {
            removePending(appId);
          } else {
            // To the back, so that ids the service keeps refusing do not hold up the ids behind them.
            changePendingList([&appId](QStringList& pending) {
              if (pending.removeAll(appId) == 0) return false;
              pending.append(appId);
              return true;
            });
          }
        });
      },
      std::move(dropped));
}

void ZOVGetMAC::AssainDownLoadLink(const QString& link) {
  const QString url = ServiceEndpoints::downloadLink(_MyAppId, link, advertisingIdentifier());
  runReport([url] { platform::Http::get(url, platform::BackgroundReports::kTimeoutSeconds); });
}
