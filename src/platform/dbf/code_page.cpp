#include "platform/dbf/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace tv::dbf {
namespace {

const char* IconvName(CodePage page) { return page == CodePage::Cp866 ? "CP866" : "CP1251"; }

// The descriptors of this thread, one a direction and code page, opened on first use: a table of thousands
// of records converts each of its texts through them.
class Descriptors {
 public:
  ~Descriptors() {
    for (iconv_t cd : open_)
      if (cd != kNone) iconv_close(cd);
  }
  iconv_t Get(CodePage page, bool from_utf8) {
    iconv_t& cd = open_[static_cast<size_t>(page) * 2 + (from_utf8 ? 1 : 0)];
    if (cd == kNone) {
      cd = from_utf8 ? iconv_open(IconvName(page), "UTF-8") : iconv_open("UTF-8", IconvName(page));
      if (cd == kNone) throw std::runtime_error(std::string("iconv: нет кодировки ") + IconvName(page));
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the initial state again
    return cd;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t open_[4] = {kNone, kNone, kNone, kNone};
};

bool Ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A character the target lacks (or a byte the source does not hold) is replaced by "?" and the conversion
// goes on after it.
std::string Convert(std::string_view in, CodePage page, bool from_utf8) {
  if (Ascii(in)) return std::string(in);  // the same bytes in all three
  thread_local Descriptors descriptors;
  iconv_t cd = descriptors.Get(page, from_utf8);
  std::string out(in.size() * (from_utf8 ? 1 : 3) + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char* dst = out.data();
  size_t room = out.size();
  auto grow = [&] {
    const size_t used = static_cast<size_t>(dst - out.data());
    out.resize(out.size() * 2);
    dst = out.data() + used;
    room = out.size() - used;
  };
  while (left > 0) {
    if (iconv(cd, &src, &left, &dst, &room) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      grow();
      continue;
    }
    // EILSEQ or EINVAL: skip the source character whole (a UTF-8 sequence, or one byte).
    size_t skip = 1;
    if (from_utf8) {
      const auto lead = static_cast<unsigned char>(*src);
      skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (skip > left) skip = left;
    }
    src += skip;
    left -= skip;
    if (room == 0) grow();
    *dst++ = '?';
    --room;
  }
  out.resize(static_cast<size_t>(dst - out.data()));
  return out;
}

}  // namespace

std::uint8_t LanguageDriver(CodePage page) { return page == CodePage::Cp866 ? 0x65 : 0xC9; }

CodePage PageOfDriver(int driver) { return driver == 0xC9 ? CodePage::Cp1251 : CodePage::Cp866; }

std::string FromUtf8(std::string_view utf8, CodePage page) { return Convert(utf8, page, true); }

std::string ToUtf8(std::string_view bytes, CodePage page) { return Convert(bytes, page, false); }

}  // namespace tv::dbf
