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
  const auto row = data_.Row(edit_row_);
  edit_buf_.assign(row.begin(), row.end());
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
  if (state == State::Edit) {
    const auto row = data_.Row(edit_row_);
    if (std::equal(values.begin(), values.end(), row.begin(), row.end())) return;
    ForgetKeys(edit_row_);
    data_.Replace(edit_row_, std::move(values));
    NoteKeys(edit_row_);
    Place(edit_row_, false);
    return;
  }
  const RowId id = data_.Add(std::move(values));
  auto at = insert_before_ == kNoRow ? natural_.end() : std::find(natural_.begin(), natural_.end(), insert_before_);
  natural_.insert(at, id);
  natural_pos_ok_ = false;
  NoteKeys(id);
  Place(id, true);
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
  natural_.erase(std::find(natural_.begin(), natural_.end(), id));
  ordered_.erase(std::find(ordered_.begin(), ordered_.end(), id));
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

// Puts a new or changed row where the index order and the filter want it, and makes it current when it
// is visible. The row counts as visible when the filter test itself fails; that error is reported after.
void MemTable::Place(RowId id, bool is_new) {
  EnsureNaturalPositions();
  auto less = [this](RowId a, RowId b) { return RowLess(a, b); };
  size_t old_pos = cur_;
  if (!is_new) {
    ordered_.erase(std::find(ordered_.begin(), ordered_.end(), id));
    auto in_view = std::find(view_.begin(), view_.end(), id);
    if (in_view != view_.end()) {
      old_pos = static_cast<size_t>(in_view - view_.begin());
      view_.erase(in_view);
    }
  }
  ordered_.insert(std::lower_bound(ordered_.begin(), ordered_.end(), id, less), id);

  bool visible = true;
  std::exception_ptr error;
  try {
    visible = Visible(id);
  } catch (...) {
    error = std::current_exception();
  }
  view_pos_ok_ = false;
  if (visible) {
    auto at = std::lower_bound(view_.begin(), view_.end(), id, less);
    cur_ = static_cast<size_t>(at - view_.begin());
    view_.insert(at, id);
  } else if (!view_.empty()) {
    cur_ = std::min(old_pos, view_.size() - 1);
  } else {
    cur_ = 0;
  }
  bof_ = eof_ = view_.empty();
  if (error) std::rethrow_exception(error);
}

}  // namespace tv
