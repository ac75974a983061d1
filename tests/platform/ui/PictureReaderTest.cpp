// Pictures from peers: their size is read before they are decoded, one far larger than its
// place is refused, and one that is scaled for its place is decoded at that size.
#include "platform/ui/PictureReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/PlainPicture.h"

using testing_support::plainPicture;
using ui::PictureReader;

namespace {

struct PictureCase {
  const char* name;
  QSize picture;
  const char* format;
  QSizeF place;  // points
  PictureReader::Decode decode;
  QSize decoded;  // invalid: refused
  friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

constexpr QSizeF kScreen(320, 568);
constexpr QSizeF kPushIcon(20, 20);
constexpr QSizeF kStoreIcon(60, 60);
constexpr QSizeF kBanner(320, 50);
using Decode = PictureReader::Decode;

const PictureCase kPictures[] = {
    {"HugeLaunchAd", {5500, 5500}, "PNG", kScreen, Decode::Whole, {}},
    {"HugeJpegLaunchAd", {5500, 5500}, "JPEG", kScreen, Decode::Whole, {}},
    {"HugePushIcon", {5500, 5500}, "PNG", kPushIcon, Decode::ShrunkToPlace, {}},
    {"HugeBanner", {5500, 5500}, "PNG", kBanner, Decode::ShrunkToPlace, {}},
    {"LaunchAdForTheScreen", {640, 1136}, "PNG", kScreen, Decode::Whole, {640, 1136}},
    {"LaunchAdFourTimesEachSide", {2560, 4544}, "PNG", kScreen, Decode::Whole, {2560, 4544}},
    {"LaunchAdJustBeyond", {2560, 4545}, "PNG", kScreen, Decode::Whole, {}},
    {"PushIconAsServed", {120, 120}, "PNG", kPushIcon, Decode::ShrunkToPlace, {40, 40}},
    {"LargestStoreIconForThePushBanner", {1024, 1024}, "PNG", kPushIcon, Decode::ShrunkToPlace, {40, 40}},
    {"LargerThanAnyStoreIcon", {1025, 1024}, "PNG", kPushIcon, Decode::ShrunkToPlace, {}},
    {"StoreIconAsServed", {120, 120}, "PNG", kStoreIcon, Decode::ShrunkToPlace, {120, 120}},
    {"SmallIconIsNotEnlarged", {64, 64}, "PNG", kStoreIcon, Decode::ShrunkToPlace, {64, 64}},
    {"JpegIconShrunk", {600, 600}, "JPEG", kStoreIcon, Decode::ShrunkToPlace, {120, 120}},
    {"WideBannerCoversItsStrip", {2000, 200}, "PNG", kBanner, Decode::ShrunkToPlace, {1000, 100}},
    {"BannerAsServed", {640, 100}, "PNG", kBanner, Decode::ShrunkToPlace, {640, 100}},
};

class PictureReaderTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureReaderTest, DecodesOnlyWhatSuitsThePlaceAtThePlacesSize) {
  const PictureCase& c = GetParam();
  const QImage picture =
      PictureReader::fromData(plainPicture(c.picture, c.format), c.place, c.decode, QStringLiteral("test"));
  EXPECT_EQ(picture.isNull() ? QSize() : picture.size(), c.decoded);
  EXPECT_EQ(PictureReader::suits(c.picture, c.place), c.decoded.isValid());
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureReaderTest, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureReader, DataThatIsNoPictureIsNull) {
  for (const QByteArray& data : {QByteArray(), QByteArray("<html>404</html>"), plainPicture({64, 64}).left(40)})
    EXPECT_TRUE(PictureReader::fromData(data, kPushIcon, Decode::ShrunkToPlace, QStringLiteral("test")).isNull());
}

TEST(PictureReader, AFileIsReadByItsContentWhateverItsName) {
  QTemporaryDir folder;
  QFile file(folder.filePath(QStringLiteral("ad.jpg")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(plainPicture({640, 1136}));
  file.close();
  EXPECT_EQ(PictureReader::fromFile(file.fileName(), kScreen, Decode::Whole, QStringLiteral("test")).size(),
            QSize(640, 1136));

  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(plainPicture({5500, 5500}));
  file.close();
  EXPECT_TRUE(PictureReader::fromFile(file.fileName(), kScreen, Decode::Whole, QStringLiteral("test")).isNull());
}

}  // namespace
