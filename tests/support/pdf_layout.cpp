#include "support/pdf_layout.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

#include "support/pdf_text.h"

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

void CollectRules(const pugi::xml_node& node, const Affine& outer, std::vector<PdfRule>& rules) {
  for (pugi::xml_node child : node.children()) {
    const std::string name = child.name();
    if (name == "defs" || name == "clipPath" || name == "symbol" || name == "mask") continue;
    Affine t = outer;
    if (pugi::xml_attribute a = child.attribute("transform")) t = outer.Then(ParseTransform(a.value()));
    if (name == "path") {
      if (Stroked(child)) AddRules(child, t, rules);
    } else {
      CollectRules(child, t, rules);
    }
  }
}

std::vector<PdfRule> PageRules(const std::filesystem::path& pdf, int page) {
  const std::string n = std::to_string(page);
  const std::string svg = CommandOutput("/usr/bin/pdftocairo -svg -f " + n + " -l " + n + " " + Quoted(pdf) + " - 2>/dev/null");
  pugi::xml_document doc;
  if (!doc.load_string(svg.c_str())) throw std::runtime_error("pdftocairo gave no drawing of page " + n + " of " + pdf.string());
  std::vector<PdfRule> rules;
  CollectRules(doc.child("svg"), Affine{}, rules);
  return rules;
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

std::vector<PdfLayoutPage> ReadPdfLayout(const std::filesystem::path& pdf) {
  if (!std::filesystem::is_regular_file(pdf)) throw std::runtime_error("no PDF file " + pdf.string());
  const std::string xhtml = CommandOutput("/usr/bin/pdftotext -bbox-layout " + Quoted(pdf) + " - 2>/dev/null");
  pugi::xml_document doc;
  if (!doc.load_string(xhtml.c_str())) throw std::runtime_error("pdftotext could not read " + pdf.string());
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
    page.rules = PageRules(pdf, static_cast<int>(pages.size()));
  }
  if (pages.empty()) throw std::runtime_error("no pages in " + pdf.string());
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

::testing::AssertionResult PdfLayoutIsClean(const std::filesystem::path& pdf, const std::vector<std::string>& texts) {
  std::vector<std::string> faults;
  try {
    const std::vector<PdfLayoutPage> pages = ReadPdfLayout(pdf);
    for (size_t i = 0; i < pages.size(); ++i)
      for (const std::string& fault : PageLayoutFaults(pages[i])) faults.push_back("page " + std::to_string(i + 1) + ": " + fault);
    for (const std::string& text : MissingTexts(pages, texts)) faults.push_back("\"" + text + "\" is not printed whole");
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
