#include "Animation.h"

#include <QTimer>
#include <atomic>
#include <vector>

namespace ui {

struct AnimationBlock {
  double duration = 0;
  std::function<void(bool)> completion;
  int pending = 0;
  bool open = true;
  bool allFinished = true;

  void settleIfDone() {
    if (open || pending > 0 || !completion) return;
    auto done = std::move(completion);
    completion = nullptr;
    done(allFinished);
  }
};

namespace {

std::atomic<bool> animationsEnabled{true};
// The blocks whose `changes` are running on this thread, innermost last.
thread_local std::vector<std::shared_ptr<AnimationBlock>> openBlocks;

}  // namespace

AnimationTicket::AnimationTicket(std::shared_ptr<AnimationBlock> block) : block_(std::move(block)) {
  ++block_->pending;
}

AnimationTicket::~AnimationTicket() { finish(false); }

double AnimationTicket::duration() const { return block_->duration; }

void AnimationTicket::finish(bool finished) {
  if (!block_) return;
  auto block = std::move(block_);
  block->allFinished = block->allFinished && finished;
  --block->pending;
  block->settleIfDone();
}

void Animation::setEnabled(bool enabled) { animationsEnabled = enabled; }

bool Animation::enabled() { return animationsEnabled; }

void Animation::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
  if (!enabled() || duration <= 0) {
    if (changes) changes();
    if (completion) completion(true);
    return;
  }
  auto block = std::make_shared<AnimationBlock>();
  block->duration = duration;
  block->completion = std::move(completion);
  openBlocks.push_back(block);
  if (changes) changes();
  openBlocks.pop_back();
  block->open = false;
  if (block->pending == 0) {
    // Nothing moved: the completion still comes after the caller has returned, as with a
    // block whose changes animate.
    QTimer::singleShot(0, [block] { block->settleIfDone(); });
    return;
  }
  block->settleIfDone();
}

std::optional<AnimationTicket> Animation::join() {
  if (!enabled() || openBlocks.empty()) return std::nullopt;
  return AnimationTicket(openBlocks.back());
}

}  // namespace ui
