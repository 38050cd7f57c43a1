// The turning cycle's dialog road: the pending pick taken over, the dialog
// (or, for the From/Goto form, the sheet) filled and read back, and the
// next pick started.
#include "core/StringTable.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/LatheOperationSupport.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "operations/TurnCycle.h"
#include "toolpath/Geometry.h"

namespace {

// The kind of the document's pending pick, 0 when there is none to take.
int PendingPickKind(CNcOperationDocument* doc) {
  if (!doc || doc->GetPickWord() == 0 || doc->GetPickedText().IsEmpty()) return 0;
  return static_cast<int>(doc->GetPickWord() >> 16);
}

}  // namespace

UINT CheckTurnCycleFields(const CTurnCycleFields& f) {
  if (f.cycleType == 2 && f.nPickCode == 0 && f.profile.IsEmpty()) return IDS_TURN_PROFILE_NAME;
  return 0;
}

namespace {

// The moves' fields as the sheets show them, both ways (kToSheet,
// kFromSheet).
template <class Moves, class Fields, class Sync>
void SyncMoveFields(Moves& m, Fields& f, Sync sync) {
  sync(m.m_exFromZ, f.fromZ);
  sync(m.m_exFromX, f.fromX);
  sync(m.m_exGotoZ, f.gotoZ);
  sync(m.m_exGotoX, f.gotoX);
  sync(m.m_bUseFromPoint, f.useFrom);
  sync(m.m_bFromRapid, f.fromRapid);
  sync(m.m_bFromIncremental, f.fromIncremental);
  sync(m.m_nFromMoveKind, f.fromMoveKind);
  sync(m.m_nFromFirstAxis, f.fromFirstAxis);
  sync(m.m_bUseGotoPoint, f.useGoto);
  sync(m.m_bGotoRapid, f.gotoRapid);
  sync(m.m_bGotoIncremental, f.gotoIncremental);
  sync(m.m_nGotoMoveKind, f.gotoMoveKind);
  sync(m.m_nGotoFirstAxis, f.gotoFirstAxis);
}

}  // namespace

void CLatheMoveFields::From(const CLatheMoves& m) {
  SyncMoveFields(m, *this, kToSheet);
}

void CLatheMoveFields::To(CLatheMoves& m) const {
  SyncMoveFields(m, *this, kFromSheet);
}

namespace {

// The turning cycle's fields its sheet shows under the same meaning, both ways
// (kToSheet, kFromSheet); the cycle's points are the caller's.
template <class Op, class Fields, class Sync>
void SyncTurnCycleFields(Op& op, Fields& f, Sync sync) {
  sync(op.m_dAllowanceZ, f.allowanceZ);
  sync(op.m_dAllowanceX, f.allowanceX);
  sync(op.m_dCutDepth, f.cutDepth);
  sync(op.m_dRetract, f.retract);
  sync(op.m_strProfile, f.profile);
  sync(op.m_strRawProfile, f.rawProfile);
  sync(op.m_nSide, f.side);
  sync(op.m_nCycleType, f.cycleType);
  sync(op.m_bAvoidUndercuts, f.avoidUndercuts);
  sync(op.m_bPartSurface, f.partSurface);
  sync(op.m_bRollCorners, f.rollCorners);
  sync(op.m_bReverse, f.reverse);
  sync(op.m_bRapidInfeed, f.rapidInfeed);
}

}  // namespace

void CNC_TurnCycle::ToFields(CTurnCycleFields& f) const {
  f.start = m_ptCycleStart;
  f.end = m_ptCycleEnd;
  SyncTurnCycleFields(*this, f, kToSheet);
}

void CNC_TurnCycle::FromFields(const CTurnCycleFields& f) {
  m_ptCycleStart = C3dPoint(f.start.x, f.start.y, 0.0);
  m_ptCycleEnd = C3dPoint(f.end.x, f.end.y, 0.0);
  SyncTurnCycleFields(*this, f, kFromSheet);
}

int CNC_TurnCycle::ApplyPick(CNcDocument* pDoc, bool bNew) {
  SetExpressionDocument(pDoc);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (doc && bNew) {
    double surface = 0, depth = 0, plane = 0;
    int spans = 0;
    doc->GetDefaultGeometry(CGeometry::kProfile, m_strProfile, surface, depth, plane, spans);
  }
  if (!(m_dRetract > 0.0) && doc) m_dRetract = doc->GetDefaultFeedPlane();
  const int kind = PendingPickKind(doc);
  switch (kind) {
    case 1: m_ptCycleStart = doc->GetPickedPoint(); break;
    case 2: m_ptCycleEnd = doc->GetPickedPoint(); break;
    case 3: m_strRawProfile = doc->GetPickedText(); break;
    case 4: m_strProfile = doc->GetPickedText(); break;
    default: break;
  }
  const CMachineTool* machine = pMcn ? pMcn : (doc ? doc->GetMachineTool() : nullptr);
  if (!(m_dCutDepth > 0.0) && machine) m_dCutDepth = machine->dblCutDepth;
  return kind;
}

void CNC_TurnCycle::StartPick(CNcDocument* pDoc, int result, int request, int& pickRequest, int& promptId,
                              bool profilePick, bool clearPickGeometry) {
  pickRequest = 0;
  if (result != NC_DIALOG_PICK) return;
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  pickRequest = request;
  if (doc) {
    doc->SetPickFilter(0);
    if (clearPickGeometry) doc->SetPickGeometry("", 0);
  }
  switch (request >> 16) {
    case 1:
    case 2:
      if (doc && profilePick && !m_strProfile.IsEmpty()) doc->SetPickGeometry(m_strProfile.GetString(), 4);
      promptId = IDS_OPS_PICK_POINT;
      break;
    case 3:
    case 4:
      if (doc) doc->SetPickFilter(0x10);
      promptId = IDS_OPS_PICK_PROFILE;
      break;
    case 5:
    case 6:
      if (doc && !m_strProfile.IsEmpty()) doc->SetPickFilter(0x10);
      promptId = IDS_OPS_PICK_PROFILE;
      break;
    default:
      promptId = IDS_TURN_HELP_PROMPT;
      break;
  }
}

int CNC_TurnCycle::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterLatheOperationMessages();
  ApplyPick(pDoc, bNew);
  CTurnCycleFields f;
  ToFields(f);
  const int result = RunNcDialog(pDoc, f);
  if (result != NC_DIALOG_CANCEL) FromFields(f);
  StartPick(pDoc, result, f.nPickCode, pickRequest, promptId, true, true);
  return result;
}

void CNC_TurnCycleExpr::ToFields(CTurnCycleFields& f) const {
  CNC_TurnCycle::ToFields(f);
  f.expressionMode = true;
  f.startZ = m_exStartZ;
  f.startX = m_exStartX;
  f.endZ = m_exEndZ;
  f.endX = m_exEndX;
}

void CNC_TurnCycleExpr::FromFields(const CTurnCycleFields& f) {
  CNC_TurnCycle::FromFields(f);
  m_exStartZ = f.startZ;
  m_exStartX = f.startX;
  m_exEndZ = f.endZ;
  m_exEndX = f.endX;
}

int CNC_TurnCycleExpr::ApplyExpressionPick(CNcDocument* pDoc, bool bNew) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const C3dPoint picked = doc ? doc->GetPickedPoint() : C3dPoint();
  const int kind = ApplyPick(pDoc, bNew);
  if (kind == 1) {
    m_exStartZ = CExprString(picked.x, 0);
    m_exStartX = CExprString(picked.y, 1);
  } else if (kind == 2) {
    m_exEndZ = CExprString(picked.x, 0);
    m_exEndX = CExprString(picked.y, 1);
  }
  return kind;
}

int CNC_TurnCycleExpr::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterLatheOperationMessages();
  ApplyExpressionPick(pDoc, bNew);
  CTurnCycleFields f;
  ToFields(f);
  const int result = RunNcDialog(pDoc, f);
  if (result != NC_DIALOG_CANCEL) FromFields(f);
  StartPick(pDoc, result, f.nPickCode, pickRequest, promptId, false, false);
  return result;
}

int CNC_TurnCycle2Expr::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterLatheOperationMessages();
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const C3dPoint picked = doc ? doc->GetPickedPoint() : C3dPoint();
  const int kind = ApplyExpressionPick(pDoc, bNew);
  if (kind == 5) {
    m_exFromZ = CExprString(picked.x, 0);
    m_exFromX = CExprString(picked.y, 1);
    m_bFromIncremental = 0;
  } else if (kind == 6) {
    m_exGotoZ = CExprString(picked.x, 0);
    m_exGotoX = CExprString(picked.y, 1);
    m_bGotoIncremental = 0;
  }
  CTurnCycleSheetFields f;
  ToFields(f);
  f.moves.From(*this);
  const int result = RunNcDialog(pDoc, f);
  if (result != NC_DIALOG_CANCEL) {
    FromFields(f);
    f.moves.To(*this);
  }
  StartPick(pDoc, result, f.nPickCode | f.moves.pickRequest, pickRequest, promptId, true, true);
  return result;
}
