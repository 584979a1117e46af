/*
 * Lines are stored in UTF-8 in blocks of at least a mebibyte, each holding whole lines; Room picks
 * the block, the Add methods append to it and count lines, and Bytes converts block by block to
 * Windows-1251.
 */
#include "platform/text/register_lines.h"

#include <algorithm>

#include "platform/text/text.h"

namespace tv::text {
namespace {

constexpr size_t kRegisterBlockBytes = size_t{1} << 20;

bool IsRegisterBreak(char c) { return c == ';' || c == '\r' || c == '\n'; }

// The field cleaned of what would shift the columns, appended to `to`.
void AppendRegisterField(std::string& to, std::string_view utf8) {
  const size_t at = to.size();
  to += utf8;
  // Only the newly appended part, from offset at, is cleaned, so earlier separators in the block
  // stay.
  std::replace_if(to.begin() + static_cast<std::ptrdiff_t>(at), to.end(), IsRegisterBreak, ' ');
}

}  // namespace

std::string RegisterField(std::string_view utf8) {
  std::string out;
  AppendRegisterField(out, utf8);
  return out;
}

std::string& RegisterLines::Room(size_t bytes) {
  // A new block starts when the line would pass the reserved capacity, so a block never
  // reallocates; a line over a mebibyte gets a block of its own size.
  if (blocks_.empty() || blocks_.back().size() + bytes > blocks_.back().capacity()) {
    blocks_.emplace_back();
    blocks_.back().reserve(std::max(kRegisterBlockBytes, bytes));
  }
  return blocks_.back();
}

void RegisterLines::AddText(std::string_view utf8) {
  std::string& block = Room(utf8.size() + 2);
  block += utf8;
  block += "\r\n";
  ++lines_;
}

std::string RegisterLines::Bytes() const {
  // Every block ends a line, so no character is cut between two of them.
  size_t size = 0;
  for (const std::string& block : blocks_) size += block.size();
  std::string out;
  out.reserve(size);
  for (const std::string& block : blocks_) out += ToCp1251(block);
  return out;
}

void RegisterLines::AddFields(std::initializer_list<std::string_view> fields, Last last) {
  // One byte per field for separators plus CR LF, on top of the field bytes: two fields of 3 and 4
  // bytes reserve 2 + 2 + 7 = 11.
  size_t bytes = fields.size() + 2;
  for (std::string_view field : fields) bytes += field.size();
  std::string& block = Room(bytes);
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) block += ';';
    AppendRegisterField(block, field);
    first = false;
  }
  if (last == Last::Separated) block += ';';
  block += "\r\n";
  ++lines_;
}

}  // namespace tv::text
