#include "kits/TrackerHit.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

using kits::measurementProtocolBody;
using kits::TrackerHitBuilder;

namespace {

struct EventCase {
  const char* name;
  QString label;
  std::optional<qint64> value;
  QByteArray body;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class TrackerEvent : public ::testing::TestWithParam<EventCase> {};

TEST_P(TrackerEvent, LeavesOutAnEmptyLabelAndAnAbsentValue) {
  const EventCase& c = GetParam();
  EXPECT_EQ(measurementProtocolBody(TrackerHitBuilder::createEventWithCategory(
                QStringLiteral("开屏广告"), QStringLiteral("click"), c.label, c.value)),
            c.body);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TrackerEvent,
    ::testing::Values(
        EventCase{"LabelAndValue", QStringLiteral("a"), 3,
                  "t=event&ec=%E5%BC%80%E5%B1%8F%E5%B9%BF%E5%91%8A&ea=click&el=a&ev=3"},
        EventCase{"ValueOnly", QString(), 0, "t=event&ec=%E5%BC%80%E5%B1%8F%E5%B9%BF%E5%91%8A&ea=click&ev=0"},
        EventCase{"LabelOnly", QStringLiteral("a"), std::nullopt,
                  "t=event&ec=%E5%BC%80%E5%B1%8F%E5%B9%BF%E5%91%8A&ea=click&el=a"},
        EventCase{"Neither", QString(), std::nullopt, "t=event&ec=%E5%BC%80%E5%B1%8F%E5%B9%BF%E5%91%8A&ea=click"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeasurementProtocolBody, ReservedCharactersStayInsideTheirValue) {
  EXPECT_EQ(measurementProtocolBody(
                {{QStringLiteral("el"), QStringLiteral("a&b=c d+e/f?")}, {QStringLiteral("v"), QStringLiteral("1")}}),
            QByteArray("el=a%26b%3Dc%20d%2Be%2Ff%3F&v=1"));
}

}  // namespace
