// The image cache: the file name an "ImgPath" gives, and one PNG kept at a time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>

#include "lunchad/LaunchAdImageCache.h"
#include "platform/env/Paths.h"

using launchad::LaunchAdImageCache;

namespace {

struct NameCase {
  const char* name;
  QString imgPath;
  std::optional<QString> fileName;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

const NameCase kNames[] = {
    {"LastComponent", QStringLiteral("http://h:1/images/ad-spring.png"), QStringLiteral("ad-spring.png")},
    {"OtherExtension", QStringLiteral("http://h/images/ad.jpg"), QStringLiteral("ad.jpg")},
    {"TrailingSlash", QStringLiteral("http://h/images/ad.png/"), QStringLiteral("ad.png")},
    {"TrailingSlashes", QStringLiteral("http://h/images/ad.png///"), QStringLiteral("ad.png")},
    {"QueryKept", QStringLiteral("http://h/images/ad.png?v=2&x=y"), QStringLiteral("ad.png?v=2&x=y")},
    {"NoSlashAtAll", QStringLiteral("ad.png"), QStringLiteral("ad.png")},
    {"HostOnly", QStringLiteral("http://h/"), QStringLiteral("h")},
    {"Empty", QString(), std::nullopt},
    {"OnlySlashes", QStringLiteral("//"), std::nullopt},
    {"Dot", QStringLiteral("http://h/images/."), std::nullopt},
    {"DotDot", QStringLiteral("http://h/images/.."), std::nullopt},
    {"DotDotWithSlash", QStringLiteral("http://h/images/../"), std::nullopt},
    {"Nul", QStringLiteral("http://h/images/ad") + QChar(u'\0') + QStringLiteral(".png"), std::nullopt},
    {"ThreeDotsIsAName", QStringLiteral("http://h/images/..."), QStringLiteral("...")},
};

class FileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameTest, TakesTheLastPathComponentThatNamesAFileInTheFolder) {
  EXPECT_EQ(LaunchAdImageCache::fileNameOf(GetParam().imgPath), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameTest, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return std::string(info.param.name); });

QImage filled(const QColor& colour) {
  QImage image(64, 96, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

TEST(LaunchAdImageCacheTest, LivesInTheCachesDirectory) {
  EXPECT_EQ(LaunchAdImageCache::directory(), platform::Paths::cachesDirectory() + QStringLiteral("/LunchAD"));
  EXPECT_EQ(LaunchAdImageCache::filePath(QStringLiteral("ad.png")),
            LaunchAdImageCache::directory() + QStringLiteral("/ad.png"));
}

TEST(LaunchAdImageCacheTest, KeepsOnlyTheNewestImageAsPngWhateverTheName) {
  QDir().mkpath(LaunchAdImageCache::directory());
  QFile stray(LaunchAdImageCache::filePath(QStringLiteral("stray.txt")));
  ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
  stray.close();

  LaunchAdImageCache::store(filled(Qt::red), QStringLiteral("first.png"));
  LaunchAdImageCache::store(filled(Qt::blue), QStringLiteral("ad.jpg"));

  EXPECT_EQ(QDir(LaunchAdImageCache::directory()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("ad.jpg")});
  EXPECT_TRUE(LaunchAdImageCache::contains(QStringLiteral("ad.jpg")));
  EXPECT_FALSE(LaunchAdImageCache::contains(QStringLiteral("first.png")));
  QImageReader reader(LaunchAdImageCache::filePath(QStringLiteral("ad.jpg")));
  reader.setDecideFormatFromContent(true);
  EXPECT_EQ(reader.format(), "png");
  EXPECT_EQ(LaunchAdImageCache::load(QStringLiteral("ad.jpg")).pixelColor(0, 0), QColor(Qt::blue));
}

TEST(LaunchAdImageCacheTest, AFileThatNoLongerDecodesLoadsAsNoImage) {
  LaunchAdImageCache::store(filled(Qt::red), QStringLiteral("ad.png"));
  QFile file(LaunchAdImageCache::filePath(QStringLiteral("ad.png")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("not a picture");
  file.close();
  EXPECT_TRUE(LaunchAdImageCache::contains(QStringLiteral("ad.png")));
  EXPECT_TRUE(LaunchAdImageCache::load(QStringLiteral("ad.png")).isNull());
}

}  // namespace
