#include <gtest/gtest.h>

#include "toolClass/ColorImage.h"

namespace {

class ColorImageTest : public ::testing::TestWithParam<QColor> {};

TEST_P(ColorImageTest, OnePixelOfTheColour) {
  const QImage image = ColorImage::ImageCreateWithColor(GetParam());
  EXPECT_EQ(image.size(), QSize(1, 1));
  EXPECT_EQ(image.devicePixelRatio(), 1);
  EXPECT_EQ(image.pixelColor(0, 0).rgba(), GetParam().rgba());
}

INSTANTIATE_TEST_SUITE_P(Colours, ColorImageTest,
                         ::testing::Values(QColor(238, 241, 248), QColor(0, 0, 0), QColor(255, 255, 255),
                                           QColor(26, 111, 238), QColor(200, 199, 204, 128), QColor(0, 0, 0, 0)));

}  // namespace
