/*
 * Runs the set-up dialog on the document's set-up record. LoadAndRun reads the texts and the
 * record, after checking that the record's size matches; RunDialog gives every page its own copy,
 * shows the dialog and, after OK, gathers from each page the fields it owns for the chosen machine
 * kind before writing everything back. On Cancel the copies are dropped and the document's setters
 * are not reached.
 */
#include <algorithm>
#include <memory>

#include "core/HandleTable.h"
#include "core/MessageService.h"
#include "plugin/HostDrivers.h"
#include "plugin/NumberFields.h"
#include "rigprep/SetupDialog.h"

namespace tessaly_rigprep {

using namespace tessaly_plugin;

// The factor is shared display state: with 2.0 a stored 50 shows as 100. Fields already on screen
// keep their old text, so a caller with an open page has to store it before this call and show it
// again after.
void SetDiameterFactor(BOOL radiusProgramming) { Display().diameterFactor = radiusProgramming ? 1.0 : 2.0; }

CString DrawingNameOf(const char* path) {
  const CString full = path ? path : "";
  // ReverseFind gives -1 when nothing is found, so max picks the last separator of either kind. In
  // C:\a/b.dra they are at 2 and 4, and Mid(5) gives b.dra. A null path gives an empty name.
  const int slash = std::max(full.ReverseFind('/'), full.ReverseFind('\\'));
  return slash >= 0 ? full.Mid(slash + 1) : full;
}

CSetupWorker::CSetupWorker(int callKind, int storedVersion) : CWorkerClass(callKind, storedVersion) {
  m_strDescription = "Setup Machining";
}

int CSetupWorker::Create() { return LoadAndRun(); }

int CSetupWorker::Edit() { return LoadAndRun(); }

// Returns 2 on every path, whether the dialog ends with OK or Cancel or the record does not fit.
int CSetupWorker::LoadAndRun() {
  m_strPartno = m_pDocument->GetSetupPartno();
  m_strExtra = m_pDocument->GetSetupExtra();
  m_strTailstock = m_pDocument->GetSetupTailstockDwg();
  m_strSetupFolder = Host().GetTessalyFolder(1000, 1012);
  m_record = SetupRecord();
  m_record.size = sizeof(SetupRecord);
  // Called with 0, GetSetupData is used for the record's size. A mismatch ends here, before data
  // of another layout could be read into m_record.
  if (m_pDocument->GetSetupData(0) != static_cast<short>(sizeof(SetupRecord))) {
    AfxMessageBox(IDS_SETUP_NOT_COMPATIBLE, MB_OK | MB_ICONEXCLAMATION, 0);
    return 2;
  }
  {
    // The block ends the handle's life before the dialog opens; from then on m_record holds the
    // document's values.
    CScopedHandle handle(&m_record, sizeof m_record, COmbrixDocDriver::kSetupBlockKind);
    m_pDocument->GetSetupData(handle.Get());
  }
  RunDialog();
  return 2;
}

void CSetupWorker::ResetDisplayParams(int units) { Host().ResetDisplayParams(static_cast<short>(units)); }

int CSetupWorker::RunDialog() {
  CSetupDlg dlg(this);
  CSafposMillPage safeMill;
  CToolchangeMillPage changeMill;
  CClearPlaneMillPage clearMill;
  COriginMillPage originMill;
  CSafposTurnPage safeTurn;
  CToolchangeTurnPage changeTurn;
  CClearplaneTurnPage clearTurn;
  COriginTurnPage originTurn;
  CTailstockPage tailstock;
  CExtraPage extra;
  // Kind 1 is milling; any other value is treated as turning and goes back as 2 after OK.
  const BOOL milling = m_record.machineKind == 1;
  struct Row {
    CSetupPage& page;
    UINT captionId;
    BOOL visible;
  };
  const Row rows[] = {
      {safeMill, 17035, milling},   {changeMill, 17036, milling},  {clearMill, 17037, milling},
      {originMill, 17038, milling}, {safeTurn, 17035, FALSE},      {changeTurn, 17036, !milling},
      {clearTurn, 17037, !milling}, {originTurn, 17038, !milling}, {tailstock, 17040, !milling},
      {extra, 17039, TRUE},
  };
  dlg.m_tabs.SetFirstCaption(IDS_SETUP_FIRST_TAB);
  for (const Row& row : rows) {
    dlg.m_tabs.AddPage(&row.page, row.page.TemplateId(), row.captionId, row.visible);
    // Each page edits its own full copy, so after OK a copy is current just for the fields that
    // page shows. Copying a whole page record back would undo the edits of the others.
    row.page.m_record = m_record;
  }
  dlg.m_nMachineKind = milling ? 1 : 2;
  dlg.m_nUnits = m_record.units;
  dlg.m_nProgramNumber = m_record.programNumber;
  dlg.m_bRadius = m_record.radius != 0;
  dlg.m_strDescription = m_strPartno;
  extra.m_strText = m_strExtra;
  tailstock.m_strText = m_strTailstock;
  tailstock.m_strSetupFolder = m_strSetupFolder;
  // Must precede DoModal, because the pages format their diameters as they open.
  SetDiameterFactor(dlg.m_bRadius);

  if (dlg.DoModal() != IDOK) return IDCANCEL;

  SetupRecord& r = m_record;
  r.machineKind = static_cast<int16_t>(dlg.m_nMachineKind);
  r.units = static_cast<int16_t>(dlg.m_nUnits);
  r.programNumber = static_cast<int16_t>(dlg.m_nProgramNumber);
  r.radius = dlg.m_bRadius ? 1 : 0;
  // Fields of the other machine kind are mostly left as loaded: milling writes tool change index
  // 0, turning indices 1 and 2.
  if (dlg.m_nMachineKind == 1) {
    for (int i = 0; i < 3; ++i) {
      r.safe[i] = safeMill.m_record.safe[i];
      r.origin[i] = originMill.m_record.origin[i];
    }
    r.toolChangeX[0] = changeMill.m_record.toolChangeX[0];
    r.toolChangeY[0] = changeMill.m_record.toolChangeY[0];
    r.toolChangeZ[0] = changeMill.m_record.toolChangeZ[0];
    r.clearPlane = clearMill.m_record.clearPlane;
    r.feedPlane = clearMill.m_record.feedPlane;
    r.workOffset = originMill.m_record.workOffset;
    r.toolChangeFlags = changeMill.m_record.toolChangeFlags & 0x1F;
  } else {
    // The turning safe position page stays hidden, so these two come back as loaded. It has no
    // third axis, and safe[2] is set to 0.
    r.safe[0] = safeTurn.m_record.safe[0];
    r.safe[1] = safeTurn.m_record.safe[1];
    r.safe[2] = 0;
    for (int i = 1; i < 3; ++i) {
      r.toolChangeX[i] = changeTurn.m_record.toolChangeX[i];
      r.toolChangeY[i] = changeTurn.m_record.toolChangeY[i];
    }
    r.origin[0] = originTurn.m_record.origin[0];
    r.origin[1] = originTurn.m_record.origin[1];
    r.workOffset = originTurn.m_record.workOffset;
    // Turning offers two of the five flags; the mask drops the rest, so a loaded 0x1F is saved as
    // 0x03.
    r.toolChangeFlags = changeTurn.m_record.toolChangeFlags & (kToolChangeStopSpindle | kToolChangeCoolantOff);
    // The turning clearance page shows the record's planes; left untouched
    // they come back as they were.
    r.clearPlane = clearTurn.m_record.clearPlane;
    r.feedPlane = clearTurn.m_record.feedPlane;
    m_strTailstock = tailstock.m_strText;
  }
  m_strExtra = extra.m_strText;
  m_strPartno = dlg.m_strDescription;

  {
    CScopedHandle handle(&m_record, sizeof m_record, COmbrixDocDriver::kSetupBlockKind);
    m_pDocument->SetSetupData(handle.Get());
  }
  m_pDocument->SetSetupPartno(m_strPartno);
  m_pDocument->SetSetupExtra(m_strExtra);
  // A milling set-up stores an empty name, so no tail-stock drawing stays behind from earlier
  // turning.
  m_pDocument->SetSetupTailstockDwg(dlg.m_nMachineKind == 2 ? m_strTailstock : CString());
  return IDOK;
}

}  // namespace tessaly_rigprep
