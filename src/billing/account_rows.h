#pragma once
// One account's rows as the charge computation reads them: copies taken from the in-memory tables, so
// that what the computation changes on its way (the service dates clamped to the norm) never reaches
// the tables. `rec` is where the row was found (a record number of the table it came from; 0 for a row
// the computation adds).

#include <string>
#include <vector>

#include "platform/value/value.h"

namespace tv::billing {

struct ServiceRow {  // kart_u
  std::string pr_nach, kod_ud, prib, data_n, data_k, koif;
};

struct MeterRow {  // counts
  std::string pr_nach, ind_cou, vm_dn, vm_dk, vm_pokn, vm_pokk;
};

struct BalanceRow {  // saldo: opening balance of one charge kind
  std::string pr_nach, id_tarif;
  double summa = 0;
  int rec = 0;
};

struct ChargeRow {  // nach
  std::string pr_nach;
  double kol = 0, summa = 0;
  int rec = 0;
};

struct PaymentRow {  // plat
  double summa = 0;
  std::string pr_sub, ps_txt, rab_m;
};

struct AccountRows {
  // The account's row of kart.
  std::string id;
  std::string kod;  // the visible account number, for messages
  std::string k_chel, vm_pri, sood;
  double saldo = 0;
  // Its rows of the month's tables, in the order the tables show them (balances and charges by kind).
  std::vector<ServiceRow> services;
  std::vector<MeterRow> meters;
  std::vector<BalanceRow> balances;
  std::vector<ChargeRow> charges;
  std::vector<PaymentRow> payments;
};

}  // namespace tv::billing
