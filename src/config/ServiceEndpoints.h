#pragma once

#include <QString>

// The maker's three services and the analytics collection endpoint. Every request URL
// of the app is built here. Placeholders are filled in the order the services expect,
// and values are inserted exactly as given: the services read them unescaped.
class ServiceEndpoints {
 public:
  // Base URLs: the build's settings, unless the program was started with others
  // (NIVORA_RECORD_SERVICE_BASE, NIVORA_API_SERVICE_BASE, NIVORA_AD_SERVICE_BASE,
  // NIVORA_COLLECT_URL: platform::Environment::startupSetting), which points a build at
  // another instance.
  static QString recordServiceBase();
  static QString apiServiceBase();
  static QString adServiceBase();
  static QString analyticsCollectUrl();
  // The application store's web pages: host (and path), no scheme. A link under it, with
  // "http://" or "https://", is a store link. NIVORA_STORE_WEB_ADDRESS overrides it.
  static QString storeWebAddress();
  // The platform API's host (with port, if any), for callers that build "http://" + host + path.
  static QString apiServiceHost();

  static QString storeAppId();
  static QString shortVersion();  // "CFBundleShortVersionString"

  static QString registerPhoneNum(const QString& appid, const QString& version, const QString& appleAdId,
                                  const QString& deviceToken, const QString& phoneNum);
  static QString missedCallsPage(int page, const QString& key, const QString& clientId, const QString& version);
  static QString downloadLink(const QString& clientid, const QString& link, const QString& idfa);
  static QString configParam(const QString& appid, const QString& version, const QString& mid);
  static QString hitAndDownLoad(const QString& apiHost, const QString& advertisedId, const QString& appid,
                                const QString& version, const QString& omid, const QString& appleAdId);
  // The store's product look-up (JSON) and product page for a store id.
  static QString storeLookup(const QString& storeId);
  static QString storeProductPage(const QString& storeId);
  static QString newMessageWithFill(const QString& appid);
  static QString adStart(const QString& appid);
  static QString extendActive(const QString& appid, const QString& version, const QString& macCode,
                              const QString& appleAdId, const QString& omid);
};
