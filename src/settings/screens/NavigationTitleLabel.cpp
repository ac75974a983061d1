#include "NavigationTitleLabel.h"

#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

ui::Label* makeNavigationTitleLabel(const QString& title) {
  auto* label = new ui::Label(QRectF(0, 0, 150, 40));
  label->setBackgroundColor(Qt::transparent);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setTextColor(Qt::white);
  label->setFont(ui::Font::boldSystem(19));
  label->setText(title);
  // "用户使用许可协议" is a little wider than 150 points at this size; a title is shown
  // whole rather than cut to "用户使用许可…".
  const double needed = std::ceil(label->sizeThatFits(QSizeF()).width());
  if (needed > label->frame().width()) label->setFrame(QRectF(0, 0, needed, 40));
  return label;
}
