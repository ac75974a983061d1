#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/env/Http.h"
#include "platform/net/Json.h"
#include "promotion/MyLib_Secret.h"
#include "services/ReferenceServices.h"

namespace services_test {

// The device identifier the app would mix into its scrambled values.
inline const QString deviceIdentifier = QStringLiteral("0123456789abcdef0123456789abcdef01234567");

inline QString scrambled(const QString& text) { return MyLib_Secret::EncodingString(text, deviceIdentifier); }

inline services::ServiceData scenarioData(const QByteArray& json) {
  QString error;
  std::optional<services::ServiceData> data = services::scenario::parse(json, QDateTime::currentDateTimeUtc(), &error);
  EXPECT_TRUE(data.has_value()) << error.toStdString();
  return data.value_or(services::scenario::empty());
}

// The reference services on a free loopback port for one test, with a scenario of its choosing.
class ServicesTest : public ::testing::Test {
 protected:
  explicit ServicesTest(const QByteArray& scenarioJson = "{}") : services_(scenarioData(scenarioJson)) {}

  void SetUp() override { ASSERT_TRUE(services_.start()) << services_.errorText().toStdString(); }

  platform::HttpResponse get(const QString& pathAndQuery, double timeoutSeconds = 5) {
    return platform::Http::get(services_.baseUrl() + pathAndQuery, timeoutSeconds);
  }

  platform::HttpResponse post(const QString& path, const QByteArray& body,
                              const QByteArray& contentType = "application/json") {
    platform::HttpRequest request;
    request.method = QStringLiteral("POST");
    request.url = services_.baseUrl() + path;
    request.body = body;
    request.headers.append({"Content-Type", contentType});
    request.timeoutSeconds = 5;
    return platform::Http::sendSynchronous(request);
  }

  // The answer's JSON; null when the exchange failed or the body is not JSON.
  static nlohmann::json json(const platform::HttpResponse& response) {
    if (!response.ok()) return nullptr;
    return platform::json::parse(response.body).value_or(nullptr);
  }

  services::ReferenceServices services_;
};

}  // namespace services_test
