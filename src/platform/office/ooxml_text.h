#pragma once
// Cell text in workbook XML: characters that XML cannot carry are written as "_xHHHH_", and a literal
// "_xHHHH_" is protected by escaping its underscore.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace tv::office {

std::string EncodeCellText(std::string_view text);
std::string DecodeCellText(std::string_view text);

// The text of a string item (<si> or <is>): its own <t>, or the <t> of each run; phonetic hints skipped.
std::string StringItemText(pugi::xml_node item);

}  // namespace tv::office
