#pragma once
// Receipts in bulk: the card's text receipt for every selected account of the job's own copy of the selected
// month, gathered into a few large print jobs instead of one per account. The accounts' rows come from
// one grouping of the month's tables, so a receipt here equals the card's receipt of the same account.
//
//   data::Tables month;                                       // LoadMonthColumns with kReceiptMonth
//   worker::Select(month.KartMemTable, filter, worker::kAddressOrder);
//   auto done = worker::PrintBulkReceipts(month, setup, printer);

#include <chrono>
#include <functional>
#include <string>

#include "cards/text_receipt.h"
#include "data/tables.h"
#include "platform/print/text_printer.h"
#include "worker/documents/list_columns.h"

namespace tv::worker {

// The month tables a receipt reads (kReceiptMonth in list_columns.h: only the columns it needs); the
// charge and meter kinds come from the reference books.
inline constexpr const char* kReceiptTables[] = {"udob", "tarif", "kart_u", "Kart", "saldo", "nach", "Plat", "counts"};
// A print job holds at most this many pages, so that a long run reaches the printer in steps.
inline constexpr int kReceiptChunkPages = 500;
// No receipt number is printed on the bulk receipts: the number is left to be filled in.
inline constexpr const char* kBlankReceiptNumber = "____________";

struct BulkReceiptSetup {
  std::chrono::year_month_day work_date;  // the receipts' date
  std::chrono::year_month month;          // the month of the month tables, which heads each receipt
  cards::ReceiptRequisites org;
  std::string position, user;  // the signature line
  int chunk_pages = kReceiptChunkPages;
};

struct BulkReceiptOutcome {
  int printed = 0;             // receipts the printer accepted
  int jobs = 0;                // print jobs sent
  std::string failed_account;  // the account at which the run stopped, empty when it ran through
  std::string error;           // why it stopped
};

// The receipt of the account at place `account` (0-based) of the visible rows of month.KartMemTable.
class ReceiptComposer {
 public:
  // month: the job's copy, its KartMemTable selected, the other tables unfiltered; vid_nachis and pribuch
  // loaded into it too. The tables are held by the caller while the composer is used.
  ReceiptComposer(data::Tables& month, const BulkReceiptSetup& setup);
  ~ReceiptComposer();
  size_t AccountCount() const;
  std::string AccountNumber(size_t account) const;
  cards::ReceiptData Receipt(size_t account) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Prints every selected account's receipt in print jobs of at most setup.chunk_pages pages, in the
// accounts' order. The next chunks are composed and drawn while one goes to the printer. A receipt that
// cannot be composed (a reading that is no number) or a chunk the printer refuses ends the run: the
// chunks before stay printed, and the receipts composed before the failing account are printed first.
// progress is told on another thread, after each chunk the printer accepted.
BulkReceiptOutcome PrintBulkReceipts(data::Tables& month, const BulkReceiptSetup& setup, print::TextPrinter& printer,
                                     const std::function<void(int)>& progress = {});

}  // namespace tv::worker
