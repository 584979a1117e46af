#pragma once
// The jobs of the document and batch worker, one function each, and their registration under their codes.
// A job runs on the worker thread while `focus`, `focKart` and `focusPr` carry the busy mark; it reads its
// parameters from the form's fields, the current rows of the in-memory tables and the globals.

#include <filesystem>

#include "program/program.h"

namespace tv::jobs {

// Registers every job under its code (codes 27 to 29 have none).
void RegisterJobs(program::Program& program);

// month_closing.cpp: month closing and re-indexing of the accounts.
void MonthClosing(program::Program& program);  // 34
void Reindexing(program::Program& program);    // 33

// first_load.cpp: first load of a month from workbooks.
void FirstLoad(program::Program& program);  // 41
// The same for a workbook already chosen.
void LoadFirstWorkbook(program::Program& program, const std::filesystem::path& file);

// bulk_readings_selection.cpp: selection of the accounts whose current readings are posted in bulk.
void BulkReadingsSelection(program::Program& program);  // 16

// balance_sheet.cpp: balance sheet of legal entities or individuals.
void BalanceSheet(program::Program& program);  // 2

// walk_around_sheets.cpp: walk-around sheets of the controllers.
void IndividualWalkAroundSheet(program::Program& program);  // 1
void LegalWalkAroundSheet(program::Program& program);       // 24

// realisation_sheet.cpp: realisation sheet.
void RealisationSheet(program::Program& program);  // 3

// meter_realisation.cpp: realisation by meters and the imbalance sheet.
void MeterRealisation(program::Program& program);  // 11
void ImbalanceSheet(program::Program& program);    // 13

// verification_deadlines.cpp: meter verification deadlines and the list of amenities.
void VerificationDeadlines(program::Program& program);  // 4
void AmenitiesList(program::Program& program);          // 17

// account_detail.cpp: charges detail of the open account.
void AccountDetail(program::Program& program);  // 5

// ledger_6201.cpp: ledger 62.01.
void Ledger6201(program::Program& program);  // 25

// registers.cpp: registers of one payment kind and the payment register by day and source.
void Registers(program::Program& program);        // 8
void PaymentRegister(program::Program& program);  // 10

// bulk_receipts.cpp: receipts in bulk and receipt blanks.
void BulkReceipts(program::Program& program);   // 19
void ReceiptBlanks(program::Program& program);  // 42

// data_errors.cpp: lists of data, payment and charge errors.
void DataErrors(program::Program& program);     // 30
void PaymentErrors(program::Program& program);  // 31
void ChargeErrors(program::Program& program);   // 32

// debtor_lists.cpp: debtor lists above a threshold and the disconnection list.
void IndividualDebtorList(program::Program& program);  // 12
void LegalDebtorList(program::Program& program);       // 26
void DisconnectionList(program::Program& program);     // 20

// violation_analysis.cpp: analysis of violations and the controllers' tasks.
void ViolationAnalysis(program::Program& program);  // 21
void ControllerTasks(program::Program& program);    // 22

// court_documents.cpp: pre-court claims and court applications.
void PreCourtClaim(program::Program& program);       // 14
void CourtApplication(program::Program& program);    // 15
void BulkPreCourtClaims(program::Program& program);  // 18

// state_system_upload.cpp: upload templates of the state housing information system.
void StateSystemUpload(program::Program& program);  // 40

// state_system_load.cpp: export files of the state housing information system read back.
void StateSystemLoad(program::Program& program);  // 36

// bank_exchange.cpp: bank and post-office registers and the bank's payment file.
void BankRegisters(program::Program& program);    // 45
void BankPaymentFile(program::Program& program);  // 44

// cash_centre_exchange.cpp: cash-desk export and the cash-collection centre's files.
void CashDeskExport(program::Program& program);  // 6
void CashCentreLoad(program::Program& program);  // 43

// address_service.cpp: address register request and the application data file by mail.
void AddressRegisterRequest(program::Program& program);  // 37
void ApplicationDataMail(program::Program& program);     // 35

// reprint.cpp: the last document printed again.
void Reprint(program::Program& program);  // 23

// bulk_reassignment.cpp: bulk reassignment of accounts.
void BulkReassignment(program::Program& program);  // 7

// controllers_salary.cpp: controllers' salary sheet.
void ControllersSalary(program::Program& program);  // 9

}  // namespace tv::jobs
