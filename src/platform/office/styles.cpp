/*
 * Holds a workbook's style sheet as parsed XML and turns style changes into cell format indexes.
 * The constructor parses the given XML, or a minimal default when the text is empty. It makes sure
 * the font, fill, border and cell format lists each hold an entry, and caches each list's elements
 * by position. The readers reach a format's font, border, fill and number format through those
 * caches. Apply copies a format, edits the copy and interns it, along with any new font, fill or
 * border, by serialized XML, so equal results share one index. Results are remembered per format
 * and change key, and StyleApplier adds a per-change cache in front of that.
 */
#include "platform/office/styles.h"

#include <algorithm>
#include <sstream>

#include "platform/office/number_format.h"
#include "platform/office/office_error.h"
#include "platform/office/xml_part.h"

namespace tv::office {
namespace {

// Used when the workbook gives no style sheet: one font, fills none and gray125 at ids 0 and 1,
// one empty border, and one cell format at index 0.
constexpr std::string_view kDefaultStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

// The child order of a style sheet, handed to ChildInOrder when a missing list has to be added.
// kBorderOrder and kXfOrder play the same part inside a border and inside a format.
const std::initializer_list<std::string_view> kSheetOrder = {
    "numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs", "cellStyles", "dxfs", "tableStyles", "colors", "extLst"};
const std::initializer_list<std::string_view> kBorderOrder = {
    "start", "left", "end", "right", "top", "bottom", "diagonal", "vertical", "horizontal"};
const std::initializer_list<std::string_view> kXfOrder = {"alignment", "protection", "extLst"};

// Indexed by automation alignment code 1 to 4. Entry 0 is unused so that the code is the index.
constexpr const char* kHorizontal[] = {"", "general", "left", "center", "right"};
constexpr const char* kVertical[] = {"", "top", "center", "bottom", "justify"};

// Raw printing with no indentation gives one string per node, and that string is the intern key.
// Two nodes that differ only in attribute order print differently and get separate entries.
std::string Serialize(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return std::move(out).str();
}

std::string_view EdgeName(Edge e) {
  switch (e) {
    case Edge::Left: return "left";
    case Edge::Right: return "right";
    case Edge::Top: return "top";
    case Edge::Bottom: return "bottom";
  }
  // Reached only for a value outside the four named edges.
  return "left";
}

// The search starts at 1 because entry 0 is unused. A name not in the table returns fallback:
// "center" gives 3 in kVertical, while "distributed" gives the fallback.
int CodeOf(const char* const* names, int count, std::string_view value, int fallback) {
  for (int i = 1; i < count; ++i)
    if (value == names[i]) return i;
  return fallback;
}

// Counts element children only, so text or comment nodes never raise the count. Adds the count
// attribute when it is missing.
void UpdateCount(pugi::xml_node list) {
  int n = 0;
  for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) n += c.type() == pugi::node_element;
  if (pugi::xml_attribute a = list.attribute("count"))
    a.set_value(n);
  else
    list.append_attribute("count").set_value(n);
}


// An index outside the list gives a null node rather than reading past the vector.
pugi::xml_node Nth(const std::vector<pugi::xml_node>& list, int n) {
  return n >= 0 && n < static_cast<int>(list.size()) ? list[static_cast<size_t>(n)] : pugi::xml_node();
}

std::vector<pugi::xml_node> Elements(pugi::xml_node list) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) out.push_back(c);
  return out;
}

// An alignment attribute from its automation code; the default code leaves the attribute out.
void SetAlignment(pugi::xml_node align, const char* attribute, const char* const* names, int code, int fallback) {
  // Codes outside 1 to 4 throw. The code equal to fallback removes the attribute, so the default,
  // general or bottom as the callers pass it, is never written out.
  if (code < 1 || code > 4)
    throw OfficeError(std::string("Неверный код выравнивания (") + attribute + "): " + std::to_string(code));
  if (code == fallback)
    align.remove_attribute(attribute);
  else
    SetAttribute(align, attribute, names[code]);
}

}  // namespace

// Builds one text key from the members that are set: a tag letter and value for each, with edges
// encoded as edge*2+on so on and off differ, and the number format code written as it is. For
// example, horizontal 3 with bold true gives "h3;b1;".
std::string StyleChange::Key() const {
  std::string key;
  auto add = [&](char tag, auto value) { key += tag + std::to_string(value) + ';'; };
  if (horizontal) add('h', *horizontal);
  if (vertical) add('v', *vertical);
  if (wrap) add('w', *wrap);
  for (auto [edge, on] : edges) add('e', static_cast<int>(edge) * 2 + on);
  if (color_index) add('c', *color_index);
  if (font_size) add('s', *font_size);
  if (bold) add('b', *bold);
  if (number_format) key += "n" + *number_format + ';';
  return key;
}

Styles::Styles(std::string_view xml) {
  // An empty text stands for a workbook without a style sheet, which then gets kDefaultStyles.
  doc_ = ParseXml(xml.empty() ? kDefaultStyles : xml, "xl/styles.xml");
  pugi::xml_node root = doc_->document_element();
  root_ = root;
  prefix_ = PrefixOf(root);
  // Custom number formats are read into num_fmts_ by id. Ids not found here are resolved later
  // through BuiltinFormatCode.
  if (pugi::xml_node fmts = Child(root, "numFmts"))
    for (pugi::xml_node f = fmts.first_child(); f; f = f.next_sibling())
      if (LocalName(f) == "numFmt") num_fmts_[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
  fonts_ = ChildInOrder(root, "fonts", kSheetOrder);
  fills_ = ChildInOrder(root, "fills", kSheetOrder);
  borders_ = ChildInOrder(root, "borders", kSheetOrder);
  xfs_ = ChildInOrder(root, "cellXfs", kSheetOrder);
  // Each list must hold at least one entry, because Xf and Sizing fall back to index 0 for an
  // unknown format and the other lookups read through it.
  if (!Child(fonts_, "font")) {
    pugi::xml_node f = fonts_.append_child(Name("font").c_str());
    f.append_child(Name("sz").c_str()).append_attribute("val").set_value(11);
    f.append_child(Name("name").c_str()).append_attribute("val").set_value("Calibri");
    UpdateCount(fonts_);
  }
  if (!Child(fills_, "fill")) {
    fills_.append_child(Name("fill").c_str()).append_child(Name("patternFill").c_str()).append_attribute("patternType").set_value("none");
    fills_.append_child(Name("fill").c_str()).append_child(Name("patternFill").c_str()).append_attribute("patternType").set_value("gray125");
    UpdateCount(fills_);
  }
  if (!Child(borders_, "border")) {
    borders_.append_child(Name("border").c_str());
    UpdateCount(borders_);
  }
  if (!Child(xfs_, "xf")) {
    pugi::xml_node xf = xfs_.append_child(Name("xf").c_str());
    for (const char* a : {"numFmtId", "fontId", "fillId", "borderId"}) xf.append_attribute(a).set_value(0);
    UpdateCount(xfs_);
  }
  // nodes_ holds each list's elements by position so that Nth can find an id directly. Intern
  // keeps it in step whenever it appends.
  for (pugi::xml_node list : {fonts_, fills_, borders_, xfs_}) nodes_[list] = Elements(list);
}

std::string Styles::Save() const { return SaveXml(*doc_); }

// An unknown format index reads as format 0, which the constructor guarantees exists.
pugi::xml_node Styles::Xf(int xf) const {
  pugi::xml_node node = Nth(nodes_.at(xfs_), xf);
  return node ? node : Nth(nodes_.at(xfs_), 0);
}
pugi::xml_node Styles::Font(int xf) const { return Nth(nodes_.at(fonts_), Xf(xf).attribute("fontId").as_int()); }
pugi::xml_node Styles::Border(int xf) const { return Nth(nodes_.at(borders_), Xf(xf).attribute("borderId").as_int()); }
pugi::xml_node Styles::Fill(int xf) const { return Nth(nodes_.at(fills_), Xf(xf).attribute("fillId").as_int()); }

// A custom code with the same id takes precedence over the built-in code.
std::string Styles::FormatCode(int xf) const {
  int id = Xf(xf).attribute("numFmtId").as_int();
  auto it = num_fmts_.find(id);
  return it != num_fmts_.end() ? it->second : BuiltinFormatCode(id);
}

// Font size and wrap flag are worked out once per format and kept in sizing_, which grows as new
// formats are interned. A missing or non-positive size reads as 11.
const Styles::RowSizing& Styles::Sizing(int xf) const {
  const std::vector<pugi::xml_node>& xfs = nodes_.at(xfs_);
  if (xf < 0 || xf >= static_cast<int>(xfs.size())) xf = 0;  // as Xf() reads an unknown format
  if (sizing_.size() < xfs.size()) sizing_.resize(xfs.size());
  std::optional<RowSizing>& known = sizing_[static_cast<size_t>(xf)];
  if (!known) {
    const double size = Child(Font(xf), "sz").attribute("val").as_double();
    known = RowSizing{size > 0 ? size : 11, Child(Xf(xf), "alignment").attribute("wrapText").as_bool()};
  }
  return *known;
}

bool Styles::WrapText(int xf) const { return Sizing(xf).wrap; }

int Styles::HorizontalAlignment(int xf) const {
  // An absent attribute reads as 1 for horizontal and 3 for vertical, the same codes SetAlignment
  // leaves out.
  return CodeOf(kHorizontal, 5, Child(Xf(xf), "alignment").attribute("horizontal").value(), 1);
}

int Styles::VerticalAlignment(int xf) const {
  return CodeOf(kVertical, 5, Child(Xf(xf), "alignment").attribute("vertical").value(), 3);
}

bool Styles::HasEdge(int xf, Edge edge) const {
  std::string_view style = Child(Border(xf), EdgeName(edge)).attribute("style").value();
  // Any style other than none counts as an edge, so a dashed or double line reads as present.
  return !style.empty() && style != "none";
}

int Styles::ColorIndex(int xf) const {
  pugi::xml_node pattern = Child(Fill(xf), "patternFill");
  // Only a solid fill has a colour index. fgColor's indexed value minus 7 gives the palette index,
  // the reverse of the +7 that Apply writes; no indexed attribute reads as 0.
  if (std::string_view(pattern.attribute("patternType").value()) != "solid") return 0;
  pugi::xml_attribute indexed = Child(pattern, "fgColor").attribute("indexed");
  return indexed ? indexed.as_int() - 7 : 0;
}

double Styles::FontSize(int xf) const { return Sizing(xf).font_size; }

bool Styles::Bold(int xf) const {
  pugi::xml_node b = Child(Font(xf), "b");
  // A <b/> with no val means bold, and a val that reads false means not bold.
  return b && (!b.attribute("val") || b.attribute("val").as_bool());
}

// The index map is built the first time it is needed, from the serialized elements already in the
// list, so entries read from the file are reused. A new node is appended both to the XML and to
// nodes_, and its position is returned.
int Styles::Intern(pugi::xml_node list, pugi::xml_node node, std::unordered_map<std::string, int>& index) {
  if (index.empty()) {
    int i = 0;
    for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) index.emplace(Serialize(c), i++);
  }
  std::string key = Serialize(node);
  if (auto it = index.find(key); it != index.end()) return it->second;
  nodes_[list].push_back(list.append_copy(node));
  UpdateCount(list);
  int n = static_cast<int>(index.size());
  index.emplace(std::move(key), n);
  return n;
}

// Ids 1 to 4, 9 and 10 are reused when their built-in text equals the code. Any other code either
// matches a workbook format or gets the next id above the highest known one, with 164 as the
// lowest. For example, with formats 164 and 170 present, a new code gets 171.
int Styles::NumberFormatId(const std::string& code) {
  for (int id : {1, 2, 3, 4, 9, 10})
    if (BuiltinFormatCode(id) == code) return id;
  int last = 163;  // the workbook's own formats start at 164
  for (const auto& [id, known] : num_fmts_) {
    if (known == code) return id;
    last = std::max(last, id);
  }
  pugi::xml_node list = ChildInOrder(root_, "numFmts", kSheetOrder);
  pugi::xml_node f = list.append_child(Name("numFmt").c_str());
  f.append_attribute("numFmtId").set_value(last + 1);
  f.append_attribute("formatCode").set_value(code.c_str());
  UpdateCount(list);
  num_fmts_[last + 1] = code;
  return last + 1;
}

int Styles::Apply(int xf, const StyleChange& change) { return Apply(xf, change, change.Key()); }

// Remembered per source format and change key, so applying one change to many cells of the same
// format does the XML work once.
int Styles::Apply(int xf, const StyleChange& change, const std::string& key) {
  auto cached = applied_.find({xf, key});
  if (cached != applied_.end()) return cached->second;

  // The copy is edited in scratch_, a reused document, so the listed format node is never changed;
  // reset drops the previous copy.
  scratch_.reset();
  pugi::xml_node x = scratch_.append_copy(Xf(xf));
  if (change.horizontal || change.vertical || change.wrap) {
    pugi::xml_node align = ChildInOrder(x, "alignment", kXfOrder);
    if (change.horizontal) SetAlignment(align, "horizontal", kHorizontal, *change.horizontal, 1);
    if (change.vertical) SetAlignment(align, "vertical", kVertical, *change.vertical, 3);
    if (change.wrap) {
      if (*change.wrap)
        SetAttribute(align, "wrapText", "1");
      else
        align.remove_attribute("wrapText");
    }
    // An alignment element left with no attributes is removed. applyAlignment is set either way.
    if (!align.first_attribute()) x.remove_child(align);
    SetAttribute(x, "applyAlignment", "1");
  }
  if (!change.edges.empty()) {
    pugi::xml_document doc;
    // The border is rebuilt in a local document from the format's current border, or from a new
    // empty one.
    pugi::xml_node border = doc.append_copy(Border(xf));
    if (!border) border = doc.append_child(Name("border").c_str());
    for (auto [edge, on] : change.edges) {
      pugi::xml_node e = ChildInOrder(border, EdgeName(edge), kBorderOrder);
      std::string_view old = e.attribute("style").value();
      // An edge turned on keeps a thin, medium, thick or hair style it already had. Any other
      // earlier style, or none, becomes thin, and the edge gets a color indexed 64.
      bool continuous = old == "thin" || old == "medium" || old == "thick" || old == "hair";
      while (e.first_child()) e.remove_child(e.first_child());
      e.remove_attribute("style");
      if (on) {
        SetAttribute(e, "style", continuous ? std::string(old).c_str() : "thin");
        e.append_child(Name("color").c_str()).append_attribute("indexed").set_value(64);
      }
    }
    // Every edge element is present in the application's own files; strict readers expect them.
    for (std::string_view name : {"left", "right", "top", "bottom", "diagonal"}) ChildInOrder(border, name, kBorderOrder);
    // Intern returns the border's position and reuses an identical border that already exists.
    SetAttribute(x, "borderId", std::to_string(Intern(borders_, border, border_index_)).c_str());
    SetAttribute(x, "applyBorder", "1");
  }
  if (change.color_index) {
    int ci = *change.color_index;
    // Palette indexes 1 to 56 become a solid fill with fgColor indexed ci+7, and 0 becomes no
    // fill. For example, ColorIndex 2 writes indexed 9, which ColorIndex reads back as 2.
    if (ci < 0 || ci > 56) throw OfficeError("Неверный номер цвета заливки: " + std::to_string(ci));
    pugi::xml_document doc;
    pugi::xml_node fill = doc.append_child(Name("fill").c_str());
    pugi::xml_node pattern = fill.append_child(Name("patternFill").c_str());
    if (ci == 0) {
      pattern.append_attribute("patternType").set_value("none");
    } else {
      pattern.append_attribute("patternType").set_value("solid");
      pattern.append_child(Name("fgColor").c_str()).append_attribute("indexed").set_value(ci + 7);
      pattern.append_child(Name("bgColor").c_str()).append_attribute("indexed").set_value(64);
    }
    SetAttribute(x, "fillId", std::to_string(Intern(fills_, fill, fill_index_)).c_str());
    SetAttribute(x, "applyFill", "1");
  }
  if (change.font_size || change.bold) {
    pugi::xml_document doc;
    pugi::xml_node font = doc.append_copy(Font(xf));
    if (!font) font = doc.append_child(Name("font").c_str());
    if (change.font_size) {
      // Sizes outside 1 to 409 throw before anything is written. The value goes through
      // NumberToStored, so 10.5 is stored as "10.5".
      if (*change.font_size < 1 || *change.font_size > 409) throw OfficeError("Неверный размер шрифта");
      pugi::xml_node sz = Child(font, "sz");
      if (!sz) sz = font.append_child(Name("sz").c_str());
      sz.remove_attribute("val");
      sz.append_attribute("val").set_value(NumberToStored(*change.font_size).c_str());
    }
    if (change.bold) {
      // Any b element is removed first and, when bold is on, put back as the font's first child.
      if (pugi::xml_node b = Child(font, "b")) font.remove_child(b);
      if (*change.bold) font.prepend_child(Name("b").c_str());
    }
    SetAttribute(x, "fontId", std::to_string(Intern(fonts_, font, font_index_)).c_str());
    SetAttribute(x, "applyFont", "1");
  }
  if (change.number_format) {
    SetAttribute(x, "numFmtId", std::to_string(NumberFormatId(*change.number_format)).c_str());
    SetAttribute(x, "applyNumberFormat", "1");
  }
  // The edited format is interned too, so the same result reached from different starting formats
  // shares one index.
  int result = Intern(xfs_, x, xf_index_);
  applied_[{xf, key}] = result;
  return result;
}

// The key is computed once here for a change that is applied to many cells.
StyleApplier::StyleApplier(Styles& styles, StyleChange change)
    : styles_(styles), change_(std::move(change)), key_(change_.Key()) {}

// A linear scan of the formats already seen comes before Styles::Apply and its map lookup. Its
// length grows with the number of distinct formats met.
int StyleApplier::operator()(int xf) {
  for (const auto& [old, now] : done_)
    if (old == xf) return now;
  const int now = styles_.Apply(xf, change_, key_);
  done_.emplace_back(xf, now);
  return now;
}

}  // namespace tv::office
