/*
 * Turns the engine's text for a refused right into a sentence in the operator's language. A regex
 * picks out the operation, the kind of object and its name; lookup tables put the first two into
 * words, and a second pattern recognises the demand for owner or SYSDBA. Every result ends with
 * who grants rights and when they take effect.
 */
#include "data/missing_grant.h"

#include <regex>
#include <utility>

namespace tv::data {

namespace {

// The engine's operation, as what the user may not do with the object.
std::string RightWords(const std::string& operation) {
  // Operations are matched exactly in upper case, as the engine writes them.
  static const std::pair<const char*, const char*> kRights[] = {
      {"SELECT", "читать"},       {"INSERT", "добавлять записи в"}, {"UPDATE", "изменять записи"},
      {"DELETE", "удалять записи из"}, {"EXECUTE", "выполнять"},     {"REFERENCES", "ссылаться на"},
      {"CREATE", "создавать"},    {"ALTER", "изменять"},          {"DROP", "удалять"},
      {"USAGE", "использовать"},
  };
  for (const auto& [name, words] : kRights)
    if (operation == name) return words;
  // An operation not in the table keeps its engine name inside the sentence.
  return "выполнять " + operation + " для";
}

std::string ObjectWords(const std::string& kind) {
  if (kind == "TABLE") return "таблицу";
  if (kind == "VIEW") return "представление";
  if (kind == "PROCEDURE") return "процедуру";
  if (kind == "GENERATOR" || kind == "SEQUENCE") return "счётчик";
  if (kind == "DATABASE") return "базу данных";
  return "объект";
}

}  // namespace

std::string MissingGrantText(const std::string& engine_text) {
  // Groups: operation, object kind, object name, which may be quoted. Example: "no permission for
  // SELECT access to TABLE PASS" becomes "не дано право читать таблицу PASS".
  static const std::regex kRefused(R"(no permission for (\w+) access to (\w+) ("?[^\s"]+"?))");
  static const std::regex kNotAdmin(R"(must be either SYSDBA or owner of the database)");
  std::string what;
  std::smatch m;
  if (std::regex_search(engine_text, m, kRefused)) {
    std::string name = m[3].str();
    // Quotes are removed only when both ends carry one; a lone quote is left as it is.
    if (name.size() > 1 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    what = "пользователю базы данных не дано право " + RightWords(m[1].str()) + " " + ObjectWords(m[2].str()) +
           " " + name;
  } else if (std::regex_search(engine_text, kNotAdmin)) {
    what = "копию базы делает только её владелец или администратор базы (роль RDB$ADMIN)";
  } else {
    // Text that matches neither pattern still gets the general sentence.
    what = "пользователю базы данных не хватает прав";
  }
  return "Нет прав на эту операцию в базе данных: " + what +
         ". Права даёт администратор сервера (tarvelon-db grant); выданные права действуют со следующего "
         "входа в программу.";
}

}  // namespace tv::data
