#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

namespace ui {

// One application of the store, as its sheet shows it.
struct StoreProductDetails {
  QString identifier;
  QString name;
  QString seller;
  QString description;
  QUrl link;     // the product's store web page; always http or https
  QUrl iconUrl;  // may be empty
  QImage icon;   // null when there is none, it could not be fetched or was far too large
};

// The store's product look-up: {"ReturnCode": 10000, "Product": {"id", "name", "seller",
// "description", "iconUrl", "link"}}.
namespace StoreProductLookup {

// Each of the two exchanges (answer, icon) gives up after this long.
inline constexpr double kTimeoutSeconds = 10;
// The sheet shows the icon in a square of this many points.
inline constexpr double kIconPoints = 60;

// The product of a look-up answer; nothing unless the answer carries the success code, read
// as every exchange reads it (platform::service_answer), and a product with a name and an
// http or https link, so a sheet never shows half a product or hands the system a link of
// another kind.
std::optional<StoreProductDetails> read(const QByteArray& body);

// Asks the look-up at `lookupUrl` and fetches the product's icon. Nothing when the store
// does not know the product or cannot be reached, answers other than HTTP 200 or gives
// an unusable answer (read()); an icon that cannot be fetched only leaves `icon` null.
// REQUIRES: not the main thread (blocks for up to two time-outs).
std::optional<StoreProductDetails> fetch(const QString& lookupUrl);

}  // namespace StoreProductLookup
}  // namespace ui
