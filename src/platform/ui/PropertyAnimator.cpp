#include "PropertyAnimator.h"

#include <QEasingCurve>

namespace ui {

PropertyAnimator::PropertyAnimator(QObject* owner, Apply apply) : owner_(owner), apply_(std::move(apply)) {}

PropertyAnimator::~PropertyAnimator() { stop(); }

void PropertyAnimator::stop() {
  if (running_) {
    QVariantAnimation* animation = running_;
    running_ = nullptr;
    animation->stop();
    animation->deleteLater();
  }
  if (ticket_) {
    auto ticket = std::move(ticket_);
    ticket->finish(false);
  }
}

void PropertyAnimator::change(const QVariant& shown, const QVariant& target) {
  stop();
  std::optional<AnimationTicket> joined = Animation::join();
  if (!joined || shown == target) {
    apply_(target);
    return;
  }
  auto* animation = new QVariantAnimation(owner_);
  animation->setDuration(static_cast<int>(joined->duration() * 1000));
  animation->setEasingCurve(QEasingCurve::InOutQuad);
  animation->setStartValue(shown);
  animation->setEndValue(target);
  ticket_ = std::make_shared<AnimationTicket>(std::move(*joined));
  QObject::connect(animation, &QVariantAnimation::valueChanged, owner_,
                   [this](const QVariant& value) { apply_(value); });
  QObject::connect(animation, &QAbstractAnimation::finished, owner_, [this, animation] {
    if (running_ != animation) return;
    running_ = nullptr;
    animation->deleteLater();
    apply_(animation->endValue());
    if (ticket_) {
      auto ticket = std::move(ticket_);
      ticket->finish(true);
    }
  });
  running_ = animation;
  animation->start();
}

}  // namespace ui
