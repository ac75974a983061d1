// The ad service's answer to the launch ad's request, as the library reads it
// (LunchAdAnswer), and the cache file name each ad's "ImgPath" gives. The input is the whole
// body. Never a crash; the kind follows the parsed value alone (ads only from a non-empty
// array, at most kMostAds of them and the rest counted, in their order; no ad only from a
// scalar whose integer value is -10000); a file name is never empty, ".", "..", and never
// leaves the cache folder.
#include <cstdint>
#include <cstdlib>

#include "lunchad/LunchAdAnswer.h"
#include "lunchad/LunchAdImageCache.h"
#include "platform/Json.h"

namespace {

using lunchad::LunchAdAnswer;

void check(bool property) {
  if (!property) std::abort();
}

void checkFileName(const nlohmann::json& ad) {
  if (!ad.is_object() || !ad.contains("ImgPath")) return;
  const std::optional<QString> imgPath = platform::json::stringValue(ad["ImgPath"]);
  if (!imgPath) return;
  const std::optional<QString> name = lunchad::LunchAdImageCache::fileNameOf(*imgPath);
  if (!name) return;
  check(!name->isEmpty() && *name != QLatin1String(".") && *name != QLatin1String(".."));
  check(!name->contains(u'/') && !name->contains(QChar(u'\0')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const LunchAdAnswer answer = LunchAdAnswer::read(body);
  const std::optional<nlohmann::json> parsed = platform::json::parse(body);
  if (!parsed) {
    check(answer.kind == LunchAdAnswer::Kind::Malformed);
    return 0;
  }
  if (parsed->is_array()) {
    if (parsed->empty()) {
      check(answer.kind == LunchAdAnswer::Kind::EmptyList);
      return 0;
    }
    check(answer.kind == LunchAdAnswer::Kind::Ads);
    check(answer.ads.size() == std::min(parsed->size(), LunchAdAnswer::kMostAds));
    check(answer.ads.size() + answer.leftOut == parsed->size());
    for (size_t i = 0; i < answer.ads.size(); ++i) {
      check(answer.ads[i] == (*parsed)[i]);
      checkFileName(answer.ads[i]);
    }
    return 0;
  }
  const bool noAd = !parsed->is_object() && platform::json::integerValue(*parsed) == -10000;
  check(answer.kind == (noAd ? LunchAdAnswer::Kind::NoAd : LunchAdAnswer::Kind::Malformed));
  check(answer.ads.empty() && answer.leftOut == 0);
  return 0;
}
