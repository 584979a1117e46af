#include "worker/month/import_values.h"

#include <cmath>
#include <regex>
#include <string_view>

#include "cards/payment.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/db_error.h"

namespace tv::worker {

std::string BadDateNote(const std::string& what, const std::string& date) {
  if (date.empty()) return what + " не указана";
  static const std::regex kDayShape(R"(\d{1,2}[.\-/]\d{1,2}[.\-/]\d{2,4})");
  if (std::regex_match(date, kDayShape))
    return what + " \"" + date + "\" неверна: такого дня в календаре нет. Исправьте дату в файле";
  return what + " \"" + date + "\" не читается: нужна дата вида дд.мм.гггг";
}

std::optional<std::string> AmountRefusal(const std::string& what, double amount) {
  if (cards::IsMoneyAmount(amount)) return std::nullopt;
  if (!std::isfinite(amount)) return "Значение поля \"" + what + "\" не число";
  // Beyond 2^53 kopecks the money columns no longer keep every kopeck.
  if (std::fabs(amount) > 9.0e13) return "Значение поля \"" + what + "\" слишком велико для суммы";
  return "Значение поля \"" + what + "\" " + os::FormatFloat("0.000", amount, '.') + " не в целых копейках";
}

bool IsMonthClosedRefusal(const std::exception& e) {
  return dynamic_cast<const sql::DbError*>(&e) != nullptr && std::string_view(e.what()).find(kMonthClosedException) !=
                                                                   std::string_view::npos;
}

std::string ImportFailureText(const std::exception& e) {
  if (IsMonthClosedRefusal(e))
    return "месяц сейчас закрывается на другом рабочем месте, запись в него запрещена. Когда закрытие "
           "закончится, войдите в программу заново и загрузите файл в новый месяц";
  const auto* db = dynamic_cast<const sql::DbError*>(&e);
  if (db == nullptr) return e.what();
  switch (db->Failure()) {
    case sql::DbFailure::Conflict:
      return "другое рабочее место сейчас записывает те же лицевые счета (загружает файл или закрывает месяц). "
             "Ничего не записано; загрузите файл ещё раз, когда та работа закончится";
    case sql::DbFailure::ConnectionLost:
      return "связь с базой данных прервалась. Ничего не записано; загрузите файл ещё раз, когда связь "
             "восстановится";
    default: return e.what();
  }
}

}  // namespace tv::worker
