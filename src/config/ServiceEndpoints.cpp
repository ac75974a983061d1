#include "ServiceEndpoints.h"

#include <QUrl>

#include "BuildSettings.h"
#include "platform/env/Environment.h"

namespace {

QString setting(const char* environmentName, const char* built) {
  const QString overridden = platform::Environment::current().startupSetting(QString::fromLatin1(environmentName));
  QString value = overridden.isEmpty() ? QString::fromUtf8(built) : overridden;
  while (value.endsWith(u'/')) value.chop(1);
  return value;
}

// QString::arg would also expand "%1" inside a value, so the pieces are joined by hand.
QString fill(const QString& pattern, std::initializer_list<QString> values) {
  QString out;
  auto value = values.begin();
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    if (pattern.at(i) == u'%' && i + 1 < pattern.size() && pattern.at(i + 1) == u'@' && value != values.end()) {
      out += *value++;
      ++i;
    } else {
      out += pattern.at(i);
    }
  }
  return out;
}

}  // namespace

QString ServiceEndpoints::recordServiceBase() {
  return setting("NIVORA_RECORD_SERVICE_BASE", build_settings::RecordServiceBase);
}

QString ServiceEndpoints::apiServiceBase() {
  return setting("NIVORA_API_SERVICE_BASE", build_settings::ApiServiceBase);
}

QString ServiceEndpoints::adServiceBase() { return setting("NIVORA_AD_SERVICE_BASE", build_settings::AdServiceBase); }

QString ServiceEndpoints::analyticsCollectUrl() {
  return setting("NIVORA_COLLECT_URL", build_settings::AnalyticsCollectUrl);
}

QString ServiceEndpoints::storeWebAddress() {
  return setting("NIVORA_STORE_WEB_ADDRESS", build_settings::StoreWebAddress);
}

QString ServiceEndpoints::apiServiceHost() { return QUrl(apiServiceBase()).authority(); }

QString ServiceEndpoints::storeAppId() { return QString::fromUtf8(build_settings::StoreAppId); }

QString ServiceEndpoints::shortVersion() { return QString::fromUtf8(build_settings::ShortVersion); }

QString ServiceEndpoints::registerPhoneNum(const QString& appid, const QString& version, const QString& appleAdId,
                                           const QString& deviceToken, const QString& phoneNum) {
  return recordServiceBase() +
         fill(QStringLiteral(
                  "/missedcalls/RegisterPhoneNum.html?appid=%@&version=%@&appleAdId=%@&deviceToken=%@&PhoneNum=%@"),
              {appid, version, appleAdId, deviceToken, phoneNum});
}

QString ServiceEndpoints::missedCallsPage(int page, const QString& key, const QString& clientId,
                                          const QString& version) {
  return recordServiceBase() + fill(QStringLiteral("/missedcalls/%@-20.html?key=%@&clientId=%@&version=%@"),
                                    {QString::number(page), key, clientId, version});
}

QString ServiceEndpoints::downloadLink(const QString& clientid, const QString& link, const QString& idfa) {
  return recordServiceBase() +
         fill(QStringLiteral("/download/link.html?clientid=%@&link=%@&idfa=%@&mac="), {clientid, link, idfa});
}

QString ServiceEndpoints::configParam(const QString& appid, const QString& version, const QString& mid) {
  return apiServiceBase() +
         fill(QStringLiteral("/DynamicCDN/ConfigParam.html?appid=%@&version=%@&mid=%@"), {appid, version, mid});
}

QString ServiceEndpoints::hitAndDownLoad(const QString& apiHost, const QString& advertisedId, const QString& appid,
                                         const QString& version, const QString& omid, const QString& appleAdId) {
  return fill(
      QStringLiteral(
          "http://%@/DynamicCDN/HitAndDownLoad/2-1-%@.html?appid=%@&version=%@&mid=&omid=%@&MacCode=&AppleAdId=%@"),
      {apiHost, advertisedId, appid, version, omid, appleAdId});
}

QString ServiceEndpoints::storeLookup(const QString& storeId) {
  return QStringLiteral("http://") + storeWebAddress() + fill(QStringLiteral("/lookup?id=%@"), {storeId});
}

QString ServiceEndpoints::storeProductPage(const QString& storeId) {
  return QStringLiteral("http://") + storeWebAddress() + fill(QStringLiteral("/app/id%@?mt=8"), {storeId});
}

QString ServiceEndpoints::newMessageWithFill(const QString& appid) {
  return apiServiceBase() + fill(QStringLiteral("/NewMessageWithFill/%@.html"), {appid});
}

QString ServiceEndpoints::adStart(const QString& appid) {
  return adServiceBase() + fill(QStringLiteral("/ad/start/%@.html"), {appid});
}

QString ServiceEndpoints::extendActive(const QString& appid, const QString& version, const QString& macCode,
                                       const QString& appleAdId, const QString& omid) {
  return adServiceBase() +
         fill(QStringLiteral("/extend/active.html?appid=%@&version=%@&mid=&MacCode=%@&AppleAdId=%@&omid=%@"),
              {appid, version, macCode, appleAdId, omid});
}
