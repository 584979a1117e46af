#pragma once
// The Firebird client's own handles under a SOCI session, for the statements prepared here directly
// (PreparedStatement). They run in the session's transaction, so the session's commit and rollback, and
// with them Transaction and the commit after each statement, keep covering them.

#include <ibase.h>

#include <string>
#include <vector>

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
// Begins the session's transaction with the tables (names as the engine stores them) reserved for
// protected write: its start waits, at most timeout_seconds, until every transaction that has written one
// of them has ended, and until it ends no other transaction writes them. Past the time the start fails with
// the engine's lock time-out. Call it with no work open on the session.
void BeginReserving(soci::session& session, const std::vector<std::string>& tables, int timeout_seconds);

}  // namespace tv::sql
