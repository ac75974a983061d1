#pragma once

#include <tuple>

namespace ui {

// A row of a table: section and row within it, both from 0.
struct IndexPath {
  int section = 0;
  int row = 0;
  friend bool operator==(const IndexPath& a, const IndexPath& b) { return a.section == b.section && a.row == b.row; }
  friend bool operator!=(const IndexPath& a, const IndexPath& b) { return !(a == b); }
  friend bool operator<(const IndexPath& a, const IndexPath& b) {
    return std::tie(a.section, a.row) < std::tie(b.section, b.row);
  }
};

enum class EditingStyle { None, Delete };
enum class RowAnimation { None, Fade, Automatic };

}  // namespace ui
