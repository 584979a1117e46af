#pragma once
// The page cache of a database that this process opens with the embedded engine. The engine keeps one
// cache per database for the whole process, and the attachment that opens the database in the process
// sizes it: later attachments share it, whatever they ask, until the last one detaches. In its
// shared-cache mode the engine leaves the number of buffers of the attachment parameters aside and
// takes the size from the database's setting DefaultDbCachePages, which an attachment may carry in its
// configuration entry. The database library passes neither, so a bare attachment carrying the entry is
// made just before the library's own and let go once the library's is in place.

#include <ibase.h>

#include <string>

#include "platform/sql/connection.h"

namespace tv::sql {

// The engine's own bounds of a database's cache, in pages.
inline constexpr int kMinPageCache = 50;
inline constexpr int kMaxPageCache = 131072;

class EmbeddedPageCache {
 public:
  // Attaches when `database` is a local file and credentials.page_cache asks for a size; otherwise does
  // nothing. A failure is left to the library's own attachment, which tells it, if it fails too: a cache
  // of the engine's default size is no reason to refuse a login.
  EmbeddedPageCache(const std::string& database, const Credentials& credentials);
  ~EmbeddedPageCache();  // detaches
  EmbeddedPageCache(const EmbeddedPageCache&) = delete;
  EmbeddedPageCache& operator=(const EmbeddedPageCache&) = delete;

 private:
  isc_db_handle handle_ = 0;
};

}  // namespace tv::sql
