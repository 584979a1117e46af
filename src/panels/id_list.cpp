/*
 * Keeps the appended ids in a vector and answers membership from a set that is indexed lazily.
 */
#include "panels/id_list.h"

namespace tv::panels {

void IdList::Append(std::string_view id) { ids_.emplace_back(id); }

bool IdList::Contains(std::string_view id) const {
  // Only ids appended since the last test are inserted. After 3 appends and a test, one more
  // append costs one insert.
  if (indexed_ < ids_.size()) {
    set_.reserve(ids_.size());
    for (; indexed_ < ids_.size(); ++indexed_) set_.insert(ids_[indexed_]);
  }
  return set_.find(id) != set_.end();
}

void IdList::Clear() {
  ids_.clear();
  set_.clear();
  indexed_ = 0;
}

std::string IdList::Text() const {
  std::string text;
  for (const std::string& id : ids_) {
    text += ", ";
    text += id;
  }
  return text;
}

}  // namespace tv::panels
