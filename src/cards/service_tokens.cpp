/*
 * Turns kart_uMemTable's charge kinds and norm codes into the row list the token string is built
 * from, and words the refusal for a string longer than billing::kServiceTokensWidth.
 */
#include "cards/service_tokens.h"

#include "cards/panel_fields.h"

namespace tv::cards {

std::vector<billing::ServiceRow> AccountServiceRows(data::Tables& t) {
  const std::vector<std::string> kinds = ColumnTexts(t.kart_uMemTable, "pr_nach");
  const std::vector<std::string> norms = ColumnTexts(t.kart_uMemTable, "kod_ud");
  std::vector<billing::ServiceRow> rows;
  // Pairs values by position and stops at the shorter column.
  for (size_t r = 0; r < kinds.size() && r < norms.size(); ++r) rows.push_back({.pr_nach = kinds[r], .kod_ud = norms[r]});
  return rows;
}

std::string TooManyServicesText() {
  return "Список услуг лицевого счета длиннее " + std::to_string(billing::kServiceTokensWidth) +
         " знаков: изменение не сохранено.";
}

}  // namespace tv::cards
