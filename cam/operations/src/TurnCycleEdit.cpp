// The turning cycle's dialog road: the pending pick taken over, the dialog
// (or, for the From/Goto form, the sheet) filled and read back, and the
// next pick started.
#include "core/StringTable.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/LatheOperationSupport.h"
#include "operations/OperationDocument.h"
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

void CLatheMoveFields::From(const CLatheMoves& m) {
  fromZ = m.m_exFromZ;
  fromX = m.m_exFromX;
  gotoZ = m.m_exGotoZ;
  gotoX = m.m_exGotoX;
  useFrom = m.m_bUseFromPoint;
  fromRapid = m.m_bFromRapid;
  fromIncremental = m.m_bFromIncremental;
  fromMoveKind = m.m_nFromMoveKind;
  fromFirstAxis = m.m_nFromFirstAxis;
  useGoto = m.m_bUseGotoPoint;
  gotoRapid = m.m_bGotoRapid;
  gotoIncremental = m.m_bGotoIncremental;
  gotoMoveKind = m.m_nGotoMoveKind;
  gotoFirstAxis = m.m_nGotoFirstAxis;
}

void CLatheMoveFields::To(CLatheMoves& m) const {
  m.m_exFromZ = fromZ;
  m.m_exFromX = fromX;
  m.m_exGotoZ = gotoZ;
  m.m_exGotoX = gotoX;
  m.m_bUseFromPoint = useFrom;
  m.m_bFromRapid = fromRapid;
  m.m_bFromIncremental = fromIncremental;
  m.m_nFromMoveKind = fromMoveKind;
  m.m_nFromFirstAxis = fromFirstAxis;
  m.m_bUseGotoPoint = useGoto;
  m.m_bGotoRapid = gotoRapid;
  m.m_bGotoIncremental = gotoIncremental;
  m.m_nGotoMoveKind = gotoMoveKind;
  m.m_nGotoFirstAxis = gotoFirstAxis;
}

void CNC_TurnCycle::ToFields(CTurnCycleFields& f) const {
  f.start = m_ptCycleStart;
  f.end = m_ptCycleEnd;
  f.allowanceZ = m_dAllowanceZ;
  f.allowanceX = m_dAllowanceX;
  f.cutDepth = m_dCutDepth;
  f.retract = m_dRetract;
  f.profile = m_strProfile;
  f.rawProfile = m_strRawProfile;
  f.side = m_nSide;
  f.cycleType = m_nCycleType;
  f.avoidUndercuts = m_bAvoidUndercuts;
  f.partSurface = m_bPartSurface;
  f.rollCorners = m_bRollCorners;
  f.reverse = m_bReverse;
  f.rapidInfeed = m_bRapidInfeed;
}

void CNC_TurnCycle::FromFields(const CTurnCycleFields& f) {
  m_ptCycleStart = C3dPoint(f.start.x, f.start.y, 0.0);
  m_ptCycleEnd = C3dPoint(f.end.x, f.end.y, 0.0);
  m_dAllowanceZ = f.allowanceZ;
  m_dAllowanceX = f.allowanceX;
  m_dCutDepth = f.cutDepth;
  m_dRetract = f.retract;
  m_strProfile = f.profile;
  m_strRawProfile = f.rawProfile;
  m_nSide = f.side;
  m_nCycleType = f.cycleType;
  m_bAvoidUndercuts = f.avoidUndercuts;
  m_bPartSurface = f.partSurface;
  m_bRollCorners = f.rollCorners;
  m_bReverse = f.reverse;
  m_bRapidInfeed = f.rapidInfeed;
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
