#include "platform/dbf/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace tv::dbf {
namespace {

const char* IconvName(CodePage page) { return page == CodePage::Cp866 ? "CP866" : "CP1251"; }

// One conversion, one iconv descriptor; a character the target lacks (or a byte the source does not hold)
// is replaced by "?" and the conversion goes on after it.
std::string Convert(std::string_view in, const char* to, const char* from, bool from_utf8) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("iconv: нет кодировки ") + from);
  std::string out(in.size() * (from_utf8 ? 1 : 3) + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char* dst = out.data();
  size_t room = out.size();
  while (left > 0) {
    if (iconv(cd, &src, &left, &dst, &room) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      const size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      room = out.size() - used;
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
    if (room == 0) {
      const size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      room = out.size() - used;
    }
    *dst++ = '?';
    --room;
  }
  iconv_close(cd);
  out.resize(static_cast<size_t>(dst - out.data()));
  return out;
}

}  // namespace

std::uint8_t LanguageDriver(CodePage page) { return page == CodePage::Cp866 ? 0x65 : 0xC9; }

CodePage PageOfDriver(int driver) { return driver == 0xC9 ? CodePage::Cp1251 : CodePage::Cp866; }

std::string FromUtf8(std::string_view utf8, CodePage page) { return Convert(utf8, IconvName(page), "UTF-8", true); }

std::string ToUtf8(std::string_view bytes, CodePage page) { return Convert(bytes, "UTF-8", IconvName(page), false); }

}  // namespace tv::dbf
