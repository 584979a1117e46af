// libcups opened on the first print rather than with the program (see os/lazy_library.h): the window runs
// for hours without printing, and the library with its TLS, Kerberos and Avahi dependencies keeps
// megabytes of pages resident from the moment it is mapped. Without the library the print service is
// reported as not answering.

#include <cups/cups.h>

#include "platform/os/lazy_library.h"

namespace {

constexpr const char* kCups = "libcups.so.2";

}  // namespace

TV_LAZY_CALL(kCups, const char*, cupsServer, "localhost", (void), ())
TV_LAZY_CALL(kCups, int, ippPort, 631, (void), ())
TV_LAZY_CALL(kCups, http_encryption_t, cupsEncryption, HTTP_ENCRYPTION_IF_REQUESTED, (void), ())
TV_LAZY_CALL(kCups, http_t*, httpConnect2, nullptr,
             (const char* host, int port, http_addrlist_t* addresses, int family, http_encryption_t encryption,
              int blocking, int msec, int* cancel),
             (host, port, addresses, family, encryption, blocking, msec, cancel))
TV_LAZY_VOID(kCups, httpClose, (http_t * http), (http))
TV_LAZY_CALL(kCups, cups_dest_t*, cupsGetNamedDest, nullptr, (http_t * http, const char* name, const char* instance),
             (http, name, instance))
TV_LAZY_VOID(kCups, cupsFreeDests, (int count, cups_dest_t* dests), (count, dests))
TV_LAZY_CALL(kCups, const char*, cupsLastErrorString, "libcups is not installed", (void), ())
TV_LAZY_CALL(kCups, int, cupsCreateJob, 0,
             (http_t * http, const char* name, const char* title, int option_count, cups_option_t* options),
             (http, name, title, option_count, options))
TV_LAZY_CALL(kCups, http_status_t, cupsStartDocument, HTTP_STATUS_ERROR,
             (http_t * http, const char* name, int job, const char* document, const char* format, int last),
             (http, name, job, document, format, last))
TV_LAZY_CALL(kCups, http_status_t, cupsWriteRequestData, HTTP_STATUS_ERROR,
             (http_t * http, const char* buffer, size_t length), (http, buffer, length))
TV_LAZY_CALL(kCups, ipp_status_t, cupsFinishDocument, IPP_STATUS_ERROR_INTERNAL, (http_t * http, const char* name),
             (http, name))
TV_LAZY_CALL(kCups, ipp_status_t, cupsCancelJob2, IPP_STATUS_ERROR_INTERNAL,
             (http_t * http, const char* name, int job, int purge), (http, name, job, purge))
