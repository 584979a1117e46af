#pragma once
// The jobs of the document and batch worker, one function each, and their registration under their codes.
// A job runs on the worker thread while `focus`, `focKart` and `focusPr` carry the busy mark; it reads its
// parameters from the form's fields, the current rows of the in-memory tables and the globals.

#include "app/program.h"

namespace tv::jobs {

// Registers every job under its code (codes 27 to 29 have none).
void RegisterJobs(app::Program& program);

// month_closing.cpp: month closing and re-indexing of the accounts.
void MonthClosing(app::Program& program);  // 34
void Reindexing(app::Program& program);    // 33

// first_load.cpp: first load of a month from workbooks.
void FirstLoad(app::Program& program);  // 41

// bulk_readings_selection.cpp: selection of the accounts whose current readings are posted in bulk.
void BulkReadingsSelection(app::Program& program);  // 16

// balance_sheet.cpp: balance sheet of legal entities or individuals.
void BalanceSheet(app::Program& program);  // 2

// walk_around_sheets.cpp: walk-around sheets of the controllers.
void IndividualWalkAroundSheet(app::Program& program);  // 1
void LegalWalkAroundSheet(app::Program& program);       // 24

// realisation_sheet.cpp: realisation sheet.
void RealisationSheet(app::Program& program);  // 3

// meter_realisation.cpp: realisation by meters and the imbalance sheet.
void MeterRealisation(app::Program& program);  // 11
void ImbalanceSheet(app::Program& program);    // 13

// verification_deadlines.cpp: meter verification deadlines and the list of amenities.
void VerificationDeadlines(app::Program& program);  // 4
void AmenitiesList(app::Program& program);          // 17

// account_detail.cpp: charges detail of the open account.
void AccountDetail(app::Program& program);  // 5

// ledger_6201.cpp: ledger 62.01.
void Ledger6201(app::Program& program);  // 25

// registers.cpp: registers of one payment kind and the payment register by day and source.
void Registers(app::Program& program);        // 8
void PaymentRegister(app::Program& program);  // 10

// bulk_receipts.cpp: receipts in bulk and receipt blanks.
void BulkReceipts(app::Program& program);   // 19
void ReceiptBlanks(app::Program& program);  // 42

// data_errors.cpp: lists of data, payment and charge errors.
void DataErrors(app::Program& program);     // 30
void PaymentErrors(app::Program& program);  // 31
void ChargeErrors(app::Program& program);   // 32

// debtor_lists.cpp: debtor lists above a threshold and the disconnection list.
void IndividualDebtorList(app::Program& program);  // 12
void LegalDebtorList(app::Program& program);       // 26
void DisconnectionList(app::Program& program);     // 20

// violation_analysis.cpp: analysis of violations and the controllers' tasks.
void ViolationAnalysis(app::Program& program);  // 21
void ControllerTasks(app::Program& program);    // 22

// court_documents.cpp: pre-court claims and court applications.
void PreCourtClaim(app::Program& program);       // 14
void CourtApplication(app::Program& program);    // 15
void BulkPreCourtClaims(app::Program& program);  // 18

// state_system_upload.cpp: upload templates of the state housing information system.
void StateSystemUpload(app::Program& program);  // 40

// state_system_load.cpp: export files of the state housing information system read back.
void StateSystemLoad(app::Program& program);  // 36

// bank_exchange.cpp: bank and post-office registers and the bank's payment file.
void BankRegisters(app::Program& program);    // 45
void BankPaymentFile(app::Program& program);  // 44

// cash_centre_exchange.cpp: cash-desk export and the cash-collection centre's files.
void CashDeskExport(app::Program& program);  // 6
void CashCentreLoad(app::Program& program);  // 43

// address_service.cpp: address register request and the application data file by mail.
void AddressRegisterRequest(app::Program& program);  // 37
void ApplicationDataMail(app::Program& program);     // 35

// reprint.cpp: the last document printed again.
void Reprint(app::Program& program);  // 23

// address_rewrite.cpp: a renamed street or settlement written into the accounts.
void StreetRename(app::Program& program);      // 38
void SettlementRename(app::Program& program);  // 39

// bulk_reassignment.cpp: bulk reassignment of accounts.
void BulkReassignment(app::Program& program);  // 7

// controllers_salary.cpp: controllers' salary sheet.
void ControllersSalary(app::Program& program);  // 9

}  // namespace tv::jobs
