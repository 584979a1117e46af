#pragma once
// The workbook's cell formats (xl/styles.xml). A cell refers to one entry of cellXfs; changing the look
// of a cell derives a new entry from its old one (or finds an equal one), so that everything else of the
// old format stays as the template had it.

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tv::office {

enum class Edge { Left = 1, Right = 2, Top = 3, Bottom = 4 };

// One change of a cell's look; unset members stay as they were.
struct StyleChange {
  std::optional<int> horizontal;  // 1 general, 2 left, 3 centre, 4 right
  std::optional<int> vertical;    // 1 top, 2 centre, 3 bottom, 4 justify
  std::optional<bool> wrap;
  std::map<Edge, bool> edges;     // thin continuous line on, or no line
  std::optional<int> color_index; // interior colour from the application's palette; 0 clears it
  std::optional<double> font_size;
  std::optional<bool> bold;
  std::optional<std::string> number_format;  // a format code: "0.00", "#,##0", "dd.mm.yyyy"
  std::string Key() const;
};

class Styles {
 public:
  // xml is the text of xl/styles.xml; empty gives the application's defaults.
  explicit Styles(std::string_view xml);
  std::string Save() const;

  std::string FormatCode(int xf) const;
  bool WrapText(int xf) const;
  int HorizontalAlignment(int xf) const;
  int VerticalAlignment(int xf) const;
  bool HasEdge(int xf, Edge edge) const;
  int ColorIndex(int xf) const;  // 0 when the cell has no solid palette fill
  double FontSize(int xf) const;
  bool Bold(int xf) const;
  double DefaultFontSize() const { return FontSize(0); }

  // The cellXfs index of xf with the change applied.
  int Apply(int xf, const StyleChange& change);
  int Apply(int xf, const StyleChange& change, const std::string& key);

 private:
  // What sizes a row, read once per format: formats are only ever added, never changed in place.
  struct RowSizing {
    double font_size;
    bool wrap;
  };
  const RowSizing& Sizing(int xf) const;
  pugi::xml_node Xf(int xf) const;
  pugi::xml_node Font(int xf) const;
  pugi::xml_node Border(int xf) const;
  pugi::xml_node Fill(int xf) const;
  // Finds an entry of the list equal to node (or appends it) and returns its index.
  int Intern(pugi::xml_node list, pugi::xml_node node, std::unordered_map<std::string, int>& index);
  // The id of a format code: a built-in one where it has the code, else one of the workbook's own.
  int NumberFormatId(const std::string& code);
  std::string Name(std::string_view local) const { return prefix_ + std::string(local); }

  std::unique_ptr<pugi::xml_document> doc_;
  std::string prefix_;
  pugi::xml_node root_, fonts_, fills_, borders_, xfs_;
  std::map<int, std::string> num_fmts_;
  std::map<pugi::xml_node, std::vector<pugi::xml_node>> nodes_;  // elements of each list, by position
  std::unordered_map<std::string, int> font_index_, fill_index_, border_index_, xf_index_;
  std::map<std::pair<int, std::string>, int> applied_;
  pugi::xml_document scratch_;
  mutable std::vector<std::optional<RowSizing>> sizing_;
};

// One change applied to many cells: the formats a range holds are few, so each is derived once and the
// rest of the cells take the answer remembered for their old format.
class StyleApplier {
 public:
  StyleApplier(Styles& styles, StyleChange change);
  int operator()(int xf);

 private:
  Styles& styles_;
  StyleChange change_;
  std::string key_;
  std::vector<std::pair<int, int>> done_;  // old format, new format
};

}  // namespace tv::office
