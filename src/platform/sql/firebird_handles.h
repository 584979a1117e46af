#pragma once
// The Firebird client's own handles under a SOCI session, for the statements prepared here directly
// (PreparedStatement). They run in the session's transaction, so the session's commit and rollback, and
// with them Transaction and the commit after each statement, keep covering them.

#include <ibase.h>

namespace soci {
class session;
}

namespace tv::sql {

isc_db_handle* AttachmentOf(soci::session& session);
// The session's transaction, begun when none is open.
isc_tr_handle* TransactionOf(soci::session& session);
// Begins the session's transaction as one that does not wait for a row another transaction holds: its
// statement fails at once with the engine's lock conflict instead. Call it with no work open on the session.
void BeginWithoutWaiting(soci::session& session);

}  // namespace tv::sql
