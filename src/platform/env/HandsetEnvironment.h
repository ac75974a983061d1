#pragma once

#include <QSize>
#include <QString>
#include <mutex>
#include <optional>

#include "platform/env/Environment.h"

namespace platform {

// A simulated handset: the installation home, the handset's values and a network switched
// off, each set by the program's launch options or by a test. What is not set is forwarded.
class HandsetEnvironment : public ForwardingEnvironment {
 public:
  using ForwardingEnvironment::ForwardingEnvironment;

  void setHome(const QString& home);  // made absolute
  void setSystemVersion(const QString& version);
  void setMainScreenSize(const QSize& size);                    // 320 x 568, 320 x 480, or 768 x 1024 (a tablet)
  void setCrossApplicationIdentifierFile(const QString& path);  // empty: forwarded again
  // While on, every request fails with HttpNotConnectedToInternet without reaching the network.
  void setOffline(bool offline);
  bool offline() const;

  QString home() const override;
  QString systemVersion() const override;
  QSize mainScreenSize() const override;
  QString crossApplicationIdentifierFile() const override;
  HttpResponse transfer(const HttpRequest& request) override;

 private:
  mutable std::mutex mutex_;
  std::optional<QString> home_;
  std::optional<QString> systemVersion_;
  std::optional<QSize> mainScreenSize_;
  QString crossApplicationIdentifierFile_;
  bool offline_ = false;
};

}  // namespace platform
