/*
 * Cuts a finished part off the bar on a lathe, with optional chip breaking, spindle speed
 * reduction and part catcher, and also offers the catcher as an operation of its own. In the
 * points x holds the Z position and y the X position, and one Z serves both ends of the cut. The
 * expression variant evaluates its texts, copies the results into the inherited numbers and then
 * relies on the plain operation to cut. Editing passes through a field record, which the dialog
 * changes and which is copied back unless the user cancels.
 */
#include "operations/Partoff.h"

#include <cmath>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcOperation.h"
#include "ncops/NcToolOps.h"
#include "operations/Barfeed.h"
#include "operations/LatheMoves.h"
#include "operations/LatheOperationSupport.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "paths/PathEngine.h"
#include "toolpath/Affine.h"

IMPLEMENT_SERIAL(CNC_Partoff, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_PartoffExpr, CNC_Partoff, 1)
IMPLEMENT_SERIAL(CNC_PartCatcher, CNC_Data, 1)

namespace {

constexpr double kDefaultEndX = -0.4;  // just past the axis

// The flag word of the archive record.
constexpr uint32_t kCatcherBit = 0x1, kDwellBit = 0x2, kChipBreakBit = 0x4, kReduceBit = 0x8;

}  // namespace

void RegisterPartoffMessages() {
  static const bool done = [] {
    RegisterBarfeedMessages();
    RegisterPathMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33374 \"Partoff Blade (Groove Tool)\"\n"
        "33686 \"Szerokość bieżącego narzędzia wynosi zero\"\n"
        "33692 \"Partoff : The end position must have a smaller diameter/radius than the start position.\"\n"
        "33693 \"%1 : The start and end Radius / Diameter are the same\"\n"
        "33739 \"Partoff : The point at which spindle speed reduction starts must be between the start and end "
        "diameter / radius.\"\n"
        "34256 \"Chwytak części\"\n"
        "34257 \"Przecinanie\"\n");
    return true;
  }();
  (void)done;
}

// Compares distances from the axis, so signs do not matter: start 20, end -0.4 and reduction from
// 5 pass because 0.4 <= 5 <= 20. Equal start and end pass here and are refused in Execute.
// Expression fields are judged by their current values, so they must be evaluated first.
UINT CPartoffFields::Check() const {
  const double start = std::fabs(bExpression ? exStartX.GetValue() : startX);
  const double end = std::fabs(bExpression ? exEndX.GetValue() : endX);
  if (end > start) return IDS_PARTOFF_END_OUTSIDE;
  const double from = std::fabs(bExpression ? exReduceFromX.GetValue() : reduceFromX);
  // The reduction point counts only when speed reduction is on; an unused value outside the cut is
  // no error.
  if (bReduceSpeed && (from < end || from > start)) return IDS_PARTOFF_REDUCE_OUTSIDE;
  return 0;
}

// ---------------------------------------------------------------------------
// Part-off

CNC_Partoff::CNC_Partoff(const C3dPoint& start)
    : m_ptCycleStart(start.x, std::fabs(start.y), start.z), m_ptCycleEnd(start.x, kDefaultEndX, start.z) {}

void CNC_Partoff::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const uint32_t flags = (m_bUseCatcher ? kCatcherBit : 0u) | (m_bDwellAtEnd ? kDwellBit : 0u) |
                           (m_bChipBreak ? kChipBreakBit : 0u) | (m_bReduceSpeed ? kReduceBit : 0u);
    // The reduced speed, the increment and the reduce-from X ride in the
    // points' spare coordinates; the operation's own points stay as they are.
    C3dPoint start(m_ptCycleStart.x, m_ptCycleStart.y, m_dReducedSpeed);
    C3dPoint end(m_dPeckDepth, m_ptCycleEnd.y, m_dReduceFromX);
    ar << flags << m_dDwell;
    start.Serialize(ar);
    end.Serialize(ar);
    return;
  }
  // Loads into a copy, so an exception from the archive halfway through leaves this operation as
  // it was. Members that are not in the record keep their values through the copy.
  CNC_Partoff loaded(*this);
  uint32_t flags = 0;
  ar >> flags >> loaded.m_dDwell;
  loaded.m_ptCycleStart.Serialize(ar);
  loaded.m_ptCycleEnd.Serialize(ar);
  loaded.m_bUseCatcher = (flags & kCatcherBit) ? 1 : 0;
  loaded.m_bDwellAtEnd = (flags & kDwellBit) ? 1 : 0;
  loaded.m_bChipBreak = (flags & kChipBreakBit) ? 1 : 0;
  loaded.m_bReduceSpeed = (flags & kReduceBit) ? 1 : 0;
  // The spare coordinates must be read before the lines below overwrite them. A stored end point
  // of (2, -0.4, 5) yields increment 2 and reduce-from X 5, and then becomes (start Z, -0.4, 0).
  loaded.m_dReducedSpeed = loaded.m_ptCycleStart.z;
  loaded.m_dPeckDepth = loaded.m_ptCycleEnd.x;
  loaded.m_dReduceFromX = loaded.m_ptCycleEnd.z;
  loaded.m_ptCycleStart.z = loaded.m_ptCycleEnd.z = 0.0;
  // The record has no end Z of its own, since that place holds the increment; the end takes the
  // start's Z.
  loaded.m_ptCycleEnd.x = loaded.m_ptCycleStart.x;
  *this = loaded;
}

void CNC_Partoff::GetOpName(CString& name) {
  RegisterPartoffMessages();
  name = LoadResString(IDS_PARTOFF_NAME);
}

void CNC_Partoff::GetOpParameters(CString& text) {
  text = CString::Formatted("From Z%s X%s To Z%s X%s", FormatLength(m_ptCycleStart.x).GetString(),
                            FormatDiameter(m_ptCycleStart.y).GetString(), FormatLength(m_ptCycleEnd.x).GetString(),
                            FormatDiameter(m_ptCycleEnd.y).GetString());
}

void CNC_Partoff::GetOpDescription(CString& text) { text = NcNameAndParameters(*this); }
CNC_Data* CNC_Partoff::Clone() { return CloneOperation(*this); }

void CNC_Partoff::ToFields(CPartoffFields& f) const {
  f.startZ = m_ptCycleStart.x;
  f.startX = m_ptCycleStart.y;
  f.endX = m_ptCycleEnd.y;
  f.bUseCatcher = m_bUseCatcher != 0;
  f.bDwellAtEnd = m_bDwellAtEnd != 0;
  f.bChipBreak = m_bChipBreak != 0;
  f.bReduceSpeed = m_bReduceSpeed != 0;
  f.dwell = m_dDwell;
  f.reducedSpeed = m_dReducedSpeed;
  f.reduceFromX = m_dReduceFromX;
  f.peckDepth = m_dPeckDepth;
}

// Counterpart of ToFields for the numeric values; the expression fields are left to
// CNC_PartoffExpr. The end point gets the start's Z, which keeps the cut square to the axis.
void CNC_Partoff::FromFields(const CPartoffFields& f) {
  m_ptCycleStart = C3dPoint(f.startZ, f.startX, 0.0);
  m_ptCycleEnd = C3dPoint(f.startZ, f.endX, 0.0);
  m_bUseCatcher = f.bUseCatcher;
  m_bDwellAtEnd = f.bDwellAtEnd;
  m_bChipBreak = f.bChipBreak;
  m_bReduceSpeed = f.bReduceSpeed;
  m_dDwell = f.dwell;
  m_dReducedSpeed = f.reducedSpeed;
  m_dReduceFromX = f.reduceFromX;
  m_dPeckDepth = f.peckDepth;
}

namespace {

// The pick kind of a finished pick (1 start, 2 end), 0 when none.
int FinishedPick(CNcDocument* pDoc, C3dPoint& point) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  // The point is left unset when 0 is returned, so callers look at the kind before they use it.
  if (!doc || doc->GetPickWord() == 0 || doc->GetPickedText().IsEmpty()) return 0;
  point = doc->GetPickedPoint();
  return static_cast<int>(doc->GetPickWord() >> 16);
}

int FinishEdit(CNcDocument* pDoc, const CPartoffFields& f, int result, int& pickRequest, int& promptId) {
  if (result == NC_DIALOG_PICK) {
    // Only a pick result asks for another pick. Both Edit methods clear pickRequest beforehand, so
    // any other result leaves it at 0.
    pickRequest = f.nPickCode;
    promptId = IDS_OPS_PICK_POINT;
    if (CNcOperationDocument* doc = GetNcOperationDocument(pDoc)) doc->SetPickFilter(0);
  }
  return result;
}

}  // namespace

int CNC_Partoff::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL /*bNew*/) {
  RegisterPartoffMessages();
  SetExpressionDocument(pDoc);
  C3dPoint picked;
  const int kind = FinishedPick(pDoc, picked);
  if (kind == 1) m_ptCycleStart = picked;
  // Only the X of this pick reaches the dialog: ToFields passes no end Z, and FromFields puts the
  // end back on the start's Z.
  if (kind == 2) m_ptCycleEnd = picked;
  pickRequest = 0;
  CPartoffFields f;
  ToFields(f);
  const int result = RunNcDialog(pDoc, f);
  // A pick result stores the fields too, so what the user has typed is still there when the dialog
  // opens again after the pick.
  if (result != NC_DIALOG_CANCEL) FromFields(f);
  return FinishEdit(pDoc, f, result, pickRequest, promptId);
}

// Changes the speed by running a temporary spindle operation on the same machine, with the
// direction passed in so that the spindle keeps turning the same way.
void CNC_Partoff::StepSpeed(CNcDocument* pDoc, double speed, int direction) {
  CNC_Spindle spindle(1, speed, direction);
  spindle.SetMachineTool(GetMachineTool());
  spindle.Execute(pDoc);
}

// All checks come before the first move, so a refused operation leaves the tool where it was. The
// steps are then: approach, catcher out, cut, retract, catcher back.
void CNC_Partoff::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  RegisterPartoffMessages();
  CString name;
  GetOpName(name);
  CMachineTool& mt = *pMcn;
  if (mt.GetToolType() != TOOL_Grooving)
    return RefuseOperation(IDS_OPS_WRONG_TOOL, name, LoadResString(IDS_PARTOFF_TOOLS));
  if (mt.nSpindleDir == SPINDLE_STOPPED) return RefuseOperation(IDS_PATH_FACE_SPINDLE_STOPPED);
  if (!(mt.dblFeed > 0.0)) return RefuseOperation(IDS_OPS_FEED_ZERO, name);
  if (m_ptCycleStart.y == m_ptCycleEnd.y) return RefuseOperation(IDS_PARTOFF_SAME_X, name);
  // An increment of 0 or less stands for the tool width; a tool of no width
  // would step without end.
  if ((m_bChipBreak || m_bReduceSpeed) && !(m_dPeckDepth > 0.0)) {
    if (!(mt.GetToolWidth() > 0.0)) return RefuseOperation(IDS_PARTOFF_TOOL_WIDTH);
    m_dPeckDepth = mt.GetToolWidth();
  }

  const C3dPoint cur = mt.GetPosition(mt.nTurret);
  C3dPoint S(m_ptCycleStart.x, m_ptCycleStart.y, 0.0);
  C3dPoint R(m_ptCycleStart.x, m_dReduceFromX, 0.0);
  C3dPoint E(m_ptCycleStart.x, m_ptCycleEnd.y, 0.0);
  // The points are transformed before the tool corrections, so the width offset and the mirroring
  // below act on the transformed coordinates.
  for (C3dPoint* p : {&S, &R, &E}) g_WorkTransform->TransformPoint(*p);
  int approach = 0, second = 0;
  mt.GetToolApproach(approach, second);
  // Shifting S alone is enough, because the cut takes only the y values from R and E and keeps the
  // Z reached in the approach.
  if (approach > 0) S.x -= mt.GetToolWidth();
  if (mt.GetToolSide() == 0)
    for (C3dPoint* p : {&S, &R, &E}) p->y = -p->y;

  C3dPoint P = cur;
  // Moves outwards before moving along Z, and inwards only after it. From X 10 to a start at 25
  // the tool goes out first; from X 40 it travels along Z at 40 and then comes in to 25. This
  // keeps the Z move at the larger of the two distances from the axis.
  if (std::fabs(S.y) > std::fabs(P.y)) {
    P.y = S.y;
    mt.Goto(P, 1);
  }
  if (P.x != S.x) {
    P.x = S.x;
    mt.Goto(P, 1);
  }
  // The catcher goes out once the tool is at the cutting Z, before any closing move in X and
  // before the cut.
  if (m_bUseCatcher) mt.SetPartCatcher(1);
  if (std::fabs(S.y) < std::fabs(P.y)) {
    P.y = S.y;
    mt.Goto(P, 1);
  }

  const int direction = mt.nSpindleDir;
  // Read before the first StepSpeed call, which changes the machine's speed; the ramp must be
  // worked out from the original value.
  const double s = m_bReduceSpeed ? mt.dblSpindleSpeed : 0.0;
  if (m_bChipBreak) {
    const double d = S.y - E.y;
    // Gives equal steps that are smaller than the increment: a depth of 10 with increment 3 makes
    // 4 steps of 2.5, and a depth of 9 makes 4 of 2.25. The added 1 also keeps n from being 0 in
    // the divisions below.
    const int n = static_cast<int>(std::trunc(std::fabs(d) / m_dPeckDepth)) + 1;
    // The ramp is spread over the whole cut even though it takes effect only from R inwards. From
    // 1000 to 400 in 4 steps ds is 150; with start 10, end 0 and R at 5 the depths are 7.5, 5, 2.5
    // and 0, and the first change comes at 5, straight to 700.
    const double ds = (s - m_dReducedSpeed) / n;
    for (int i = 1; i <= n && !g_AbortFlag; ++i) {
      // The last step takes the end value itself, so rounding cannot leave the cut short; the
      // final speed is set in the same way.
      P.y = i == n ? E.y : S.y - d * i / n;
      if (m_bReduceSpeed && std::fabs(P.y) <= std::fabs(R.y)) StepSpeed(pDoc, i == n ? m_dReducedSpeed : s - i * ds, direction);
      mt.Goto(P, 0);
      // The chip breaks during a pause at depth, without withdrawing the tool. The last step has
      // none, as a dwell there depends on m_bDwellAtEnd.
      if (i < n) mt.Dwell(m_dDwell);
    }
  } else if (m_bReduceSpeed) {
    // Without chip breaking the tool feeds to the reduction point in one move at full speed, and
    // only the rest is divided into steps.
    P.y = R.y;
    mt.Goto(P, 0);
    const double d = R.y - E.y;
    // If R equals E the depth is 0 and n is 1, so the loop makes a single step that just sets the
    // reduced speed at the end position.
    const int n = static_cast<int>(std::trunc(std::fabs(d) / m_dPeckDepth)) + 1;
    const double ds = (s - m_dReducedSpeed) / n;
    for (int i = 1; i <= n && !g_AbortFlag; ++i) {
      P.y = i == n ? E.y : R.y - d * i / n;
      StepSpeed(pDoc, i == n ? m_dReducedSpeed : s - i * ds, direction);
      mt.Goto(P, 0);
    }
  } else {
    P.y = E.y;
    mt.Goto(P, 0);
  }
  // After an abort no further commands follow: neither the dwell nor the retract nor the catcher's
  // return.
  if (g_AbortFlag) return;
  if (m_bDwellAtEnd) mt.Dwell(m_dDwell);
  // Retracts in X alone, because the blade is still in its slot and a Z move would strike the side
  // of it. The catcher returns after this move.
  P.y = S.y;
  mt.Goto(P, 1);
  if (m_bUseCatcher) mt.SetPartCatcher(0);
}

// ---------------------------------------------------------------------------
// Part-off with expressions

CNC_PartoffExpr::CNC_PartoffExpr(const C3dPoint& start)
    : CNC_Partoff(start),
      m_exStartZ(m_ptCycleStart.x, 0),
      m_exStartX(m_ptCycleStart.y, 1),
      m_exEndX(0.0, 1),
      m_exReduceFromX("0.0", 1) {}

void CNC_PartoffExpr::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CNC_Partoff::Serialize(ar);
    // This word is always written as 0 and dropped on reading. It has its place in the record, so
    // removing it from one side would shift the expressions that follow.
    ar << int32_t{0};
    for (CExprString* expr : {&m_exStartZ, &m_exStartX, &m_exEndX, &m_exReduceFromX}) expr->Serialize(ar);
    return;
  }
  CNC_PartoffExpr loaded(*this);
  // The qualified name calls the base version directly; a virtual call would come back to this
  // method and never end. The base reads its part of the record first, as it was written.
  loaded.CNC_Partoff::Serialize(ar);
  int32_t unused = 0;
  ar >> unused;
  for (CExprString* expr : {&loaded.m_exStartZ, &loaded.m_exStartX, &loaded.m_exEndX, &loaded.m_exReduceFromX})
    expr->Serialize(ar);
  *this = loaded;
}

void CNC_PartoffExpr::GetOpParameters(CString& text) {
  text = CString::Formatted("From Z%s X%s To Z%s X%s", FormatExprLength(m_exStartZ).GetString(),
                            FormatExprLength(m_exStartX).GetString(), FormatExprLength(m_exStartZ).GetString(),
                            FormatExprLength(m_exEndX).GetString());
}

CNC_Data* CNC_PartoffExpr::Clone() { return CloneOperation(*this); }

// Evaluates the four expressions again whatever their status, whereas EvaluateLimits runs only the
// pending ones.
void CNC_PartoffExpr::Evaluate(CNcDocument* pDoc) {
  for (CExprString* expr : {&m_exStartZ, &m_exStartX, &m_exEndX, &m_exReduceFromX}) expr->Evaluate(pDoc);
}

bool CNC_PartoffExpr::EvaluateLimits(CNcDocument* pDoc) {
  return EvaluatePendingExpressions(pDoc, {&m_exStartZ, &m_exStartX, &m_exEndX, &m_exReduceFromX});
}

// Bridges the expressions to the inherited numbers that the base Execute reads. It must follow an
// evaluation, otherwise old values are copied.
void CNC_PartoffExpr::ApplyLimitValues() {
  m_ptCycleStart = C3dPoint(m_exStartZ.GetValue(), m_exStartX.GetValue(), 0.0);
  m_ptCycleEnd = C3dPoint(m_exStartZ.GetValue(), m_exEndX.GetValue(), 0.0);
  m_dReduceFromX = m_exReduceFromX.GetValue();
}

// Produces one operation and sets more to 0, so there is no further step. A failed expression is
// flagged on the document but the copy is still made, whereas Execute refuses in that case.
CNC_Data* CNC_PartoffExpr::CreateExecutable(CNcDocument* pDoc, int& more) {
  more = 0;
  if (!EvaluateLimits(pDoc) && pDoc) pDoc->SetExpressionError(TRUE);
  ApplyLimitValues();
  // The cast picks the base type for the copy, so the result is a plain part-off that holds
  // numbers and no expressions.
  return CloneOperation(static_cast<const CNC_Partoff&>(*this));
}

void CNC_PartoffExpr::Execute(CNcDocument* pDoc) {
  if (!EvaluateLimits(pDoc)) {
    RegisterPartoffMessages();
    RefuseOperation(IDS_OP_EXPRESSION_FAILED);
    return;
  }
  ApplyLimitValues();
  CNC_Partoff::Execute(pDoc);
}

int CNC_PartoffExpr::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL /*bNew*/) {
  RegisterPartoffMessages();
  SetExpressionDocument(pDoc);
  C3dPoint picked;
  const int kind = FinishedPick(pDoc, picked);
  if (kind == 1) {
    // A picked point replaces the expression texts with fixed numbers. For an end pick only X is
    // taken, since the end has no Z expression.
    m_exStartZ = CExprString(picked.x, 0);
    m_exStartX = CExprString(picked.y, 1);
  }
  if (kind == 2) m_exEndX = CExprString(picked.y, 1);
  m_exStartZ.m_nKind = 0;
  m_exStartX.m_nKind = m_exEndX.m_nKind = m_exReduceFromX.m_nKind = 1;
  pickRequest = 0;
  CPartoffFields f;
  ToFields(f);
  // Makes Check read the expression fields instead of the plain numbers.
  f.bExpression = true;
  f.exStartZ = m_exStartZ;
  f.exStartX = m_exStartX;
  f.exEndX = m_exEndX;
  f.exReduceFromX = m_exReduceFromX;
  const int result = RunNcDialog(pDoc, f);
  if (result != NC_DIALOG_CANCEL) {
    const C3dPoint start = m_ptCycleStart, end = m_ptCycleEnd;
    const double from = m_dReduceFromX;
    FromFields(f);
    // The points keep their values until the next evaluation.
    m_ptCycleStart = start;
    m_ptCycleEnd = end;
    m_dReduceFromX = from;
    m_exStartZ = f.exStartZ;
    m_exStartX = f.exStartX;
    m_exEndX = f.exEndX;
    m_exReduceFromX = f.exReduceFromX;
  }
  return FinishEdit(pDoc, f, result, pickRequest, promptId);
}

// ---------------------------------------------------------------------------
// Part catcher

CNC_PartCatcher::CNC_PartCatcher(CNcDocument* /*pDoc*/, const CNcLegacyRecord& record, double /*scale*/)
    : m_bOpen(record.HoldsWord(6) ? 1 : 0) {}

// Builds the opposite of the machine's present catcher state: any non-zero state gives 0, and 0
// gives 1. The caller owns the result, which is null when memory runs out.
CNC_PartCatcher* CNC_PartCatcher::CreateToggle(const CMachineTool& machine) {
  CNC_PartCatcher* op = nullptr;
  ReportOutOfMemory([&] { op = new CNC_PartCatcher(machine.nPartCatcher != 0 ? 0 : 1); });
  return op;
}

void CNC_PartCatcher::Serialize(CArchive& ar) { SerializeStateWord(ar, m_bOpen); }

void CNC_PartCatcher::GetOpName(CString& name) {
  RegisterPartoffMessages();
  name = LoadResString(IDS_CATCHER_NAME);
}

void CNC_PartCatcher::GetOpParameters(CString& text) { text = OpenCloseText(m_bOpen); }

void CNC_PartCatcher::GetOpDescription(CString& text) { text = NcNameAndParameters(*this); }
CNC_Data* CNC_PartCatcher::Clone() { return CloneOperation(*this); }

int CNC_PartCatcher::Edit(CNcDocument* pDoc, int& pickRequest, int& /*promptId*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  CPartCatcherFields f;
  f.open = m_bOpen;
  // Any result other than OK counts as a cancel and leaves both the state and pickRequest
  // unchanged.
  if (RunNcDialog(pDoc, f) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  // Reduces the field to 0 or 1, the two values that the other ways of creating this operation
  // from a state also use.
  m_bOpen = f.open != 0 ? 1 : 0;
  pickRequest = 0;
  return NC_DIALOG_OK;
}

void CNC_PartCatcher::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  pMcn->SetPartCatcher(m_bOpen);
}
