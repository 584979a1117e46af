#pragma once
// Russian words for documents and addresses: a date with the month in the genitive, an amount of money
// in words, and the street-type abbreviation. Pure functions, safe from any thread.

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tv::data {

// "5 марта 2025 г."
std::string DataProp(std::chrono::year_month_day S);

// The amount in words with roubles and kopecks: 2.02 -> "два рубля 02 копейки", 0 -> "00 копеек".
// Takes 0 <= Number < 1 000 000 000; throws AmountInWordsOutOfRange otherwise (callers pass the absolute value).
std::string SumNumToFull(double Number);

// The refusal of an amount too large to be written in words, told to the operator as it stands.
class AmountInWordsOutOfRange : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "пер. " when the name ends as an adjective ("Лесной", "Полевой"), otherwise "ул. ".
std::string ulper(std::string_view St);

}  // namespace tv::data
