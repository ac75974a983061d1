#include "MPNotiWindow.h"

#include <QPainter>
#include <QtMath>

#include "platform/notify/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/accessibility/AccessibilityEvents.h"

namespace {

// The strip's length along a landscape edge: the longest screen's (a tablet's) height.
constexpr double kLandscapeLength = 1024;
// Pictures of the turned banner are taken at the handset's pixel density.
constexpr double kPictureScale = 2;

}  // namespace

QRectF notificationRect() {
  const QRectF screen = ui::Screen::bounds();
  const bool landscape = ui::StatusBar::isLandscape(ui::StatusBar::statusBarOrientation());
  return QRectF(0, 0, landscape ? screen.height() : screen.width(), MPNotiView::kHeight);
}

MPNotiWindow::MPNotiWindow(const QRectF& frame) : ui::Window(frame) {
  setWindowLevel(kLevelStatusBar + 1);
  setBackgroundColor(Qt::black);
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, ui::kWillChangeStatusBarFrameNotification);
  center.addObserver(this, ui::kWillChangeStatusBarFrameNotification,
                     [this](const platform::Notification& notification) { willRotateScreen(notification); });
  observeHide();
  rotateStatusBarWithFrame(frame);
}

MPNotiWindow::~MPNotiWindow() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void MPNotiWindow::observeHide() {
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, kHideWindowOfNotiTopNotification);
  center.addObserver(this, kHideWindowOfNotiTopNotification,
                     [this](const platform::Notification&) { hideSelfWindow(); });
}

void MPNotiWindow::shoWithPushMessage(const ZZAppPushMessage& message) { show(message, QImage()); }

void MPNotiWindow::showithArray(const QVariantList& array) {
  if (array.size() < 2 || !array.at(1).canConvert<ZZAppPushMessage>()) return;
  show(array.at(1).value<ZZAppPushMessage>(), array.at(0).value<QImage>());
}

void MPNotiWindow::show(const ZZAppPushMessage& message, const QImage& icon) {
  delete mpNotiV_;
  mpNotiV_ = new MPNotiView(notificationRect());
  mpNotiV_->showNextNotification(message, icon);
  // A window shown again listens again: it stopped when it hid itself.
  observeHide();
  setHidden(false);
  addSubview(mpNotiV_);
  updateTurnedPicture();
  ui::accessibility::announce(mpNotiV_);
}

void MPNotiWindow::hideSelfWindow() {
  if (mpNotiV_) mpNotiV_->setParked(true);
  setHidden(true);
  platform::NotificationCenter::defaultCenter().removeObserver(this, kHideWindowOfNotiTopNotification);
}

void MPNotiWindow::willRotateScreen(const platform::Notification&) {
  const QRectF frame = notificationRect();
  if (hidden()) {
    rotateStatusBarWithFrame(frame);
  } else {
    rotateStatusBarAnimatedWithFrame(frame);
  }
}

void MPNotiWindow::rotateStatusBarWithFrame(const QRectF& rect) {
  const QRectF screen = ui::Screen::bounds();
  QRectF placed;
  bool relayoutFlag = false;
  switch (ui::StatusBar::statusBarOrientation()) {
    case ui::StatusBar::Orientation::Portrait:
      transform_ = QTransform();
      placed = rect;
      placed.moveCenter(QPointF(screen.center().x(), placed.center().y()));
      relayoutFlag = true;
      break;
    case ui::StatusBar::Orientation::PortraitUpsideDown:
      transform_ = QTransform().rotate(180);
      placed = QRectF(rect.x(), screen.height() - MPNotiView::kHeight, rect.width(), rect.height());
      placed.moveCenter(QPointF(screen.center().x(), placed.center().y()));
      relayoutFlag = true;
      break;
    case ui::StatusBar::Orientation::LandscapeLeft:
      transform_ = QTransform().rotate(-90);
      placed = QRectF(rect.x(), rect.y(), MPNotiView::kHeight, kLandscapeLength);
      placed.moveCenter(QPointF(placed.center().x(), screen.center().y()));
      break;
    case ui::StatusBar::Orientation::LandscapeRight:
      transform_ = QTransform().rotate(90);
      placed = QRectF(screen.width() - MPNotiView::kHeight, rect.y(), MPNotiView::kHeight, kLandscapeLength);
      placed.moveCenter(QPointF(placed.center().x(), screen.center().y()));
      break;
  }
  placedFrame_ = placed;
  setFrame(placed);
  if (mpNotiV_) mpNotiV_->willRotateView(relayoutFlag);
  updateTurnedPicture();
}

// The unturned strip is as long as the window is along its edge, the banner at its place in
// it; turned about its centre it covers the window.
void MPNotiWindow::updateTurnedPicture() {
  const bool turned = !transform_.isIdentity() && mpNotiV_ && !mpNotiV_->isParked();
  if (!turned) {
    if (turnedPicture_) turnedPicture_->setHidden(true);
    return;
  }
  const QSizeF size = frame().size();
  const bool quarterTurn = qFuzzyIsNull(transform_.m11());
  const QSizeF strip = quarterTurn ? size.transposed() : size;
  QImage upright(QSize(qCeil(strip.width() * kPictureScale), qCeil(strip.height() * kPictureScale)),
                 QImage::Format_ARGB32_Premultiplied);
  upright.fill(backgroundColor());
  {
    QPainter painter(&upright);
    painter.scale(kPictureScale, kPictureScale);
    painter.drawImage(mpNotiV_->frame().topLeft(), ui::Snapshot::render(mpNotiV_, kPictureScale));
  }
  QImage picture = upright.transformed(transform_);
  picture.setDevicePixelRatio(kPictureScale);
  if (!turnedPicture_) {
    turnedPicture_ = new ui::ImageView;
    turnedPicture_->setUserInteractionEnabled(true);
    new ui::TapGestureRecognizer(turnedPicture_, [this] {
      if (mpNotiV_) mpNotiV_->handleTap();
    });
  }
  turnedPicture_->setImage(picture);
  turnedPicture_->setFrame(QRectF(QPointF(0, 0), size));
  turnedPicture_->setHidden(false);
  addSubview(turnedPicture_);
}

void MPNotiWindow::rotateStatusBarAnimatedWithFrame(const QRectF& rect) {
  const double duration = ui::StatusBar::statusBarOrientationAnimationDuration();
  QPointer<MPNotiWindow> self(this);
  ui::Animation::animate(
      duration, [this] { setAlpha(0); },
      [self, rect, duration](bool) {
        if (!self) return;
        self->rotateStatusBarWithFrame(rect);
        ui::Animation::animate(duration, [self] { self->setAlpha(1); });
      });
}

void MPNotiWindow::mpNotiViewScrollToY(double y) {
  QPointF towardsEdge;
  switch (ui::StatusBar::statusBarOrientation()) {
    case ui::StatusBar::Orientation::Portrait:
      towardsEdge = QPointF(0, -y);
      break;
    case ui::StatusBar::Orientation::PortraitUpsideDown:
      towardsEdge = QPointF(0, y);
      break;
    case ui::StatusBar::Orientation::LandscapeLeft:
      towardsEdge = QPointF(-y, 0);
      break;
    case ui::StatusBar::Orientation::LandscapeRight:
      towardsEdge = QPointF(y, 0);
      break;
  }
  const QRectF target = placedFrame_.translated(towardsEdge);
  ui::Animation::animate(MPNotiView::kSlideSeconds, [this, target] { setFrame(target); });
}
