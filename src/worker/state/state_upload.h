#pragma once
// The state housing system's import templates filled from the open month: meter readings, meter
// information, personal accounts and payment documents. One row per identity row (`fias`, by account
// number) that qualifies for the kind, in the identity table's order; each sheet of the kind gets its
// block of values written at once from a fixed first row, with empty rows below it and the columns the
// kind does not fill written empty.
//
// A row whose values cannot be made (a verification date that is no date) is left out of every sheet
// and listed; the rows after it close up.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/period_code.h"
#include "data/tables.h"
#include "platform/office/workbook.h"
#include "platform/os/workstation_format.h"
#include "platform/sql/query.h"
#include "platform/value/value.h"
#include "worker/month/month_data.h"
#include "worker/state/upload_template_kind.h"

namespace tv::worker {

// The month's columns the kinds read.
extern const MonthColumns kStateUploadMonth[5];

// The reference books and the supplier's requisites the kinds quote.
struct UploadReferences {
  std::unordered_map<std::string, std::string> meter_kinds;   // pribuch: id -> prib
  std::unordered_map<std::string, std::string> meter_models;  // model_pribor: id -> name
  std::string ogrn, kpp, usl, iddog, datadog, bik, rc;        // of `last`
};
UploadReferences ReadUploadReferences(sql::Query& q);

struct UploadResult {
  int written = 0;
  std::vector<std::string> failed;  // one line per identity row left out
};

// Fills the kind's sheets of the template. month: the open month's copy (kStateUploadMonth's tables at
// least), unfiltered; fias: the identity table whole; now: the moment the payment documents' ids are
// stamped with (each row its own reading). Throws office::OfficeError, before writing anything, when the
// workbook lacks a sheet the kind fills.
UploadResult FillUpload(office::Workbook& book, UploadKind kind, data::Tables& month, const data::PeriodCode& open,
                        MemTable& fias, const UploadReferences& refs,
                        const std::function<os::DateTime()>& now = os::Now);

// The month's norms and tariffs by code, the first row of a code wins.
struct UploadTariffs {
  struct Norm {
    std::string kind, tariff;  // pr_nach, id_tarf
  };
  std::unordered_map<std::string, Norm> norms;     // udob by kod
  std::unordered_map<std::string, double> prices;  // tarif's price with tax by kod
};
UploadTariffs ReadUploadTariffs(MemTable& norms, MemTable& tariffs);

// The tariff sum of an account's payment document: the price of each charge kind's first norm in the
// service token string ("t1ru5dt2ru7d"), each kind once; a norm or tariff not found adds nothing.
double UploadTariffSum(std::string_view tokens, const UploadTariffs& tariffs);

// A verification due date moved six years back ("15.03.2031" -> "15.03.2025"); a 29 February that
// year lacks becomes the 28th. Throws std::runtime_error for a text that is no date.
std::string VerifiedOn(std::string_view due);

}  // namespace tv::worker
