#pragma once
// The service panel's writes as one transaction with the charges that follow them: the account's service
// rows must still be the ones the card read (another workstation may have added, changed or deleted one,
// and the token string and the charges are built from the card's copy), then the write, then the charges
// from the rows as stored. The card's tables hold the stored rows afterwards, whatever the outcome. Event
// thread.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "program/program.h"

namespace tv::cards {

inline constexpr const char* kServicesChanged =
    "Услуги лицевого счёта изменены на другом рабочем месте: карточка показывает сохранённые, повторите изменение.";
inline constexpr const char* kServiceNotSaved = "Услуга не сохранена.";
inline constexpr const char* kServiceNotDeleted = "Услуга не удалена.";

// A stored service row as the card holds it: its key I, then the norm, the charge kind, the dates, the
// factor and the meter link.
using ServiceRead = std::array<std::string, 7>;

// The account's stored rows of kart_uMemTable (a row added on the panel and not yet saved has no key and is
// left out).
std::vector<ServiceRead> ServicesOnCard(program::Program& p);

enum class ServicesWritten { Written, Changed, Refused };

// Runs write (statements through p.runner only; it may run more than once) and the charge run from the
// stored rows in one transaction, after checking that the account's stored services are `read`. Changed,
// with nothing written, when they are not; Refused, with nothing written and the operator told in words
// (`refusal` and the kind of failure, the database's text to the log), when the database refused or the
// user is no longer listed. The caller tells of Changed and redraws the panel.
ServicesWritten WriteServices(program::Program& p, const std::vector<ServiceRead>& read,
                              const std::function<void()>& write, const char* refusal);

}  // namespace tv::cards
