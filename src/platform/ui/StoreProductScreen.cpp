#include "StoreProductScreen.h"

#include <algorithm>

#include "ActivityIndicatorView.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Screen.h"

namespace ui {
namespace {

constexpr double kMargin = 15;
constexpr double kIconSize = StoreProductLookup::kIconPoints;
constexpr double kTextLeft = kMargin + kIconSize + 12;
constexpr double kGetWidth = 64;
constexpr double kGetHeight = 26;
const QColor kTint(0, 122, 255);
const QColor kSecondaryText(142, 142, 147);
const QColor kBodyText(51, 51, 51);
const QColor kIconPlaceholder(229, 229, 234);
const QColor kRule(200, 199, 204);
const QString kLoadingText = QStringLiteral("正在载入…");
const QString kFailedText = QStringLiteral("无法载入此应用");

Label* makeLabel(View* parent, const QFont& font, const QColor& colour, int lines) {
  auto* label = new Label;
  label->setFont(font);
  label->setTextColor(colour);
  label->setNumberOfLines(lines);
  parent->addSubview(label);
  return label;
}

double fittedHeight(const Label* label, double width) { return label->sizeThatFits(QSizeF(width, 0)).height(); }

}  // namespace

StoreProductScreen::StoreProductScreen(QObject* parent) : ViewController(parent) {}

void StoreProductScreen::showProduct(const StoreProductDetails& product) {
  product_ = product;
  state_ = State::Loaded;
  apply();
}

void StoreProductScreen::showFailure() {
  state_ = State::Failed;
  apply();
}

void StoreProductScreen::loadView() {
  const QRectF bounds = Screen::bounds();
  auto* view = new View(bounds);
  view->setBackgroundColor(Qt::white);
  view->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);

  details_ = new View(bounds);
  details_->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
  view->addSubview(details_);
  icon_ = new ImageView(QRectF(kMargin, kMargin, kIconSize, kIconSize));
  icon_->setContentMode(ImageView::ContentMode::AspectFill);
  icon_->setCornerRadius(13);
  icon_->setClipsToBounds(true);
  icon_->setBackgroundColor(kIconPlaceholder);
  details_->addSubview(icon_);
  name_ = makeLabel(details_, Font::boldSystem(17), Qt::black, 2);
  seller_ = makeLabel(details_, Font::system(13), kSecondaryText, 1);
  get_ = new Button;
  get_->setTitle(QStringLiteral("获取"));
  get_->setTitleColor(Qt::white);
  get_->setTitleFont(Font::boldSystem(14));
  get_->setBackgroundColor(kTint);
  get_->setCornerRadius(5);
  get_->addAction(Control::Event::TouchUpInside, [this](Control*) {
    if (getAction_) getAction_();
  });
  details_->addSubview(get_);
  rule_ = new View;
  rule_->setBackgroundColor(kRule);
  details_->addSubview(rule_);
  heading_ = makeLabel(details_, Font::boldSystem(15), Qt::black, 1);
  heading_->setText(QStringLiteral("简介"));
  description_ = makeLabel(details_, Font::system(14), kBodyText, 0);

  spinner_ = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray);
  view->addSubview(spinner_);
  message_ = makeLabel(view, Font::system(15), kSecondaryText, 0);
  message_->setTextAlignment(TextAlignment::Center);
  setView(view);
  apply();
}

// Lays the page out for its state; the texts decide the heights.
void StoreProductScreen::apply() {
  if (!isViewLoaded()) return;
  const double width = view()->bounds().width();
  const double textWidth = width - kTextLeft - kMargin;
  details_->setHidden(state_ != State::Loaded);
  spinner_->setHidden(state_ != State::Loading);
  if (state_ == State::Loading) {
    spinner_->startAnimating();
  } else {
    spinner_->stopAnimating();
  }
  message_->setHidden(state_ == State::Loaded);
  message_->setText(state_ == State::Loading ? kLoadingText : kFailedText);
  const double messageTop = 120;
  spinner_->setCenter(QPointF(width / 2, messageTop - 24));
  message_->setFrame(QRectF(kMargin, messageTop, width - 2 * kMargin, fittedHeight(message_, width - 2 * kMargin)));
  if (state_ != State::Loaded) return;

  icon_->setImage(product_.icon);
  name_->setText(product_.name);
  name_->setFrame(QRectF(kTextLeft, kMargin - 2, textWidth, fittedHeight(name_, textWidth)));
  seller_->setText(product_.seller);
  seller_->setFrame(QRectF(kTextLeft, name_->frame().bottom() + 2, textWidth, fittedHeight(seller_, textWidth)));
  get_->setFrame(QRectF(kTextLeft, std::max(seller_->frame().bottom() + 6, kMargin + kIconSize - kGetHeight), kGetWidth,
                        kGetHeight));
  const double ruleTop = std::max(kMargin + kIconSize, get_->frame().bottom()) + 15;
  rule_->setFrame(QRectF(kMargin, ruleTop, width - kMargin, 0.5));
  const double headingTop = ruleTop + 12;
  heading_->setFrame(QRectF(kMargin, headingTop, width - 2 * kMargin, fittedHeight(heading_, width - 2 * kMargin)));
  description_->setText(product_.description);
  description_->setHidden(product_.description.isEmpty());
  heading_->setHidden(product_.description.isEmpty());
  description_->setFrame(QRectF(kMargin, heading_->frame().bottom() + 6, width - 2 * kMargin,
                                fittedHeight(description_, width - 2 * kMargin)));
}

}  // namespace ui
