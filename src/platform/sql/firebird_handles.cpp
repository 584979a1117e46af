#include "platform/sql/firebird_handles.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

#include "platform/sql/prepared_statement.h"

namespace tv::sql {

namespace {

using TransactionMember = isc_tr_handle soci::firebird_session_backend::*;

// The Firebird backend keeps its transaction handle private, and the accessor its header declares is not
// exported by the library. Naming a private member in an explicit instantiation is the one place the
// language allows it, and the friend below hands the member out from there.
TransactionMember SessionTransaction();

template <TransactionMember member>
struct Reach {
  friend TransactionMember SessionTransaction() { return member; }
};
template struct Reach<&soci::firebird_session_backend::trhp_>;

// Every session is made by the Firebird factory (see Connection::Open), so the backend is Firebird's;
// the library does not export its type information, hence no dynamic_cast.
soci::firebird_session_backend& Backend(soci::session& session) {
  return *static_cast<soci::firebird_session_backend*>(session.get_backend());
}

}  // namespace

isc_db_handle* AttachmentOf(soci::session& session) { return &Backend(session).dbhp_; }

isc_tr_handle* TransactionOf(soci::session& session) {
  session.begin();  // starts one only when none is open
  return &(Backend(session).*SessionTransaction());
}

namespace {

void Begin(soci::session& session, const std::string& parameters) {
  isc_tr_handle& transaction = Backend(session).*SessionTransaction();
  ISC_STATUS_ARRAY status;
  // The library may begin an empty transaction of its own right after a commit: it is ended first.
  if (transaction != 0 && isc_commit_transaction(status, &transaction)) ThrowStatus(status);
  if (isc_start_transaction(status, &transaction, 1, AttachmentOf(session), static_cast<short>(parameters.size()),
                            parameters.data()))
    ThrowStatus(status);
}

}  // namespace

void BeginWithoutWaiting(soci::session& session) {
  // The library's own transactions are read-write snapshots that wait; this one differs in waiting only.
  Begin(session, {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_nowait});
}

void BeginReserving(soci::session& session, const std::vector<std::string>& tables, int timeout_seconds) {
  std::string parameters = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait};
  // The time-out as a length and a little-endian number of four bytes.
  parameters += {isc_tpb_lock_timeout, 4};
  for (int shift = 0; shift < 32; shift += 8) parameters += static_cast<char>((timeout_seconds >> shift) & 0xff);
  for (const std::string& table : tables) {
    parameters += {isc_tpb_lock_write, static_cast<char>(table.size())};
    parameters += table;
    parameters += static_cast<char>(isc_tpb_protected);
  }
  Begin(session, parameters);
}

}  // namespace tv::sql
