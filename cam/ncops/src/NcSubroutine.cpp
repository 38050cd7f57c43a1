/*
 * Runs the two operations that reuse a stretch of program: subroutines, which are opened, closed
 * and called by name, and repeats, which run a range of the operation list again under changing
 * transforms. The document remembers which subroutine is open, so start, end and call can be
 * checked against each other. A repeat needs SetRunState before Execute; it then finds its range,
 * sets the global transforms, runs the copies and puts the transforms back. Failures show a
 * message and raise g_AbortFlag, which the copy loop tests before each operation.
 */
#include "ncops/NcSubroutine.h"

#include <algorithm>
#include <cmath>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "model/ClProgram.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "quadrel/GeomHelpers.h"
#include "toolpath/Affine.h"

IMPLEMENT_SERIAL(CNC_Subroutine, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_RepeatOp, CNC_Data, 1)

namespace {

// Radians per degree. Angles are held in degrees and converted where they are used.
constexpr double kDegree = 0.017453292519943;
// Most copies a stored repeat may ask for: a damaged count must not turn
// into a run without end.
constexpr long long kMaxCopies = 1000000;

bool CopiesWithinBound(int32_t x, int32_t y, int32_t arc) {
  long long copies = 1;
  for (const int32_t count : {x, y, arc}) {
    // A count below 1 counts as one pass, as it does in RunCopies. Testing after each factor keeps
    // the product from overflowing: it is at most 1000000 before the next factor, and a 32-bit
    // count then brings it to about 2.1e15, well within long long. Counts of 2000, 1000 and 1 give
    // 2000000 and are refused at the second factor.
    copies *= std::max<int32_t>(1, count);
    if (copies > kMaxCopies) return false;
  }
  return true;
}

void EnsureMessages() {
  // The static initializer runs once, on the first call, so texts can be asked for even if no
  // start-up registration has taken place.
  static const bool registered = (RegisterNcSubroutineMessages(), true);
  (void)registered;
}

CString Text(UINT id) {
  EnsureMessages();
  return LoadResString(id);
}

// Shows the message and stops the run.
void Fail(UINT id, const char* insert1 = nullptr, const char* insert2 = nullptr) {
  // The texts must be in the table before the message is looked up. Raising the flag does not
  // leave the caller, so each caller has to return by itself.
  EnsureMessages();
  ShowErrorMessage(id, insert1, insert2);
  g_AbortFlag = true;
}

}  // namespace

// Gives null both for a null document and for one that is not a program document, so the result
// has to be tested before use.
CNcProgramDocument* GetNcProgramDocument(CNcDocument* pDoc) { return dynamic_cast<CNcProgramDocument*>(pDoc); }

void RegisterNcSubroutineMessages() {
  // The error texts use the numbered inserts %1 and %2. The last three use %s and %d and go
  // through CString::Format in GetOpDescription, so the order and types of their placeholders must
  // match the arguments passed there.
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
      "33530 \"Ombrix has found a \\\"Repeat End\\\" operation before  a \\\"Repeat Start\\\"\\nThe repeat operation "
      "should have the \\\"Start sequence\\\" button checked.\"\n"
      "33531 \"The Repeat Operation data is mis-matched.\\nThere are two consecutive \\\"Start Repeat Sequence\\\" "
      "operations.\\nIt is likely that the second one should have the \\\"Start sequence\\\" button cleared.\"\n"
      "33637 \"Subroutine \\\"%1\\\"  cannot be opened because \\\"%2\\\" is already  open.\\nYou cannot nest "
      "subroutine definitions.\"\n"
      "33638 \"There is not an open Subroutine to close.\"\n"
      "33639 \"Subroutine \\\"%1\\\" has not been defined\"\n"
      "33640 \"Subroutine \\\"%1\\\" may not call itself\"\n"
      "33641 \"The Subroutine name must not be empty\"\n"
      "34011 \"Rozpocznij definicję podprogramu \\\"%s\\\"\"\n"
      "34012 \"Zakończ definicję podprogramu \\\"%s\\\"\"\n"
      "34013 \"Wywołaj podprogram \\\"%s\\\", powtórz %d razy\"\n");
}

// ---------------------------------------------------------------------------
// CNC_Subroutine

CNC_Subroutine::CNC_Subroutine(const CNcLegacyRecord& record, double scale)
    : strName(record.pText ? LegacyNameToString(record.pText + 4 * 8) : ""),
      nNumber(RoundToInt(record.Float(0))),
      nRepeat(RoundToInt(record.Float(1))),
      bGotoStart(record.Word(11)),
      bDatumShift(record.Word(10)) {
  nKind = record.Word(0) ? SUBROUTINE_START : record.Word(1) ? SUBROUTINE_END : SUBROUTINE_CALL;
  // The call point is a length in each axis and takes the unit scale. The parameters have no known
  // unit here and are kept as stored.
  for (int i = 0; i < 3; ++i) dCallPoint[i] = record.Float(2 + i) * scale;
  for (int i = 0; i < kParameters; ++i) dParameter[i] = record.Float(5 + i);
}

std::span<const NcField> CNC_Subroutine::Fields() {
  static constexpr NcField kFields[] = {
      FieldOf<&CNC_Subroutine::strName>(),         FieldOf<&CNC_Subroutine::nNumber>(),
      FieldOf<&CNC_Subroutine::nRepeat>(),         FieldOf<&CNC_Subroutine::nKind>(),
      FieldOf<&CNC_Subroutine::bGotoStart>(),      FieldOf<&CNC_Subroutine::bDatumShift>(),
      FieldElem<&CNC_Subroutine::dCallPoint, 0>(), FieldElem<&CNC_Subroutine::dCallPoint, 1>(),
      FieldElem<&CNC_Subroutine::dCallPoint, 2>(), FieldElem<&CNC_Subroutine::dParameter, 0>(),
      FieldElem<&CNC_Subroutine::dParameter, 1>(), FieldElem<&CNC_Subroutine::dParameter, 2>(),
      FieldElem<&CNC_Subroutine::dParameter, 3>(), FieldElem<&CNC_Subroutine::dParameter, 4>(),
      FieldElem<&CNC_Subroutine::dParameter, 5>(),
  };
  return kFields;
}

int CNC_Subroutine::Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = pickOption = 0;
  CSubroutineFields fields;
  // The dialog has separate name fields for defining and for calling. Both start from the one
  // stored name, and the kind chosen in the dialog decides which is taken back.
  fields.strName = fields.strCallName = strName;
  fields.nNumber = nNumber;
  fields.nRepeat = nRepeat;
  fields.nKind = nKind;
  fields.bGotoStart = bGotoStart;
  fields.bDatumShift = bDatumShift;
  std::copy(std::begin(dCallPoint), std::end(dCallPoint), fields.dCallPoint);
  std::copy(std::begin(dParameter), std::end(dParameter), fields.dParameter);
  const int result = RunNcDialog(pDoc, fields);
  // Only a cancel discards the edit. Any other result takes the fields over and is passed on to
  // the caller, unlike in EditFields, which knows just OK and cancel.
  if (result == NC_DIALOG_CANCEL) return result;
  strName = fields.nKind == SUBROUTINE_CALL ? fields.strCallName : fields.strName;
  nNumber = fields.nNumber;
  nRepeat = fields.nRepeat;
  nKind = fields.nKind;
  bGotoStart = fields.bGotoStart;
  bDatumShift = fields.bDatumShift;
  std::copy(std::begin(fields.dCallPoint), std::end(fields.dCallPoint), dCallPoint);
  std::copy(std::begin(fields.dParameter), std::end(fields.dParameter), dParameter);
  return result;
}

void CNC_Subroutine::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  CNcProgramDocument* program = GetNcProgramDocument(pDoc);
  CString openName;
  // Stays FALSE when there is no program document, so a start is then accepted and an end is
  // refused.
  BOOL open = FALSE;
  if (program) program->GetSubroutineState(openName, open);
  // The name is what ties start, end and call together, so an empty one is refused for every kind.
  if (strName.IsEmpty()) {
    Fail(IDS_OP_SUB_NO_NAME);
    return;
  }
  switch (nKind) {
    case SUBROUTINE_START:
      // Definitions cannot be nested. A start while another is open reports both names and leaves
      // the open one as it is.
      if (open) {
        Fail(IDS_OP_SUB_NESTED, strName.GetString(), openName.GetString());
        return;
      }
      if (program) program->SetSubroutineState(strName, TRUE);
      pMcn->Subroutine(strName.GetString(), nNumber);
      return;
    case SUBROUTINE_END:
      if (!open) {
        Fail(IDS_OP_SUB_NOT_OPEN);
        return;
      }
      // No null test is needed: open can only have become TRUE through program.
      program->SetSubroutineState(strName, FALSE);
      pMcn->Subend(strName.GetString(), nNumber);
      return;
    case SUBROUTINE_CALL:
      Call(pDoc, program, openName, open);
      return;
    default:
      return;
  }
}

void CNC_Subroutine::Call(CNcDocument* pDoc, CNcProgramDocument* program, const CString& openName, BOOL open) {
  int number = 0;
  // The definition must be known to the document by the time of the call. Its number replaces the
  // stored nNumber, so the call refers to the number the definition has now.
  if (!program || !program->FindSubroutine(strName, number)) {
    Fail(IDS_OP_SUB_UNDEFINED, strName.GetString());
    return;
  }
  nNumber = number;
  // The comparison ignores case, so a call to "drill" inside the definition of "DRILL" also counts
  // as a call to itself.
  if (open && openName.CompareNoCase(strName) == 0) {
    Fail(IDS_OP_SUB_CALLS_ITSELF, strName.GetString());
    return;
  }
  C3dPoint point(dCallPoint[0], dCallPoint[1], dCallPoint[2]);
  // The call point follows the current work transform, so a call inside a repeat lands at the
  // place of the copy being run.
  g_WorkTransform->TransformPoint(point);
  if (bGotoStart) {
    // The approach crosses in XY at the higher of the clear plane and the target, and lifts first
    // if the tool is below that. With a clear plane of 5, a target Z of -3 and the tool at 2, it
    // rises to 5, crosses at 5 and goes down to -3.
    const double safe = std::max(pMcn->dblClearPlane, point.z);
    if (safe > pMcn->ptCurrent.z) pMcn->GotoZ(safe, FALSE);
    pMcn->Goto(C3dPoint(point.x, point.y, safe), 1);
    pMcn->GotoZ(point.z, FALSE);
  }
  // The machine tool keeps only the origin's number; its point is the
  // document's fixture offset of that number.
  const int savedNumber = pMcn->nOriginId;
  const CNcWorkGroup* group = pDoc ? pDoc->FindWorkGroup(savedNumber) : nullptr;
  const C3dPoint savedPoint = group ? group->ptOrigin : C3dPoint();
  // The shifted origin holds only for the call and is put back straight after it. The saved number
  // therefore has to be read before this line.
  if (bDatumShift) pMcn->SetOrigin(point, -1);
  pMcn->Subcall(strName.GetString(), nNumber, nRepeat, dParameter, kParameters);
  if (bDatumShift) pMcn->SetOrigin(savedPoint, savedNumber);
}

void CNC_Subroutine::GetOpParameters(CString& text) {
  CString kind;
  GetOpDescription(kind);
  text.Format(" %s %s", kind.GetString(), strName.GetString());
}

// An unknown kind leaves the caller's text untouched.
void CNC_Subroutine::GetOpDescription(CString& text) {
  switch (nKind) {
    case SUBROUTINE_START:
      text.Format(Text(IDS_OP_SUB_START).GetString(), strName.GetString());
      break;
    case SUBROUTINE_END:
      text.Format(Text(IDS_OP_SUB_END).GetString(), strName.GetString());
      break;
    case SUBROUTINE_CALL:
      text.Format(Text(IDS_OP_SUB_CALL).GetString(), strName.GetString(), static_cast<int>(nRepeat));
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// CNC_RepeatOp

CNC_RepeatOp::CNC_RepeatOp(BOOL start) {
  Reset();
  if (start) nFlags = REPEAT_START;
}

// The assignment copies the members and also sets the run-time pointers to null, so the new object
// starts with no run attached.
CNC_RepeatOp::CNC_RepeatOp(const CNC_RepeatOp& other) : CNcOperation(other) { *this = other; }

CNC_RepeatOp& CNC_RepeatOp::operator=(const CNC_RepeatOp& other) {
  if (this == &other) return *this;
  CNcOperation::operator=(other);
  dXStep = other.dXStep;
  dYStep = other.dYStep;
  dThirdStep = other.dThirdStep;
  dArcStep = other.dArcStep;
  dXAxisAngle = other.dXAxisAngle;
  dSkew = other.dSkew;
  dRotation = other.dRotation;
  dScale = other.dScale;
  nXCount = other.nXCount;
  nYCount = other.nYCount;
  nThirdCount = other.nThirdCount;
  nArcCount = other.nArcCount;
  nFlags = other.nFlags;
  ptArcCentre = other.ptArcCentre;
  ptShift = other.ptShift;
  ptRotationCentre = other.ptRotationCentre;
  ptScaleCentre = other.ptScaleCentre;
  ptMirrorCentre = other.ptMirrorCentre;
  // The run-time state belongs to one run of this object; a copy has none.
  m_pRunList = nullptr;
  m_posEnd = m_posSelf = m_posResume = nullptr;
  m_nRunValue = 0;
  return *this;
}

CNC_RepeatOp::CNC_RepeatOp(const CNcLegacyRecord& record, double scale) {
  Reset();
  const bool kind7 = record.nKind == 7;
  // Kind 7 records count the copies beyond the first, while the members count passes in total. A
  // stored 3 becomes 4, and a stored 0 becomes 1.
  const int extra = kind7 ? 1 : 0;
  nXCount = record.Word(0) + extra;
  nYCount = record.Word(1) + extra;
  nThirdCount = record.Word(2) + extra;
  nArcCount = record.Word(3) + extra;
  // Floats are addressed in pairs of words, so float 3 starts at word 6 and float 5 at word 10.
  // The longer record needs the later start because its mirror words 6 and 7 come before the
  // floats.
  const int firstStep = kind7 ? 3 : 5;
  dXStep = record.Float(firstStep) * scale;
  dYStep = record.Float(firstStep + 1) * scale;
  dThirdStep = record.Float(firstStep + 2) * scale;
  // An angle in degrees, so the unit scale is not applied.
  dArcStep = record.Float(firstStep + 3);
  nFlags = REPEAT_EDITED | (record.Word(4) ? REPEAT_START : 0);
  // Records of kind 7 end their useful data here; the mirror settings are read only from the other
  // kind.
  if (kind7) return;
  ptMirrorCentre = C3dPoint(record.Float(9) * scale, record.Float(10) * scale, 0.0);
  if (record.Word(6)) nFlags += REPEAT_MIRROR | REPEAT_MIRROR_X;
  if (record.Word(7)) nFlags += REPEAT_MIRROR | REPEAT_MIRROR_Y;
  if (!(nFlags & REPEAT_MIRROR)) ptMirrorCentre = C3dPoint();
}

// The defaults describe a single pass with no change: each count is 1, the scale is 1, and the
// skew of 90 degrees puts the Y steps at right angles to the X steps.
void CNC_RepeatOp::Reset() {
  dXStep = dYStep = dThirdStep = dArcStep = dXAxisAngle = dRotation = 0.0;
  dSkew = 90.0;
  dScale = 1.0;
  nXCount = nYCount = nThirdCount = nArcCount = 1;
  nFlags = 0;
  ptArcCentre = ptShift = ptRotationCentre = ptScaleCentre = ptMirrorCentre = C3dPoint();
  m_pRunList = nullptr;
  m_posEnd = m_posSelf = m_posResume = nullptr;
  m_nRunValue = 0;
}

std::span<const NcField> CNC_RepeatOp::Fields() {
  // Serialize reads and writes the fields in this order, so moving an entry changes the stored
  // layout. ptArcCentre and ptShift are left out because Serialize handles them separately.
  static constexpr NcField kFields[] = {
      FieldOf<&CNC_RepeatOp::dXStep>(),        FieldOf<&CNC_RepeatOp::dYStep>(),
      FieldOf<&CNC_RepeatOp::dThirdStep>(),    FieldOf<&CNC_RepeatOp::dArcStep>(),
      FieldOf<&CNC_RepeatOp::nXCount>(),       FieldOf<&CNC_RepeatOp::nYCount>(),
      FieldOf<&CNC_RepeatOp::nThirdCount>(),   FieldOf<&CNC_RepeatOp::nArcCount>(),
      FieldOf<&CNC_RepeatOp::nFlags>(),        FieldOf<&CNC_RepeatOp::dXAxisAngle>(),
      FieldOf<&CNC_RepeatOp::dScale>(),        FieldOf<&CNC_RepeatOp::dSkew>(),
      FieldOf<&CNC_RepeatOp::dRotation>(),     FieldOf<&CNC_RepeatOp::ptRotationCentre>(),
      FieldOf<&CNC_RepeatOp::ptScaleCentre>(), FieldOf<&CNC_RepeatOp::ptMirrorCentre>(),
  };
  return kFields;
}

void CNC_RepeatOp::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The flag has to be set before the field table is written, because nFlags is part of it. It
    // tells the reader that both points follow.
    nFlags |= REPEAT_CENTRE_AND_SHIFT_STORED;
    SerializeFieldTable(ar, *this, Fields());
    ptArcCentre.Serialize(ar);
    ptShift.Serialize(ar);
    return;
  }
  // Loading goes into a copy, so an exception part way through leaves this object as it was.
  CNC_RepeatOp loaded(*this);
  SerializeFieldTable(ar, loaded, Fields());
  // nThirdCount is not part of the check, since RunCopies does not loop over it.
  if (!CopiesWithinBound(loaded.nXCount, loaded.nYCount, loaded.nArcCount))
    AfxThrowArchiveException(CArchiveException::badIndex);
  const bool stored = (loaded.nFlags & REPEAT_CENTRE_AND_SHIFT_STORED) != 0;
  loaded.ptArcCentre = loaded.ptShift = C3dPoint();
  // Data without the stored flag holds a point only if its feature is on. With just REPEAT_SHIFT
  // set, ptShift is the one point in the archive; reading an arc centre as well would put
  // everything after it out of step.
  if (stored || (loaded.nFlags & REPEAT_ROTATE_COPIES)) loaded.ptArcCentre.Serialize(ar);
  if (stored || (loaded.nFlags & REPEAT_SHIFT)) loaded.ptShift.Serialize(ar);
  // Keep this object's run, which the copy left out.
  CNcOperationList* list = m_pRunList;
  const POSITION end = m_posEnd, self = m_posSelf, resume = m_posResume;
  const INT_PTR value = m_nRunValue;
  *this = loaded;
  m_pRunList = list;
  m_posEnd = end;
  m_posSelf = self;
  m_posResume = resume;
  m_nRunValue = value;
}

int CNC_RepeatOp::Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = pickOption = 0;
  CRepeatFields f;
  f.dXStep = dXStep;
  f.dYStep = dYStep;
  f.nXCount = nXCount;
  f.nYCount = nYCount;
  f.dXAxisAngle = dXAxisAngle;
  f.dSkew = dSkew;
  f.bStart = (nFlags & REPEAT_START) != 0;
  f.bMirrorX = (nFlags & REPEAT_MIRROR_X) != 0;
  f.bMirrorY = (nFlags & REPEAT_MIRROR_Y) != 0;
  f.dMirrorX = ptMirrorCentre.x;
  f.dMirrorY = ptMirrorCentre.y;
  f.bScale = (nFlags & REPEAT_SCALE) != 0;
  f.dScale = dScale;
  f.dScaleX = ptScaleCentre.x;
  f.dScaleY = ptScaleCentre.y;
  f.bRotate = (nFlags & REPEAT_ROTATE) != 0;
  f.dRotation = dRotation;
  f.dRotationX = ptRotationCentre.x;
  f.dRotationY = ptRotationCentre.y;
  f.dArcStep = dArcStep;
  f.nArcCount = nArcCount;
  f.dArcX = ptArcCentre.x;
  f.dArcY = ptArcCentre.y;
  f.bRotateCopies = (nFlags & REPEAT_ROTATE_COPIES) != 0;
  f.bShift = (nFlags & REPEAT_SHIFT) != 0;
  f.dShiftX = ptShift.x;
  f.dShiftY = ptShift.y;
  // The members are still untouched at this point, so leaving here cancels the edit completely.
  if (RunNcDialog(pDoc, f) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;

  dXStep = f.dXStep;
  dYStep = f.dYStep;
  nXCount = f.nXCount;
  nYCount = f.nYCount;
  dXAxisAngle = f.dXAxisAngle;
  dSkew = f.dSkew;
  dScale = f.dScale;
  dRotation = f.dRotation;
  dArcStep = f.dArcStep;
  nArcCount = f.nArcCount;
  // The flags are rebuilt from nothing, so options cleared in the dialog disappear. The
  // stored-points flag goes too, and Serialize sets it again on the next save.
  nFlags = f.bStart ? REPEAT_EDITED | REPEAT_START : REPEAT_EDITED;
  if (f.bMirrorX) nFlags += REPEAT_MIRROR | REPEAT_MIRROR_X;
  if (f.bMirrorY) nFlags += REPEAT_MIRROR | REPEAT_MIRROR_Y;
  // A scale factor of exactly 1 changes nothing, so the flag is left off even if the box was
  // checked.
  if (f.bScale && f.dScale != 1.0) nFlags += REPEAT_SCALE;
  if (f.bRotate) nFlags += REPEAT_ROTATE;
  if (f.bRotateCopies) nFlags += REPEAT_ROTATE_COPIES;
  if (f.bShift) nFlags += REPEAT_SHIFT;
  ptMirrorCentre = C3dPoint(f.dMirrorX, f.dMirrorY, 0.0);
  ptScaleCentre = C3dPoint(f.dScaleX, f.dScaleY, 0.0);
  ptRotationCentre = C3dPoint(f.dRotationX, f.dRotationY, 0.0);
  ptArcCentre = C3dPoint(f.dArcX, f.dArcY, 0.0);
  ptShift = C3dPoint(f.dShiftX, f.dShiftY, 0.0);
  return NC_DIALOG_OK;
}

void CNC_RepeatOp::GetOpDescription(CString& text) {
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  text.Format("%s %s", parameters.GetString(), name.GetString());
}

// Attaches this object to its place in the list being run. It has to be called before Execute,
// which returns without running copies when the list or the position is missing. The positions are
// those of the given list, which must therefore outlive the run.
void CNC_RepeatOp::SetRunState(CNcOperationList* list, POSITION self, INT_PTR runValue) {
  m_pRunList = list;
  m_posSelf = self;
  m_posEnd = nullptr;
  m_nRunValue = runValue;
  // Unless a run of copies says otherwise, the run goes on after this one.
  m_posResume = self;
  // GetNext moves the position on by one, so the resume point becomes the following operation, or
  // null at the end of the list.
  if (list && self) list->GetNext(m_posResume);
}

// Finds the operations to repeat, from the one after this repeat up to but not including the
// closing repeat. In the list start, A, B, close, C the range begins at A, ends at the closing
// repeat, and the run resumes at C. An empty range gives FALSE without a message. The list and the
// own position must be set.
BOOL CNC_RepeatOp::FindRange(POSITION& first, POSITION& end) {
  first = m_posSelf;
  m_pRunList->GetNext(first);
  end = nullptr;
  for (POSITION pos = first; pos;) {
    // GetNext moves pos past the operation it returns, so its position has to be kept beforehand.
    const POSITION here = pos;
    auto* repeat = dynamic_cast<CNC_RepeatOp*>(m_pRunList->GetNext(pos));
    if (!repeat) continue;
    // A second start before a close is an error, since repeats cannot be nested.
    if (repeat->nFlags & REPEAT_START) {
      Fail(IDS_OP_REPEAT_TWO_STARTS);
      return FALSE;
    }
    end = here;
    break;
  }
  // Without a closing repeat operation the range runs to the end of the
  // program and takes the last operation in as well: ending it before the
  // last operation would leave that operation out of the program altogether,
  // since the run goes on only after the range.
  m_posEnd = end;
  m_posResume = end;
  // The resume point lies past the closing repeat. If the run reached that operation by itself,
  // Execute would report it as an end without a start.
  if (end) m_pRunList->GetNext(m_posResume);
  return first != end;
}

void CNC_RepeatOp::ComposeOperationTransform() const {
  // Starting from identity keeps the settings of an earlier repeat out. Scale, mirror and rotation
  // are then applied in that order, which matters because each has its own centre.
  g_OperationTransform->SetIdentity();
  if (nFlags & REPEAT_SCALE) g_OperationTransform->ScaleAbout(ptScaleCentre, dScale, dScale);
  // Bit 0 stands for REPEAT_MIRROR_X and bit 1 for REPEAT_MIRROR_Y. With neither set, Mirror is
  // called with 0.
  const int mirror = ((nFlags & REPEAT_MIRROR_X) ? 1 : 0) | ((nFlags & REPEAT_MIRROR_Y) ? 2 : 0);
  g_OperationTransform->Mirror(ptMirrorCentre, mirror);
  if (nFlags & REPEAT_ROTATE) g_OperationTransform->Rotate(ptRotationCentre, dRotation * kDegree);
}

void CNC_RepeatOp::Execute(CNcDocument* pDoc) {
  if (!bEnabled || !CheckMachineType(this)) return;
  // The estimate is recorded before the stepping test, so it is also collected when
  // g_StepOperations ends the method early.
  if (pDoc) pDoc->AddEstimateData(this);
  if (g_StepOperations) return;
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  GetStatusSink().SetStatusText(CString::Formatted("%s %s", name.GetString(), parameters.GetString()).GetString());
  if (!m_pRunList || !m_posSelf || !pMcn) return;
  g_OperationTransform->SetIdentity();
  // A start carries the run past its closing repeat, so arriving here without the start flag means
  // that no start came before.
  if (!(nFlags & REPEAT_START)) {
    Fail(IDS_OP_REPEAT_END_FIRST);
    return;
  }
  POSITION first = nullptr, end = nullptr;
  if (!FindRange(first, end)) return;

  CNcProgramDocument* program = GetNcProgramDocument(pDoc);
  // The transforms are reset before the datum shift is applied, so that the shift is not added to
  // what earlier operations left behind.
  ResetAffineTransforms();
  if (program) program->ApplyDatumShift();
  ComposeOperationTransform();
  RunCopies(pDoc, program, first, end);

  // Operations after the range must not inherit the placement of the last copy, so only the datum
  // shift is left in force.
  ResetAffineTransforms();
  if (program) program->ApplyDatumShift();
  g_OperationTransform->SetIdentity();
  // The list and the own position are dropped, but m_posEnd and m_posResume stay, so the resume
  // point outlives the run.
  m_pRunList = nullptr;
  m_posSelf = nullptr;
  m_nRunValue = 0;
}

void CNC_RepeatOp::PlaceCopies(CNcProgramDocument* program) const {
  // Rebuilds the base placement from identity. RunCopies calls it before the first copy and after
  // each one, so every copy is placed from the same base and offsets do not add up.
  g_WorkTransform->SetIdentity();
  if (program) program->ApplyDatumShift();
  if (nFlags & REPEAT_SHIFT) g_WorkTransform->Translate(ptShift.x, ptShift.y);
}

// Runs the range once for each combination of Y step, X step and arc step, with the arc innermost
// and Y outermost. Counts of 3 in X, 2 in Y and 4 on the arc make 24 passes. The range is not
// copied: the same operation objects are executed again, and only the global transforms differ.
void CNC_RepeatOp::RunCopies(CNcDocument* pDoc, CNcProgramDocument* program, POSITION first, POSITION end) {
  ApplyNcWorkOffset(pDoc, pMcn);
  const int nX = std::max(1, static_cast<int>(nXCount));
  const int nY = std::max(1, static_cast<int>(nYCount));
  const int nA = std::max(1, static_cast<int>(nArcCount));
  const double a1 = dXAxisAngle * kDegree;
  // The Y direction is measured from the turned X direction. With an axis angle of 0, a skew of 90
  // and steps of 10 and 5, the step vectors are (10, 0) and (0, 5), so i = 2 and j = 1 place a
  // copy at (20, 5).
  const double a2 = a1 + dSkew * kDegree;
  const double v1x = std::cos(a1) * dXStep, v1y = std::sin(a1) * dXStep;
  const double v2x = std::cos(a2) * dYStep, v2y = std::sin(a2) * dYStep;
  // The sign of the arc step becomes a code: 2 for positive, 1 for negative, 0 for no arc step.
  const int direction = dArcStep > 0.0 ? 2 : dArcStep < 0.0 ? 1 : 0;
  PlaceCopies(program);

  int number = 1;
  // The number is this repeat's place in the list, counted from 1, so a repeat in third place gets
  // 3.
  for (POSITION pos = m_pRunList->GetHeadPosition(); pos && pos != m_posSelf; m_pRunList->GetNext(pos)) ++number;
  int rangeCount = 0;
  for (POSITION pos = first; pos && pos != end; m_pRunList->GetNext(pos)) ++rangeCount;

  pMcn->OperationNumber(number, 1);
  pMcn->RepeatOp(CCL_RepeatOp::kStart, nX, nY, nA, direction);
  for (int j = 0; j < nY && g_Running; ++j) {
    for (int i = 0; i < nX && g_Running; ++i) {
      pMcn->OperationNumber(number, 0);
      for (int k = 0; k < nA && g_Running; ++k) {
        // The first arc copy has angle 0 and stays in place. With a step of 30 degrees, k = 2
        // gives 60 degrees, about 1.047 radians.
        const double angle = k * dArcStep * kDegree;
        // When the copies are not to turn with the arc, the opposite of the placement angle is
        // published for the duration of this copy.
        g_RepeatAngle = (nFlags & REPEAT_ROTATE_COPIES) ? 0.0 : -angle;
        pMcn->OperationNumber(number, 1);
        pMcn->RepeatOp(CCL_RepeatOp::kCopy, i, j, k, direction);
        const double o1x = i * v1x, o1y = i * v1y, o2x = j * v2x, o2y = j * v2y;
        // Both X offsets come first and both Y offsets after them, not one vector after the other.
        pMcn->RepeatAffine(o1x, o2x, o1y, o2y, ptArcCentre.x, ptArcCentre.y, angle);
        // The placement given to RepeatAffine is applied here to the work transform as well: the
        // turn about the arc centre first, then the two offsets. The two must stay in agreement.
        g_WorkTransform->Rotate(ptArcCentre, angle);
        g_WorkTransform->Translate(o1x, o1y);
        g_WorkTransform->Translate(o2x, o2y);

        int opNumber = number;
        POSITION pos = first;
        while (pos && pos != end) {
          // Tested before each operation, so a failure or a stop ends the copy at once, with pos
          // at the first operation not run.
          if (g_AbortFlag || !g_Running) break;
          const POSITION here = pos;
          CNC_Data* op = m_pRunList->GetNext(pos);
          // Numbering restarts for each copy, so an operation has the same number in every pass.
          // Null entries use up a number too, which keeps the count in step with rangeCount.
          pMcn->OperationNumber(++opNumber, 1);
          if (program) program->SetCurrentItem(here);
          if (!op) continue;
          // The machine tool has to be set before Execute, which does nothing without one.
          op->SetMachineTool(pMcn);
          op->Execute(pDoc);
        }
        if (program) {
          if (g_AbortFlag)
            program->ReportFailedItem(program->GetCurrentItem());
          else if (pos)
            program->SetCurrentItem(pos);
        }
        PlaceCopies(program);
        g_RepeatAngle = 0.0;
      }
    }
  }
  // This is the closing repeat's own number. A repeat numbered 3 with four operations in its range
  // numbers them 4 to 7 and ends with 8.
  pMcn->OperationNumber(number + rangeCount + 1, 1);
  pMcn->RepeatEnd();
  ResetAffineTransforms();
  if (program) program->ApplyDatumShift();
}
