/*
 * Reads a workbook package and writes it back with its changes. Read finds the main workbook part
 * through the package's own relationships, then reads that part's relationships to load the shared
 * strings, note the styles part and list the worksheets by name, part and position. Worksheets are
 * parsed only when first asked for (Load) and cached in their SheetEntry. Every part lives in
 * package_. Save puts back only what the modified flags and the sheets' own Modified() mark, drops
 * the calculation chain after any change, and then writes the whole package.
 */
#include "platform/office/workbook.h"

#include <algorithm>
#include <charconv>

#include "platform/office/office_error.h"
#include "platform/office/ooxml_text.h"
#include "platform/office/xml_part.h"

namespace tv::office {
namespace {

// The order the workbook element's children take, passed to ChildInOrder when definedNames or
// calcPr is looked up or created.
const std::initializer_list<std::string_view> kWorkbookOrder = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets", "functionGroups",
    "externalReferences", "definedNames", "calcPr", "oleSize", "customWorkbookViews", "pivotCaches",
    "smartTagPr", "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects", "extLst"};

// The relationship type and content type given to a styles part that Save creates for a book that
// had none.
constexpr const char* kStylesType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kStylesContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

// An empty tail always matches.
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The relationships part of a part: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the
// empty name gives "_rels/.rels", the package's own relationships, which Read asks for with "".
std::string RelsPartOf(const std::string& part) {
  size_t slash = part.rfind('/');
  std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
  return dir + "_rels/" + file + ".rels";
}

// A relationship's target as a part name of the package: relative to the source part's folder unless
// it starts with "/".
std::string ResolveTarget(const std::string& source, const std::string& target) {
  std::string path;
  if (!target.empty() && target.front() == '/') {
    path = target.substr(1);
  } else {
    size_t slash = source.rfind('/');
    path = (slash == std::string::npos ? "" : source.substr(0, slash + 1)) + target;
  }
  // Normalises the joined path piece by piece. From source "xl/drawings/d.xml", target
  // "../media/a.png" gives "xl/media/a.png". Empty and "." pieces are dropped, and a ".." above
  // the root is ignored.
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= lets the last piece after the final slash be read, and the break ends the loop there.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    std::string piece = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (piece == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

// The relationship id attribute of a <sheet>, whatever prefix the file gives its namespace.
std::string RelationshipId(pugi::xml_node sheet) {
  for (pugi::xml_attribute a = sheet.first_attribute(); a; a = a.next_attribute()) {
    std::string_view name = a.name();
    // The length check requires some prefix before ":id", so a bare ":id" does not match.
    if (name.size() > 3 && EndsWith(name, ":id")) return a.value();
  }
  return {};
}

}  // namespace

Workbook::~Workbook() = default;

// The internal relationships of a part, with targets resolved to part names. The list is empty
// when the part has no relationships part, and external targets are left out.
std::vector<Workbook::Relationship> Workbook::ReadRelationships(const std::string& part) const {
  std::vector<Relationship> out;
  std::string rels = RelsPartOf(part);
  if (!package_.Has(rels)) return out;
  auto doc = ParseXml(package_.Get(rels), rels);
  for (pugi::xml_node r = doc->document_element().first_child(); r; r = r.next_sibling())
    if (LocalName(r) == "Relationship" && std::string_view(r.attribute("TargetMode").value()) != "External")
      out.push_back({r.attribute("Id").value(), r.attribute("Type").value(), ResolveTarget(part, r.attribute("Target").value())});
  return out;
}

// A part that does not parse is reported as damage of the whole workbook file.
std::unique_ptr<Workbook> Workbook::Open(const std::filesystem::path& file) {
  try {
    return Read(file);
  } catch (const DamagedPart& e) {
    throw DamagedWorkbook(file, e.LibraryText());
  }
}

std::unique_ptr<Workbook> Workbook::Read(const std::filesystem::path& file) {
  std::unique_ptr<Workbook> book(new Workbook());
  book->path_ = file;
  book->package_ = ZipPackage::Read(file);
  const std::string where = " (" + file.string() + ")";
  if (!book->package_.Has("[Content_Types].xml") || !book->package_.Has("_rels/.rels"))
    throw DamagedWorkbook(file, "no [Content_Types].xml or _rels/.rels");

  // If several officeDocument relationships exist, the last one is used.
  for (const Relationship& r : book->ReadRelationships(""))
    if (EndsWith(r.type, "/officeDocument")) book->workbook_part_ = r.target;
  if (book->workbook_part_.empty()) throw OfficeError("В книге нет основной части" + where);
  book->workbook_xml_ = ParseXml(book->package_.Get(book->workbook_part_), book->workbook_part_);
  pugi::xml_node root = book->workbook_xml_->document_element();
  if (LocalName(root) != "workbook") throw DamagedWorkbook(file, book->workbook_part_ + ": no workbook element");

  std::vector<Relationship> rels = book->ReadRelationships(book->workbook_part_);
  for (const Relationship& r : rels) {
    // Every si item is kept in order, so a cell's shared-string index is its position in
    // shared_strings_ (see SharedString).
    if (EndsWith(r.type, "/sharedStrings")) {
      auto sst = ParseXml(book->package_.Get(r.target), r.target);
      for (pugi::xml_node si = sst->document_element().first_child(); si; si = si.next_sibling())
        if (LocalName(si) == "si") book->shared_strings_.push_back(StringItemText(si));
    } else if (EndsWith(r.type, "/styles")) {
      book->styles_part_ = r.target;
    }
  }
  // An empty view makes Styles start from the application's defaults.
  book->styles_ = std::make_unique<Styles>(book->styles_part_.empty() ? std::string_view()
                                                                       : std::string_view(book->package_.Get(book->styles_part_)));
  // A missing workbookPr or attribute reads as false here, and a missing activeTab as 0.
  book->date1904_ = Child(root, "workbookPr").attribute("date1904").as_bool();
  int active_tab = Child(Child(root, "bookViews"), "workbookView").attribute("activeTab").as_int();

  // position counts every child of sheets, including skipped ones, so it matches the tab numbering
  // that activeTab uses.
  int position = 0;
  for (pugi::xml_node s = Child(root, "sheets").first_child(); s; s = s.next_sibling(), ++position) {
    if (LocalName(s) != "sheet") continue;
    std::string id = RelationshipId(s);
    auto rel = std::find_if(rels.begin(), rels.end(), [&](const Relationship& r) { return r.id == id; });
    if (rel == rels.end()) throw OfficeError("Лист \"" + std::string(s.attribute("name").value()) + "\" не найден в книге" + where);
    // Still counts in position, but takes no entry in sheets_.
    if (!EndsWith(rel->type, "/worksheet")) continue;  // chart and dialog sheets
    if (!book->package_.Has(rel->target)) throw OfficeError("В книге нет части " + rel->target + where);
    // Set before the push_back, so active_ is the index the new entry is about to get.
    if (position == active_tab) book->active_ = static_cast<int>(book->sheets_.size());
    book->sheets_.push_back({s.attribute("name").value(), rel->target, position, nullptr});
  }
  if (book->sheets_.empty()) throw OfficeError("В книге нет ни одного листа" + where);
  return book;
}

int Workbook::WorksheetCount() const { return static_cast<int>(sheets_.size()); }

// A parse failure leaves entry.sheet null, so a later call tries the part again.
Worksheet& Workbook::Load(SheetEntry& entry) {
  // Sheets are read when first asked for: one that does not parse is the workbook's damage like any other part.
  if (entry.sheet) return *entry.sheet;
  try {
    entry.sheet = std::make_unique<Worksheet>(*this, entry.name, entry.part, entry.position, package_.Get(entry.part));
  } catch (const DamagedPart& e) {
    throw DamagedWorkbook(path_, e.LibraryText());
  }
  return *entry.sheet;
}

// Numbers start at 1. Anything outside 1..WorksheetCount() throws rather than loading.
Worksheet& Workbook::Worksheets(int number) {
  if (number < 1 || number > WorksheetCount())
    throw OfficeError("В книге " + path_.filename().string() + " нет листа номер " + std::to_string(number) + " (листов: " +
                      std::to_string(WorksheetCount()) + ")");
  return Load(sheets_[static_cast<size_t>(number - 1)]);
}

Worksheet& Workbook::ActiveSheet() { return Load(sheets_[static_cast<size_t>(active_)]); }

std::string Workbook::SharedString(std::string_view index) const {
  // A cell that points past the list is a damaged book: read as empty, it would end a load without a word.
  size_t at = 0;
  // The whole index must be decimal digits: "", "-1" and "12a" are all rejected. With 3 strings,
  // "3" throws and "2" returns the last one.
  const auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), at);
  if (ec != std::errc() || end != index.data() + index.size() || at >= shared_strings_.size())
    throw OfficeError("Книга " + path_.filename().string() + " повреждена: ячейка ссылается на строку №" +
                      std::string(index) + ", а в книге их " + std::to_string(shared_strings_.size()) +
                      ". Откройте её в табличной программе, сохраните заново и загрузите ещё раз");
  return shared_strings_[at];
}

// A name with the same text and scope is replaced. A missing localSheetId reads as -1 in the
// match. An empty value only removes.
void Workbook::SetDefinedName(const std::string& name, int local_sheet, const std::string& value) {
  pugi::xml_node root = workbook_xml_->document_element();
  pugi::xml_node names = ChildInOrder(root, "definedNames", kWorkbookOrder);
  for (pugi::xml_node n = names.first_child(); n; n = n.next_sibling())
    if (name == n.attribute("name").value() && n.attribute("localSheetId").as_int(-1) == local_sheet) {
      names.remove_child(n);
      break;
    }
  if (!value.empty()) {
    pugi::xml_node n = names.append_child((PrefixOf(root) + "definedName").c_str());
    n.append_attribute("name").set_value(name.c_str());
    n.append_attribute("localSheetId").set_value(local_sheet);
    n.append_child(pugi::node_pcdata).set_value(value.c_str());
  }
  // Drops a definedNames element left empty, whether by the removal or by ChildInOrder having just
  // created it.
  if (!names.first_child()) root.remove_child(names);
  workbook_modified_ = modified_ = true;
}

std::string Workbook::DefinedName(const std::string& name, int local_sheet) const {
  pugi::xml_node names = Child(workbook_xml_->document_element(), "definedNames");
  for (pugi::xml_node n = names.first_child(); n; n = n.next_sibling())
    if (name == n.attribute("name").value() && n.attribute("localSheetId").as_int(-1) == local_sheet) return n.child_value();
  return {};
}

void Workbook::MarkFormulas() {
  pugi::xml_node calc = ChildInOrder(workbook_xml_->document_element(), "calcPr", kWorkbookOrder);
  // An existing fullCalcOnLoad is left with its value. The flags are set even when nothing was
  // added.
  if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad").set_value("1");
  workbook_modified_ = modified_ = true;
}

// Registers a new part in two places: an Override in the content types, and a relationship from
// the workbook part with a root-based target. Both parts are parsed from package_ and written back
// at once.
void Workbook::AddPart(const std::string& part, const std::string& content_type, const std::string& rel_type) {
  auto types = ParseXml(package_.Get("[Content_Types].xml"), "[Content_Types].xml");
  pugi::xml_node over = types->document_element().append_child("Override");
  over.append_attribute("PartName").set_value(("/" + part).c_str());
  over.append_attribute("ContentType").set_value(content_type.c_str());
  package_.Set("[Content_Types].xml", SaveXml(*types));

  std::string rels_part = RelsPartOf(workbook_part_);
  auto rels = ParseXml(package_.Get(rels_part), rels_part);
  pugi::xml_node rel = rels->document_element().append_child("Relationship");
  rel.append_attribute("Id").set_value("rIdTarvelon1");
  rel.append_attribute("Type").set_value(rel_type.c_str());
  rel.append_attribute("Target").set_value(("/" + part).c_str());
  package_.Set(rels_part, SaveXml(*rels));
}

// Undoes AddPart. It removes the part, its first matching Override and the first workbook
// relationship whose resolved target is the part. A part not in the package changes nothing.
void Workbook::RemovePart(const std::string& part) {
  if (!package_.Has(part)) return;
  package_.Remove(part);
  auto types = ParseXml(package_.Get("[Content_Types].xml"), "[Content_Types].xml");
  for (pugi::xml_node n = types->document_element().first_child(); n; n = n.next_sibling())
    if (("/" + part) == n.attribute("PartName").value()) {
      types->document_element().remove_child(n);
      break;
    }
  package_.Set("[Content_Types].xml", SaveXml(*types));
  std::string rels_part = RelsPartOf(workbook_part_);
  auto rels = ParseXml(package_.Get(rels_part), rels_part);
  for (pugi::xml_node n = rels->document_element().first_child(); n; n = n.next_sibling())
    if (ResolveTarget(workbook_part_, n.attribute("Target").value()) == part) {
      rels->document_element().remove_child(n);
      break;
    }
  package_.Set(rels_part, SaveXml(*rels));
}

void Workbook::Save(const std::filesystem::path& file) {
  // Only sheets that were loaded and changed are serialised. The others keep their stored bytes.
  for (SheetEntry& entry : sheets_)
    if (entry.sheet && entry.sheet->Modified()) package_.Set(entry.part, entry.sheet->Save());
  if (styles_modified_) {
    // A book without styles gets them at xl/styles.xml, registered through AddPart.
    if (styles_part_.empty()) {
      styles_part_ = "xl/styles.xml";
      AddPart(styles_part_, kStylesContent, kStylesType);
    }
    package_.Set(styles_part_, styles_->Save());
  }
  if (modified_) {
    // The calculation chain lists formula cells; after a change the application rebuilds it, and a
    // stale one makes it report the file as damaged.
    for (const Relationship& r : ReadRelationships(workbook_part_))
      if (EndsWith(r.type, "/calcChain")) RemovePart(r.target);
  }
  // Written after the calcChain removal, which touches only the relationships and content types,
  // not the workbook part.
  if (workbook_modified_) package_.Set(workbook_part_, SaveXml(*workbook_xml_));
  package_.Write(file);
}

}  // namespace tv::office
