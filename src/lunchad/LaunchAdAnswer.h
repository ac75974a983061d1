#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace launchad {

// One ad description of the answer, read once.
struct LaunchAd {
  std::optional<QString> imgPath;  // "ImgPath" when it is text; absent otherwise
  QString downloadPath;            // "DownloadPath" when it is text; empty otherwise
  // "AppId" as plain "%@" formatting gives it: a number by its digits, text as it stands;
  // empty when absent or null.
  QString appId;
  nlohmann::json element;  // the description as listed: the library keeps the shown one (lunchDict)

  static LaunchAd of(const nlohmann::json& element);
};

// What the ad service's answer to "/ad/start/APPID.html" says. Top-level scalars count:
// the service answers a bare -10000 when it has no ad.
struct LaunchAdAnswer {
  enum class Kind {
    Ads,        // a non-empty array of ad descriptions, in the order to show them
    EmptyList,  // an empty array
    NoAd,       // not an array, and its integer value is -10000 (so also the text "-10000")
    Malformed,  // anything else: another scalar, an object, an empty body, not JSON
  };
  // A well-behaved service lists a few ads, and every ad listed costs a picture, a fade and
  // its reports on the main thread: the ads past this many are left out.
  static constexpr size_t kMostAds = 10;

  Kind kind = Kind::Malformed;
  std::vector<LaunchAd> ads;  // Kind::Ads only: at most kMostAds
  size_t leftOut = 0;         // Kind::Ads only: the ads past kMostAds

  static LaunchAdAnswer read(const QByteArray& body);
};

}  // namespace launchad
