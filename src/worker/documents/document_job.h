#pragma once
// The shape every document job ends with: its template opened from the program folder, filled by the
// job's own writer, then the output step (buf.xls, then print or preview) and the document released.
// When the writer fails half-way the worker releases the document and tells the error.
//
//   worker::MakeDocument(p, "sdol.xlsx", [&](office::Worksheet& sheet) { FillDebtorList(sheet, ...); });

#include "platform/office/worksheet.h"
#include "program/program.h"

namespace tv::worker {

template <class Fill>
void MakeDocument(program::Program& p, const char* template_name, Fill fill) {
  fill(p.documents.OpenTemplate(template_name).ActiveSheet());
  p.documents.FinishDocument();
  p.documents.CloseSpreadsheet();
}

}  // namespace tv::worker
