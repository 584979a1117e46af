#include "platform/memtable/scoped_filter.h"

namespace tv {

ScopedFilter::ScopedFilter(MemTable& table) : table_(table) {
  auto hold = table_.Hold();
  text_ = table_.Filter();
  filtered_ = table_.Filtered();
}

ScopedFilter::~ScopedFilter() {
  try {
    auto hold = table_.Hold();
    table_.SetFiltered(false);
    table_.SetFilter(text_);
    if (filtered_) table_.SetFiltered(true);
  } catch (...) {
    // The old filter parsed when it was set; a hook that fails on the way back leaves the table unfiltered.
    try {
      table_.SetFiltered(false);
    } catch (...) {
    }
  }
}

void ScopedFilter::Apply(std::string text) {
  auto hold = table_.Hold();
  table_.SetFiltered(false);
  table_.SetFilter(std::move(text));
  table_.SetFiltered(true);
}

void ScopedFilter::Off() { table_.SetFiltered(false); }

}  // namespace tv
