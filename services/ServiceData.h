#pragma once

#include <QDateTime>
#include <QString>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "ResultCodes.h"

// The whole state of the reference services. Plain data: ServiceState guards it.
namespace services {

struct MissedCall {
  QString caller;  // as the network reported it; "" for a withheld number
  QDateTime time;
};

struct Registration {
  QString number;
  QString deviceToken;
  QString appleAdId;
  QString version;
  QDateTime time;
};

struct FeedbackEntry {
  qint64 id = 0;
  QString user;  // "" on a reply means: to every user
  bool fromSupport = false;
  QString text;
  QDateTime time;
};

// An application of the store, as its look-up and product page show it.
struct StoreProduct {
  QString name;
  QString seller;
  QString description;
};

struct ServiceData {
  QString appId;           // the one application the services know (`StoreAppId`)
  QString feedbackAppKey;  // the feedback kit's application key (`AnalyticsAppKey`)
  QString bannerUnitId;    // the banner ad unit (`BannerAdUnitId`)

  // Per registered-or-not number, newest first; calls with the same time keep their order.
  std::map<QString, std::vector<MissedCall>> missedCalls;
  std::vector<Registration> registrations;

  std::map<QString, bool> switchByVersion;  // versions not listed read closed

  // Answers stored as the services send them; strings may hold "{base}", replaced per request.
  nlohmann::json launchAds = nlohmann::json::array();  // empty: no ad (-10000)
  nlohmann::json messages = codes::NoMessage;          // {"Main", "Supply"} or a sentinel number

  std::vector<FeedbackEntry> feedback;  // in id order
  qint64 nextFeedbackId = 1;

  bool bannerAvailable = false;
  QString bannerLink;

  std::map<QString, StoreProduct> products;  // by store id (digits)
};

}  // namespace services
