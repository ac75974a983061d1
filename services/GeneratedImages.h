#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <mutex>
#include <optional>

namespace services {

// The images the services hand out (launch ads, push icons, banner ads), drawn here so
// nothing is taken from elsewhere. Names:
//   ad[-VARIANT].png      640 x 1136, a full-screen launch ad
//   icon[-VARIANT].png    120 x 120, a push-message icon
//   banner[-VARIANT].png  640 x 100, a banner ad
// VARIANT (1-32 letters, digits, "_") changes the colours, so a test can ask for a new image.
// Each is PNG, or JPEG under the extension ".jpg" instead of ".png" (ad images come in
// either form).
class GeneratedImages {
 public:
  // The encoded image; nothing for any other name. Safe from any thread.
  std::optional<QByteArray> encoded(const QString& name) const;

 private:
  static constexpr size_t cacheLimit = 64;
  mutable std::mutex mutex_;
  mutable std::map<QString, QByteArray> cache_;  // guarded by mutex_; at most cacheLimit names
};

}  // namespace services
