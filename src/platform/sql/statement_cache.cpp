/*
 * Prepared statements are kept in a list ordered by last use, with a map from text to list
 * position; Get moves a hit to the front and reuses it only when the cache holds it alone, while
 * statements handed out but not kept are followed through weak pointers.
 */
#include "platform/sql/statement_cache.h"

#include <algorithm>

namespace tv::sql {

void StatementCache::Track(const std::shared_ptr<PreparedStatement>& statement) {
  // Expired entries are swept at each Track, so loose_ holds only statements that may still be
  // alive.
  std::erase_if(loose_, [](const std::weak_ptr<PreparedStatement>& w) { return w.expired(); });
  loose_.push_back(statement);
}

std::shared_ptr<PreparedStatement> StatementCache::Get(isc_db_handle* attachment, isc_tr_handle* transaction,
                                                       const std::string& text) {
  if (auto it = by_text_.find(text); it != by_text_.end()) {
    entries_.splice(entries_.begin(), entries_, it->second);
    const std::shared_ptr<PreparedStatement>& kept = it->second->statement;
    // A count of one means only the cache holds it, so none of its cursors is open elsewhere.
    if (kept.use_count() == 1) return kept;
    auto own = std::make_shared<PreparedStatement>(attachment, transaction, text);  // the kept one is busy
    Track(own);
    return own;
  }
  auto statement = std::make_shared<PreparedStatement>(attachment, transaction, text);
  if (!statement->Keepable()) {
    Track(statement);
    return statement;
  }
  // When full, the least recently used entry at the back leaves before the new one enters.
  if (entries_.size() >= capacity_) {
    Entry& last = entries_.back();
    if (last.statement.use_count() > 1) Track(last.statement);  // its user frees it
    by_text_.erase(last.text);
    entries_.pop_back();
  }
  entries_.push_front({text, statement});
  by_text_[text] = entries_.begin();
  return statement;
}

void StatementCache::Clear() {
  // Statements still in use go with the attachment when it closes; the rest are freed now.
  for (Entry& e : entries_)
    if (e.statement.use_count() > 1) e.statement->Abandon();
  // Loose statements still alive are abandoned rather than freed here.
  for (auto& w : loose_)
    if (auto s = w.lock()) s->Abandon();
  loose_.clear();
  by_text_.clear();
  entries_.clear();
}

void StatementCache::Abandon() {
  for (Entry& e : entries_) e.statement->Abandon();
  for (auto& w : loose_)
    if (auto s = w.lock()) s->Abandon();
  loose_.clear();
  by_text_.clear();
  entries_.clear();
}

}  // namespace tv::sql
