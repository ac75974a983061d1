#include "SocialShareSheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>

#include "ShareTargetAction.h"
#include "platform/handoff/UrlOpener.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/accessibility/Accessibility.h"

namespace {

constexpr double kSlideSeconds = 0.25;
constexpr double kTitleHeight = 40;
constexpr double kPreviewHeight = 60;
constexpr double kTargetsHeight = 96;
constexpr double kCancelHeight = 44;
constexpr double kMargin = 10;
constexpr double kIconDiameter = 50;

const QColor kTextColor(106, 116, 131);
const QColor kLineColor(225, 228, 234);

// How the sheet shows a target: its name and a round icon in the service's colour.
struct TargetLook {
  QString title;
  QString glyph;
  QColor colour;
};

TargetLook lookOf(const QString& target) {
  if (target == kits::kShareToWechatSession)
    return {QStringLiteral("微信好友"), QStringLiteral("微"), QColor(26, 173, 25)};
  if (target == kits::kShareToWechatTimeline)
    return {QStringLiteral("朋友圈"), QStringLiteral("圈"), QColor(44, 191, 110)};
  if (target == kits::kShareToQQ) return {QStringLiteral("QQ好友"), QStringLiteral("Q"), QColor(18, 183, 245)};
  if (target == kits::kShareToSms) return {QStringLiteral("短信"), QStringLiteral("信"), QColor(76, 217, 100)};
  if (target == kits::kShareToSina) return {QStringLiteral("新浪微博"), QStringLiteral("博"), QColor(230, 22, 45)};
  return {target, QStringLiteral("?"), QColor(164, 164, 164)};
}

// A target's icon with its name below; darkens while pressed.
class TargetButton : public ui::Control {
 public:
  TargetButton(const QRectF& frame, const QString& target) : ui::Control(frame), look_(lookOf(target)) {
    setAccessibilityLabel(look_.title);
  }

 protected:
  void draw(QPainter& painter, const QRectF& rect) override {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle((rect.width() - kIconDiameter) / 2, 8, kIconDiameter, kIconDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isHighlighted() ? look_.colour.darker(130) : look_.colour);
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(ui::Font::boldSystem(22));
    painter.drawText(circle, Qt::AlignCenter, look_.glyph);
    painter.setPen(kTextColor);
    painter.setFont(ui::Font::system(12));
    painter.drawText(QRectF(0, circle.bottom() + 6, rect.width(), 18), Qt::AlignHCenter | Qt::AlignTop, look_.title);
  }
  void stateDidChange() override { update(); }

 private:
  TargetLook look_;
};

void showNotice(ui::Window* window, const QString& text) {
  ui::ProgressHUD* notice = ui::ProgressHUD::showHUDAddedTo(window, true);
  notice->setMode(ui::ProgressHUD::Mode::Text);
  notice->setLabelText(text);
  notice->setMargin(10);
  notice->setRemoveFromSuperViewOnHide(true);
  notice->hide(true, SocialShareSheet::kNoticeSeconds);
}

}  // namespace

SocialShareSheet* SocialShareSheet::presentSnsIconSheetView(ui::ViewController* controller, const QString& appKey,
                                                            const QString& shareText, const QImage& shareImage,
                                                            const kits::ShareTargetList& shareToSnsNames) {
  ui::Window* window = controller && controller->isViewLoaded() ? controller->view()->window() : nullptr;
  if (!window) window = ui::Window::mainWindow();
  if (!window) return nullptr;
  auto* sheet = new SocialShareSheet(window->bounds(), appKey, shareText, shareImage, shareToSnsNames);
  window->addSubview(sheet);
  sheet->show();
  return sheet;
}

SocialShareSheet::SocialShareSheet(const QRectF& frame, const QString& appKey, const QString& shareText,
                                   const QImage& shareImage, const kits::ShareTargetList& targets)
    : ui::View(frame), appKey_(appKey), shareText_(shareText), targets_(targets) {
  setAutoresizingMask(FlexibleWidth | FlexibleHeight);
  // A reader meets the sheet as one dialog over the screen, with the targets inside it.
  setAccessibilityLabel(QStringLiteral("分享到"));
  ui::accessibility::setRole(this, QAccessible::Dialog);

  backdrop_ = new ui::View(bounds());
  backdrop_->setBackgroundColor(QColor(0, 0, 0, 102));
  backdrop_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
  addSubview(backdrop_);
  new ui::TapGestureRecognizer(backdrop_, [this] { dismiss(); });

  panel_ = new ui::View(QRectF(0, 0, frame.width(), panelHeight()));
  panel_->setBackgroundColor(QColor(248, 249, 251));
  addSubview(panel_);
  const double width = frame.width();

  auto* title = new ui::Label(QRectF(0, 0, width, kTitleHeight));
  title->setText(QStringLiteral("分享到"));
  title->setFont(ui::Font::system(16));
  title->setTextColor(kTextColor);
  title->setTextAlignment(ui::TextAlignment::Center);
  panel_->addSubview(title);

  auto* image = new ui::ImageView(QRectF(15, kTitleHeight + 8, 44, 44));
  image->setImage(shareImage);
  image->setCornerRadius(9);
  image->setClipsToBounds(true);
  panel_->addSubview(image);
  auto* text = new ui::Label(QRectF(70, kTitleHeight + 4, width - 85, 52));
  text->setText(shareText);
  text->setNumberOfLines(0);
  text->setFont(ui::Font::system(12));
  text->setTextColor(kTextColor);
  panel_->addSubview(text);
  auto* line = new ui::View(QRectF(15, kTitleHeight + kPreviewHeight + 4, width - 30, 0.5));
  line->setBackgroundColor(kLineColor);
  panel_->addSubview(line);

  const double slot = targets_.isEmpty() ? width : width / targets_.size();
  for (int i = 0; i < targets_.size(); ++i) {
    auto* button =
        new TargetButton(QRectF(i * slot, kTitleHeight + kPreviewHeight + 8, slot, kTargetsHeight - 8), targets_[i]);
    const QString target = targets_[i];
    button->addAction(ui::Control::Event::TouchUpInside, [this, target](ui::Control*) { choose(target); });
    panel_->addSubview(button);
    targetButtons_.append(button);
  }

  cancelButton_ =
      new ui::Button(QRectF(kMargin, panelHeight() - kCancelHeight - kMargin, width - 2 * kMargin, kCancelHeight));
  cancelButton_->setBackgroundColor(Qt::white);
  cancelButton_->setCornerRadius(6);
  cancelButton_->setTitle(QStringLiteral("取消"));
  cancelButton_->setTitleColor(kTextColor);
  cancelButton_->setTitleFont(ui::Font::system(17));
  cancelButton_->addAction(ui::Control::Event::TouchUpInside, [this](ui::Control*) { dismiss(); });
  panel_->addSubview(cancelButton_);
  ui::KeyboardFocus::setEscapeControl(this, cancelButton_);
}

double SocialShareSheet::panelHeight() const {
  return kTitleHeight + kPreviewHeight + kTargetsHeight + kCancelHeight + 2 * kMargin;
}

void SocialShareSheet::layoutSubviews() {
  if (!panel_) return;
  const QRectF shownFrame(0, bounds().height() - panelHeight(), bounds().width(), panelHeight());
  panel_->setFrame(shown_ ? shownFrame : shownFrame.translated(0, panelHeight()));
}

ui::Control* SocialShareSheet::targetButton(const QString& target) const {
  const qsizetype index = targets_.indexOf(target);
  return index < 0 ? nullptr : targetButtons_.value(index);
}

void SocialShareSheet::show() {
  layoutSubviews();
  backdrop_->setAlpha(0);
  shown_ = true;
  ui::Animation::animate(kSlideSeconds, [this] {
    backdrop_->setAlpha(1);
    layoutSubviews();
  });
}

void SocialShareSheet::dismiss() {
  if (!shown_) return;
  shown_ = false;
  setUserInteractionEnabled(false);
  QPointer<SocialShareSheet> self(this);
  ui::Animation::animate(
      kSlideSeconds,
      [this] {
        backdrop_->setAlpha(0);
        layoutSubviews();
      },
      [self](bool) {
        if (self) self->deleteLater();
      });
}

void SocialShareSheet::choose(const QString& target) {
  if (!shown_) return;
  const ShareTargetAction::Action action =
      ShareTargetAction::actionForTarget(target, shareText_, kits::SocialShareKit::sharedInstance().extConfig());
  ui::Window* screen = window();
  dismiss();
  if (action.kind == ShareTargetAction::Action::Kind::OpenUrl && platform::UrlOpener::openURL(action.url)) {
    kits::SocialShareKit::sharedInstance().noteHandOff(target);
    return;
  }
  // No web share address, or nothing on this system takes the address: the user pastes it.
  QGuiApplication::clipboard()->setText(action.text);
  if (screen) showNotice(screen, QStringLiteral("分享内容已复制，请粘贴发送"));
}
