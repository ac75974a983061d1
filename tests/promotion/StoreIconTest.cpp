// The store sheet's icon from the reference services' store: kept at the size of its
// square on the sheet, and left out when it is far larger than that square.
#include <gtest/gtest.h>

#include "config/ServiceEndpoints.h"
#include "platform/ui/StoreProductLookup.h"
#include "services/ReferenceServicesFixture.h"
#include "services/Scenario.h"
#include "support/PlainPicture.h"

namespace {

const QString kId = QStringLiteral("1000500002");

struct IconCase {
  const char* name;
  QSize served;    // invalid: the services' own icon
  QSize expected;  // invalid: no icon
  friend void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }
};

const IconCase kIcons[] = {
    {"StoresOwn", {}, {120, 120}},
    {"LargestStoreIcon", {1024, 1024}, {120, 120}},
    {"FarLargerThanItsSquare", {5500, 5500}, {}},
};

class StoreIconTest : public ::testing::TestWithParam<IconCase> {
 protected:
  StoreIconTest() : fixture(store()) {}
  static services::ServiceData store() {
    services::ServiceData data = services::scenario::empty();
    data.products[kId] = {QStringLiteral("春日相册"), QStringLiteral("Nivora Demo Studio"), QStringLiteral("相册")};
    return data;
  }
  services::ReferenceServicesFixture fixture;
};

TEST_P(StoreIconTest, TheIconIsKeptAtItsSquaresSizeOrLeftOut) {
  const IconCase& c = GetParam();
  if (c.served.isValid()) {
    services::Misbehaviour icon;
    icon.pathPrefix = "/images/icon-p";
    icon.mode = services::Misbehaviour::Mode::Body;
    icon.body = testing_support::plainPicture(c.served).toStdString();
    icon.contentType = "image/png";
    fixture.services().misbehaviours().add(icon);
  }
  const std::optional<ui::StoreProductDetails> product =
      ui::StoreProductLookup::fetch(ServiceEndpoints::storeLookup(kId));
  ASSERT_TRUE(product) << "the product is shown with or without its icon";
  EXPECT_EQ(product->name, QStringLiteral("春日相册"));
  EXPECT_EQ(product->icon.isNull() ? QSize() : product->icon.size(), c.expected);
  EXPECT_EQ(product->icon.isNull() ? QSizeF() : product->icon.deviceIndependentSize(),
            c.expected.isValid() ? QSizeF(60, 60) : QSizeF());
}

INSTANTIATE_TEST_SUITE_P(Icons, StoreIconTest, ::testing::ValuesIn(kIcons),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
