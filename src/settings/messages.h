#pragma once
// What the reference books and the users list tell the operator when they refuse (Program::Refuse
// speaks the text and posts it with the kind digit "1").

#include <string>

namespace tv::settings {

inline constexpr const char* kRowInUse = "Обнаружена карточка с текущими параметрами удаление запрещено!";
inline constexpr const char* kEmptyPassword = "Пароль пользователя не может быть пустым!";
inline constexpr const char* kNoRightToCreate = "У вас недостаточно прав для создания пользователя!";
inline constexpr const char* kNoRightToDelete = "У вас недостаточно прав для удаления пользователя!";
inline constexpr const char* kEmptyName = "Наименование не может быть пустым!";
inline constexpr const char* kPasswordTaken = "Такой пароль уже есть у другого пользователя: задайте другой!";
inline constexpr const char* kOwnUserDeleted =
    "Ваш пользователь удалён на другом рабочем месте: ничего не записано. Войдите в программу под другим именем.";
inline constexpr const char* kOwnRightsLowered =
    "Ваши права изменены на другом рабочем месте: изменение не выполнено.";
inline constexpr const char* kRowChangedElsewhere = "Запись изменена на другом рабочем месте: показана как сохранена";
// A save from an entry panel whose row another workstation deleted: nothing is written, the panel closes.
inline constexpr const char* kRowDeletedElsewhere = "Запись удалена на другом рабочем месте: изменение не записано";
// A delete of a row another workstation deleted first.
inline constexpr const char* kRowAlreadyDeleted = "Запись уже удалена на другом рабочем месте";
// A save from an entry panel opened on a grid row that holds no row (an empty book or list).
inline constexpr const char* kNoRowToSave = "Новая запись добавляется кнопкой ДОБАВИТЬ!";
// Rights "2" and "3" save their own user only; any other rights code saves nobody.
inline constexpr const char* kOnlyOwnRow = "Изменять можно только свою запись!";
inline constexpr const char* kNoRightToChange = "У вас недостаточно прав для изменения пользователя!";
inline constexpr const char* kLastAdministrator = "Должен остаться хотя бы один пользователь с правами 1!";

// A refusal found inside a transaction: thrown to roll it back, told once it has.
struct Refusal {
  std::string text;
};

// A decimal field whose text is no number; label is the field's caption.
std::string NotANumber(const std::string& label);
// A street code that another street already has.
std::string StreetCodeTaken(const std::string& kod);
// A name that another row of the book already has (letter case and blanks around aside).
std::string NameTaken(const std::string& name);
// A new user's name that a user added on another workstation meanwhile has.
std::string UserNameTaken(const std::string& name);
// A street name that another street of the same settlement already has.
std::string StreetNameTaken(const std::string& name);
// A street whose settlement id names no settlement (empty: none typed).
std::string NoSuchSettlement(const std::string& punkt);
// A street with accounts moved to another settlement.
std::string StreetInUseMoved(const std::string& kod, long accounts);
// A settlement deleted while streets belong to it.
std::string SettlementHasStreets(long streets);
// The code of a tariff or of a norm changed while norms or accounts refer to it.
std::string TariffCodeInUse(const std::string& kod, long norms, long accounts);
std::string NormCodeInUse(const std::string& kod, long accounts);

}  // namespace tv::settings
