/*
 * Edits, runs and describes the tool moves of an NC program: straight moves, moves with typed
 * expressions, arcs, a retract step and the rotary axis. Edit copies the stored values into a
 * dialog's fields and back; when the dialog asks for a pick, it leaves a request, and the next
 * Edit finds the picked point. Execute needs a machine tool and a successful BeginExecute, then
 * turns the stored point into machine calls through the shared work and operation transforms. A
 * check that fails shows a message and raises the shared abort flag. On a lathe, the stored
 * point's x holds Z and its y holds X.
 */
#include "ncops/NcMotion.h"

#include <new>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "quadrel/GeomHelpers.h"
#include "toolpath/Affine.h"

IMPLEMENT_SERIAL(CNC_Goto, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_GotoExpr, CNC_Goto, 1)
IMPLEMENT_SERIAL(CNC_GoCirc, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Retract, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_RotaryAxis, CNC_Data, 1)

int g_RetractToClearPlane = 0;

namespace {

// Compared with the upper 16 bits of the pick state, so a state of 0x10020 is of this kind.
constexpr DWORD kPickKindPoint = 1;
constexpr int kSnapNone = 0;
constexpr int kSnapArcEnd = 16;

// A missing machine gives MACHINE_NONE, which sends the callers down their branch for unsupported
// machines, so they need no null test of their own.
int MachineKind(const CMachineTool* pMcn) { return pMcn ? pMcn->nMachineType : MACHINE_NONE; }

// The point of a plane transform of the work set-up, then of the
// operation transforms.
C3dPoint Transformed(C3dPoint point) {
  // The order matters, since transforms in general do not commute: the operation transform works
  // on coordinates that the work set-up has already placed.
  g_WorkTransform->TransformPoint(point);
  g_OperationTransform->TransformPoint(point);
  return point;
}

// Reports an error of the operation by id with its name and stops the run.
void Fail(CNC_Data& op, UINT id) {
  // Raising the flag does not leave the calling method, so each caller has to return right after
  // this.
  CString name;
  op.GetOpName(name);
  ShowErrorMessage(id, name.GetString());
  g_AbortFlag = true;
}

BOOL HasFeed(const CMachineTool& mcn) { return mcn.dblFeedPerMin > 0.0; }

const char* IncrementalText(int incremental) { return incremental ? "Inc" : "Abs"; }

}  // namespace

// ---------------------------------------------------------------------------
// CNC_Goto

CNC_Goto::CNC_Goto(const C3dPoint& point, int rapid) : ptTarget(point), bRapid(rapid) {}

// Reads an older record, with scale converting the coordinates only. The record's kind 4 or word 8
// decides first, then word 9; a record with none of them becomes a home move. The axis order is
// not read and keeps its default.
CNC_Goto::CNC_Goto(const CNcLegacyRecord& record, double scale)
    : ptTarget(record.Float(0) * scale, record.Float(1) * scale, record.Float(2) * scale),
      bRapid(record.Word(6)),
      bIncremental(record.Word(7)) {
  if (record.nKind == 4 || record.Word(8))
    nMoveMode = GOTO_POINT;
  else if (record.Word(9))
    nMoveMode = GOTO_RETRACT;
  else
    nMoveMode = GOTO_HOME;
}

std::span<const NcField> CNC_Goto::Fields() {
  static constexpr NcField kFields[] = {
      FieldOf<&CNC_Goto::bRapid>(),
      FieldOf<&CNC_Goto::bIncremental>(),
      FieldPair16<&CNC_Goto::nMoveMode, &CNC_Goto::nAxisOrder>(),
      FieldOf<&CNC_Goto::ptTarget>(),
  };
  return kFields;
}

// Also drops any earlier axis order, so a sequence chosen before does not carry over into the new
// mode. The return value is just the incremental argument.
int CNC_Goto::SetMoveMode(int incremental, int moveMode) {
  bIncremental = incremental;
  nMoveMode = moveMode;
  nAxisOrder = GOTO_ALL_AXES;
  return incremental;
}

// Does nothing unless the dialog ended with a pick request. Edit has cleared pickRequest
// beforehand, so for OK and cancel it stays 0.
void CNC_Goto::StartPick(CNcDocument* pDoc, int result, int pickCode, int& pickRequest) {
  if (result != NC_DIALOG_PICK) return;
  if (CNcPickSource* pick = GetNcPickSource(pDoc)) pick->SetPickSnapMode(kSnapNone);
  pickRequest = pickCode;
}

// A picked point (pick kind 1 with a pick text) becomes the absolute target.
static BOOL TakePickedPoint(CNcDocument* pDoc, C3dPoint& point) {
  // Leaves the point untouched and returns FALSE when there is no pick source, the pick is of
  // another kind, or its text is empty.
  CNcPickSource* pick = GetNcPickSource(pDoc);
  if (!pick || (pick->GetPickState() >> 16) != kPickKindPoint || pick->GetPickText().IsEmpty()) return FALSE;
  point = pick->GetPickPoint();
  return TRUE;
}

int CNC_Goto::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = 0;
  // Taken before the dialog opens so that its fields show the picked point. A picked point is a
  // position, not an offset, hence the switch to absolute.
  if (TakePickedPoint(pDoc, ptTarget)) bIncremental = 0;
  switch (MachineKind(pMcn)) {
    case MACHINE_MILL:
      return EditMill(pDoc, pickRequest);
    case MACHINE_LATHE:
      return EditTurn(pDoc, pickRequest);
    default:
      return NC_DIALOG_CANCEL;
  }
}

int CNC_Goto::EditMill(CNcDocument* pDoc, int& pickRequest) {
  CGotoMillFields fields;
  fields.bRapid = bRapid;
  fields.x = ptTarget.x;
  fields.y = ptTarget.y;
  fields.z = fields.dRetractZ = ptTarget.z;
  fields.bIncremental = bIncremental;
  fields.nMoveMode = nMoveMode;
  fields.pMcn = pMcn;
  const int result = RunNcDialog(pDoc, fields);
  // A pick request stores the fields as well as OK does, so what was typed before picking is there
  // when the dialog opens again.
  if (result != NC_DIALOG_CANCEL) {
    ptTarget.SetXYZ(fields.x, fields.y, fields.z);
    bRapid = fields.bRapid;
    bIncremental = fields.bIncremental;
    nMoveMode = fields.nMoveMode;
    nAxisOrder = GOTO_ALL_AXES;
  }
  StartPick(pDoc, result, fields.nPickCode, pickRequest);
  return result;
}

// Both expression pointers are needed for expression mode; CNC_Goto::Edit passes none and edits
// plain numbers, while CNC_GotoExpr passes its own two.
int CNC_Goto::EditTurn(CNcDocument* pDoc, int& pickRequest, CExprString* exprZ, CExprString* exprX) {
  CGotoTurnFields fields;
  fields.bRapid = bRapid;
  fields.bIncremental = bIncremental;
  // The lathe's Z is kept in x and its X in y; the write back below must use the same swap.
  fields.z = ptTarget.x;
  fields.x = ptTarget.y;
  if (exprZ && exprX) {
    fields.bExpressionMode = TRUE;
    fields.exprZ = *exprZ;
    fields.exprX = *exprX;
  }
  fields.nMoveMode = nMoveMode;
  fields.nAxisOrder = nAxisOrder;
  fields.pMcn = pMcn;
  const int result = RunNcDialog(pDoc, fields);
  if (result != NC_DIALOG_CANCEL) {
    if (fields.bExpressionMode) {
      *exprZ = fields.exprZ;
      *exprX = fields.exprX;
      // The assignment above replaced the whole expression, so its kind is set again, matching the
      // kind a picked X gets in CNC_GotoExpr::Edit.
      exprX->m_nKind = 1;
    } else {
      ptTarget.SetXYZ(fields.z, fields.x, 0.0);
    }
    bRapid = fields.bRapid;
    bIncremental = fields.bIncremental;
    nMoveMode = fields.nMoveMode;
    nAxisOrder = fields.nAxisOrder;
  }
  StartPick(pDoc, result, fields.nPickCode, pickRequest);
  return result;
}

void CNC_Goto::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  ApplyNcWorkOffset(pDoc, pMcn);
  const int turret = pMcn->nTurret;
  const C3dPoint start = pMcn->GetPosition(turret);
  const int rapid = bRapid ? 1 : 0;
  switch (nMoveMode) {
    case GOTO_POINT: {
      // Only a cutting move to a point needs a feed; rapid, retract and home moves pass without
      // this check.
      if (!rapid && !HasFeed(*pMcn)) {
        Fail(*this, IDS_OP_FEED_ZERO);
        return;
      }
      // An offset moves by its raw amount; only absolute points are placed.
      const C3dPoint target = bIncremental ? start + ptTarget : Transformed(ptTarget);
      // An axis order adds a first move along one axis, and the full move below then completes the
      // rest. From (0, 0) to (50, 20) with Y first, the tool goes to (0, 20) and then to (50, 20).
      // An unknown order makes no move at all.
      switch (nAxisOrder) {
        case GOTO_ALL_AXES:
          break;
        case GOTO_Y_FIRST:
          pMcn->GotoY(target.y, rapid);
          break;
        case GOTO_X_FIRST:
          pMcn->GotoX(target.x, rapid);
          break;
        default:
          return;
      }
      pMcn->Goto(target, rapid, FALSE);
      break;
    }
    case GOTO_RETRACT:
      // The height goes to the machine as stored, without the transforms applied to absolute
      // points.
      pMcn->GotoZ(ptTarget.z, FALSE);
      break;
    case GOTO_HOME:
      pMcn->GoHome(turret, nAxisOrder);
      break;
    default:
      break;
  }
}

// Gives the lathe coordinates for both text methods. CNC_GotoExpr has its own version that makes
// use of the description flag, which has no effect here.
CString CNC_Goto::LatheCoordinateText(LatheText which, BOOL /*description*/) {
  switch (which) {
    case kLatheZ:
      return FormatLength(ptTarget.x);
    case kLatheX:
      return FormatDiameter(ptTarget.y);
    case kLatheRetractZ:
      break;
  }
  return FormatLength(ptTarget.z);
}

// Leaves text as it was when there is no machine, or one that is neither mill nor lathe;
// GetOpDescription shows an error box in those cases.
void CNC_Goto::GetOpParameters(CString& text) {
  const int kind = MachineKind(pMcn);
  if (kind != MACHINE_MILL && kind != MACHINE_LATHE) return;
  const char* rapid = bRapid ? "Rapid" : "";
  const char* inc = IncrementalText(bIncremental);
  switch (nMoveMode) {
    case GOTO_POINT:
      if (kind == MACHINE_MILL)
        text.Format("X%s Y%s Z%s %s %s", FormatLength(ptTarget.x).GetString(), FormatLength(ptTarget.y).GetString(),
                    FormatLength(ptTarget.z).GetString(), rapid, inc);
      else
        text.Format("Z%s X%s %s %s", LatheCoordinateText(kLatheZ, FALSE).GetString(),
                    LatheCoordinateText(kLatheX, FALSE).GetString(), rapid, inc);
      break;
    case GOTO_RETRACT: {
      const CString z = kind == MACHINE_MILL ? FormatLength(ptTarget.z) : LatheCoordinateText(kLatheRetractZ, FALSE);
      text.Format("Z%s %s %s", z.GetString(), rapid, inc);
      break;
    }
    case GOTO_HOME:
      text = "Home Position";
      break;
    default:
      break;
  }
}

void CNC_Goto::GetOpDescription(CString& text) {
  // The text passed in is quoted in the message, so it is input here as well as output.
  if (!pMcn) {
    ErrorMessageBox(CString::Formatted("CNC_Goto::GetOpDescription(\"%s\")\nThere is no CMachineTool specified for "
                                       "this class!\nCheck NC_Goto",
                                       text.GetString())
                        .GetString());
    return;
  }
  const int kind = MachineKind(pMcn);
  if (kind != MACHINE_MILL && kind != MACHINE_LATHE) {
    ErrorMessageBox(
        "CNC_Goto::GetOpDescription(&str),\nThe CMachineTool *pMcn is not defined (NULL value)\nYou must check the "
        "context!");
    return;
  }
  CString name;
  GetOpName(name);
  const char* prefix = bRapid ? "Rapid " : "";
  const char* inc = IncrementalText(bIncremental);
  switch (nMoveMode) {
    case GOTO_POINT:
      if (kind == MACHINE_MILL)
        text.Format("%s%s X%s Y%s Z%s (%s)", prefix, name.GetString(), FormatLength(ptTarget.x).GetString(),
                    FormatLength(ptTarget.y).GetString(), FormatLength(ptTarget.z).GetString(), inc);
      else
        text.Format("%s%s Z%s X%s (%s)", prefix, name.GetString(), LatheCoordinateText(kLatheZ, TRUE).GetString(),
                    LatheCoordinateText(kLatheX, TRUE).GetString(), inc);
      break;
    case GOTO_RETRACT: {
      const CString z = kind == MACHINE_MILL ? FormatLength(ptTarget.z) : LatheCoordinateText(kLatheRetractZ, TRUE);
      text.Format("%s Z%s (%s)", name.GetString(), z.GetString(), inc);
      break;
    }
    case GOTO_HOME:
      text.Format("%s Home Position", name.GetString());
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// CNC_GotoExpr

CNC_GotoExpr::CNC_GotoExpr(const C3dPoint& point, int rapid)
    : CNcOperation(point, rapid), exprZ(point.x, 0), exprX(point.y, 0) {}

// Repeats the base class's entries before adding the two expressions, X ahead of Z.
std::span<const NcField> CNC_GotoExpr::Fields() {
  static constexpr NcField kFields[] = {
      FieldOf<&CNC_Goto::bRapid>(),
      FieldOf<&CNC_Goto::bIncremental>(),
      FieldPair16<&CNC_Goto::nMoveMode, &CNC_Goto::nAxisOrder>(),
      FieldOf<&CNC_Goto::ptTarget>(),
      FieldOf<&CNC_GotoExpr::exprX>(),
      FieldOf<&CNC_GotoExpr::exprZ>(),
  };
  return kFields;
}

void CNC_GotoExpr::Serialize(CArchive& ar) {
  // Brings the point in line with the expressions before it is written; after loading, it is
  // derived again from the expressions just read.
  if (ar.IsStoring()) UpdatePoint();
  CNcOperation::Serialize(ar);
  if (ar.IsLoading()) UpdatePoint();
}

// Uses the values the expressions hold now and evaluates nothing, so callers that need fresh
// values evaluate first. The lathe swap applies: Z goes to x, X to y, and the third coordinate
// becomes 0.
void CNC_GotoExpr::UpdatePoint() { ptTarget.SetXYZ(exprZ.GetValue(), exprX.GetValue(), 0.0); }

// Evaluates only what has not been evaluated yet and stops at the first error, so a bad X can
// leave Z unevaluated. Evaluate, below, recomputes both whatever their status.
BOOL CNC_GotoExpr::EvaluateAll(CNcDocument* pDoc) {
  for (CExprString* expr : {&exprX, &exprZ}) {
    if (expr->m_dwStatus == CExprString::kNotEvaluated) expr->Evaluate(pDoc);
    if (expr->IsError()) return FALSE;
  }
  return TRUE;
}

void CNC_GotoExpr::Evaluate(CNcDocument* pDoc) {
  exprX.Evaluate(pDoc);
  exprZ.Evaluate(pDoc);
}

// Makes a plain CNC_Goto from the base part of this object, with the expressions reduced to
// numbers. A failed expression is flagged on the document, yet the move is still created. The
// caller receives a newly allocated object, or null when memory runs out.
CNC_Data* CNC_GotoExpr::CreateExecutable(CNcDocument* pDoc, int& more) {
  more = 0;
  if (!EvaluateAll(pDoc) && pDoc) pDoc->SetExpressionError(TRUE);
  UpdatePoint();
  try {
    return new CNC_Goto(static_cast<const CNC_Goto&>(*this));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CNC_GotoExpr::Execute(CNcDocument* pDoc) {
  // A disabled move stays quiet, whatever its expressions hold.
  if (!bEnabled) return;
  // A failed expression ends the run here, before the point is updated or the machine moves.
  if (!EvaluateAll(pDoc)) {
    ShowErrorMessage(IDS_OP_EXPRESSION_FAILED);
    g_AbortFlag = true;
    return;
  }
  // Must come before the base Execute, which reads only ptTarget and knows nothing of the
  // expressions.
  UpdatePoint();
  CNC_Goto::Execute(pDoc);
}

int CNC_GotoExpr::Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL bNew) {
  SetExpressionDocument(pDoc);
  pickRequest = 0;
  if (TakePickedPoint(pDoc, ptTarget)) {
    bIncremental = 0;
    // The pick replaces both expressions with constants; otherwise the next UpdatePoint would
    // overwrite the picked point with the old values.
    exprZ = CExprString(ptTarget.x, 0);
    exprX = CExprString(ptTarget.y, 1);
  }
  switch (MachineKind(pMcn)) {
    case MACHINE_MILL:
      return EditMill(pDoc, pickRequest);
    case MACHINE_LATHE:
      return EditTurn(pDoc, pickRequest, &exprZ, &exprX);
    default:
      return NC_DIALOG_CANCEL;
  }
}

// The parameter text shows the expression as typed, while the description shows it through
// FormatExprLength. Anything other than X is answered from the Z expression.
CString CNC_GotoExpr::LatheCoordinateText(LatheText which, BOOL description) {
  const CExprString& expr = which == kLatheX ? exprX : exprZ;
  return description ? FormatExprLength(expr) : expr.m_strText;
}

// ---------------------------------------------------------------------------
// CNC_GoCirc

CNC_GoCirc::CNC_GoCirc(int direction, double radius, const C3dPoint& end)
    : ptEnd(end), dRadius(radius), nDirection(direction) {}

std::span<const NcField> CNC_GoCirc::Fields() {
  static constexpr NcField kFields[] = {
      FieldArcDir<&CNC_GoCirc::nDirection>(),
      FieldOf<&CNC_GoCirc::dRadius>(),
      FieldOf<&CNC_GoCirc::ptEnd>(),
  };
  return kFields;
}

int CNC_GoCirc::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = 0;
  CGoCircFields fields;
  // Any pick with a text is accepted here, without the test for the point kind that the straight
  // moves make.
  if (CNcPickSource* pick = GetNcPickSource(pDoc); pick && !pick->GetPickText().IsEmpty()) {
    ptEnd = pick->GetPickPoint();
    fields.bPickPresent = TRUE;
  }
  fields.dRadius = dRadius;
  fields.x = ptEnd.x;
  fields.y = ptEnd.y;
  fields.z = ptEnd.z;
  fields.nDirection = nDirection;
  const int result = RunNcDialog(pDoc, fields);
  if (result == NC_DIALOG_OK) {
    dRadius = fields.dRadius;
    nDirection = fields.nDirection;
    ptEnd.SetXYZ(fields.x, fields.y, fields.z);
  } else if (result == NC_DIALOG_PICK) {
    pickRequest = fields.nPickCode;
    if (CNcPickSource* pick = GetNcPickSource(pDoc)) pick->SetPickSnapMode(kSnapArcEnd);
  }
  return result;
}

void CNC_GoCirc::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  const C3dPoint start = pMcn->GetPosition(pMcn->nTurret);
  if (!HasFeed(*pMcn)) {
    Fail(*this, IDS_OP_FEED_ZERO);
    return;
  }
  const C3dPoint end = Transformed(ptEnd);
  int direction = nDirection;
  // A mirrored contour is travelled the other way round, so direction 1 becomes 2 and any other
  // value becomes 1.
  if (g_OperationTransform->ReversesDirection()) direction = direction == 1 ? 2 : 1;
  // The end point has been scaled by the transform, so the radius must follow: 5 at a scale of 2
  // becomes 10.
  const double radius = dRadius * g_OperationTransform->Scale;
  // Coinciding ends do not fix a centre for a given radius, so a full circle cannot be programmed
  // this way.
  if (start == end) {
    Fail(*this, IDS_OP_ARC_POINTS_EQUAL);
    return;
  }
  C3dPoint centre;
  // A zero result means no circle of this radius passes through both points; ends 10 apart need a
  // radius of at least 5.
  if (ArcCentreFromRadius(start, end, radius, direction, centre) == 0) {
    Fail(*this, IDS_OP_ARC_RADIUS_SMALL);
    return;
  }
  // Applied only after all checks have passed, so a rejected arc does not get as far as the work
  // offset.
  ApplyNcWorkOffset(pDoc, pMcn);
  pMcn->GoCirc(direction, centre, end);
}

void CNC_GoCirc::GetOpParameters(CString& text) {
  text.Format("X%s Y%s Z%s Rad%s %s", FormatLength(ptEnd.x).GetString(), FormatLength(ptEnd.y).GetString(),
              FormatLength(ptEnd.z).GetString(), FormatLength(dRadius).GetString(),
              LoadResString(nDirection == 1 ? IDS_OP_CLW : IDS_OP_ACLW).GetString());
}

// ---------------------------------------------------------------------------
// CNC_Retract

int CNC_Retract::Edit(CNcDocument* /*pDoc*/, int& pickRequest, int& pickOption, BOOL /*bNew*/) {
  // There is nothing to edit, so both requests are cleared and the result is that of a cancelled
  // dialog.
  pickRequest = pickOption = 0;
  return NC_DIALOG_CANCEL;
}

// Makes no move of its own; the result of BeginExecute is ignored because nothing follows that
// depends on it.
void CNC_Retract::Execute(CNcDocument* pDoc) { BeginExecute(pDoc); }

// ---------------------------------------------------------------------------
// CNC_RotaryAxis

CNC_RotaryAxis::CNC_RotaryAxis(int currentAxis, double position, double radiusValue)
    : nAxis(currentAxis >= 'A' && currentAxis <= 'C' ? 0 : 'A'),
      dPosition(position),
      dRadiusValue(radiusValue),
      bSuppress(0) {}

// Word 0 selects A and wins over word 1, which selects B; neither means no axis. The radius value
// starts as a copy of the scaled position, so dPosition must stay declared before dRadiusValue,
// because members are initialised in declaration order.
CNC_RotaryAxis::CNC_RotaryAxis(const CNcLegacyRecord& record, double scale)
    : nAxis(record.Word(0) ? 'A' : record.Word(1) ? 'B' : 0),
      dPosition(record.Float(2) * scale),
      dRadiusValue(dPosition),
      bSuppress(0) {}

std::span<const NcField> CNC_RotaryAxis::Fields() {
  static constexpr NcField kFields[] = {
      FieldPair16<&CNC_RotaryAxis::nAxis, &CNC_RotaryAxis::bSuppress>(),
      FieldOf<&CNC_RotaryAxis::dPosition>(),
      FieldOf<&CNC_RotaryAxis::dRadiusValue>(),
  };
  return kFields;
}

int CNC_RotaryAxis::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  CRotaxisFields fields;
  fields.dPosition = dPosition;
  fields.dRadiusValue = dRadiusValue;
  fields.bSuppress = bSuppress;
  fields.nAxis = nAxis;
  // Anything but OK leaves the operation unchanged.
  if (RunNcDialog(pDoc, fields) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  dPosition = fields.dPosition;
  dRadiusValue = fields.dRadiusValue;
  bSuppress = fields.bSuppress;
  nAxis = fields.nAxis;
  pickRequest = 0;
  return NC_DIALOG_OK;
}

void CNC_RotaryAxis::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  const C3dPoint current = pMcn->GetPosition(pMcn->nTurret);
  C3dPoint target = current;
  // Suppressing skips only the positioning move; the axis is still set at the end. A places the
  // tool in Y and B in X, and other axis values leave the target where the tool is, so nothing
  // moves.
  if (!bSuppress) {
    if (nAxis == 'A')
      target.y = dPosition;
    else if (nAxis == 'B')
      target.x = dPosition;
    if (target.DistanceXYZ(current) != 0.0) {
      const double height = g_RetractToClearPlane ? pMcn->dblClearPlane : pMcn->dblCldist;
      // Lifts but does not lower: with a height of 5, a tool at Z2 goes up to 5, while one at Z20
      // stays. The target below still carries the Z from before the lift.
      if (height > current.z) pMcn->GotoZ(height, FALSE);
      pMcn->Goto(target, 1, FALSE);
    }
  }
  // Reached for every axis value, 0 included, which the texts below report as off.
  pMcn->SetRotaryAxis(nAxis, dPosition, dRadiusValue);
}

void CNC_RotaryAxis::GetOpParameters(CString& text) {
  if (nAxis >= 'A' && nAxis <= 'C')
    text.Format("\"%c\" axis ON", static_cast<char>(nAxis));
  else
    text = "OFF";
}

void CNC_RotaryAxis::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  if (nAxis >= 'A' && nAxis <= 'C')
    text.Format("Enable \"%c\" %s", static_cast<char>(nAxis), name.GetString());
  else
    text.Format("Disable rotary axis %s", name.GetString());
}
