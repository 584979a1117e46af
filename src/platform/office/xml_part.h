#pragma once
// XML parts of a workbook file. Parts may carry a namespace prefix on every element ("x:row"); the
// helpers find and create elements by their local name under the part's own prefix.

#include <pugixml.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace tv::office {

// Throws OfficeError naming the part when the text is not well-formed XML.
std::unique_ptr<pugi::xml_document> ParseXml(std::string_view data, const std::string& part);
std::string SaveXml(const pugi::xml_document& doc);

std::string_view LocalName(pugi::xml_node node);
// "x:" for <x:worksheet>, "" for <worksheet>.
std::string PrefixOf(pugi::xml_node node);

// Sets an attribute, adding it when missing.
void SetAttribute(pugi::xml_node node, const char* name, std::string_view value);

// The first child with the local name, or an empty node.
pugi::xml_node Child(pugi::xml_node parent, std::string_view local);

// The child with the local name; when missing it is created in the place that the schema's element
// order gives (`order` lists the parent's children by local name), so that strict readers accept it.
pugi::xml_node ChildInOrder(pugi::xml_node parent, std::string_view local, std::initializer_list<std::string_view> order);

}  // namespace tv::office
