#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace ui {

struct AnimationBlock;

// One property change's share in an open animation block: the view animates its change
// over duration() and calls finish() once, when it has arrived or was superseded.
class AnimationTicket {
 public:
  explicit AnimationTicket(std::shared_ptr<AnimationBlock> block);
  AnimationTicket(AnimationTicket&&) = default;
  AnimationTicket& operator=(AnimationTicket&&) = default;
  AnimationTicket(const AnimationTicket&) = delete;
  AnimationTicket& operator=(const AnimationTicket&) = delete;
  // A ticket dropped before it finished counts as not finished.
  ~AnimationTicket();

  double duration() const;
  void finish(bool finished);

 private:
  std::shared_ptr<AnimationBlock> block_;
};

// Block animations in the handset kit's manner: the frame, alpha and content-offset changes
// that `changes` makes on kit views move there over `duration` seconds, while the views'
// properties read the new values at once. One process-wide switch makes every animation an
// immediate change (tests): the changes apply at once and the completion runs before
// animate() returns. REQUIRES: main thread.
class Animation {
 public:
  static void setEnabled(bool enabled);
  static bool enabled();

  static void animate(double duration, const std::function<void()>& changes,
                      std::function<void(bool finished)> completion = {});

  // For kit views: the share of the innermost open block, or nothing when a change must
  // apply at once (no open block, animations off, or a zero duration).
  static std::optional<AnimationTicket> join();
};

}  // namespace ui
