#include "cards/service_tokens.h"

#include "cards/panel_fields.h"

namespace tv::cards {

std::string ServiceTokens(const std::vector<ServiceRow>& rows) {
  std::string text;
  auto add = [&text](const std::string& token) {
    if (text.find(token) == std::string::npos) text += token;
  };
  for (const ServiceRow& row : rows) {
    add("t" + row.kind + "r");
    add("u" + row.norm + "d");
  }
  return text;
}

std::vector<ServiceRow> AccountServiceRows(data::Tables& t) {
  const std::vector<std::string> kinds = ColumnTexts(t.kart_uMemTable, "pr_nach");
  const std::vector<std::string> norms = ColumnTexts(t.kart_uMemTable, "kod_ud");
  std::vector<ServiceRow> rows;
  for (size_t r = 0; r < kinds.size() && r < norms.size(); ++r) rows.push_back({kinds[r], norms[r]});
  return rows;
}

std::string TooManyServicesText() {
  return "Список услуг лицевого счета длиннее " + std::to_string(kServiceTokensWidth) +
         " знаков: изменение не сохранено.";
}

}  // namespace tv::cards
