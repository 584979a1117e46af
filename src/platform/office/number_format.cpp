/*
 * Turns a spreadsheet number-format code and a value into the text the sheet shows. The code is
 * split on ';' into sections, with quoted text and escaped characters kept whole. Each section is
 * parsed into tokens, and a section holding date parts is rewritten so that "m" can become minutes
 * and fractions of seconds are recognised. FormatNumber picks a section by its condition or by the
 * sign of the value, then renders it with FormatSectionNumber or FormatSectionDate; GeneralText
 * covers "General", "@" and out-of-range dates. NumberValueText and NumberToStored give the full
 * plain value.
 */
#include "platform/office/number_format.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include <unicode/utf8.h>

#include "platform/os/decimal_round.h"
#include "platform/os/workstation_format.h"
#include "platform/text/text.h"

namespace tv::office {
namespace {

// The workstation's conventions for the text of numbers and dates; long month and weekday names come
// from the workstation formats, the short ones are the spreadsheet application's Russian abbreviations.
constexpr std::string_view kDecimal{&tv::os::kDecimalSeparator, 1};
constexpr std::string_view kGroup = "\xC2\xA0";  // no-break space
constexpr std::string_view kDateSeparator = ".";

constexpr const char* kMonthsShort[] = {"янв", "фев", "мар", "апр", "май", "июн",
                                        "июл", "авг", "сен", "окт", "ноя", "дек"};
constexpr const char* kWeekdaysShort[] = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};

enum class Kind {
  Literal, Digit, Point, Comma, Percent, Exp, At, General,
  Year, Month, Day, Hour, Minute, Second, SubSecond, AmPm, Elapsed
};

struct Token {
  Kind kind;
  std::string text;  // Literal text; Digit placeholder char; Exp sign; Elapsed unit
  int count = 0;     // letters in a date part, digits of SubSecond
};

struct Section {
  std::vector<Token> tokens;
  std::optional<std::pair<std::string, double>> condition;
  bool date = false;
  bool ampm = false;
};

// Bytes of the UTF-8 character that starts at `at`.
size_t CharBytes(std::string_view s, size_t at) {
  // ICU's U8_FWD_1 moves i past one code point, so the difference is that character's length in
  // bytes; escapes and literals therefore keep multi-byte characters whole.
  auto i = static_cast<int32_t>(at);
  U8_FWD_1(reinterpret_cast<const uint8_t*>(s.data()), i, static_cast<int32_t>(s.size()));
  return static_cast<size_t>(i) - at;
}

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
  // Needs at <= s.size(), which holds because callers pass the parser's current index, always
  // inside the string.
  if (s.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[at + i])) != std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  return true;
}

// Neighbouring literal runs merge into one token, so a neighbour search that skips literals steps
// over at most one of them.
void AddLiteral(std::vector<Token>& out, std::string text) {
  if (!out.empty() && out.back().kind == Kind::Literal)
    out.back().text += text;
  else
    out.push_back({Kind::Literal, std::move(text)});
}

std::vector<std::string> SplitSections(std::string_view code) {
  // Starts with one empty section, so an empty code yields a single empty section; for example,
  // `0;"a;b"` yields "0" and "\"a;b\"".
  std::vector<std::string> sections(1);
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == '"') {
      size_t end = code.find('"', i + 1);
      // With no closing quote, the rest of the code is taken and the index lands on the last
      // character, ending the loop.
      if (end == std::string_view::npos) end = code.size() - 1;
      sections.back() += code.substr(i, end - i + 1);
      i = end;
    } else if (c == '\\' || c == '_' || c == '*') {
      // The escape and its character are copied as a pair so an escaped ';' does not split; a lone
      // marker at the end is copied alone.
      sections.back() += code.substr(i, std::min<size_t>(2, code.size() - i));
      ++i;
    } else if (c == ';') {
      sections.emplace_back();
    } else {
      sections.back() += c;
    }
  }
  return sections;
}

Section ParseSection(std::string_view s) {
  Section sec;
  auto& out = sec.tokens;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Counts the run of one letter, ignoring case, and moves i past it; for example, "yyyy" gives
    // 4.
    auto run = [&](char lower) {
      size_t j = i;
      while (j < s.size() && std::tolower(static_cast<unsigned char>(s[j])) == lower) ++j;
      int n = static_cast<int>(j - i);
      i = j;
      return n;
    };
    if (c == '"') {
      size_t end = s.find('"', i + 1);
      if (end == std::string_view::npos) end = s.size();
      AddLiteral(out, std::string(s.substr(i + 1, end - i - 1)));
      // With no closing quote, end is the size and i goes one past it, which ends the loop.
      i = end + 1;
    } else if (c == '\\' && i + 1 < s.size()) {
      size_t len = CharBytes(s, i + 1);
      AddLiteral(out, std::string(s.substr(i + 1, len)));
      i += 1 + len;
    } else if (c == '_' && i + 1 < s.size()) {
      AddLiteral(out, " ");
      i += 1 + CharBytes(s, i + 1);
    } else if (c == '*' && i + 1 < s.size()) {
      i += 1 + CharBytes(s, i + 1);  // fill character: no fixed width here
    } else if (c == '[') {
      size_t end = s.find(']', i);
      if (end == std::string_view::npos) end = s.size();
      std::string_view inner = s.substr(i + 1, end - i - 1);
      i = end + 1;
      if (inner.empty()) continue;
      char first = static_cast<char>(std::tolower(static_cast<unsigned char>(inner[0])));
      // True when every character repeats the first one exactly, as in "hh" but not "hm".
      bool same = inner.find_first_not_of(inner[0]) == std::string_view::npos;
      // A currency block contributes the text between '$' and '-', so "[$USD-409]" shows "USD".
      if (inner[0] == '$') {
        size_t dash = inner.find('-');
        AddLiteral(out, std::string(inner.substr(1, dash == std::string_view::npos ? inner.npos : dash - 1)));
      } else if (same && (first == 'h' || first == 'm' || first == 's')) {
        out.push_back({Kind::Elapsed, std::string(1, first), static_cast<int>(inner.size())});
      } else if (first == '<' || first == '>' || first == '=') {
        // Handles the two-character operators "<=", ">=" and "<>"; "[>=100]" gives ">=" with bound
        // 100, and an unparsable bound stays 0.
        size_t op_len = (inner.size() > 1 && (inner[1] == '=' || inner[1] == '>')) ? 2 : 1;
        double bound = 0;
        std::from_chars(inner.data() + op_len, inner.data() + inner.size(), bound);
        sec.condition = {std::string(inner.substr(0, op_len)), bound};
      }
      // colours and other switches change nothing in the text
    } else if (c == '0' || c == '#' || c == '?') {
      out.push_back({Kind::Digit, std::string(1, static_cast<char>(c))});
      ++i;
    } else if (c == '.') {
      out.push_back({Kind::Point});
      ++i;
    } else if (c == ',') {
      out.push_back({Kind::Comma});
      ++i;
    } else if (c == '%') {
      out.push_back({Kind::Percent});
      ++i;
    } else if ((c == 'E' || c == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-')) {
      out.push_back({Kind::Exp, std::string(1, s[i + 1])});
      i += 2;
    } else if (c == '@') {
      out.push_back({Kind::At});
      ++i;
    } else if (StartsWithNoCase(s, i, "general")) {
      out.push_back({Kind::General});
      i += 7;
    } else if (c == 'y' || c == 'Y') {
      out.push_back({Kind::Year, {}, run('y')});
    } else if (c == 'm' || c == 'M') {
      out.push_back({Kind::Month, {}, run('m')});
    } else if (c == 'd' || c == 'D') {
      out.push_back({Kind::Day, {}, run('d')});
    } else if (c == 'h' || c == 'H') {
      out.push_back({Kind::Hour, {}, run('h')});
    } else if (c == 's' || c == 'S') {
      out.push_back({Kind::Second, {}, run('s')});
    } else if (StartsWithNoCase(s, i, "am/pm")) {
      out.push_back({Kind::AmPm, {}, 5});
      i += 5;
    } else if (StartsWithNoCase(s, i, "a/p")) {
      out.push_back({Kind::AmPm, {}, 3});
      i += 3;
    } else {
      size_t len = CharBytes(s, i);
      AddLiteral(out, std::string(s.substr(i, len)));
      i += len;
    }
  }
  // Any date or time part makes the whole section a date section; minutes do not exist yet,
  // because they come from reclassifying "m" below.
  for (const Token& t : out) {
    switch (t.kind) {
      case Kind::Year: case Kind::Month: case Kind::Day: case Kind::Hour: case Kind::Second:
      case Kind::Elapsed: sec.date = true; break;
      case Kind::AmPm: sec.date = sec.ampm = true; break;
      default: break;
    }
  }
  if (!sec.date) return sec;

  // In a date section "m" means minutes right after hours or right before seconds; "." followed by
  // zeros after seconds shows fractions of a second; everything else that is not a date part is text.
  std::vector<Token> fixed;
  for (size_t k = 0; k < out.size(); ++k) {
    Token t = out[k];
    if (t.kind == Kind::Month) {
      const Token* prev = nullptr;
      // The previous part is searched among tokens already rewritten, and the next part among the
      // raw tokens, so "h:mm" sees Hour before "mm" and "mm:ss" sees Second after it.
      for (size_t p = fixed.size(); p-- > 0;)
        if (fixed[p].kind != Kind::Literal) { prev = &fixed[p]; break; }
      const Token* next = nullptr;
      for (size_t q = k + 1; q < out.size(); ++q)
        if (out[q].kind != Kind::Literal) { next = &out[q]; break; }
      bool after_hour = prev && (prev->kind == Kind::Hour || (prev->kind == Kind::Elapsed && prev->text == "h"));
      bool before_second = next && (next->kind == Kind::Second || (next->kind == Kind::Elapsed && next->text == "s"));
      if (after_hour || before_second) t.kind = Kind::Minute;
      fixed.push_back(t);
    } else if (t.kind == Kind::Point && !fixed.empty() &&
               (fixed.back().kind == Kind::Second || (fixed.back().kind == Kind::Elapsed && fixed.back().text == "s")) &&
               k + 1 < out.size() && out[k + 1].kind == Kind::Digit && out[k + 1].text == "0") {
      int zeros = 0;
      while (k + 1 < out.size() && out[k + 1].kind == Kind::Digit && out[k + 1].text == "0") ++zeros, ++k;
      fixed.push_back({Kind::SubSecond, {}, std::min(zeros, 3)});
    } else if (t.kind == Kind::Literal) {
      std::string text;
      // So "dd/mm/yyyy" shows its parts joined by the workstation's date separator.
      for (char ch : t.text) text += ch == '/' ? std::string(kDateSeparator) : std::string(1, ch);
      AddLiteral(fixed, text);
    } else if (t.kind == Kind::Point) {
      AddLiteral(fixed, ".");
    } else if (t.kind == Kind::Comma) {
      AddLiteral(fixed, ",");
    } else if (t.kind == Kind::Digit) {
      // In a date section a "0" placeholder prints a literal zero, while "#" and "?" print
      // nothing.
      AddLiteral(fixed, t.text == "0" ? "0" : "");
    } else if (t.kind == Kind::Percent) {
      AddLiteral(fixed, "%");
    } else {
      fixed.push_back(t);
    }
  }
  out = std::move(fixed);
  return sec;
}

// Digits of a number rounded as everywhere in the program: halves away from zero on its 15 significant
// digits, which is also what the spreadsheet application keeps.
using Digits = tv::os::DecimalDigits;
using tv::os::RoundDecimal;

// Puts kGroup before every digit that has a multiple of three digits after it: "1234567" becomes
// 1, 234, 567 joined by no-break spaces.
std::string Group(const std::string& digits) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += kGroup;
    out += digits[i];
  }
  return out;
}

std::string FormatSectionNumber(double v, const Section& sec);

// The "General" format: whole numbers as they are, others with up to eleven characters, very large or
// very small ones in scientific notation.
std::string GeneralText(double v) {
  if (!std::isfinite(v)) return "#ЧИСЛО!";
  bool negative = v < 0;
  double a = std::fabs(v);
  std::string sign = negative ? "-" : "";
  if (a == 0) return "0";
  if (a >= 1e11 || a < 1e-9) {
    // "1E+20" as General shows it, where the pattern alone would leave the point: "1,E+20".
    std::string text = FormatSectionNumber(a, ParseSection("0.#####E+00"));
    const size_t point = text.find(std::string(kDecimal) + "E");
    if (point != std::string::npos) text.erase(point, kDecimal.size());
    return sign + text;
  }
  // Whole numbers below 1e11 print all their digits, so 12345678901 keeps its eleven digits.
  if (a == std::floor(a)) return sign + RoundDecimal(a, 0).integer;
  // The fraction gets the digits left after the integer digits, up to ten in all: 123.456789123
  // keeps seven fraction digits and becomes 123.4567891 before trailing zeros are trimmed.
  int int_digits = a < 1 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
  Digits d = RoundDecimal(a, std::max(0, 10 - int_digits));
  while (!d.fraction.empty() && d.fraction.back() == '0') d.fraction.pop_back();
  std::string text = d.integer.empty() ? "0" : d.integer;
  if (!d.fraction.empty()) text += std::string(kDecimal) + d.fraction;
  return sign + text;
}

// Puts the digits of a whole number into its placeholders, right to left; the leftmost placeholder
// takes any digits left over.
std::vector<std::string> Distribute(const std::string& digits, const std::vector<char>& holders) {
  std::vector<std::string> out(holders.size());
  long n = static_cast<long>(digits.size());
  long k = static_cast<long>(holders.size());
  for (long j = k - 1; j >= 0; --j) {
    long at = n - (k - j);
    if (at >= 0)
      out[static_cast<size_t>(j)] = std::string(1, digits[static_cast<size_t>(at)]);
    else
      out[static_cast<size_t>(j)] = holders[static_cast<size_t>(j)] == '0' ? "0" : holders[static_cast<size_t>(j)] == '?' ? " " : "";
  }
  if (n > k && k > 0) out[0] = digits.substr(0, static_cast<size_t>(n - k)) + out[0];
  return out;
}

std::string FormatSectionNumber(double v, const Section& sec) {
  const auto& tokens = sec.tokens;
  bool any_digit = false;
  for (const Token& t : tokens) any_digit |= t.kind == Kind::Digit;
  int percent = 0;
  for (const Token& t : tokens) percent += t.kind == Kind::Percent;
  // Each '%' multiplies by 100, so "0%" turns 0.25 into 25.
  for (int i = 0; i < percent; ++i) v *= 100;

  // Positions: integer placeholders run up to the point or the exponent.
  size_t point_at = tokens.size(), exp_at = tokens.size();
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Only the first point before any exponent splits integer from fraction; a later point prints
    // as a decimal separator.
    if (tokens[i].kind == Kind::Point && point_at == tokens.size() && exp_at == tokens.size()) point_at = i;
    if (tokens[i].kind == Kind::Exp && exp_at == tokens.size()) exp_at = i;
  }
  size_t int_end = std::min(point_at, exp_at);
  std::vector<size_t> int_pos, frac_pos, exp_pos;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != Kind::Digit) continue;
    if (i < int_end) int_pos.push_back(i);
    else if (i < exp_at) frac_pos.push_back(i);
    else exp_pos.push_back(i);
  }
  // A comma between integer placeholders groups thousands; commas right after the last placeholder
  // before the point (or the end) divide by a thousand each.
  bool grouping = false;
  std::vector<bool> silent(tokens.size(), false);
  // Divisor commas are counted from the last fraction placeholder when there is one, otherwise
  // from the last integer one.
  size_t last_digit = int_pos.empty() ? tokens.size() : int_pos.back();
  if (!frac_pos.empty()) last_digit = frac_pos.back();
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != Kind::Comma) continue;
    bool digit_before = i > 0 && tokens[i - 1].kind == Kind::Digit;
    bool digit_after = i + 1 < tokens.size() && tokens[i + 1].kind == Kind::Digit;
    if (digit_before && digit_after && i < int_end) {
      grouping = true;
      silent[i] = true;
    } else if (last_digit != tokens.size() && i > last_digit) {
      bool only_commas = true;
      for (size_t j = last_digit + 1; j < i; ++j) only_commas &= tokens[j].kind == Kind::Comma;
      // With "#,##0,", the first comma groups and the last one divides: 1234567 becomes 1234.567,
      // which rounds to 1 235.
      if (only_commas) {
        v /= 1000;
        silent[i] = true;
      }
    }
  }

  int frac = static_cast<int>(frac_pos.size());
  std::string int_digits, frac_digits, exp_text;
  if (exp_at < tokens.size()) {
    int n = std::max<int>(1, static_cast<int>(int_pos.size()));
    // With more than one integer placeholder led by '#', the exponent is kept a multiple of their
    // count: 12345 under "##0.0E+0" has e 4, lowered to 3, and shows "12.3E+3".
    bool engineering = int_pos.size() > 1 && tokens[int_pos.front()].text == "#";
    int e = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(v)));
    if (engineering)
      e = static_cast<int>(std::floor(static_cast<double>(e) / n)) * n;
    else
      e -= n - 1;
    Digits d = RoundDecimal(v / std::pow(10.0, e), frac);
    // For example, 9.996 under "0.00E+00" rounds to "10.00", so the exponent goes up to 1 and the
    // value is rounded again to "1.00".
    if (!engineering && static_cast<int>(d.integer.size()) > n) {  // 9.99 rounding up to 10.0
      ++e;
      d = RoundDecimal(v / std::pow(10.0, e), frac);
    }
    int_digits = d.integer;
    frac_digits = d.fraction;
    std::string sign = tokens[exp_at].text;
    // A negative exponent always shows its minus; a positive one shows "+" only when the code
    // wrote "E+".
    exp_text = "E" + std::string(e < 0 ? "-" : (sign == "+" ? "+" : ""));
    std::vector<char> holders;
    for (size_t p : exp_pos) holders.push_back(tokens[p].text[0]);
    std::string digits = std::to_string(std::abs(e));
    // With no exponent placeholders the exponent digits still print, through a single '0' holder.
    if (holders.empty()) holders.push_back('0');
    auto parts = Distribute(digits, holders);
    for (auto& s : parts) exp_text += s;
  } else {
    Digits d = RoundDecimal(v, frac);
    int_digits = d.integer;
    frac_digits = d.fraction;
  }
  // Trailing zeros of the fraction: "#" drops them, "?" shows a blank.
  std::vector<std::string> frac_text(frac_pos.size());
  for (size_t k = 0; k < frac_pos.size(); ++k) frac_text[k] = std::string(1, frac_digits[k]);
  // Walks the fraction from the right until it meets a nonzero digit or a '0' holder: 1.50 under
  // "0.0#" shows "1.5".
  for (size_t k = frac_pos.size(); k-- > 0;) {
    const std::string& holder = tokens[frac_pos[k]].text;
    if (frac_digits[k] != '0' || holder == "0") break;
    frac_text[k] = holder == "?" ? " " : "";
  }

  std::vector<std::string> int_text;
  if (grouping) {
    size_t width = 0;
    // With grouping, the whole integer goes into the first placeholder, zero-padded to the number
    // of '0' and '?' holders, and the other holders print nothing.
    for (size_t p : int_pos) width += tokens[p].text != "#";
    std::string padded = int_digits;
    if (padded.size() < width) padded.insert(0, width - padded.size(), '0');
    int_text.assign(int_pos.size(), "");
    if (!int_text.empty()) int_text[0] = Group(padded);
  } else {
    std::vector<char> holders;
    for (size_t p : int_pos) holders.push_back(tokens[p].text[0]);
    int_text = Distribute(int_digits, holders);
  }

  std::string out;
  size_t int_k = 0, frac_k = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    switch (t.kind) {
      case Kind::Literal: out += t.text; break;
      case Kind::Digit:
        if (i < int_end) out += int_text[int_k++];
        else if (i < exp_at) out += frac_text[frac_k++];
        break;
      case Kind::Point: out += kDecimal; break;
      case Kind::Comma: if (!silent[i]) out += ","; break;
      case Kind::Percent: out += "%"; break;
      case Kind::Exp: out += exp_text; break;
      // A "General" or "@" token inside a section prints the value as already scaled by percent
      // and divisor commas.
      case Kind::General: out += GeneralText(v); break;
      case Kind::At: out += GeneralText(v); break;
      default: break;
    }
  }
  if (!any_digit && out.empty() && tokens.empty()) return "";
  return out;
}

std::string FormatSectionDate(double v, const Section& sec, bool date1904) {
  // Values outside the date range show as General numbers instead of dates.
  if (v < 0 || v > 2958465.999) return GeneralText(v);
  int sub_digits = 0;
  for (const Token& t : sec.tokens)
    if (t.kind == Kind::SubSecond) sub_digits = std::max(sub_digits, t.count);
  long long scale = 1;
  for (int i = 0; i < sub_digits; ++i) scale *= 10;
  long long day = static_cast<long long>(std::floor(v));
  // The time of day is counted in steps of 1/scale second and rounded; v 1.5 gives 43200, which is
  // 12:00:00.
  long long ticks = std::llround((v - static_cast<double>(day)) * 86400.0 * static_cast<double>(scale));
  // Rounding can reach a full day, as with 0.99999999, which then moves to the next day at
  // 00:00:00.
  if (ticks >= 86400 * scale) {
    ++day;
    ticks -= 86400 * scale;
  }
  long long seconds = ticks / scale, sub = ticks % scale;
  int hour = static_cast<int>(seconds / 3600), minute = static_cast<int>(seconds / 60 % 60), second = static_cast<int>(seconds % 60);

  using namespace std::chrono;
  // Serial 0 in the 1900 system keeps these values, which show as day 0 of January 1900.
  int year = 1900, month = 1, mday = 0, weekday = 6;
  if (date1904 || day != 0) {
    sys_days base = date1904 ? sys_days{year_month_day{std::chrono::year{1904}, January, 1d}}
                             : sys_days{year_month_day{std::chrono::year{1899}, December, day < 60 ? 31d : 30d}};
    if (!date1904 && day == 60) {
      year = 1900, month = 2, mday = 29, weekday = 3;  // the day that the 1900 date system counts but never was
    } else {
      sys_days date = base + days{day};
      year_month_day ymd{date};
      year = static_cast<int>(ymd.year());
      month = static_cast<int>(static_cast<unsigned>(ymd.month()));
      mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
      // c_encoding counts from Sunday as 0, the same order as kWeekdaysShort.
      weekday = static_cast<int>(std::chrono::weekday{date}.c_encoding());
    }
  }

  // The workstation's date formatter writes every part it knows; the short names, the first letter of a
  // month, twelve-hour clocks, elapsed time and fractions of a second are the spreadsheet's own.
  tv::os::DateParts parts{year, month, mday, hour, minute, second, 0};
  // Under AM/PM, hour 0 shows as 12 and 13 as 1; the AM/PM text itself is chosen from the 24-hour
  // value.
  if (sec.ampm) parts.hour = hour % 12 == 0 ? 12 : hour % 12;
  auto part = [&parts](std::string_view letters) { return tv::os::FormatDateTime(letters, parts); };
  std::string out;
  for (const Token& t : sec.tokens) {
    switch (t.kind) {
      case Kind::Literal: out += t.text; break;
      case Kind::Year: out += part(t.count <= 2 ? "yy" : "yyyy"); break;
      case Kind::Month:
        // "mmm" gives the short name and "mmmmm" the first letter of the long name; "m" and "mm"
        // give the number, and every other count gives the long name.
        if (t.count == 3) out += kMonthsShort[month - 1];
        else if (t.count == 5) out += tv::text::Substr(tv::os::LongMonthName(month), 0, 1);
        else out += part(t.count == 1 ? "m" : t.count == 2 ? "mm" : "mmmm");
        break;
      case Kind::Day:
        if (t.count == 3) out += kWeekdaysShort[weekday];
        else if (t.count >= 4) out += tv::os::WeekdayName(std::chrono::weekday{static_cast<unsigned>(weekday)});
        else out += part(t.count == 1 ? "d" : "dd");
        break;
      case Kind::Hour: out += part(t.count >= 2 ? "hh" : "h"); break;
      // Minutes are asked for as "n", since the formatter takes "m" for the month.
      case Kind::Minute: out += part(t.count >= 2 ? "nn" : "n"); break;
      case Kind::Second: out += part(t.count >= 2 ? "ss" : "s"); break;
      case Kind::SubSecond: {
        std::string digits = std::to_string(sub);
        // sub is below scale, so padding to sub_digits gives, for example, "05" for 5 hundredths;
        // a token with fewer digits takes the leading ones.
        digits.insert(0, static_cast<size_t>(sub_digits) - digits.size(), '0');
        out += std::string(kDecimal) + digits.substr(0, static_cast<size_t>(t.count));
        break;
      }
      case Kind::AmPm:
        out += t.count == 5 ? (hour < 12 ? "AM" : "PM") : (hour < 12 ? "A" : "P");
        break;
      case Kind::Elapsed: {
        // Elapsed units count the whole span including days: "[h]" on 1.25 shows 30, zero-padded
        // to the bracket's letter count.
        long long total = day * 86400 + seconds;
        long long n = t.text == "h" ? total / 3600 : t.text == "m" ? total / 60 : total;
        std::string digits = std::to_string(n);
        if (static_cast<int>(digits.size()) < t.count) digits.insert(0, static_cast<size_t>(t.count) - digits.size(), '0');
        out += digits;
        break;
      }
      default: break;
    }
  }
  return out;
}

bool Holds(const std::pair<std::string, double>& cond, double v) {
  const auto& [op, bound] = cond;
  if (op == "<") return v < bound;
  if (op == "<=") return v <= bound;
  if (op == ">") return v > bound;
  if (op == ">=") return v >= bound;
  if (op == "<>") return v != bound;
  // Any other operator, such as "=", compares for equality.
  return v == bound;
}

}  // namespace

// Ids not listed fall back to "General"; the dated codes use '/', which the date pass turns into
// the workstation's separator.
std::string BuiltinFormatCode(int id) {
  switch (id) {
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: case 6: return "#,##0\\ \"₽\";-#,##0\\ \"₽\"";
    case 7: case 8: return "#,##0.00\\ \"₽\";-#,##0.00\\ \"₽\"";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 14: return "dd/mm/yyyy";
    case 15: return "dd/mmm/yy";
    case 16: return "dd/mmm";
    case 17: return "mmm/yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "dd/mm/yyyy h:mm";
    case 37: case 38: return "#,##0;-#,##0";
    case 39: case 40: return "#,##0.00;-#,##0.00";
    case 41: case 42: return "#,##0;-#,##0;\"-\"";
    case 43: case 44: return "#,##0.00;-#,##0.00;\"-\"??";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mm:ss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    default: return "General";
  }
}

bool IsDateFormat(std::string_view code) {
  // A code counts as a date format if any of its sections holds a date or time part.
  for (const std::string& s : SplitSections(code))
    if (ParseSection(s).date) return true;
  return false;
}

std::string FormatNumber(double value, std::string_view code, bool date1904) {
  if (!std::isfinite(value)) return "#ЧИСЛО!";
  std::vector<std::string> texts = SplitSections(code);
  std::vector<Section> sections;
  for (const std::string& s : texts) sections.push_back(ParseSection(s));
  // The fourth section is for text only.
  if (sections.size() > 3) sections.resize(3);

  const Section* chosen = &sections[0];
  double v = value;
  bool minus = false;
  bool conditional = false;
  for (const Section& s : sections) conditional |= s.condition.has_value();
  // The first section whose condition holds wins, then the first section without a condition, and
  // otherwise the value falls back to General. The section prints the absolute value, and a minus
  // is added only when the first section is chosen.
  if (conditional) {
    chosen = nullptr;
    for (const Section& s : sections)
      if (s.condition && Holds(*s.condition, value)) { chosen = &s; break; }
    if (!chosen)
      for (const Section& s : sections)
        if (!s.condition) { chosen = &s; break; }
    if (!chosen) return GeneralText(value);
    v = std::fabs(value);
    minus = value < 0 && chosen == &sections[0];
  } else if (sections.size() == 1) {
    v = std::fabs(value);
    minus = value < 0;
  } else if (value < 0) {
    chosen = &sections[1];
    v = -value;
  } else if (value == 0 && sections.size() >= 3) {
    chosen = &sections[2];
  }
  bool general_only = chosen->tokens.size() == 1 && chosen->tokens[0].kind == Kind::General;
  // An empty code shows the value as General.
  if (chosen->tokens.empty() && texts.size() == 1) return GeneralText(value);
  if (general_only) return GeneralText(minus ? -v : v);
  std::string text = chosen->date ? FormatSectionDate(v, *chosen, date1904) : FormatSectionNumber(v, *chosen);
  if (minus && !chosen->date) {
    // A value that rounds to nothing but zeros shows no minus.
    bool nonzero = text.find_first_of("123456789") != std::string::npos;
    if (nonzero) text = "-" + text;
  }
  return text;
}

std::string NumberValueText(double value, std::string_view code, bool date1904) {
  if (!std::isfinite(value)) return "#ЧИСЛО!";
  if (IsDateFormat(code)) return FormatNumber(value, code, date1904);
  // Wide enough for the longest plain form of a finite double (the smallest subnormal takes 326).
  char buf[400];
  // Fixed notation writes every digit of the binary value, with no rounding to 15 digits; mapping
  // zero to 0.0 makes negative zero print as "0".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value == 0 ? 0.0 : value, std::chars_format::fixed);
  std::string whole(buf, end);
  if (const size_t point = whole.find('.'); point != std::string::npos) {
    whole.replace(point, 1, kDecimal);
    return whole;
  }
  // A whole number shown with zeros in front: those digits are the value as the sheet's author wrote it.
  const std::string sign = value < 0 ? "-" : "";
  const std::string shown = FormatNumber(value, code, date1904);
  const std::string_view digits = std::string_view(shown).substr(sign.size());
  const std::string_view own = std::string_view(whole).substr(sign.size());
  // Under "00000", 42 shows as "00042": the shown text ends with "42" and has only zeros before
  // it, so the padded form is kept. A grouped "1 234" fails the check and gives "1234".
  const bool padded = digits.size() > own.size() && digits.ends_with(own) &&
                      digits.find_first_not_of('0') == digits.size() - own.size();
  return padded ? sign + std::string(digits) : whole;
}

std::string NumberToStored(double value) {
  char buf[32];
  // Without a format, to_chars writes the shortest text that reads back as the same double, always
  // with '.' and never the workstation's separator.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, end);
}

}  // namespace tv::office
