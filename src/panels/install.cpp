/*
 * Installs the panels subsystem in a fixed order: the filter hooks, the document pick targets, the
 * document fields, then the registers, court, print periods, readings, reassignment and salary
 * panels.
 */
#include "panels/install.h"

#include "panels/court_panels.h"
#include "panels/document_fields.h"
#include "panels/document_pick_lists.h"
#include "panels/filter_hooks.h"
#include "panels/print_periods.h"
#include "panels/readings_screen.h"
#include "panels/reassignment.h"
#include "panels/salary.h"
#include "panels/registers_dialog.h"

namespace tv::panels {

void Install(program::Program& program, dispatch::Dispatcher& keys, cards::PickLists& lists) {
  InstallFilterHooks(program.tables);
  AddDocumentPickTargets(program, lists);
  // The fields are bound after their pick targets have been registered on the same PickLists.
  AttachDocumentFields(program, lists);
  AttachRegistersDialog(program, keys);
  AttachCourtPanels(program, keys);
  AttachPrintPeriods(program);
  AttachReadingsScreen(program, keys);
  AttachReassignmentPanel(program, keys, lists);
  AttachSalaryPanel(program, keys);
}

}  // namespace tv::panels
