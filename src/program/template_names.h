#pragma once
// The names of the program's own spreadsheet templates, as the build writes them into the executable's
// folder. A document the operator saves never takes one of these names in the program's folders: the
// next document of that kind would open it as its template.

#include <array>
#include <string_view>

namespace tv::program {

inline constexpr std::array<std::string_view, 26> kTemplateNames = {
    "k2.xlsx",   "с17.xlsx",  "sdol.xlsx",  "otkl.xlsx", "k1.xlsx", "AKT.xlsx", "co.xlsx",    "cf.xlsx",    "A0.xlsx",
    "zp.xlsx",   "sved.xlsx", "real.xlsx",  "real2.xlsx", "dbal.xlsx", "odan.xlsx", "rs.xlsx", "ro.xlsx", "62.xlsx",
    "zad.xlsx",  "preds.xlsx", "3.xlsx",    "kvit.xlsx", "ok.xlsx", "ol.xlsx",   "srok.xlsx", "sudob.xlsx"};

}  // namespace tv::program
