#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "config/ServiceEndpoints.h"
#include "platform/env/DelayedPerform.h"
#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Registry.h"
#include "platform/testing/ManualClock.h"
#include "promotion/PromotionTestSupport.h"
#include "promotion/ZOVGetMAC.h"
#include "services/ReferenceServicesFixture.h"
#include "support/TestHome.h"

namespace promotion_test {

inline const QString kOwnId = QStringLiteral("1000462511");
inline const std::string kHitPath = "/DynamicCDN/HitAndDownLoad/";

// The promotion component against the reference services over real HTTP, with the
// recording sheet and scheme handlers in place of the program's screens.
class PromotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::startManualClock();
    testing_support::handset().setSystemVersion(QStringLiteral("8.0"));
    platform::Registry::shared().registerInstance<platform::ScramblerComponent>(platform::component_names::kMyLibSecret,
                                                                                std::make_shared<LibraryScrambler>());
  }
  void TearDown() override {
    ZOVGetMAC::waitForReports();
    platform::Registry::shared().unregister(platform::component_names::kMyLibSecret);
    testing_support::stopManualClock();
  }

  static ZOVGetMAC& component() { return ZOVGetMAC::sendMessage(); }
  static void start(int clientType = 0) { component().startWithAppID(kOwnId, clientType); }

  // A link to a product page of the services' store.
  static QString storeLink(const QString& id) { return ServiceEndpoints::storeProductPage(id); }

  // The advertised ids of the hit reports the services received, in arrival order.
  QStringList reportedHits() {
    ZOVGetMAC::waitForReports();
    QStringList ids;
    for (const auto& request : fixture.services().requests().list(kHitPath)) {
      const QString path = QString::fromStdString(request.path);
      ids << path.section(u'-', 2).chopped(QStringLiteral(".html").size());
    }
    return ids;
  }
  // The links of the link reports, as the services read them.
  QStringList reportedLinks() {
    ZOVGetMAC::waitForReports();
    QStringList links;
    for (const auto& request : fixture.services().requests().list("/download/link.html"))
      links << QString::fromStdString(request.parameters.value("link", std::string()));
    return links;
  }
  // The next `count` hit reports for ids starting with `idPrefix` are refused.
  void refuseHits(const std::string& idPrefix, int count = 1000) {
    services::Misbehaviour refusal;
    refusal.pathPrefix = kHitPath + "2-1-" + idPrefix;
    refusal.mode = services::Misbehaviour::Mode::Body;
    refusal.body = "-10000";
    refusal.count = count;
    fixture.services().misbehaviours().add(refusal);
  }

  services::ReferenceServicesFixture fixture;
  SheetFactory sheets;
  OpenedLinks opened;
};

}  // namespace promotion_test
