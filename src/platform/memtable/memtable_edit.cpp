// Editing of an in-memory table: the edit buffer, Post with the row's new place in the order and in
// the filter, Delete.

#include <algorithm>
#include <exception>

#include "platform/memtable/index_order.h"
#include "platform/memtable/memtable.h"

namespace tv {

using Lock = std::lock_guard<std::recursive_mutex>;

MemTable::State MemTable::GetState() const { return Read(state_); }

void MemTable::Edit() {
  Lock lock(mutex_);
  RequireActive();
  RequireNotFiltering();
  if (state_ != State::Browse) return;
  if (view_.empty()) {
    Append();
    return;
  }
  edit_row_ = view_[cur_];
  edit_buf_.clear();
  edit_buf_.reserve(static_cast<size_t>(data_.ColumnCount()));
  for (int c = 0; c < data_.ColumnCount(); ++c) edit_buf_.push_back(data_.Cell(edit_row_, c).ToValue());
  state_ = State::Edit;
}

void MemTable::Append() {
  Lock lock(mutex_);
  RequireMovable();
  edit_buf_.assign(static_cast<size_t>(data_.ColumnCount()), Value());
  insert_before_ = kNoRow;
  state_ = State::Insert;
}

void MemTable::Insert() {
  Lock lock(mutex_);
  RequireMovable();
  edit_buf_.assign(static_cast<size_t>(data_.ColumnCount()), Value());
  insert_before_ = view_.empty() ? kNoRow : view_[cur_];
  state_ = State::Insert;
}

void MemTable::Cancel() {
  Lock lock(mutex_);
  RequireNotFiltering();
  state_ = State::Browse;
  edit_buf_.clear();
}

void MemTable::SetCell(int col, Value value) {
  if (state_ == State::Browse || hook_row_ != kNoRow) Fail("таблица не в режиме правки");
  edit_buf_[static_cast<size_t>(col)] = std::move(value);
}

void MemTable::Post() {
  Lock lock(mutex_);
  RequireNotFiltering();
  if (state_ == State::Browse) return;
  const State state = state_;
  state_ = State::Browse;
  std::vector<Value> values = std::move(edit_buf_);
  edit_buf_.clear();
  struct GiveBack {  // the buffer's room serves the next edit, which would otherwise allocate it anew
    std::vector<Value>& values;
    std::vector<Value>& buffer;
    ~GiveBack() {
      if (buffer.capacity() != 0) return;
      values.clear();
      buffer.swap(values);
    }
  } give_back{values, edit_buf_};
  const std::vector<ValueView> cells(values.begin(), values.end());
  if (state == State::Edit) {
    bool same = true, key_same = true;
    for (int c = 0; c < data_.ColumnCount(); ++c) {
      if (cells[static_cast<size_t>(c)] == data_.Cell(edit_row_, c)) continue;
      same = false;
      if (std::find(index_cols_.begin(), index_cols_.end(), c) != index_cols_.end()) key_same = false;
    }
    if (same) return;
    // Where the row stands now is found by its old values, before they are replaced.
    const Spot was = Find(edit_row_, !key_same && indexes_active_);
    ForgetKeys(edit_row_);
    data_.Replace(edit_row_, cells);
    NoteKeys(edit_row_);
    Place(edit_row_, was);
    return;
  }
  const RowId id = data_.Add(cells);
  if (insert_before_ == kNoRow) {
    natural_.push_back(id);
    if (natural_pos_ok_ && natural_pos_.size() == id) natural_pos_.push_back(static_cast<std::uint32_t>(natural_.size() - 1));
    else natural_pos_ok_ = false;
  } else {
    EnsureNaturalPositions();
    natural_.insert(natural_.begin() + natural_pos_[insert_before_], id);
    natural_pos_ok_ = false;
  }
  NoteKeys(id);
  Place(id, Spot{});
}

void MemTable::Delete() {
  Lock lock(mutex_);
  RequireActive();
  RequireNotFiltering();
  if (state_ == State::Insert) {
    Cancel();
    return;
  }
  state_ = State::Browse;
  edit_buf_.clear();
  if (view_.empty()) Fail("нет записи для удаления");
  const RowId id = view_[cur_];
  const bool was_last = cur_ + 1 == view_.size();
  ForgetKeys(id);
  EnsureNaturalPositions();
  ordered_.erase(std::lower_bound(ordered_.begin(), ordered_.end(), id,
                                  [this](RowId a, RowId b) { return RowLess(a, b); }));
  natural_.erase(natural_.begin() + natural_pos_[id]);
  view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(cur_));
  data_.Drop(id);
  natural_pos_ok_ = view_pos_ok_ = false;
  if (view_.empty()) {
    cur_ = 0;
    bof_ = eof_ = true;
    return;
  }
  cur_ = std::min(cur_, view_.size() - 1);
  bof_ = false;
  eof_ = was_last;
}

bool MemTable::RowLess(RowId a, RowId b) const {
  if (indexes_active_) {
    const int c = memtable::CompareByIndex(data_, index_cols_, a, b);
    if (c != 0) return c < 0;
  }
  return natural_pos_[a] < natural_pos_[b];
}

void MemTable::EnsureNaturalPositions() const {
  if (natural_pos_ok_) return;
  natural_pos_.resize(data_.Slots());
  for (size_t i = 0; i < natural_.size(); ++i) natural_pos_[natural_[i]] = static_cast<std::uint32_t>(i);
  natural_pos_ok_ = true;
}

void MemTable::EnsureViewPositions() const {
  if (view_pos_ok_) return;
  view_pos_.assign(data_.Slots(), kNoRow);
  for (size_t i = 0; i < view_.size(); ++i) view_pos_[view_[i]] = static_cast<std::uint32_t>(i);
  view_pos_ok_ = true;
}

// Where a row stands: its place in the index order when it may move there, and in the visible rows.
MemTable::Spot MemTable::Find(RowId id, bool in_order) {
  EnsureNaturalPositions();
  auto less = [this](RowId a, RowId b) { return RowLess(a, b); };
  Spot spot;
  spot.known = true;
  if (in_order) spot.ordered = static_cast<size_t>(std::lower_bound(ordered_.begin(), ordered_.end(), id, less) - ordered_.begin());
  if (!view_.empty() && view_[cur_] == id) {
    spot.view = cur_;
  } else {
    const auto at = std::lower_bound(view_.begin(), view_.end(), id, less);
    if (at != view_.end() && *at == id) spot.view = static_cast<size_t>(at - view_.begin());
  }
  return spot;
}

namespace {

// Moves the element at from to the place where it belongs by less, shifting only the elements between.
template <class Less>
size_t Resettle(std::vector<memtable::RowId>& rows, size_t from, Less less) {
  const memtable::RowId id = rows[from];
  const auto before = std::lower_bound(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(from), id, less);
  if (before != rows.begin() + static_cast<std::ptrdiff_t>(from)) {
    std::rotate(before, rows.begin() + static_cast<std::ptrdiff_t>(from), rows.begin() + static_cast<std::ptrdiff_t>(from) + 1);
    return static_cast<size_t>(before - rows.begin());
  }
  const auto after = std::lower_bound(rows.begin() + static_cast<std::ptrdiff_t>(from) + 1, rows.end(), id, less);
  std::rotate(rows.begin() + static_cast<std::ptrdiff_t>(from), rows.begin() + static_cast<std::ptrdiff_t>(from) + 1, after);
  return static_cast<size_t>(after - rows.begin()) - 1;
}

}  // namespace

// Puts a new or changed row where the index order and the filter want it, and makes it current when it
// is visible. The row counts as visible when the filter test itself fails; that error is reported after.
// A changed row whose index fields kept their values keeps its place, so an edit costs a search, not a
// walk of the table; one that moves shifts only the rows between its old and its new place.
void MemTable::Place(RowId id, Spot was) {
  EnsureNaturalPositions();
  auto less = [this](RowId a, RowId b) { return RowLess(a, b); };
  if (!was.known) ordered_.insert(std::lower_bound(ordered_.begin(), ordered_.end(), id, less), id);
  else if (was.ordered != kNoPlace) Resettle(ordered_, was.ordered, less);

  bool visible = true;
  std::exception_ptr error;
  try {
    visible = Visible(id);
  } catch (...) {
    error = std::current_exception();
  }
  const bool moved = was.known && was.ordered != kNoPlace;
  if (visible && was.view != kNoPlace) {
    if (moved) {
      cur_ = Resettle(view_, was.view, less);
      view_pos_ok_ = false;
    } else {
      cur_ = was.view;
    }
  } else if (visible) {
    auto at = std::lower_bound(view_.begin(), view_.end(), id, less);
    cur_ = static_cast<size_t>(at - view_.begin());
    view_.insert(at, id);
    view_pos_ok_ = false;
  } else {
    size_t old_pos = cur_;
    if (was.view != kNoPlace) {
      old_pos = was.view;
      view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(was.view));
      view_pos_ok_ = false;
    }
    cur_ = view_.empty() ? 0 : std::min(old_pos, view_.size() - 1);
  }
  bof_ = eof_ = view_.empty();
  if (error) std::rethrow_exception(error);
}

}  // namespace tv
