#include "data/name_declension.h"

#include <vector>

#include "platform/text/text.h"

namespace tv::data {

namespace {

// The rule works on whole letters: Cyrillic takes two bytes a letter in UTF-8.
constexpr char32_t kA = U'А';
constexpr char32_t kV = U'В';

struct Endings {
  std::u32string masculine;        // every word of a man's name; a first name that does not end in "А"
  std::u32string feminine_family;  // a surname ending in "А"
  std::u32string feminine_given;   // first names and patronymics ending in "А"
};

Endings EndingsOf(NameCase c) {
  if (c == NameCase::Dative) return {U"У", U"ОЙ", U"Е"};
  return {U"А", U"ОЙ", U"Ы"};
}

bool EndsWith(const std::u32string& word, char32_t letter) { return !word.empty() && word.back() == letter; }

void DropFinal(std::u32string& word, char32_t letter) {
  if (EndsWith(word, letter)) word.pop_back();
}

std::vector<std::u32string> Words(const std::u32string& text) {
  std::vector<std::u32string> words;
  std::u32string word;
  for (char32_t c : text) {
    if (c == U' ' || c == U'\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Lower case with a capital at the start of each word.
std::string Capitalised(const std::u32string& word) {
  const std::string lower = text::ToLower(text::Encode(word));
  std::u32string letters = text::Decode(lower);
  if (letters.empty()) return {};
  const std::u32string first = text::Decode(text::ToUpper(text::Encode(letters[0])));
  return text::Encode(first) + text::Encode(std::u32string_view(letters).substr(1));
}

}  // namespace

std::string DeclineName(std::string_view name, NameCase grammatical_case) {
  std::vector<std::u32string> w = Words(text::Decode(text::ToUpper(name)));
  if (w.empty()) return {};
  const Endings e = EndingsOf(grammatical_case);
  // The surname alone decides a man's name, even when his first name ends in "А".
  std::u32string* surname = &w[0];
  std::u32string* given = w.size() > 1 ? &w[1] : nullptr;
  std::u32string* patronymic = w.size() > 2 ? &w[2] : nullptr;
  auto add = [](std::u32string* word, const std::u32string& ending) {
    if (word) *word += ending;
  };
  if (EndsWith(*surname, kV)) {
    add(surname, e.masculine);
    add(given, e.masculine);
    add(patronymic, e.masculine);
  } else if (EndsWith(*surname, kA)) {
    for (std::u32string* word : {surname, given, patronymic})
      if (word) DropFinal(*word, kA);
    add(surname, e.feminine_family);
    add(given, e.feminine_given);
    add(patronymic, e.feminine_given);
  } else if (given && EndsWith(*given, kA)) {
    // A surname that does not change (Коваль): a woman is told by her first name.
    DropFinal(*given, kA);
    add(given, e.feminine_given);
    if (patronymic) DropFinal(*patronymic, kA);
    add(patronymic, e.feminine_given);
  } else {
    add(given, e.masculine);
    add(patronymic, e.masculine);
  }
  std::string out;
  for (const std::u32string& word : w) {
    if (!out.empty()) out += ' ';
    out += Capitalised(word);
  }
  return out;
}

}  // namespace tv::data
