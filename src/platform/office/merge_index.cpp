/*
 * Keeps a sheet's merged areas in a vector where an area's id is its position, plus a row-to-ids
 * map for short areas and a list of tall areas that every query visits. Append stores an area and
 * indexes its id at once. Covers and RemoveIntersecting both go through ForEachCandidate, which
 * yields the tall ids and then the ids entered on the asked rows. Removal rebuilds the vector and
 * the whole index, because ids shift once areas are dropped.
 */
#include "platform/office/merge_index.h"

#include <algorithm>

namespace tv::office {

void MergeIndex::Index(int id) {
  const RangeRef& a = areas_[static_cast<size_t>(id)];
  // An area of 1,000 rows goes to tall_ instead of filling 1,000 map entries, so the map stays
  // bounded by 256 entries per area.
  if (a.Rows() > kIndexedRows) {
    tall_.push_back(id);
    return;
  }
  for (int row = a.first.row; row <= a.last.row; ++row) by_row_[row].push_back(id);
}

void MergeIndex::Append(const RangeRef& area) {
  areas_.push_back(area);
  Index(static_cast<int>(areas_.size()) - 1);
}

template <typename F>
void MergeIndex::ForEachCandidate(int first_row, int last_row, F f) const {
  for (int id : tall_) f(id);
  // For example, asking rows 0 to 9999 when only 10 rows hold entries walks those 10 map entries
  // instead of probing 10,000 keys.
  if (static_cast<size_t>(last_row - first_row) >= by_row_.size()) {
    // Asked about more rows than the index holds: walking the index is shorter.
    for (const auto& [row, ids] : by_row_)
      if (row >= first_row && row <= last_row)
        for (int id : ids) f(id);
    return;
  }
  for (int row = first_row; row <= last_row; ++row)
    if (auto it = by_row_.find(row); it != by_row_.end())
      for (int id : it->second) f(id);
}

void MergeIndex::RemoveIntersecting(const RangeRef& r) {
  std::vector<int> gone;
  // An area spanning several asked rows is listed on each of them, so the same id can be reported
  // more than once here.
  ForEachCandidate(r.first.row, r.last.row, [&](int id) {
    if (areas_[static_cast<size_t>(id)].Intersects(r)) gone.push_back(id);
  });
  if (gone.empty()) return;
  // Sorting and dropping duplicates gives one ascending list, which the copy loop below consumes
  // in step with the ids.
  std::sort(gone.begin(), gone.end());
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  std::vector<RangeRef> kept;
  kept.reserve(areas_.size() - gone.size());
  for (size_t id = 0, g = 0; id < areas_.size(); ++id) {
    if (g < gone.size() && static_cast<size_t>(gone[g]) == id) {
      ++g;
      continue;
    }
    kept.push_back(areas_[id]);
  }
  // Ids follow positions, so the index is made again; removing areas is rare beside adding them.
  areas_ = std::move(kept);
  by_row_.clear();
  tall_.clear();
  for (int id = 0; id < static_cast<int>(areas_.size()); ++id) Index(id);
}

bool MergeIndex::Covers(CellRef c) const {
  bool covered = false;
  // Only one row is asked, so the candidates are the tall areas plus the areas entered on that
  // row.
  ForEachCandidate(c.row, c.row, [&](int id) { covered = covered || areas_[static_cast<size_t>(id)].Contains(c); });
  return covered;
}

}  // namespace tv::office
