#include "worker/jobs/job_list.h"

namespace tv::jobs {

void RegisterJobs(program::Program& program) {
  using Job = void (*)(program::Program&);
  struct Entry {
    int code;
    Job job;
  };
  // In the order in which the worker tests the codes.
  constexpr Entry kJobs[] = {
      {45, BankRegisters},             // bank and post-office registers
      {44, BankPaymentFile},           // bank payment file into payments
      {43, CashCentreLoad},            // cash-collection centre files into payments and readings
      {42, ReceiptBlanks},             // receipt blanks
      {41, FirstLoad},                 // first load of a month from workbooks
      {40, StateSystemUpload},         // upload to the state housing system
      {39, SettlementRename},          // new settlement name written into the accounts
      {38, StreetRename},              // new street name written into the accounts
      {37, AddressRegisterRequest},    // address register codes from the address web service
      {36, StateSystemLoad},           // load from the state housing system
      {35, ApplicationDataMail},       // application data file by mail
      {34, MonthClosing},              // month closing
      {33, Reindexing},                // re-indexing of accounts
      {32, ChargeErrors},              // charge error list
      {31, PaymentErrors},             // payment error list
      {30, DataErrors},                // data error list
      {26, LegalDebtorList},           // debtor list of legal entities
      {25, Ledger6201},                // ledger 62.01
      {24, LegalWalkAroundSheet},      // walk-around sheet of legal entities
      {22, ControllerTasks},           // controllers' tasks
      {23, Reprint},                   // reprint of the last document
      {21, ViolationAnalysis},         // violation analysis
      {20, DisconnectionList},         // disconnection list
      {19, BulkReceipts},              // receipts in bulk
      {18, BulkPreCourtClaims},        // pre-court claims in bulk
      {17, AmenitiesList},             // amenities list
      {16, BulkReadingsSelection},     // bulk readings selection
      {15, CourtApplication},          // court application
      {14, PreCourtClaim},             // pre-court claim of the open account
      {13, ImbalanceSheet},            // imbalance sheet
      {12, IndividualDebtorList},      // debtor list of individuals
      {11, MeterRealisation},          // meter realisation sheet
      {10, PaymentRegister},           // payment register
      {9, ControllersSalary},          // controllers' salary sheet
      {8, Registers},                  // registers
      {7, BulkReassignment},           // bulk reassignment of accounts
      {6, CashDeskExport},             // cash-desk dBase export
      {5, AccountDetail},              // account detail of the open account
      {4, VerificationDeadlines},      // verification deadlines
      {3, RealisationSheet},           // realisation sheet
      {1, IndividualWalkAroundSheet},  // walk-around sheet of individuals
      {2, BalanceSheet},               // balance sheet
  };
  for (const Entry& e : kJobs) program.jobs.Register(e.code, [&program, job = e.job] { job(program); });
}

}  // namespace tv::jobs
