#pragma once
// A database user refused a right is told in the operator's words which right is missing and who gives it:
// the engine's "no permission for SELECT access to TABLE X" names an operation and an object in English.

#include <string>

namespace tv::data {

// The sentence for the engine's text of a refused right: the right and the object when the text names
// them, the database's administration otherwise; always who gives rights and when they take effect.
std::string MissingGrantText(const std::string& engine_text);

}  // namespace tv::data
