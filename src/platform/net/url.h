#pragma once
// URLs of requests built from a base address and query parameters, each name and value URL-encoded on
// its own: a value holding "&", "=", "+", blanks or Cyrillic arrives at the server as it was, and can
// never add a parameter of its own.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv::net {

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes every byte but the unreserved ones (letters, digits, "-", ".", "_", "~"); UTF-8 text
// goes byte by byte, so Cyrillic becomes its UTF-8 in %XX.
std::string UrlEncode(std::string_view text);

// "name=value&name=value", encoded: the query of a URL and the body of a form POST alike.
std::string EncodeQuery(const QueryParams& params);

// The base with the parameters appended: after "?", or after "&" when the base has a query already.
std::string BuildUrl(std::string_view base, const QueryParams& params);

}  // namespace tv::net
