#include "support/pdf_layout.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace tv::test {
namespace {

// Font boxes of the lines of one wrapped cell touch by about a seventh of their height; words drawn
// over each other share far more.
constexpr double kOverlapShare = 0.3;
// A border counts as cutting a word only through the middle half of its font box (ascent and descent
// space hold no ink of most letters), and at least this far inside it horizontally.
constexpr double kBandShare = 0.25;
constexpr double kInside = 1.0;
// Rounding of the page's own coordinates: a word may reach this far past the page edge.
constexpr double kPageSlack = 0.5;
constexpr size_t kFaultsShown = 30;

std::string Quoted(const std::filesystem::path& pdf) {
  std::string out = "'";
  for (char c : pdf.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string Where(const PdfBox& b) {
  std::ostringstream out;
  out.precision(1);
  out << std::fixed << "(" << b.x_min << ", " << b.y_min << ")";
  return out.str();
}

std::string Word(const PdfWord& w) { return "\"" + w.text + "\" at " + Where(w.box); }

// An affine map as SVG writes it: matrix(a,b,c,d,e,f).
struct Affine {
  std::array<double, 6> m{1, 0, 0, 1, 0, 0};
  std::pair<double, double> Apply(double x, double y) const { return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]}; }
  Affine Then(const Affine& inner) const {  // this applied after inner
    const auto& a = m;
    const auto& b = inner.m;
    return {{a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1], a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
             a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5]}};
  }
};

Affine ParseTransform(const char* text) {
  Affine t;
  std::string s = text;
  if (s.rfind("matrix(", 0) != 0) return t;
  std::replace(s.begin(), s.end(), ',', ' ');
  std::istringstream in(s.substr(7));
  for (double& v : t.m) in >> v;
  return t;
}

bool Stroked(const pugi::xml_node& path) {
  const std::string style = path.attribute("style").value();
  const size_t at = style.find("stroke:");
  return at != std::string::npos && style.compare(at, 11, "stroke:none") != 0;
}

// The straight segments of a path's outline (M, L, H, V and Z; curves end the segment in hand).
void AddRules(const pugi::xml_node& path, const Affine& to_page, std::vector<PdfRule>& rules) {
  std::istringstream in(path.attribute("d").value());
  double x = 0, y = 0, start_x = 0, start_y = 0;
  auto add = [&](double to_x, double to_y) {
    auto [x1, y1] = to_page.Apply(x, y);
    auto [x2, y2] = to_page.Apply(to_x, to_y);
    if (std::abs(x1 - x2) < 0.01) rules.push_back({x1, std::min(y1, y2), x1, std::max(y1, y2)});
    else if (std::abs(y1 - y2) < 0.01) rules.push_back({std::min(x1, x2), y1, std::max(x1, x2), y1});
    x = to_x;
    y = to_y;
  };
  std::string token;
  char command = 'M';
  while (in >> token) {
    if (std::isalpha(static_cast<unsigned char>(token[0]))) {
      command = token[0];
      if (command == 'Z' || command == 'z') add(start_x, start_y);
      continue;
    }
    const double a = std::stod(token);
    double b = 0;
    switch (command) {
      case 'M':
        in >> b;
        x = start_x = a;
        y = start_y = b;
        command = 'L';  // pairs after a move are lines
        break;
      case 'L':
        in >> b;
        add(a, b);
        break;
      case 'H':
        add(a, y);
        break;
      case 'V':
        add(x, a);
        break;
      case 'C': {  // a curve: its end point only
        double y1 = 0, x2 = 0, y2 = 0;
        in >> y1 >> x2 >> y2 >> x >> y;
        break;
      }
      default:
        return;  // what a border never uses
    }
  }
}

// The box around a path's points: the coordinates of cairo's glyph outlines and clips come in pairs (M, L,
// C), so every two numbers are a point; a control point of a curve can only widen the box a little.
std::optional<PdfBox> PathBox(const char* d) {
  std::string s = d;
  for (char& c : s)
    if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') c = ' ';
  std::istringstream in(s);
  std::optional<PdfBox> box;
  for (double x = 0, y = 0; in >> x >> y;) {
    if (!box) box = PdfBox{x, y, x, y};
    box->x_min = std::min(box->x_min, x), box->x_max = std::max(box->x_max, x);
    box->y_min = std::min(box->y_min, y), box->y_max = std::max(box->y_max, y);
  }
  return box;
}

PdfBox Mapped(const Affine& t, const PdfBox& b) {
  auto [x1, y1] = t.Apply(b.x_min, b.y_min);
  auto [x2, y2] = t.Apply(b.x_max, b.y_max);
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

PdfBox Intersection(const PdfBox& a, const PdfBox& b) {
  return {std::max(a.x_min, b.x_min), std::max(a.y_min, b.y_min), std::min(a.x_max, b.x_max), std::min(a.y_max, b.y_max)};
}

// What cairo's drawing of a page defines once and uses by reference: the outlines of the letters and the
// clips, each as its box.
struct Definitions {
  std::map<std::string, PdfBox> glyphs, clips;
};

Definitions ReadDefinitions(const pugi::xml_document& doc) {
  Definitions defs;
  for (const pugi::xpath_node& n : doc.select_nodes("//symbol")) {
    PdfBox box{0, 0, 0, 0};  // a blank has no outline
    if (auto b = PathBox(n.node().child("path").attribute("d").value())) box = *b;
    defs.glyphs[n.node().attribute("id").value()] = box;
  }
  for (const pugi::xpath_node& n : doc.select_nodes("//clipPath")) {
    std::optional<PdfBox> box;
    for (pugi::xml_node part : n.node().children()) {
      std::optional<PdfBox> b;
      const std::string name = part.name();
      if (name == "path") b = PathBox(part.attribute("d").value());
      if (name == "rect")
        b = PdfBox{part.attribute("x").as_double(), part.attribute("y").as_double(),
                   part.attribute("x").as_double() + part.attribute("width").as_double(),
                   part.attribute("y").as_double() + part.attribute("height").as_double()};
      if (b && part.attribute("transform")) b = Mapped(ParseTransform(part.attribute("transform").value()), *b);
      if (b) box = box ? PdfBox{std::min(box->x_min, b->x_min), std::min(box->y_min, b->y_min), std::max(box->x_max, b->x_max),
                                std::max(box->y_max, b->y_max)}
                       : *b;
    }
    if (box) defs.clips[n.node().attribute("id").value()] = *box;
  }
  return defs;
}

std::string Reference(const char* url) {  // url(#clip3) -> clip3
  std::string s = url;
  const size_t hash = s.find('#');
  return hash == std::string::npos ? "" : s.substr(hash + 1, s.find(')', hash) - hash - 1);
}

// Cairo draws a letter through a clip only where the clip cuts into the letter's ink; a clip that misses
// it by a rounding of the ink box to whole points cuts nothing.
bool ClipCuts(const PdfBox& clip, const PdfBox& ink) {
  return ink.Width() > 0 && (ink.x_min < clip.x_min - kInside || ink.x_max > clip.x_max + kInside ||
                             ink.y_min < clip.y_min - kInside || ink.y_max > clip.y_max + kInside);
}

void CollectDrawing(const pugi::xml_node& node, const Affine& outer, const std::optional<PdfBox>& outer_clip,
                    const Definitions& defs, PdfLayoutPage& page) {
  for (pugi::xml_node child : node.children()) {
    const std::string name = child.name();
    if (name == "defs" || name == "clipPath" || name == "symbol" || name == "mask") continue;
    Affine t = outer;
    if (pugi::xml_attribute a = child.attribute("transform")) t = outer.Then(ParseTransform(a.value()));
    std::optional<PdfBox> clip = outer_clip;
    if (pugi::xml_attribute a = child.attribute("clip-path")) {
      auto found = defs.clips.find(Reference(a.value()));
      if (found != defs.clips.end()) {
        const PdfBox mine = Mapped(t, found->second);
        clip = clip ? Intersection(*clip, mine) : mine;
      }
    }
    if (name == "path") {
      if (Stroked(child)) AddRules(child, t, page.rules);
    } else if (name == "use") {
      pugi::xml_attribute href = child.attribute("xlink:href");
      const std::string id = href ? std::string(href.value()).substr(1) : "";
      auto glyph = defs.glyphs.find(id);
      if (glyph == defs.glyphs.end()) continue;
      const double x = child.attribute("x").as_double(), y = child.attribute("y").as_double();
      const PdfBox& g = glyph->second;
      PdfGlyph drawn;
      std::tie(drawn.x, drawn.y) = t.Apply(x, y);
      drawn.ink = Mapped(t, {x + g.x_min, y + g.y_min, x + g.x_max, y + g.y_max});
      drawn.cut = clip && ClipCuts(*clip, drawn.ink);
      page.glyphs.push_back(drawn);
    } else {
      CollectDrawing(child, t, clip, defs, page);
    }
  }
}

// The page as cairo draws it: the rules of its borders and its letters.
void ReadDrawing(const std::filesystem::path& pdf, int n, PdfLayoutPage& page) {
  const std::string number = std::to_string(n);
  const std::string svg =
      CommandOutput("/usr/bin/pdftocairo -svg -f " + number + " -l " + number + " " + Quoted(pdf) + " - 2>/dev/null");
  pugi::xml_document doc;
  if (!doc.load_string(svg.c_str())) throw std::runtime_error("pdftocairo gave no drawing of page " + number + " of " + pdf.string());
  CollectDrawing(doc.child("svg"), Affine{}, std::nullopt, ReadDefinitions(doc), page);
  std::sort(page.glyphs.begin(), page.glyphs.end(), [](const PdfGlyph& a, const PdfGlyph& b) { return a.y < b.y; });
}

size_t Letters(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Whether the letters drawn for a word (those whose origin is inside its box) show all of it: a letter cut
// by its clip, or a word whose start or end is not drawn at all (cairo leaves out letters wholly outside
// their clip; the text still holds them).
std::optional<std::string> CutWord(const PdfWord& w, const std::vector<PdfGlyph>& glyphs) {
  const size_t letters = Letters(w.text);
  if (letters == 0) return std::nullopt;
  const double advance = w.box.Width() / static_cast<double>(letters);
  size_t drawn = 0;
  double first = w.box.x_max, last = w.box.x_min;
  // The glyphs are in the order of their base lines.
  auto from = std::lower_bound(glyphs.begin(), glyphs.end(), w.box.y_min, [](const PdfGlyph& g, double y) { return g.y < y; });
  for (auto it = from; it != glyphs.end() && it->y <= w.box.y_max; ++it) {
    const PdfGlyph& g = *it;
    if (g.x < w.box.x_min - kInside || g.x > w.box.x_max - kInside / 2) continue;
    if (g.cut) return "is cut by the edge of its cell";
    ++drawn;
    first = std::min(first, g.x);
    last = std::max(last, g.x);
  }
  if (drawn == 0) return "is not drawn";
  if (first > w.box.x_min + kInside || last < w.box.x_max - 1.5 * advance - kInside)
    return "is drawn in part (the edge of its cell hides the rest)";
  return std::nullopt;
}

bool Overlap(const PdfWord& a, const PdfWord& b) {
  const double across = std::min(a.box.x_max, b.box.x_max) - std::max(a.box.x_min, b.box.x_min);
  const double down = std::min(a.box.y_max, b.box.y_max) - std::max(a.box.y_min, b.box.y_min);
  return across > kPageSlack && down > kOverlapShare * std::min(a.box.Height(), b.box.Height());
}

bool Cuts(const PdfRule& r, const PdfWord& w) {
  const double band_top = w.box.y_min + kBandShare * w.box.Height();
  const double band_bottom = w.box.y_max - kBandShare * w.box.Height();
  if (r.Vertical())
    return r.x1 > w.box.x_min + kInside && r.x1 < w.box.x_max - kInside && r.y1 < band_bottom && r.y2 > band_top;
  return r.y1 > band_top && r.y1 < band_bottom && r.x1 < w.box.x_max - kInside && r.x2 > w.box.x_min + kInside;
}

}  // namespace

std::vector<PdfLayoutPage> ReadPdfLayout(const std::filesystem::path& original) {
  if (!std::filesystem::is_regular_file(original)) throw std::runtime_error("no PDF file " + original.string());
  // A copy of the file for the tools that read it one after another: a file replaced meanwhile (a
  // printer's next job) cannot mix the words of one document with the borders of another.
  const TempDir copy;
  const std::filesystem::path pdf = copy.Path() / "copy.pdf";
  std::filesystem::copy_file(original, pdf);
  const std::string xhtml = CommandOutput("/usr/bin/pdftotext -bbox-layout " + Quoted(pdf) + " - 2>/dev/null");
  pugi::xml_document doc;
  if (!doc.load_string(xhtml.c_str())) throw std::runtime_error("pdftotext could not read " + original.string());
  std::vector<PdfLayoutPage> pages;
  for (const pugi::xpath_node& p : doc.select_nodes("//page")) {
    PdfLayoutPage& page = pages.emplace_back();
    page.width = p.node().attribute("width").as_double();
    page.height = p.node().attribute("height").as_double();
    for (const pugi::xpath_node& w : p.node().select_nodes(".//word")) {
      const pugi::xml_node word = w.node();
      page.words.push_back({{word.attribute("xMin").as_double(), word.attribute("yMin").as_double(),
                             word.attribute("xMax").as_double(), word.attribute("yMax").as_double()},
                            word.child_value()});
    }
    ReadDrawing(pdf, static_cast<int>(pages.size()), page);
  }
  if (pages.empty()) throw std::runtime_error("no pages in " + original.string());
  return pages;
}

std::vector<std::string> PageLayoutFaults(const PdfLayoutPage& page) {
  std::vector<std::string> faults;
  std::vector<const PdfWord*> words;
  for (const PdfWord& w : page.words) words.push_back(&w);
  std::sort(words.begin(), words.end(), [](const PdfWord* a, const PdfWord* b) { return a->box.y_min < b->box.y_min; });
  for (size_t i = 0; i < words.size(); ++i) {
    const PdfWord& w = *words[i];
    if (w.box.x_min < -kPageSlack || w.box.y_min < -kPageSlack || w.box.x_max > page.width + kPageSlack ||
        w.box.y_max > page.height + kPageSlack)
      faults.push_back(Word(w) + " leaves the page");
    for (size_t j = i + 1; j < words.size() && words[j]->box.y_min < w.box.y_max; ++j)
      if (Overlap(w, *words[j])) faults.push_back(Word(w) + " and " + Word(*words[j]) + " are drawn over each other");
    if (!page.glyphs.empty())
      if (auto cut = CutWord(w, page.glyphs)) faults.push_back(Word(w) + " " + *cut);
    for (const PdfRule& r : page.rules) {
      if (!Cuts(r, w)) continue;
      faults.push_back(Word(w) + " runs through a " + (r.Vertical() ? "vertical" : "horizontal") + " border at " +
                       Where({r.x1, r.y1, r.x2, r.y2}));
      break;
    }
  }
  return faults;
}

std::vector<std::string> PdfLayoutFaults(const std::filesystem::path& pdf) {
  std::vector<std::string> faults;
  const std::vector<PdfLayoutPage> pages = ReadPdfLayout(pdf);
  for (size_t i = 0; i < pages.size(); ++i)
    for (const std::string& fault : PageLayoutFaults(pages[i])) faults.push_back("page " + std::to_string(i + 1) + ": " + fault);
  return faults;
}

std::vector<std::string> MissingTexts(const std::vector<PdfLayoutPage>& pages, const std::vector<std::string>& texts) {
  std::map<std::string, int> printed;
  for (const PdfLayoutPage& page : pages)
    for (const PdfWord& w : page.words) ++printed[w.text];
  std::vector<std::string> missing;
  for (const std::string& text : texts) {
    std::istringstream words(text);
    bool whole = true;
    for (std::string word; words >> word;) whole = printed[word]-- > 0 && whole;
    if (!whole) missing.push_back(text);
  }
  return missing;
}

std::vector<std::string> BrokenWords(const std::vector<PdfLayoutPage>& pages, const std::vector<std::string>& texts) {
  std::map<std::string, std::vector<const PdfWord*>> printed;
  for (const PdfLayoutPage& page : pages)
    for (const PdfWord& w : page.words) printed[w.text].push_back(&w);
  auto lower = [](const PdfWord* a, const PdfWord* b) {  // b starts one of the next lines under a's cell
    return b->box.y_min > a->box.y_min + a->box.Height() / 2 && b->box.y_min < a->box.y_max + 2 * a->box.Height() &&
           b->box.x_min < a->box.x_max;
  };
  std::vector<std::string> broken;
  std::map<std::string, bool> seen;
  for (const std::string& text : texts) {
    std::istringstream words(text);
    for (std::string word; words >> word;) {
      if (printed.count(word) || seen[word]) continue;
      for (size_t at = 1; at < word.size(); ++at) {
        if ((static_cast<unsigned char>(word[at]) & 0xC0) == 0x80) continue;  // inside a letter
        auto head = printed.find(word.substr(0, at)), tail = printed.find(word.substr(at));
        if (head == printed.end() || tail == printed.end()) continue;
        bool found = false;
        for (const PdfWord* a : head->second)
          for (const PdfWord* b : tail->second) found = found || lower(a, b);
        if (!found) continue;
        broken.push_back("\"" + word + "\" is broken: " + head->first + "/" + tail->first);
        seen[word] = true;
        break;
      }
    }
  }
  return broken;
}

::testing::AssertionResult PdfLayoutIsClean(const std::filesystem::path& pdf, const std::vector<std::string>& texts) {
  std::vector<std::string> faults;
  try {
    const std::vector<PdfLayoutPage> pages = ReadPdfLayout(pdf);
    for (size_t i = 0; i < pages.size(); ++i)
      for (const std::string& fault : PageLayoutFaults(pages[i])) faults.push_back("page " + std::to_string(i + 1) + ": " + fault);
    for (const std::string& text : MissingTexts(pages, texts)) faults.push_back("\"" + text + "\" is not printed whole");
    for (const std::string& word : BrokenWords(pages, texts)) faults.push_back(word);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << e.what();
  }
  if (faults.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  result << pdf.filename().string() << " is laid out badly (" << faults.size() << " faults):";
  for (size_t i = 0; i < std::min(faults.size(), kFaultsShown); ++i) result << "\n  " << faults[i];
  if (faults.size() > kFaultsShown) result << "\n  ...";
  return result;
}

}  // namespace tv::test
