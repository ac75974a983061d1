#include <QFontDatabase>

#include "platform/ui/Font.h"
#include "platform/ui/ThreadCounting.h"

namespace {

// A launch reads the machine's fonts on a thread of its own while it builds its screens;
// the main thread then finds the application's family in what that thread read.
TEST(FontTest, TheFontsAreReadAheadOnAThreadOfTheirOwn) {
  ThreadCounting environment;
  platform::Environment::install(&environment);
  ui::Font::readAhead();
  platform::Environment::install(nullptr);
  EXPECT_EQ(environment.started, 1);
  EXPECT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(ui::Font::kFamily)));
}

}  // namespace
