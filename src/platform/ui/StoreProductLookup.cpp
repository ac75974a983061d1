#include "StoreProductLookup.h"

#include "PictureReader.h"
#include "maker/ServiceAnswer.h"
#include "platform/env/Http.h"
#include "platform/env/Log.h"
#include "platform/net/Json.h"

namespace ui::StoreProductLookup {
namespace {

// Icons are 120 x 120 pixels; anything near this bound is not an icon.
constexpr qint64 kMaximumIconBytes = 1024 * 1024;

QString text(const nlohmann::json& product, const char* key) {
  const auto found = product.find(key);
  return found == product.end() ? QString() : platform::json::stringValue(*found).value_or(QString());
}

bool isWebLink(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QImage iconAt(const QUrl& url) {
  if (!isWebLink(url)) return {};
  platform::HttpRequest request;
  request.url = url.toString(QUrl::FullyEncoded);
  request.timeoutSeconds = kTimeoutSeconds;
  request.maximumBodyBytes = kMaximumIconBytes;
  const platform::HttpResponse answer = platform::Http::sendSynchronous(request);
  QImage icon;
  if (answer.ok() && answer.status == 200)
    icon = PictureReader::fromData(answer.body, QSizeF(kIconPoints, kIconPoints), PictureReader::Decode::ShrunkToPlace,
                                   QStringLiteral("store sheet icon"));
  if (icon.isNull()) {
    platform::log(QStringLiteral("store sheet: no icon from %1").arg(request.url));
    return {};
  }
  // The store's icons are drawn for the handset's pixels.
  icon.setDevicePixelRatio(PictureReader::kPixelsPerPoint);
  return icon;
}

}  // namespace

std::optional<StoreProductDetails> read(const QByteArray& body) {
  const std::optional<nlohmann::json> answer = platform::service_answer::successfulAnswer(body);
  if (!answer) return std::nullopt;
  const auto product = answer->find("Product");
  if (product == answer->end() || !product->is_object()) return std::nullopt;
  StoreProductDetails details;
  details.identifier = text(*product, "id");
  details.name = text(*product, "name");
  details.seller = text(*product, "seller");
  details.description = text(*product, "description");
  details.link = QUrl(text(*product, "link"), QUrl::StrictMode);
  details.iconUrl = QUrl(text(*product, "iconUrl"), QUrl::StrictMode);
  if (details.name.trimmed().isEmpty() || !isWebLink(details.link)) return std::nullopt;
  return details;
}

std::optional<StoreProductDetails> fetch(const QString& lookupUrl) {
  platform::HttpRequest request;
  request.url = lookupUrl;
  request.timeoutSeconds = kTimeoutSeconds;
  const platform::HttpResponse answer = platform::Http::sendSynchronous(request);
  std::optional<StoreProductDetails> details;
  if (answer.ok() && answer.status == 200) details = read(answer.body);
  if (!details) {
    platform::log(QStringLiteral("store sheet: no product from %1 (error %2, HTTP %3)")
                      .arg(lookupUrl)
                      .arg(answer.error)
                      .arg(answer.status));
    return std::nullopt;
  }
  details->icon = iconAt(details->iconUrl);
  return details;
}

}  // namespace ui::StoreProductLookup
