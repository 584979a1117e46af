// The rules of the upload that need no database: which template a file name names, the verification
// date six years back and the tariff sum of a payment document.

#include <gtest/gtest.h>

#include <stdexcept>

#include "worker/state/state_upload.h"
#include "worker/state/upload_template_kind.h"

namespace tv::worker {
namespace {

TEST(UploadTemplateKind, OnlyTheFileNameCountsAndTheFirstPhraseWins) {
  const struct {
    const char* path;
    std::optional<UploadKind> kind;
  } cases[] = {
      {"/home/u/Шаблон импорта показаний ИПУ.xlsx", UploadKind::kReadings},
      {"/home/u/2025 Шаблон импорта сведений о ПУ (1).xlsx", UploadKind::kMeters},
      {"/home/u/Шаблон импорта ЛС.xlsx", UploadKind::kAccounts},
      {"/home/u/Шаблон импорта платежных документов.xlsx", UploadKind::kPaymentDocuments},
      // A name with two phrases runs one kind, the first in order.
      {"/home/u/Шаблон импорта ЛС и Шаблон импорта показаний ИПУ.xlsx", UploadKind::kReadings},
      // A folder named after a template does not make its files templates.
      {"/home/u/Шаблон импорта ЛС/выгрузка.xlsx", std::nullopt},
      {"/home/u/Шаблон импорта.xlsx", std::nullopt},
      {"/home/u/шаблон импорта лс.xlsx", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(UploadKindOfName(c.path), c.kind) << c.path;
}

TEST(UploadVerifiedOn, SixYearsBackAndALeapDayToTheTwentyEighthOfAYearWithout) {
  EXPECT_EQ(VerifiedOn("15.03.2031"), "15.03.2025");
  EXPECT_EQ(VerifiedOn("31.12.2030"), "31.12.2024");
  EXPECT_EQ(VerifiedOn("29.02.2028"), "28.02.2022");
}

TEST(UploadVerifiedOn, ATextThatIsNoDateIsRefused) {
  for (const char* bad : {"", "нет", "29.02.2030", "15.03.20ab"})
    EXPECT_THROW(VerifiedOn(bad), std::runtime_error) << bad;
}

UploadTariffs SampleTariffs() {
  UploadTariffs t;
  t.norms = {{"5", {"1", "10"}}, {"6", {"1", "12"}}, {"7", {"2", "11"}}, {"8", {"11", "13"}}, {"9", {"3", "99"}}};
  t.prices = {{"10", 30.5}, {"11", 20}, {"12", 1000}, {"13", 7.25}};
  return t;
}

TEST(UploadTariffSum, EachChargeKindsFirstNormPricedOnce) {
  const UploadTariffs t = SampleTariffs();
  const struct {
    const char* tokens;
    double sum;
  } cases[] = {
      {"t1ru5dt2ru7d", 50.5},
      {"t1ru5dt1ru6d", 30.5},    // a second norm of kind 1 is not added
      {"t1ru6dt1ru5d", 1000},    // the first one of the kind counts
      {"t11ru8dt1ru5d", 37.75},  // kind 1 is not taken for part of kind 11
      {"t3ru9dt2ru7d", 20},      // a norm whose tariff is missing adds nothing
      {"t1ru404dt2ru7d", 20},    // a norm that is missing adds nothing
      {"u5dt1ru5d", 30.5},       // a string starting inside a token goes on at the next one
      {"t1ru5", 0},              // a token cut short ends the walk
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(UploadTariffSum(c.tokens, t), c.sum) << c.tokens;
}

}  // namespace
}  // namespace tv::worker
