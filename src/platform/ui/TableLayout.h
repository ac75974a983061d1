#pragma once

#include <functional>
#include <vector>

#include "TableTypes.h"

namespace ui {

// Where every row, header and footer of a table lies, from the heights alone, so a table
// of any length finds the rows in sight by binary search without creating their cells.
class TableLayout {
 public:
  struct Heights {
    std::function<int()> sections;
    std::function<int(int)> rows;
    std::function<double(int)> header;
    std::function<double(int)> footer;
    std::function<double(const IndexPath&)> row;
  };

  void rebuild(const Heights& heights);

  int sectionCount() const { return int(sections_.size()); }
  int rowCount(int section) const;
  double contentHeight() const { return height_; }
  // Top and height of a row / header / footer, in content coordinates.
  std::pair<double, double> row(const IndexPath& indexPath) const;
  std::pair<double, double> header(int section) const;
  std::pair<double, double> footer(int section) const;
  // The rows that reach into [top, bottom), in order.
  std::vector<IndexPath> rowsBetween(double top, double bottom) const;
  // The row at a height, if any.
  bool rowAt(double y, IndexPath* found) const;

 private:
  struct Section {
    double top = 0;
    double headerHeight = 0;
    double footerHeight = 0;
    std::vector<double> rowTops;  // one per row plus the end of the last row
  };
  std::vector<Section> sections_;
  double height_ = 0;
};

}  // namespace ui
