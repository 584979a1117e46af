#pragma once
// The statements of one attachment, prepared once each and kept by their text, the most recently used
// first: the query objects, the statement runners and the batch writer take them from here instead of
// preparing every statement anew. Statements that change the database's structure are not kept.
//
// A statement still reading rows (an open cursor) is not handed out a second time: asking for its text
// then gives one prepared for that use alone. The owning connection empties the cache when the
// attachment closes and abandons it when the attachment was lost (its statements went with it). Not
// locked: the connection's lock covers it.

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sql/prepared_statement.h"

namespace tv::sql {

class StatementCache {
 public:
  explicit StatementCache(size_t capacity = 256) : capacity_(capacity) {}
  ~StatementCache() { Clear(); }
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  std::shared_ptr<PreparedStatement> Get(isc_db_handle* attachment, isc_tr_handle* transaction,
                                         const std::string& text);
  // Frees every statement no one uses: the attachment is about to close (and takes the others with it).
  void Clear();
  // Forgets every statement without freeing it: the attachment is gone.
  void Abandon();
  size_t Size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string text;
    std::shared_ptr<PreparedStatement> statement;
  };
  using List = std::list<Entry>;
  void Track(const std::shared_ptr<PreparedStatement>& statement);

  size_t capacity_;
  List entries_;  // most recently used first
  std::unordered_map<std::string, List::iterator> by_text_;
  // Statements handed out but not (or no longer) kept, so that Abandon reaches them too.
  std::vector<std::weak_ptr<PreparedStatement>> loose_;
};

}  // namespace tv::sql
