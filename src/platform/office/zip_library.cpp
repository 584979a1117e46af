// libzip opened on the first workbook rather than with the program (see os/lazy_library.h): the window
// runs for hours without a document, and the library with its cryptography dependency keeps more than a
// megabyte of pages resident from the moment it is mapped. Without the library no workbook opens, with
// that said as libzip's own errors are.

#include <zip.h>

#include "platform/os/lazy_library.h"

namespace {

// The library is loaded by this name, with its major version, when the first wrapped call is made.
constexpr const char* kZip = "libzip.so.4";
// The text the two strerror wrappers give when the library cannot be loaded, so a message built
// from them says why instead of being empty.
constexpr const char* kNoLibzip = "libzip is not installed";

}  // namespace

TV_LAZY_CALL(kZip, zip_t*, zip_open, nullptr, (const char* path, int flags, int* error), (path, flags, error))
TV_LAZY_CALL(kZip, zip_t*, zip_open_from_source, nullptr, (zip_source_t * source, int flags, zip_error_t* error),
            (source, flags, error))
TV_LAZY_CALL(kZip, int, zip_close, -1, (zip_t * archive), (archive))
TV_LAZY_VOID(kZip, zip_discard, (zip_t * archive), (archive))
TV_LAZY_CALL(kZip, const char*, zip_strerror, kNoLibzip, (zip_t * archive), (archive))
TV_LAZY_VOID(kZip, zip_error_init, (zip_error_t * error), (error))
TV_LAZY_VOID(kZip, zip_error_init_with_code, (zip_error_t * error, int code), (error, code))
TV_LAZY_VOID(kZip, zip_error_fini, (zip_error_t * error), (error))
TV_LAZY_CALL(kZip, const char*, zip_error_strerror, kNoLibzip, (zip_error_t * error), (error))
TV_LAZY_CALL(kZip, zip_int64_t, zip_get_num_entries, -1, (zip_t * archive, zip_flags_t flags), (archive, flags))
TV_LAZY_VOID(kZip, zip_stat_init, (zip_stat_t * stat), (stat))
TV_LAZY_CALL(kZip, int, zip_stat_index, -1, (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat),
            (archive, index, flags, stat))
TV_LAZY_CALL(kZip, zip_file_t*, zip_fopen_index, nullptr, (zip_t * archive, zip_uint64_t index, zip_flags_t flags),
            (archive, index, flags))
TV_LAZY_CALL(kZip, zip_int64_t, zip_fread, -1, (zip_file_t * file, void* buffer, zip_uint64_t length),
            (file, buffer, length))
TV_LAZY_CALL(kZip, int, zip_fclose, -1, (zip_file_t * file), (file))
TV_LAZY_CALL(kZip, zip_int64_t, zip_file_add, -1,
             (zip_t * archive, const char* name, zip_source_t* source, zip_flags_t flags),
            (archive, name, source, flags))
TV_LAZY_CALL(kZip, int, zip_set_file_compression, -1,
            (zip_t * archive, zip_uint64_t index, zip_int32_t method, zip_uint32_t level),
            (archive, index, method, level))
TV_LAZY_CALL(kZip, zip_source_t*, zip_source_buffer, nullptr,
             (zip_t * archive, const void* data, zip_uint64_t length, int free),
            (archive, data, length, free))
TV_LAZY_CALL(kZip, zip_source_t*, zip_source_buffer_create, nullptr,
            (const void* data, zip_uint64_t length, int free, zip_error_t* error), (data, length, free, error))
TV_LAZY_CALL(kZip, int, zip_source_open, -1, (zip_source_t * source), (source))
TV_LAZY_CALL(kZip, zip_int64_t, zip_source_read, -1, (zip_source_t * source, void* buffer, zip_uint64_t length),
            (source, buffer, length))
TV_LAZY_CALL(kZip, int, zip_source_stat, -1, (zip_source_t * source, zip_stat_t* stat), (source, stat))
TV_LAZY_CALL(kZip, int, zip_source_close, -1, (zip_source_t * source), (source))
TV_LAZY_CALL(kZip, zip_error_t*, zip_source_error, nullptr, (zip_source_t * source), (source))
TV_LAZY_VOID(kZip, zip_source_keep, (zip_source_t * source), (source))
TV_LAZY_VOID(kZip, zip_source_free, (zip_source_t * source), (source))
