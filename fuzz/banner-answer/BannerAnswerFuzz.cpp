// The ad network's answer to a banner request, as the settings screen's banner reads it
// (BannerAnswer). The first byte picks what is checked, the rest is the input:
//   0  the input is the whole body. Never a crash; an ad only from an object whose code is
//      the success code, with an image the banner may fetch (http or https, with a host)
//      and a link that is empty or one as well; every refusal is one of the three texts;
//      a code sent as numeral text reads as the same code sent as a number.
//   1  the input is the image address of an answer that is otherwise valid: an answer whose
//      code is not the success code never shows an ad, and an absolute http address always
//      does, on its own host.
#include <QUrl>
#include <cstdint>
#include <cstdlib>

#include "maker/ServiceAnswer.h"
#include "platform/net/Json.h"
#include "settings/BannerAnswer.h"

namespace {

const QUrl kRequest(QStringLiteral("http://127.0.0.1:8080/banner/ad.json?unit=unit-1"));

void check(bool property) {
  if (!property) std::abort();
}

bool mayFetch(const QUrl& url) {
  return (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) && !url.host().isEmpty();
}

void wholeBody(const QByteArray& body) {
  const std::variant<BannerAnswer::Ad, QString> read = BannerAnswer::read(body, kRequest);
  const std::optional<nlohmann::json> answer = platform::json::parse(body);
  const bool coded = answer && platform::service_answer::returnCode(*answer).has_value();
  const bool success = answer && platform::service_answer::isSuccess(*answer);
  if (const auto* ad = std::get_if<BannerAnswer::Ad>(&read)) {
    check(success);
    check(mayFetch(ad->imageUrl));
    check(ad->clickUrl.isEmpty() || mayFetch(ad->clickUrl));
  } else {
    const char* expected = !coded ? "unreadable answer" : !success ? "no ad to show" : "the ad has no image";
    check(std::get<QString>(read) == QLatin1String(expected));
  }
  if (!answer || !answer->is_object()) return;
  const auto found = answer->find("ReturnCode");
  if (found == answer->end() || !found->is_number_integer()) return;
  nlohmann::json asText = *answer;
  asText["ReturnCode"] = found->dump();
  const std::variant<BannerAnswer::Ad, QString> again =
      BannerAnswer::read(QByteArray::fromStdString(asText.dump()), kRequest);
  check(read.index() == again.index());
  if (const auto* ad = std::get_if<BannerAnswer::Ad>(&read)) {
    check(std::get<BannerAnswer::Ad>(again).imageUrl == ad->imageUrl);
    check(std::get<BannerAnswer::Ad>(again).clickUrl == ad->clickUrl);
  } else {
    check(std::get<QString>(again) == std::get<QString>(read));
  }
}

void imageAddress(const QByteArray& input) {
  const std::string text = QString::fromUtf8(input).toStdString();
  nlohmann::json answer = {{"ReturnCode", 10000}, {"ImageUrl", text}, {"ClickUrl", text}};
  (void)BannerAnswer::read(QByteArray::fromStdString(answer.dump()), kRequest);

  answer["ReturnCode"] = -10000;
  check(std::holds_alternative<QString>(BannerAnswer::read(QByteArray::fromStdString(answer.dump()), kRequest)));

  const QString image =
      QStringLiteral("http://ads.example/") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(input)));
  answer = {{"ReturnCode", "10000"}, {"ImageUrl", image.toStdString()}};
  const std::variant<BannerAnswer::Ad, QString> read =
      BannerAnswer::read(QByteArray::fromStdString(answer.dump()), kRequest);
  const auto* ad = std::get_if<BannerAnswer::Ad>(&read);
  check(ad != nullptr);
  check(ad->imageUrl.scheme() == QLatin1String("http") && ad->imageUrl.host() == QLatin1String("ads.example"));
  check(ad->clickUrl.isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray input(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  if (data[0] % 2 == 0) {
    wholeBody(input);
  } else {
    imageAddress(input);
  }
  return 0;
}
