#include "platform/sql/firebird_handles.h"

#include <soci/firebird/soci-firebird.h>
#include <soci/soci.h>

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

}  // namespace tv::sql
