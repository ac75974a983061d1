#include <QFile>

#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/ui/Image.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/ThreadCounting.h"
#include "resources/Bundle.h"
#include "support/TestHome.h"

namespace {

TEST(ImageTest, NamedImageIsTheDoubleResolutionFileAtItsSizeInPoints) {
  const QImage back = ui::Image::named(QStringLiteral("btn_back.png"));
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.devicePixelRatio(), 2);
  EXPECT_EQ(back.deviceIndependentSize(), QSizeF(20, 34));
  EXPECT_EQ(back.size(), QSize(40, 68));
}

TEST(ImageTest, BannerImagesAreFoundInTheirFolderByPath) {
  const QString path = resources::Bundle::resourcePath() + QStringLiteral("/push-images.bundle/tstopbj.png");
  EXPECT_FALSE(ui::Image::withContentsOfFile(path).isNull());
  EXPECT_FALSE(ui::Image::named(QStringLiteral("push-images.bundle/tstopt.png")).isNull());
}

TEST(ImageTest, MissingImageIsNull) {
  EXPECT_TRUE(ui::Image::named(QStringLiteral("no_such_image.png")).isNull());
  EXPECT_TRUE(ui::Image::named(QString()).isNull());
  EXPECT_EQ(resources::Bundle::pathForResource(QStringLiteral("no_such_file"), QStringLiteral("txt")), QString());
}

// The launch ad's cover is read ahead while the screens are built; named() then gives what
// that reading found, the same as its own reading would have. A picture of the screen's
// size is not kept after that use (a later one reads it again); an icon is.
TEST(ImageTest, AnImageReadAheadIsTheOneNamedGives) {
  const QString name = QStringLiteral("Default-568h.png");
  QImage expected(resources::Bundle::resourcePath() + QStringLiteral("/Default-568h@2x.png"));
  ASSERT_FALSE(expected.isNull());
  ui::Image::readAhead(name);
  ui::Image::readAhead(name);
  const QImage cover = ui::Image::named(name);
  EXPECT_EQ(cover.devicePixelRatio(), 2);
  expected.setDevicePixelRatio(2);
  EXPECT_EQ(cover, expected);
  const QImage again = ui::Image::named(name);
  EXPECT_NE(again.cacheKey(), cover.cacheKey());
  EXPECT_EQ(again, expected);
  EXPECT_EQ(ui::Image::named(QStringLiteral("btn_back.png")).cacheKey(),
            ui::Image::named(QStringLiteral("btn_back.png")).cacheKey());
}

// The pictures a launch shows first (the bars', the tabs', the rows' buttons) are read ahead
// together: one thread reads them in turn, and each is then what named() gives; one already
// read is not read again.
TEST(ImageTest, SeveralImagesReadAheadTakeOneThreadAndAreTheOnesNamedGives) {
  const QStringList names{QStringLiteral("btn_call_nor.png"), QStringLiteral("btn_sms_nor.png"),
                          QStringLiteral("no_such_image.png")};
  ThreadCounting environment;
  platform::Environment::install(&environment);
  ui::Image::readAhead(names);
  ui::Image::readAhead(names.mid(0, 2));
  platform::Environment::install(nullptr);
  EXPECT_EQ(environment.started, 1);
  for (const QString& name : names.mid(0, 2)) {
    QImage expected(resources::Bundle::resourcePath() + u'/' +
                    QString(name).replace(QStringLiteral(".png"), QStringLiteral("@2x.png")));
    ASSERT_FALSE(expected.isNull()) << name.toStdString();
    expected.setDevicePixelRatio(2);
    EXPECT_EQ(ui::Image::named(name), expected) << name.toStdString();
  }
  EXPECT_TRUE(ui::Image::named(names.last()).isNull());
}

TEST(ImageTest, AMissingImageReadAheadIsNull) {
  ui::Image::readAhead(QStringLiteral("no_such_image.png"));
  EXPECT_TRUE(ui::Image::named(QStringLiteral("no_such_image.png")).isNull());
}

struct ScreenCase {
  QSize screen;
  bool tall;
  const char* guideImage;
};

class ScreenClassTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenClassTest, TallScreensUseTheTallImages) {
  testing_support::handset().setMainScreenSize(GetParam().screen);
  EXPECT_EQ(ui::Screen::isTall(), GetParam().tall);
  EXPECT_EQ(ui::Screen::bounds(), QRectF(QPointF(0, 0), GetParam().screen));
  const QString name = ui::Screen::imageName(QStringLiteral("bg_ydy_1"));
  EXPECT_EQ(name, QString::fromLatin1(GetParam().guideImage));
  EXPECT_EQ(ui::Image::named(name).deviceIndependentSize(), QSizeF(GetParam().screen));
}

INSTANTIATE_TEST_SUITE_P(Handsets, ScreenClassTest,
                         ::testing::Values(ScreenCase{QSize(320, 568), true, "bg_ydy_1.png"},
                                           ScreenCase{QSize(320, 480), false, "bg_ydy_1_960.png"}));

struct VersionCase {
  const char* text;
  bool atLeastSeven;
  bool atLeastEight;
};

class SystemVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SystemVersionTest, VersionTextIsReadAsANumber) {
  testing_support::handset().setSystemVersion(QString::fromLatin1(GetParam().text));
  EXPECT_EQ(ui::SystemVersion::atLeast(7), GetParam().atLeastSeven);
  EXPECT_EQ(ui::SystemVersion::atLeast(8), GetParam().atLeastEight);
}

INSTANTIATE_TEST_SUITE_P(Versions, SystemVersionTest,
                         ::testing::Values(VersionCase{"6.1.3", false, false}, VersionCase{"7.0", true, false},
                                           VersionCase{"7.1.2", true, false}, VersionCase{"8.0", true, true}));

}  // namespace
