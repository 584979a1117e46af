/*
 * Loads every entry of a workbook archive into memory and writes them all back as a new archive.
 * Read opens the file through libzip and first adds up the declared unpacked sizes, refusing the
 * file before any data is read if the sum exceeds the limit. It then reads each non-folder entry
 * whole into an Entry, in archive order. Has, Get, Set and Remove work on that list by name, and
 * Set replaces in place, so existing parts keep their position. Write packs the list into an
 * in-memory archive, copies its bytes out and hands them to os::WriteWholeFile.
 */
#include "platform/office/zip_package.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/office/office_error.h"
#include "platform/os/whole_file.h"

namespace tv::office {
namespace {

// A part larger than this, or parts larger than this together, are taken for a damaged or hostile archive
// rather than a workbook: a few megabytes of zeros can stand for gigabytes unpacked.
constexpr zip_uint64_t kMaxPartSize = 1ull << 30;
// 1ull << 30 is 1 GiB; the message below shows it as kMaxUnpackedSize >> 20, which is 1024 MB.
constexpr zip_uint64_t kMaxUnpackedSize = 1ull << 30;

struct ZipCloser {
  // zip_discard closes without writing anything back, which suits a read-only handle; it runs on
  // every throw out of Read.
  void operator()(zip_t* z) const { zip_discard(z); }
};

std::string ZipMessage(int code) {
  zip_error_t error;
  // If libzip cannot be loaded, zip_open leaves the code at 0, and zip_error_strerror then yields
  // the kNoLibzip text.
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

}  // namespace

ZipPackage ZipPackage::Read(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload makes a path that cannot be examined count as not found, instead of
  // throwing filesystem_error.
  if (!std::filesystem::is_regular_file(file, ec))
    throw OfficeError("Файл книги не найден: " + file.string());
  int code = 0;
  // ZIP_CHECKCONS asks libzip to check the archive's consistency when it opens the file.
  std::unique_ptr<zip_t, ZipCloser> zip(zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!zip) throw DamagedWorkbook(file, ZipMessage(code));
  ZipPackage package;
  package.source_ = file;
  // A failure gives -1, and both loops then run zero times.
  zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  // The whole is weighed before any part is unpacked.
  zip_uint64_t unpacked = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    // An entry whose stat fails is skipped here; the second loop throws for it.
    if (zip_stat_index(zip.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) continue;  // named below
    // Each size is capped at the limit plus one before it is added, so the sum cannot wrap around.
    // An entry claiming 2^64-1 bytes adds only 2^30+1, which trips the check at once.
    unpacked += std::min(st.size, kMaxUnpackedSize + 1);
    if (unpacked > kMaxUnpackedSize)
      throw OfficeError("Книга " + file.string() + " не загружена: распакованная она заняла бы больше " +
                        std::to_string(kMaxUnpackedSize >> 20) + " МБ, это не книга Excel или она повреждена");
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(zip.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
      throw DamagedWorkbook(file, zip_strerror(zip.get()));
    std::string name = st.name;
    // Folder names end in '/'.
    if (!name.empty() && name.back() == '/') continue;  // folder entries carry nothing
    if (st.size > kMaxPartSize) throw OfficeError("Книга " + file.string() + ": слишком большая часть " + name);
    std::string data(st.size, '\0');
    zip_file_t* part = zip_fopen_index(zip.get(), i, 0);
    if (!part) throw DamagedWorkbook(file, name + ": " + zip_strerror(zip.get()));
    // zip_fread is not called for an empty part; got stays 0, which matches the size of 0.
    zip_int64_t got = data.empty() ? 0 : zip_fread(part, data.data(), data.size());
    zip_fclose(part);
    // A negative result, or fewer bytes than the declared size, is treated as damage.
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
      throw DamagedWorkbook(file, name + ": short read");
    package.entries_.push_back({std::move(name), std::move(data)});
  }
  return package;
}

bool ZipPackage::Has(const std::string& name) const {
  // The search is linear in the number of parts.
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

const std::string& ZipPackage::Get(const std::string& name) const {
  // If a name occurs twice, the first entry is returned.
  for (const Entry& e : entries_)
    if (e.name == name) return e.data;
  throw OfficeError("В книге " + source_.string() + " нет части " + name);
}

void ZipPackage::Set(const std::string& name, std::string data) {
  for (Entry& e : entries_)
    if (e.name == name) {
      e.data = std::move(data);
      return;
    }
  // A new part goes after all existing ones.
  entries_.push_back({name, std::move(data)});
}

void ZipPackage::Remove(const std::string& name) {
  // Every entry with the name is removed; an absent name changes nothing.
  std::erase_if(entries_, [&](const Entry& e) { return e.name == name; });
}

void ZipPackage::Write(const std::filesystem::path& file) const {
  // The archive is built in memory and written by the one helper that makes output files safely.
  zip_error_t error;
  // The error is initialised before any call that can fill it, and refuse both reads and finishes
  // it.
  zip_error_init(&error);
  auto refuse = [&] {
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw OfficeError("Не удалось записать книгу " + file.string() + ": " + why);
  };
  // An empty buffer source that backs the archive; zip_close writes the finished archive into it.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) refuse();
  zip_source_keep(buffer);  // it outlives the archive, which is where its bytes are read
  // Drops the reference taken by zip_source_keep on every way out, throws included.
  std::unique_ptr<zip_source_t, decltype(&zip_source_free)> bytes(buffer, &zip_source_free);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!zip) refuse();
  // Once the archive is open, later failures are read through zip_strerror instead.
  zip_error_fini(&error);
  auto fail = [&](const std::string& why) {
    // The unfinished archive is dropped before the exception leaves.
    zip_discard(zip);
    throw OfficeError("Не удалось записать книгу " + file.string() + ": " + why);
  };
  for (const Entry& e : entries_) {
    // The buffers stay alive until zip_close, which is when libzip reads them.
    zip_source_t* source = zip_source_buffer(zip, e.data.data(), e.data.size(), 0);
    if (!source) fail(zip_strerror(zip));
    // ZIP_FL_OVERWRITE lets a repeated name replace the earlier entry instead of failing;
    // ZIP_FL_ENC_UTF_8 marks the names as UTF-8.
    zip_int64_t index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      // zip_file_add did not take the source, so it is freed here before fail throws.
      zip_source_free(source);
      fail(zip_strerror(zip));
    }
    // Fast compression: the sheets of a large document are megabytes of repetitive XML.
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  }
  // This is the step that compresses the entries and writes them into buffer.
  if (zip_close(zip) != 0) fail(zip_strerror(zip));

  std::string archive;
  zip_stat_t st;
  zip_stat_init(&st);
  // The size comes from the source's stat, and the source is opened to read from its start.
  if (zip_source_stat(buffer, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(buffer) != 0)
    throw OfficeError("Не удалось записать книгу " + file.string() + ": " + zip_error_strerror(zip_source_error(buffer)));
  archive.resize(st.size);
  const zip_int64_t got = archive.empty() ? 0 : zip_source_read(buffer, archive.data(), archive.size());
  zip_source_close(buffer);
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
    throw OfficeError("Не удалось записать книгу " + file.string());
  try {
    // WholeFileError is rethrown as OfficeError, so callers catch one type for every save failure.
    os::WriteWholeFile(file, archive);
  } catch (const os::WholeFileError& e) {
    throw OfficeError(e.what());
  }
}

}  // namespace tv::office
