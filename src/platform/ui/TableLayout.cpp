#include "TableLayout.h"

#include <algorithm>

namespace ui {

void TableLayout::rebuild(const Heights& heights) {
  sections_.clear();
  double y = 0;
  const int count = std::max(0, heights.sections());
  sections_.resize(size_t(count));
  for (int s = 0; s < count; ++s) {
    Section& section = sections_[size_t(s)];
    section.top = y;
    section.headerHeight = std::max(0.0, heights.header(s));
    y += section.headerHeight;
    const int rows = std::max(0, heights.rows(s));
    section.rowTops.resize(size_t(rows) + 1);
    for (int r = 0; r < rows; ++r) {
      section.rowTops[size_t(r)] = y;
      y += std::max(0.0, heights.row(IndexPath{s, r}));
    }
    section.rowTops[size_t(rows)] = y;
    section.footerHeight = std::max(0.0, heights.footer(s));
    y += section.footerHeight;
  }
  height_ = y;
}

int TableLayout::rowCount(int section) const {
  if (section < 0 || section >= sectionCount()) return 0;
  return int(sections_[size_t(section)].rowTops.size()) - 1;
}

std::pair<double, double> TableLayout::row(const IndexPath& indexPath) const {
  if (indexPath.row < 0 || indexPath.row >= rowCount(indexPath.section)) return {0, 0};
  const auto& tops = sections_[size_t(indexPath.section)].rowTops;
  return {tops[size_t(indexPath.row)], tops[size_t(indexPath.row) + 1] - tops[size_t(indexPath.row)]};
}

std::pair<double, double> TableLayout::header(int section) const {
  if (section < 0 || section >= sectionCount()) return {0, 0};
  return {sections_[size_t(section)].top, sections_[size_t(section)].headerHeight};
}

std::pair<double, double> TableLayout::footer(int section) const {
  if (section < 0 || section >= sectionCount()) return {0, 0};
  const Section& s = sections_[size_t(section)];
  return {s.rowTops.back(), s.footerHeight};
}

std::vector<IndexPath> TableLayout::rowsBetween(double top, double bottom) const {
  std::vector<IndexPath> found;
  for (int s = 0; s < sectionCount(); ++s) {
    const auto& tops = sections_[size_t(s)].rowTops;
    if (tops.size() < 2 || tops.back() <= top || tops.front() >= bottom) continue;
    // The first row whose end lies below `top`.
    auto first = std::upper_bound(tops.begin() + 1, tops.end(), top);
    for (auto it = first; it != tops.end() && *(it - 1) < bottom; ++it) {
      if (*it > *(it - 1)) found.push_back(IndexPath{s, int(it - tops.begin()) - 1});
    }
  }
  return found;
}

bool TableLayout::rowAt(double y, IndexPath* found) const {
  for (int s = 0; s < sectionCount(); ++s) {
    const auto& tops = sections_[size_t(s)].rowTops;
    if (tops.size() < 2 || y < tops.front() || y >= tops.back()) continue;
    auto it = std::upper_bound(tops.begin(), tops.end(), y);
    *found = IndexPath{s, int(it - tops.begin()) - 1};
    return true;
  }
  return false;
}

}  // namespace ui
