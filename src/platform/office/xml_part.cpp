/*
 * Parses and writes a workbook's XML parts with pugixml, and finds or creates elements by local
 * name so that a part whose elements carry a prefix such as "x:" is handled like one without.
 * ParseXml keeps whitespace-only text that is an element's only child (parse_ws_pcdata_single), so
 * a cell holding a single space survives a load and save. SaveXml writes raw, unindented UTF-8, so
 * no whitespace is added between elements. ChildInOrder builds on Child and PrefixOf, and a new
 * element takes its parent's prefix.
 */
#include "platform/office/xml_part.h"

#include <algorithm>

#include "platform/office/office_error.h"

namespace tv::office {

std::unique_ptr<pugi::xml_document> ParseXml(std::string_view data, const std::string& part) {
  auto doc = std::make_unique<pugi::xml_document>();
  pugi::xml_parse_result result =
      doc->load_buffer(data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
  if (!result) throw DamagedPart(part, result.description());
  // A buffer holding only a declaration or comments parses without error but has no root element,
  // and every caller needs one.
  if (!doc->document_element()) throw DamagedPart(part, "no document element");
  return doc;
}

namespace {

// Collects the document's text straight into one string, which grows by doubling.
class StringWriter : public pugi::xml_writer {
 public:
  // pugixml may call write several times with consecutive chunks; each chunk is appended in order.
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string text;
};

}  // namespace

std::string SaveXml(const pugi::xml_document& doc) {
  StringWriter out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return std::move(out.text);
}

std::string_view LocalName(pugi::xml_node node) {
  std::string_view name = node.name();
  size_t colon = name.find(':');
  // For "x:row" the colon is at index 1 and the result is "row"; a name without a colon is
  // returned whole.
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string PrefixOf(pugi::xml_node node) {
  std::string_view name = node.name();
  size_t colon = name.find(':');
  // The colon is kept: "x:worksheet" gives "x:", so the prefix can be put straight in front of a
  // local name.
  return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

void SetAttribute(pugi::xml_node node, const char* name, std::string_view value) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a) a = node.append_attribute(name);
  // The copy gives set_value a terminated string, which a string_view does not guarantee.
  a.set_value(std::string(value).c_str());
}

pugi::xml_node Child(pugi::xml_node parent, std::string_view local) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && LocalName(c) == local) return c;
  return {};
}

pugi::xml_node ChildInOrder(pugi::xml_node parent, std::string_view local, std::initializer_list<std::string_view> order) {
  // An existing child is returned where it stands, wherever that is.
  if (pugi::xml_node found = Child(parent, local)) return found;
  std::string name = PrefixOf(parent) + std::string(local);
  auto rank = [&](std::string_view n) {
    auto it = std::find(order.begin(), order.end(), n);
    // A name missing from `order` ranks as order.size(), after every listed name.
    return it == order.end() ? order.size() : static_cast<size_t>(it - order.begin());
  };
  size_t mine = rank(local);
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && rank(LocalName(c)) > mine) return parent.insert_child_before(name.c_str(), c);
  return parent.append_child(name.c_str());
}

}  // namespace tv::office
