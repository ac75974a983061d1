#include "support/PictureComparison.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// A 4 x 1 grey picture with the first pixel replaced.
QImage strip(QRgb first) {
  QImage image(4, 1, QImage::Format_ARGB32);
  image.fill(qRgba(100, 100, 100, 255));
  image.setPixel(0, 0, first);
  return image;
}

QImage filled(QSize size, QRgb color) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

struct FractionCase {
  const char* what;
  QImage actual;
  double fraction;
};

void PrintTo(const FractionCase& c, std::ostream* out) { *out << c.what; }

class DifferingFraction : public ::testing::TestWithParam<FractionCase> {};

TEST_P(DifferingFraction, CountsPixelsWithAChannelBeyondTheTolerance) {
  EXPECT_DOUBLE_EQ(differingFraction(GetParam().actual, strip(qRgba(100, 100, 100, 255)), 16), GetParam().fraction);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DifferingFraction,
    ::testing::Values(FractionCase{"same", strip(qRgba(100, 100, 100, 255)), 0},
                      FractionCase{"red at the tolerance", strip(qRgba(116, 100, 100, 255)), 0},
                      FractionCase{"blue past the tolerance", strip(qRgba(100, 100, 83, 255)), 0.25},
                      FractionCase{"alpha past the tolerance", strip(qRgba(100, 100, 100, 200)), 0.25},
                      FractionCase{"every pixel", filled(QSize(4, 1), qRgba(0, 0, 0, 255)), 1},
                      FractionCase{"another size", filled(QSize(3, 1), qRgba(100, 100, 100, 255)), 1}));

TEST(MatchesReference, WritesTheRenderedPictureWhereAPersonCanCompareIt) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString reference = folder.filePath(QStringLiteral("shot.png"));
  ASSERT_TRUE(strip(qRgba(100, 100, 100, 255)).save(reference));
  const PictureTolerance tolerance{16, 0.25};

  EXPECT_TRUE(
      matchesReference(strip(qRgba(0, 0, 0, 255)), reference, folder.filePath(QStringLiteral("actual")), tolerance));
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("actual/shot.png"))));

  QImage twoOff = strip(qRgba(0, 0, 0, 255));
  twoOff.setPixel(1, 0, qRgba(0, 0, 0, 255));
  const ::testing::AssertionResult result =
      matchesReference(twoOff, reference, folder.filePath(QStringLiteral("actual")), tolerance);
  EXPECT_FALSE(result);
  EXPECT_EQ(QImage(folder.filePath(QStringLiteral("actual/shot.png"))).convertToFormat(QImage::Format_ARGB32), twoOff);
  EXPECT_NE(std::string(result.message()).find("50% of the pixels differ"), std::string::npos) << result.message();
}

TEST(MatchesReference, AMissingReferenceFails) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  EXPECT_FALSE(matchesReference(strip(qRgba(0, 0, 0, 255)), folder.filePath(QStringLiteral("none.png")),
                                folder.filePath(QStringLiteral("actual")), {16, 1}));
}

}  // namespace
