#pragma once
// The merged areas of a worksheet, kept in the order they were made (the order the file lists them) and
// indexed by row, so that finding the area over a cell or the areas a new one overlaps costs the rows
// asked about, not a walk over every area of a long merged sheet.

#include <unordered_map>
#include <vector>

#include "platform/office/cell_ref.h"

namespace tv::office {

class MergeIndex {
 public:
  const std::vector<RangeRef>& All() const { return areas_; }
  bool Empty() const { return areas_.empty(); }

  // Adds an area as it stands, whatever it overlaps.
  void Append(const RangeRef& area);
  // Removes every area that shares a cell with `r`.
  void RemoveIntersecting(const RangeRef& r);
  // Whether a merged area covers the cell.
  bool Covers(CellRef c) const;

 private:
  // Areas taller than this are checked one by one instead of being entered on each of their rows.
  static constexpr int kIndexedRows = 256;
  void Index(int id);
  template <typename F>
  void ForEachCandidate(int first_row, int last_row, F f) const;

  std::vector<RangeRef> areas_;
  std::unordered_map<int, std::vector<int>> by_row_;  // ids of the areas that lie on a row
  std::vector<int> tall_;
};

}  // namespace tv::office
