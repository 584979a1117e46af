#pragma once
// What the walk-around sheets, the verification deadlines, the amenities list, the debtor lists and the
// receipts in bulk read of a month: the columns the panels' selections filter and order by, and the few
// each prints. A 50 000-account month read this way takes a part of the time a read of every column does.

#include "worker/month/month_data.h"

namespace tv::worker {

// The selections of both panels (panels/selection_filter.h) and the address order.
#define TV_SELECTION_COLUMNS \
  "ID, NPI, ULI, DOMI, KORP, KVI, RAUTE, KONT, UDOB, DOM, K_CHEL, UF, VM_PRI, NP, RAION, KOD_UL"

inline const MonthColumns kIndividualWalkAroundMonth[] = {
    {"Kart", TV_SELECTION_COLUMNS ", KOD, NAME, KV, N_TEL, SALDO, SUMMA_OP, DATA_OP"},
    {"kart_u", "ID, KOD_UD, KOIF"},
    {"udob", "KOD, NAME"},
    {"nach", "ID, SUMMA, PR_NACH"},
    {"counts", "ID, VM_DK, VM_POKK, DATA_POKK"},
};
inline const MonthColumns kLegalWalkAroundMonth[] = {
    {"Kart", TV_SELECTION_COLUMNS ", UNAME, UNAMEALL, NAME, SALDO"},
    {"counts", "ID, VM_PLOMBA, VM_DK, VM_POKK"},
};
inline const MonthColumns kVerificationMonth[] = {
    {"Kart", TV_SELECTION_COLUMNS ", UNAME, UNAMEALL, NAME, ADR"},
    {"counts", "ID, VM_PLOMBA, VM_DK, VM_POKK"},
};
inline const MonthColumns kAmenitiesMonth[] = {
    {"Kart", TV_SELECTION_COLUMNS ", KOD"},
    {"udob", "KOD, PR_NACH, ID_TARF, NAME, NORM"},
    {"tarif", "KOD, TARIF"},
    {"kart_u", "ID, KOD_UD, KOIF"},
    {"saldo", "ID, PR_NACH, SUMMA"},
};
// The debtor lists: what a row of either list prints.
inline const MonthColumns kDebtorListMonth[] = {
    {"Kart", TV_SELECTION_COLUMNS ", KOD, NAME, UNAME, UNAMEALL, ADR, N_TEL, DATA_R, SALDO, SUMMA_OP, DATA_OP, SOOD"},
};
// The receipts in bulk: what a receipt prints of each table.
inline const MonthColumns kReceiptMonth[] = {
    {"udob", "KOD, NAME, NORM"},
    {"tarif", "KOD, TARIF"},
    {"kart_u", "ID, KOD_UD, KOIF"},
    {"Kart", TV_SELECTION_COLUMNS ", KOD, NAME, ADR, SALDO"},
    {"saldo", "ID, PR_NACH, SUMMA, ID_TARIF"},
    {"nach", "ID, PR_NACH, SUMMA"},
    {"Plat", "ID, DAT, SUMMA"},
    {"counts", "ID, PR_COUNT, VM_POKN, VM_POKK, VM_DK"},
};

#undef TV_SELECTION_COLUMNS

}  // namespace tv::worker
