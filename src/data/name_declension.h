#pragma once
// The owner's name in the dative ("Должнику") and genitive ("С должника") for the court application:
// surname, first name and patronymic, declined by the ending of the surname and of the first name.
// A proposal only: the operator may correct it before the document is made.

#include <string>
#include <string_view>

namespace tv::data {

enum class NameCase { Dative, Genitive };

// "ИВАНОВ ИВАН ИВАНОВИЧ" -> "Иванову Ивану Ивановичу" (dative), "Иванова Ивана Ивановича" (genitive);
// "ПЕТРОВА АННА СЕРГЕЕВНА" -> "Петровой Анне Сергеевне". Letter case of the input does not matter.
// Words come out separated by one blank; only the first three words are declined, and a name of fewer
// words declines the words it has.
std::string DeclineName(std::string_view name, NameCase grammatical_case);

}  // namespace tv::data
