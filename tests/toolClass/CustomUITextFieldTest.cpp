#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/ui/Font.h"
#include "platform/ui/KitTest.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Touch.h"
#include "support/TestHome.h"
#include "toolClass/CustomUITextField.h"

namespace {

const QColor kPlaceholder(186, 212, 241);

class CustomUITextFieldTest : public KitTest {
 protected:
  CustomUITextField* addField(const QRectF& frame) {
    auto* field = new CustomUITextField(frame);
    field->setPlaceholder(QStringLiteral("请输入手机号码"));
    window->addSubview(field);
    return field;
  }

  // The first row (in points, from the field's top) with a placeholder-coloured pixel, and
  // how many such pixels there are; -1 when there are none.
  static std::pair<int, int> placeholderInk(ui::View* field) {
    const QImage picture = ui::Snapshot::render(field, 1).convertToFormat(QImage::Format_ARGB32);
    int first = -1;
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (QColor(picture.pixel(x, y)) != kPlaceholder) continue;
        if (first < 0) first = y;
        ++count;
      }
    }
    return {first, count};
  }
};

TEST_F(CustomUITextFieldTest, FieldOf280EditsIn258FromTheLeftEdge) {
  CustomUITextField* field = addField(QRectF(20, 207, 280, 44));
  touch::tap(field);
  ASSERT_TRUE(field->isFirstResponder());
  EXPECT_EQ(field->editor()->geometry(), QRect(0, 0, 258, 44));
  field->resignFirstResponder();
  EXPECT_EQ(field->editor()->geometry(), QRect(0, 0, 280, 44));
}

struct RectCase {
  const char* version;
  QRectF bounds;
  QRectF text;
  QRectF editing;
  QRectF placeholder;
};

class CustomUITextFieldRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(CustomUITextFieldRectTest, RectanglesFollowTheBounds) {
  testing_support::handset().setSystemVersion(QString::fromLatin1(GetParam().version));
  const CustomUITextField field;
  EXPECT_EQ(field.textRectForBounds(GetParam().bounds), GetParam().text);
  EXPECT_EQ(field.editingRectForBounds(GetParam().bounds), GetParam().editing);
  EXPECT_EQ(field.placeholderRectForBounds(GetParam().bounds), GetParam().placeholder);
}

INSTANTIATE_TEST_SUITE_P(Versions, CustomUITextFieldRectTest,
                         ::testing::Values(RectCase{"6.1", QRectF(3, 4, 280, 44), QRectF(0, 4, 280, 44),
                                                    QRectF(0, 4, 258, 44), QRectF(0, 0, 280, 44)},
                                           RectCase{"7.0", QRectF(3, 4, 280, 44), QRectF(0, 4, 280, 44),
                                                    QRectF(0, 4, 258, 44), QRectF(0, 5, 280, 44)},
                                           RectCase{"8.0", QRectF(0, 0, 200, 30), QRectF(0, 0, 200, 30),
                                                    QRectF(0, 0, 178, 30), QRectF(0, 5, 200, 30)}));

TEST_F(CustomUITextFieldTest, PlaceholderDrawsInItsColourFiveLowerFromSevenOn) {
  testing_support::handset().setSystemVersion(QStringLiteral("6.1"));
  CustomUITextField* older = addField(QRectF(20, 100, 280, 44));
  const auto [olderTop, olderInk] = placeholderInk(older);
  testing_support::handset().setSystemVersion(QStringLiteral("7.0"));
  older->update();
  const auto [newerTop, newerInk] = placeholderInk(older);
  ASSERT_GT(olderInk, 100);
  EXPECT_EQ(newerTop - olderTop, 5);
  EXPECT_EQ(newerInk, olderInk);
}

TEST_F(CustomUITextFieldTest, PlaceholderKeepsItsOwnFontWhateverTheFieldsFont) {
  CustomUITextField* field = addField(QRectF(20, 100, 280, 44));
  const auto [top, ink] = placeholderInk(field);
  field->setFont(ui::Font::boldSystem(30));
  EXPECT_EQ(placeholderInk(field), std::make_pair(top, ink));
}

TEST_F(CustomUITextFieldTest, PlaceholderGoesOnceThereIsText) {
  CustomUITextField* field = addField(QRectF(20, 100, 280, 44));
  touch::tap(field);
  QTest::keyClicks(field, QStringLiteral("1"));
  EXPECT_EQ(placeholderInk(field).second, 0);
  field->setText(QString());
  EXPECT_GT(placeholderInk(field).second, 0);
}

}  // namespace
