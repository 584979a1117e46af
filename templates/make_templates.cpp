// Writes the spreadsheet templates into a folder: make_templates FOLDER NAME...
// Each NAME must be a template listed below, and every template listed must be asked for, so the
// build's list and this one cannot drift apart.

#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "templates.h"

namespace {

// Maps each file name to the function that writes it. std::map keeps the names sorted, so both the
// check against the build's list and the writing go by name rather than by this order. The key
// "с17.xlsx" begins with the Cyrillic "с", so a Latin "c" in the build's list would not match it.
const std::map<std::string, void (*)(const std::string&)> kTemplates = {
    {"k2.xlsx", tv::templates::WriteK2},
    {"с17.xlsx", tv::templates::WriteS17},
    {"sdol.xlsx", tv::templates::WriteSdol},
    {"otkl.xlsx", tv::templates::WriteOtkl},
    {"k1.xlsx", tv::templates::WriteK1},
    {"AKT.xlsx", tv::templates::WriteAkt},
    {"co.xlsx", tv::templates::WriteCo},
    {"cf.xlsx", tv::templates::WriteCf},
    {"A0.xlsx", tv::templates::WriteA0},
    {"zp.xlsx", tv::templates::WriteZp},
    {"sved.xlsx", tv::templates::WriteSved},
    {"real.xlsx", tv::templates::WriteReal},
    {"real2.xlsx", tv::templates::WriteReal2},
    {"dbal.xlsx", tv::templates::WriteDbal},
    {"odan.xlsx", tv::templates::WriteOdan},
    {"rs.xlsx", tv::templates::WriteRs},
    {"ro.xlsx", tv::templates::WriteRo},
    {"62.xlsx", tv::templates::WriteLedger62},
    {"zad.xlsx", tv::templates::WriteZad},
    {"preds.xlsx", tv::templates::WritePreds},
    {"3.xlsx", tv::templates::WriteCourtApplication},
    {"kvit.xlsx", tv::templates::WriteKvit},
    {"ok.xlsx", tv::templates::WriteOk},
    {"ol.xlsx", tv::templates::WriteOl},
    {"srok.xlsx", tv::templates::WriteSrok},
    {"sudob.xlsx", tv::templates::WriteSudob},
};

}  // namespace

int main(int argc, char** argv) {
  // Only the folder is required here. If no names follow it, `asked` is empty and the check below
  // fails on the first template, returning 1.
  if (argc < 2) {
    std::cerr << "usage: make_templates FOLDER NAME...\n";
    return 2;
  }
  std::filesystem::path folder = argv[1];
  // A set drops duplicate names and walks them sorted, so files are written in name order, not in
  // the order given.
  std::set<std::string> asked(argv + 2, argv + argc);
  // Every registered template must be asked for. The first one missing ends the run before the
  // folder or any file is created.
  for (const auto& [name, write] : kTemplates)
    if (!asked.count(name)) {
      std::cerr << "make_templates: template " << name << " is not in the build's list\n";
      return 1;
    }
  // Catches filesystem errors from create_directories and anything a writer throws. Files written
  // before the throw stay in the folder.
  try {
    std::filesystem::create_directories(folder);
    for (const std::string& name : asked) {
      auto it = kTemplates.find(name);
      // An unknown name stops the run, but the names sorted before it have already been written.
      if (it == kTemplates.end()) {
        std::cerr << "make_templates: no template " << name << "\n";
        return 1;
      }
      it->second((folder / name).string());
    }
  } catch (const std::exception& e) {
    std::cerr << "make_templates: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
