#include "platform/env/Registry.h"

#include <gtest/gtest.h>

#include <QString>
#include <atomic>
#include <thread>
#include <vector>

using platform::Registry;

namespace {

struct Component {
  virtual ~Component() = default;
  int serial = 0;
};
struct OtherComponent {
  virtual ~OtherComponent() = default;
};

const QString kName = QStringLiteral("Component");

}  // namespace

TEST(Registry, AMissingNameGivesNothing) {
  Registry registry;
  EXPECT_EQ(registry.lookUp<Component>(kName), nullptr);
  EXPECT_FALSE(registry.contains(kName));
}

TEST(Registry, AnInstanceIsSharedByEveryLookUpUntilUnregistered) {
  Registry registry;
  const auto instance = std::make_shared<Component>();
  registry.registerInstance<Component>(kName, instance);
  EXPECT_EQ(registry.lookUp<Component>(kName), instance);
  EXPECT_EQ(registry.lookUp<Component>(kName), instance);
  registry.unregister(kName);
  EXPECT_EQ(registry.lookUp<Component>(kName), nullptr);
}

TEST(Registry, AFactoryMakesAFreshInstanceAtEachLookUp) {
  Registry registry;
  int made = 0;
  registry.registerFactory<Component>(kName, [&made] {
    auto component = std::make_shared<Component>();
    component->serial = ++made;
    return component;
  });
  EXPECT_EQ(registry.lookUp<Component>(kName)->serial, 1);
  EXPECT_EQ(registry.lookUp<Component>(kName)->serial, 2);
}

TEST(Registry, ALaterRegistrationReplacesTheEarlierOne) {
  Registry registry;
  registry.registerInstance<Component>(kName, std::make_shared<Component>());
  const auto second = std::make_shared<Component>();
  registry.registerInstance<Component>(kName, second);
  EXPECT_EQ(registry.lookUp<Component>(kName), second);
}

TEST(Registry, AnEntryOfAnotherInterfaceIsNotFoundAndIsLogged) {
  Registry registry;
  registry.registerInstance<OtherComponent>(kName, std::make_shared<OtherComponent>());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(registry.lookUp<Component>(kName), nullptr);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("\"Component\""), std::string::npos) << log;
  EXPECT_NE(registry.lookUp<OtherComponent>(kName), nullptr);
}

// Run under ThreadSanitizer: registrations and look-ups from several threads at once.
TEST(Registry, RegistersAndLooksUpFromManyThreads) {
  Registry registry;
  const auto instance = std::make_shared<Component>();
  std::atomic<int> found{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      const QString own = QStringLiteral("own-%1").arg(t);
      for (int i = 0; i < 200; ++i) {
        registry.registerInstance<Component>(own, instance);
        if (registry.lookUp<Component>(own) == instance) ++found;
        registry.unregister(own);
        registry.registerInstance<Component>(kName, instance);
        registry.lookUp<Component>(kName);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(found.load(), 4 * 200);
  EXPECT_EQ(registry.lookUp<Component>(kName), instance);
}
