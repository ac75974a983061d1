// The ad service's answer to the launch ad's request, as the library reads it
// (LaunchAdAnswer), and the cache file name each ad's "ImgPath" gives. The input is the whole
// body. Never a crash; the kind follows the parsed value alone (ads only from a non-empty
// array, at most kMostAds of them and the rest counted, in their order, each keeping its
// description as listed, its "ImgPath" and "DownloadPath" exactly when they are texts, and
// an "AppId" text that is empty only when the id is absent, null, text that is empty or a
// number past every finite value; no ad only from a scalar whose integer value is -10000);
// a file name is never empty, ".", "..", and never leaves the cache folder.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "lunchad/LaunchAdAnswer.h"
#include "lunchad/LaunchAdImageCache.h"
#include "platform/net/Json.h"

namespace {

using launchad::LaunchAdAnswer;

void check(bool property) {
  if (!property) std::abort();
}

std::optional<QString> textIn(const nlohmann::json& element, const char* key) {
  if (!element.is_object() || !element.contains(key)) return std::nullopt;
  return platform::json::stringValue(element[key]);
}

// An id read as no text: none given, or one that prints as nothing.
bool printsAsNothing(const nlohmann::json& element) {
  if (!element.is_object() || !element.contains("AppId")) return true;
  const nlohmann::json& id = element["AppId"];
  if (id.is_null()) return true;
  if (id.is_string()) return id.get<std::string>().empty();
  return id.is_number_float() && !std::isfinite(id.get<double>());
}

void checkAd(const launchad::LaunchAd& ad, const nlohmann::json& element) {
  check(ad.element == element);
  check(ad.imgPath == textIn(element, "ImgPath"));
  check(ad.downloadPath == textIn(element, "DownloadPath").value_or(QString()));
  check(ad.appId.isEmpty() == printsAsNothing(element));
  if (!ad.imgPath) return;
  const std::optional<QString> name = launchad::LaunchAdImageCache::fileNameOf(*ad.imgPath);
  if (!name) return;
  check(!name->isEmpty() && *name != QLatin1String(".") && *name != QLatin1String(".."));
  check(!name->contains(u'/') && !name->contains(QChar(u'\0')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const LaunchAdAnswer answer = LaunchAdAnswer::read(body);
  const std::optional<nlohmann::json> parsed = platform::json::parse(body);
  if (!parsed) {
    check(answer.kind == LaunchAdAnswer::Kind::Malformed);
    return 0;
  }
  if (parsed->is_array()) {
    if (parsed->empty()) {
      check(answer.kind == LaunchAdAnswer::Kind::EmptyList);
      return 0;
    }
    check(answer.kind == LaunchAdAnswer::Kind::Ads);
    check(answer.ads.size() == std::min(parsed->size(), LaunchAdAnswer::kMostAds));
    check(answer.ads.size() + answer.leftOut == parsed->size());
    for (size_t i = 0; i < answer.ads.size(); ++i) checkAd(answer.ads[i], (*parsed)[i]);
    return 0;
  }
  const bool noAd = !parsed->is_object() && platform::json::integerValue(*parsed) == -10000;
  check(answer.kind == (noAd ? LaunchAdAnswer::Kind::NoAd : LaunchAdAnswer::Kind::Malformed));
  check(answer.ads.empty() && answer.leftOut == 0);
  return 0;
}
