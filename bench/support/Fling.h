#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

// A fling from the top of a long list to its end, as the scrolling benchmarks and their
// floor program give it: the finger lets go at the top, the list slows down evenly and
// stops at its last row, one frame every 1/60 s. Shared as a header so the floor program
// needs no library of the app.
namespace bench {

constexpr int kFlingFrames = 240;

// The content offset of frame `frame` (1 .. kFlingFrames) of a fling to `end`.
inline double flingOffset(int frame, double end) {
  const double left = 1.0 - double(frame) / kFlingFrames;
  return end * (1.0 - left * left);
}

// The microseconds each frame took: `showFrame(offset)` moves the list and paints it.
inline std::vector<double> flingFrameMicroseconds(double end, const std::function<void(double)>& showFrame) {
  std::vector<double> frames;
  frames.reserve(kFlingFrames);
  for (int frame = 1; frame <= kFlingFrames; ++frame) {
    QElapsedTimer timer;
    timer.start();
    showFrame(flingOffset(frame, end));
    frames.push_back(double(timer.nsecsElapsed()) / 1000);
  }
  return frames;
}

// The share `fraction` (0.5, 0.99, 1) of the times, by rank.
inline double percentile(std::vector<double> times, double fraction) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  const size_t rank = std::min(times.size() - 1, size_t(fraction * double(times.size() - 1) + 0.5));
  return times[rank];
}

}  // namespace bench
