#pragma once
// The single-byte Cyrillic code pages of dBase files, converted through iconv. The code page a file is in
// is told by the language driver byte of its header: 0x65 and 0x26 for DOS (866), 0xC9 for Windows (1251).

#include <cstdint>
#include <string>
#include <string_view>

namespace tv::dbf {

enum class CodePage { Cp866, Cp1251 };

// The language driver byte written into a file's header for the code page.
std::uint8_t LanguageDriver(CodePage page);
// The code page of a header's language driver byte; an unmarked file (0) or an unknown mark is read as 866,
// which the DOS cash-desk programs write.
CodePage PageOfDriver(int driver);

// Characters without a place in the code page become "?"; invalid UTF-8 likewise.
std::string FromUtf8(std::string_view utf8, CodePage page);
std::string ToUtf8(std::string_view bytes, CodePage page);

}  // namespace tv::dbf
