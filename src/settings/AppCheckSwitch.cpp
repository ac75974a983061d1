#include "AppCheckSwitch.h"

#include <QDate>
#include <QDateTime>
#include <QThreadPool>
#include <QTime>
#include <optional>

#include "config/ServiceEndpoints.h"
#include "platform/env/Device.h"
#include "platform/env/Environment.h"
#include "platform/env/FirstFrame.h"
#include "platform/env/Http.h"
#include "platform/env/Log.h"
#include "platform/env/QuitGuard.h"
#include "platform/net/Json.h"
#include "platform/settings/UserDefaults.h"

namespace {

constexpr double kDownloadTimeoutSeconds = 5.0;
// The refresh has no one waiting for it, but a request left open holds a thread and a
// connection for as long as it lasts.
constexpr double kRefreshTimeoutSeconds = 15.0;
const QByteArray kServiceErrorAnswer = "-10000";

// The switch carried by an answer body: present only for a JSON object whose "isOpen" is
// a boolean, a number or a text. Anything else (null included) counts as no answer.
std::optional<bool> switchInAnswer(const QByteArray& body) {
  const std::optional<nlohmann::json> answer = platform::json::parse(body);
  if (!answer || !answer->is_object()) return std::nullopt;
  const auto member = answer->find("isOpen");
  if (member == answer->end()) return std::nullopt;
  if (!member->is_boolean() && !member->is_number() && !member->is_string()) return std::nullopt;
  return platform::json::boolValue(*member);
}

// Threads for work whose result only a later launch reads. Never destroyed: the process
// may end while a request is still open here, since no one waits for it at exit (the
// shared background queue is waited for when the application object goes away).
QThreadPool& laterLaunchQueue() {
  static QThreadPool* const queue = new QThreadPool;
  return *queue;
}

}  // namespace

bool AppCheckSwitch::waitForRefresh(int milliseconds) { return laterLaunchQueue().waitForDone(milliseconds); }

QString AppCheckSwitch::switchKey() { return QStringLiteral("checkSwitch") + u'_' + ServiceEndpoints::shortVersion(); }

bool AppCheckSwitch::isOpen(const QString& switchDate, const QString& appid) {
  _switchDate = switchDate;
  _appID = appid;
  const QString key = switchKey();
  if (!checkPara(key)) return downloadPara();
  const bool stored = getValueByParaName(key);
  asynchronousUpdatePara();
  return stored;
}

bool AppCheckSwitch::checkPara(const QString& key) const {
  return platform::UserDefaults::standardUserDefaults().objectForKey(key).isValid();
}

bool AppCheckSwitch::getValueByParaName(const QString& key) const {
  return platform::UserDefaults::standardUserDefaults().boolForKey(key);
}

void AppCheckSwitch::setSwitchPara(bool value, const QString& paraName) {
  platform::UserDefaults::standardUserDefaults().setBool(value, paraName);
}

QString AppCheckSwitch::requestUrl() const {
  return ServiceEndpoints::configParam(_appID, ServiceEndpoints::shortVersion(),
                                       platform::Device::advertisingIdentifier());
}

bool AppCheckSwitch::downloadPara() {
  const platform::HttpResponse response = platform::Http::get(requestUrl(), kDownloadTimeoutSeconds);
  if (!response.ok()) {
    platform::log(QStringLiteral("config request are error!"));
    return checkSwitchDate();
  }
  const std::optional<bool> open = switchInAnswer(response.body);
  if (!open) return false;
  setSwitchPara(*open, switchKey());
  return *open;
}

void AppCheckSwitch::asynchronousUpdatePara() {
  // Only a later launch reads the answer: the request (and loading the HTTP library for
  // it) can wait until this launch has drawn its first frame.
  // A refresh that ends once the quit has begun drops its answer instead of writing to
  // settings that are being torn down.
  platform::QuitGuard::watch();
  platform::FirstFrame::afterwards([url = requestUrl(), key = switchKey()] {
    laterLaunchQueue().start([url, key] {
      const platform::HttpResponse response = platform::Http::get(url, kRefreshTimeoutSeconds);
      platform::QuitGuard::unlessQuitting([&] {
        if (!response.ok()) {
          platform::log(QStringLiteral("asynchronousUpdatePara request error!"));
          return;
        }
        if (response.body == kServiceErrorAnswer) return;
        if (const std::optional<bool> open = switchInAnswer(response.body))
          platform::UserDefaults::standardUserDefaults().setBool(*open, key);
      });
    });
  });
}

bool AppCheckSwitch::checkSwitchDate() {
  if (_switchDate.isEmpty()) return false;
  const QDate date = QDate::fromString(_switchDate, QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid()) return false;
  // Local midnight at the start of that day, in the device's time zone.
  const QDateTime cutOff(date, QTime(0, 0), Qt::LocalTime);
  if (!(cutOff < platform::Environment::current().now())) return false;
  setSwitchPara(true, switchKey());
  return true;
}
