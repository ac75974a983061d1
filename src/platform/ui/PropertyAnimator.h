#pragma once

#include <QPointer>
#include <QVariant>
#include <QVariantAnimation>
#include <functional>
#include <memory>

#include "Animation.h"

namespace ui {

// Moves one animatable property of a kit view to a new value: inside an open animation
// block it runs from the value on screen to the new one, otherwise at once. A change made
// while an earlier one still runs takes over from where the earlier one has got to.
class PropertyAnimator {
 public:
  using Apply = std::function<void(const QVariant&)>;
  PropertyAnimator(QObject* owner, Apply apply);
  ~PropertyAnimator();
  PropertyAnimator(const PropertyAnimator&) = delete;
  PropertyAnimator& operator=(const PropertyAnimator&) = delete;

  void change(const QVariant& shown, const QVariant& target);
  bool running() const { return !running_.isNull(); }
  // Stops a running change where it is now (its block learns it did not finish).
  void stop();

 private:
  QObject* owner_;
  Apply apply_;
  QPointer<QVariantAnimation> running_;
  std::shared_ptr<AnimationTicket> ticket_;
};

}  // namespace ui
