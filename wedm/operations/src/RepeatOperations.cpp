// Step-and-repeat markers and subroutines.
#include "wedm/operations/RepeatOperations.h"

#include "OperationHelpers.h"

#include <cmath>
#include <string>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "toolpath/Affine.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/RunFlags.h"
#include "wedm/engine/WireDisplay.h"
#include "wedm/engine/WireProgramDocument.h"

namespace wedm {

// Runs step-and-repeat patterns and the start, end and call of subroutines within a wire program.
// A repeat start needs SetRunContext before Execute; it then looks ahead in the operation list for
// its end, sets the shared shape transform once and executes the operations in between again for
// each copy, changing the shared copy transform from copy to copy. Subroutine operations follow
// the open definition through the document's subroutine state, and a call places its position
// through the same copy transform. Errors raise the abort flag, which the pattern's loops watch.
IMPLEMENT_SERIAL(CNC_RepeatOp, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Subroutine, CNC_Data, 1)

namespace {

// Shows the message and stops the run.
void Fail(UINT id, const char* insert1 = nullptr, const char* insert2 = nullptr) {
  ShowErrorMessage(id, insert1, insert2);
  // The flag only asks for a stop: the caller still has to return by itself after Fail.
  g_AbortFlag = true;
}

bool RunGoesOn() { return GetWireRunFlags().running && !g_AbortFlag; }

// A subroutine kind's text with its placeholders filled: "%s" takes the
// name, "%d" the repeat count, "%%" is a percent sign; the text is never a
// format of its own, whatever a language module puts there.
CString FillKindText(const CString& pattern, const CString& name, int repeats) {
  // The output is built in one pass and inserted text is not scanned again. With the pattern "%s
  // x%d", the name "A%d" and 3 repeats the result is "A%d x3". An unknown pair such as "%x" and a
  // lone "%" at the end are copied as they stand.
  const std::string& in = pattern.str();
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '%' && i + 1 < in.size()) {
      const char c = in[i + 1];
      if (c == 's' || c == 'd' || c == '%') {
        out += c == 's' ? name.str() : c == 'd' ? std::to_string(repeats) : std::string("%");
        ++i;
        continue;
      }
    }
    out += in[i];
  }
  return CString(std::move(out));
}

}  // namespace

// ---- Repeat -------------------------------------------------------------------------

CNC_RepeatOp::CNC_RepeatOp(const CNC_RepeatOp& other) : CNC_Data(other) { CopyParameters(other); }

// Both the copy constructor and loading go through here, so a stored parameter missing from this
// list would be lost in clones and on reading. The run context (list, own position, view, end
// position) is left out on purpose: a clone needs its own SetRunContext call.
void CNC_RepeatOp::CopyParameters(const CNC_RepeatOp& other) {
  m_dFirstStep = other.m_dFirstStep;
  m_dSecondStep = other.m_dSecondStep;
  m_dSpare = other.m_dSpare;
  m_dArcStep = other.m_dArcStep;
  m_dDirectionAngle = other.m_dDirectionAngle;
  m_dSkew = other.m_dSkew;
  m_dRotationAngle = other.m_dRotationAngle;
  m_dScaleFactor = other.m_dScaleFactor;
  m_nFirstCount = other.m_nFirstCount;
  m_nSecondCount = other.m_nSecondCount;
  m_nSpareCount = other.m_nSpareCount;
  m_nArcCount = other.m_nArcCount;
  m_nFlags = other.m_nFlags;
  m_arcCentre = other.m_arcCentre;
  m_shift = other.m_shift;
  m_rotationCentre = other.m_rotationCentre;
  m_scaleCentre = other.m_scaleCentre;
  m_mirrorPoint = other.m_mirrorPoint;
}

void CNC_RepeatOp::SetRunContext(CWireOperationList* list, POSITION own, IWireDisplay* view) {
  m_pList = list;
  m_ownPos = own;
  m_pView = view;
  // A null end position tells the caller that no pattern was run. Execute sets it only once the
  // stretch is known, so a value from an earlier run must not survive here.
  m_endPos = nullptr;
}

void CNC_RepeatOp::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The sequence of values is the file format and differs from the order in CopyParameters; the
    // reading branch below has to follow it item by item, including the order of the five points.
    ar << m_dFirstStep << m_dSecondStep << m_dSpare << m_dArcStep << m_nFirstCount << m_nSecondCount
       << m_nSpareCount << m_nArcCount << m_nFlags << m_dDirectionAngle << m_dScaleFactor << m_dSkew
       << m_dRotationAngle;
    for (C3dPoint* p : {&m_shift, &m_arcCentre, &m_rotationCentre, &m_scaleCentre, &m_mirrorPoint}) p->Serialize(ar);
    return;
  }
  CNC_RepeatOp read;
  ar >> read.m_dFirstStep >> read.m_dSecondStep >> read.m_dSpare >> read.m_dArcStep >> read.m_nFirstCount >>
      read.m_nSecondCount >> read.m_nSpareCount >> read.m_nArcCount >> read.m_nFlags >> read.m_dDirectionAngle >>
      read.m_dScaleFactor >> read.m_dSkew >> read.m_dRotationAngle;
  for (C3dPoint* p : {&read.m_shift, &read.m_arcCentre, &read.m_rotationCentre, &read.m_scaleCentre,
                      &read.m_mirrorPoint})
    p->Serialize(ar);
  // Everything read: only now does the operation take it.
  CopyParameters(read);
}

int CNC_RepeatOp::Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool) {
  pickMode = 0;
  promptId = 0;
  // The sheet works on a copy of the parameters, so a cancelled dialog leaves the operation
  // unchanged.
  CRepeatSheetFields f;
  f.startMarker = IsStart() ? 1 : 0;
  f.firstCount = m_nFirstCount;
  f.firstStep = m_dFirstStep;
  f.directionAngle = m_dDirectionAngle;
  f.secondCount = m_nSecondCount;
  f.secondStep = m_dSecondStep;
  f.skew = m_dSkew;
  f.rotateEachCopy = (m_nFlags & kRotateEachCopy) != 0;
  f.arcCount = m_nArcCount;
  f.arcStep = m_dArcStep;
  f.arcX = m_arcCentre.x;
  f.arcY = m_arcCentre.y;
  f.mirrorX = (m_nFlags & kMirrorX) != 0;
  f.mirrorY = (m_nFlags & kMirrorY) != 0;
  f.mirrorAtX = m_mirrorPoint.x;
  f.mirrorAtY = m_mirrorPoint.y;
  f.scale = (m_nFlags & kScale) != 0;
  f.scaleFactor = m_dScaleFactor;
  f.scaleX = m_scaleCentre.x;
  f.scaleY = m_scaleCentre.y;
  f.rotate = (m_nFlags & kRotate) != 0;
  f.rotationAngle = m_dRotationAngle;
  f.rotationX = m_rotationCentre.x;
  f.rotationY = m_rotationCentre.y;
  f.shift = (m_nFlags & kShift) != 0;
  f.shiftX = m_shift.x;
  f.shiftY = m_shift.y;
  if (RunNcDialog(doc, f) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;

  m_nFirstCount = f.firstCount;
  m_dFirstStep = f.firstStep;
  m_dDirectionAngle = f.directionAngle;
  m_nSecondCount = f.secondCount;
  m_dSecondStep = f.secondStep;
  m_dSkew = f.skew;
  m_nArcCount = f.arcCount;
  m_dArcStep = f.arcStep;
  m_arcCentre = C3dPoint(f.arcX, f.arcY, 0.0);
  m_mirrorPoint = C3dPoint(f.mirrorAtX, f.mirrorAtY, 0.0);
  m_dScaleFactor = f.scaleFactor;
  m_scaleCentre = C3dPoint(f.scaleX, f.scaleY, 0.0);
  m_dRotationAngle = f.rotationAngle;
  m_rotationCentre = C3dPoint(f.rotationX, f.rotationY, 0.0);
  // Only x and y are taken from the sheet; unlike the centres above, which get z = 0, the shift
  // keeps the z it had.
  m_shift.x = f.shiftX;
  m_shift.y = f.shiftY;
  // The flags are built anew from the sheet, so an option that was switched off loses its bit. A
  // scale factor of exactly 1.0 also leaves kScale off, and the sheet then shows scaling as off
  // when it is next opened.
  int32_t flags = kEdited;
  if (f.startMarker) flags |= kStart;
  if (f.mirrorX) flags |= kMirror | kMirrorX;
  if (f.mirrorY) flags |= kMirror | kMirrorY;
  if (f.scale && f.scaleFactor != 1.0) flags |= kScale;
  if (f.rotate) flags |= kRotate;
  if (f.rotateEachCopy) flags |= kRotateEachCopy;
  if (f.shift) flags |= kShift;
  m_nFlags = flags;
  return NC_DIALOG_OK;
}

void CNC_RepeatOp::Execute(IWireDisplay* view) {
  if (!BeginExecute()) return;
  // Without a run context there is no list to walk, so the operation does nothing and reports
  // nothing.
  if (!m_pList) return;
  RepeatShapeTransform().SetIdentity();
  if (!IsStart()) {
    Fail(WEDM_MSG_REPEAT_END_FIRST);
    return;
  }
  // The first repeat operation after this one decides where the stretch
  // ends.
  POSITION pos = m_ownPos;
  m_pList->GetNext(pos);
  POSITION end = nullptr;
  while (pos && !end) {
    // GetNext returns the operation at pos and moves pos on, so the position must be kept first
    // for use as the end.
    const POSITION here = pos;
    auto* repeat = dynamic_cast<CNC_RepeatOp*>(m_pList->GetNext(pos));
    if (!repeat) continue;
    // A second start before an end is refused: patterns do not nest, as the copies share one pair
    // of transforms.
    if (repeat->IsStart()) {
      Fail(WEDM_MSG_REPEAT_TWO_STARTS);
      return;
    }
    end = here;
  }
  // Without an end marker the program's last operation closes the pattern.
  if (!end) {
    end = m_pList->GetTailPosition();
    // A start marker that is itself the last operation has nothing to repeat; the end position
    // stays null.
    if (!end || end == m_ownPos) return;
  }
  m_endPos = end;

  RepeatShapeTransform().SetIdentity();
  RepeatCopyTransform().SetIdentity();
  BuildMirrorScale();
  BuildRotation();
  RunPattern(view ? view : m_pView);
  RepeatShapeTransform().SetIdentity();
  RepeatCopyTransform().SetIdentity();
  // The context serves one run only, and a further Execute needs a new SetRunContext. m_endPos is
  // kept, because the caller reads it afterwards to resume behind the pattern.
  m_pList = nullptr;
  m_ownPos = nullptr;
  m_pView = nullptr;
}

void CNC_RepeatOp::BuildMirrorScale() {
  CAffine& shape = RepeatShapeTransform();
  // Scaling and mirroring about different points do not commute, so the order of these calls
  // matters. On one axis, doubling about 0 and then mirroring at 5 takes 1 to 2 and on to 8; the
  // other way round 1 goes to 9 and then 18.
  if (m_nFlags & kScale) shape.ScaleAbout(m_scaleCentre, m_dScaleFactor, m_dScaleFactor);
  // The axis bits add up: 1 for mirrorX, 2 for mirrorY, 3 for both. kMirror itself is not
  // consulted.
  const int mode = ((m_nFlags & kMirrorX) ? 1 : 0) | ((m_nFlags & kMirrorY) ? 2 : 0);
  if (mode) shape.Mirror(m_mirrorPoint, mode);
}

void CNC_RepeatOp::BuildRotation() {
  if (m_nFlags & kRotate) RepeatShapeTransform().Rotate(m_rotationCentre, m_dRotationAngle * kDegree);
}

void CNC_RepeatOp::RunPattern(IWireDisplay* view) {
  CMachineTool& machine = *GetCurrentMachine();
  CAffine& copy = RepeatCopyTransform();
  IWireProgramDocument* doc = RunDocument(view);

  // A count below 1 is taken as 1, so an unused direction still gives one pass and does not empty
  // the whole pattern. Counts of 3, 0 and 4 make 3 * 1 * 4 = 12 copies.
  const int c1 = m_nFirstCount < 1 ? 1 : m_nFirstCount;
  const int c2 = m_nSecondCount < 1 ? 1 : m_nSecondCount;
  const int c3 = m_nArcCount < 1 ? 1 : m_nArcCount;
  const double a1 = m_dDirectionAngle * kDegree;
  // The skew is measured from the first direction, not from the x axis: direction 30 with skew 90
  // lays the second step along 120 degrees.
  const double a2 = (m_dDirectionAngle + m_dSkew) * kDegree;
  const double arcStep = m_dArcStep * kDegree;
  const C3dPoint d1(m_dFirstStep * std::cos(a1), m_dFirstStep * std::sin(a1), 0.0);
  const C3dPoint d2(m_dSecondStep * std::cos(a2), m_dSecondStep * std::sin(a2), 0.0);
  // The base state of each copy is the plain shift, or identity when kShift is off. It is restored
  // after each copy, otherwise the turns and steps of one copy would add to those of the next.
  const auto resetCopy = [&] {
    copy.SetIdentity();
    if (m_nFlags & kShift) copy.Translate(m_shift.x, m_shift.y);
  };
  resetCopy();
  const int direction = m_dArcStep > 0.0 ? 2 : m_dArcStep < 0.0 ? 1 : 0;

  int index = 1;
  // Finds the marker's place in the list counted from 1: for the third operation the loop steps
  // twice and index ends at 3.
  for (POSITION pos = m_pList->GetHeadPosition(); pos && pos != m_ownPos; m_pList->GetNext(pos)) ++index;
  machine.SetOperationNumber(index, true);
  machine.RepeatRecord(1, c1, c2, c3, direction);

  // The loops stop at an abort as well as when the run is stopped.
  int count = index;
  // The arc copies run innermost, then the first direction, then the second. With two copies each
  // way and no arc, (i, j) goes (0,0), (1,0), (0,1), (1,1).
  for (int j = 0; j < c2 && RunGoesOn(); ++j) {
    const C3dPoint second = d2 * static_cast<double>(j);
    for (int i = 0; i < c1 && RunGoesOn(); ++i) {
      const C3dPoint first = d1 * static_cast<double>(i);
      count = index;
      machine.SetOperationNumber(count, false);
      for (int k = 0; k < c3 && RunGoesOn(); ++k) {
        const double angle = k * arcStep;
        // Unless each copy turns with the arc, the turn about the origin
        // cancels the arc's turn in orientation.
        if (!(m_nFlags & kRotateEachCopy)) copy.Rotate(C3dPoint(0.0, 0.0, 0.0), -angle);
        machine.SetOperationNumber(count, true);
        machine.RepeatRecord(3, i, j, k, direction);
        machine.RepeatTransform(first.x, first.y, second.x, second.y, m_arcCentre.x, m_arcCentre.y, angle);
        // The turn and the steps do not commute. Turning (12,0) by 180 degrees about (10,0) gives
        // (8,0), and a step of (20,0) then leads to (28,0); stepping first would end at (-12,0).
        copy.Rotate(m_arcCentre, angle);
        copy.Translate(first.x, first.y);
        copy.Translate(second.x, second.y);

        POSITION walk = m_ownPos;
        m_pList->GetNext(walk);
        // The stretch excludes both markers. Since Execute ended it at the first repeat operation
        // found, no other repeat inside it can overwrite the shared transforms.
        while (walk && walk != m_endPos) {
          if (g_AbortFlag) {
            // The views are told while the document's current position still marks the operation
            // last executed; the break leaves this walk, and RunGoesOn then ends the three loops.
            if (doc) doc->UpdateAllViews(IWireProgramDocument::kHintAborted, doc->GetCurrentPosition());
            break;
          }
          if (!GetWireRunFlags().running) break;
          // GetNext moves walk on before the operation runs, so its own position is saved to make
          // it the current one during Execute.
          const POSITION here = walk;
          CNC_Data* op = m_pList->GetNext(walk);
          machine.SetOperationNumber(++count, true);
          if (doc) doc->SetCurrentPosition(here);
          op->Execute(view);
        }
        if (doc) doc->SetCurrentPosition(walk);
        resetCopy();
      }
    }
  }
  machine.SetOperationNumber(count + 1, true);
  // The end is also recorded when the loops stopped early, so the record opened before them does
  // not stay open.
  machine.RepeatEnd();
  copy.SetIdentity();
}

void CNC_RepeatOp::GetOpName(CString& text) { text = LoadResString(WEDM_TXT_REPEAT); }

void CNC_RepeatOp::GetOpParameters(CString& text) { text = IsStart() ? "Start" : "End"; }

void CNC_RepeatOp::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s %s", IsStart() ? "Start" : "End", name.GetString());
}

CNC_Data* CNC_RepeatOp::Clone(IWireProgramDocument*) {
  return CloneWith([this] { return new CNC_RepeatOp(*this); });
}

// ---- Subroutine ---------------------------------------------------------------------

void CNC_Subroutine::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_strName << m_nNumber << m_nRepeats << m_nKind << m_nGoTo << m_nDatumShift << m_position.x
       << m_position.y << m_position.z;
    // No element count is stored, so kArguments is part of the file format: a different value
    // would make reading run into or fall short of the data that follows.
    for (double value : m_dArguments) ar << value;
    return;
  }
  CNC_Subroutine read;
  read.m_strName = ar.ReadString();
  ar >> read.m_nNumber >> read.m_nRepeats >> read.m_nKind >> read.m_nGoTo >> read.m_nDatumShift >>
      read.m_position.x >> read.m_position.y >> read.m_position.z;
  for (double& value : read.m_dArguments) ar >> value;
  m_strName = read.m_strName;
  m_nNumber = read.m_nNumber;
  m_nRepeats = read.m_nRepeats;
  m_nKind = read.m_nKind;
  m_nGoTo = read.m_nGoTo;
  m_nDatumShift = read.m_nDatumShift;
  m_position = read.m_position;
  for (int i = 0; i < kArguments; ++i) m_dArguments[i] = read.m_dArguments[i];
}

int CNC_Subroutine::Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool) {
  pickMode = 0;
  promptId = 0;
  CSubroutineSheetFields f;
  f.kind = m_nKind;
  f.name = m_strName;
  // Both name fields start from the one stored name, and the kind chosen in the dialog decides
  // below which of them is taken back.
  f.calledName = m_strName;
  f.number = m_nNumber;
  f.repeats = m_nRepeats;
  f.goTo = m_nGoTo != 0;
  f.datumShift = m_nDatumShift != 0;
  f.x = m_position.x;
  f.y = m_position.y;
  f.z = m_position.z;
  for (int i = 0; i < kArguments; ++i) f.arguments[i] = m_dArguments[i];
  const int result = RunNcDialog(doc, f);
  // Only a cancel discards the fields. Any other result is applied and handed on to the caller,
  // whereas CNC_RepeatOp::Edit accepts nothing but NC_DIALOG_OK.
  if (result == NC_DIALOG_CANCEL) return result;
  m_nKind = f.kind;
  m_strName = f.kind == kCall ? f.calledName : f.name;
  m_nNumber = f.number;
  m_nRepeats = f.repeats;
  m_nGoTo = f.goTo ? 1 : 0;
  m_nDatumShift = f.datumShift ? 1 : 0;
  m_position = C3dPoint(f.x, f.y, f.z);
  for (int i = 0; i < kArguments; ++i) m_dArguments[i] = f.arguments[i];
  return result;
}

void CNC_Subroutine::Execute(IWireDisplay* view) {
  if (!BeginExecute()) return;
  IWireProgramDocument* doc = RunDocument(view);
  CString open;
  // State 0 means that no definition is open. Without a document it stays 0, so a start passes
  // while an end or a call is refused.
  int state = 0;
  if (doc) doc->GetSubroutineState(open, state);
  if (m_strName.IsEmpty()) {
    Fail(WEDM_MSG_SUB_NO_NAME);
    return;
  }
  CMachineTool& machine = *GetCurrentMachine();
  switch (m_nKind) {
    case kStart:
      // Definitions do not nest.
      if (state != 0) {
        Fail(WEDM_MSG_SUB_NESTED, m_strName, open);
        return;
      }
      if (doc) doc->SetSubroutineState(m_strName, kStart);
      machine.StartSubroutine(m_strName, m_nNumber);
      return;
    case kEnd:
      if (state == 0) {
        Fail(WEDM_MSG_SUB_NONE_OPEN);
        return;
      }
      if (doc) doc->SetSubroutineState(m_strName, 0);
      machine.EndSubroutine(m_strName, m_nNumber);
      return;
    case kCall: {
      // The definition may come before or after the call.
      int number = 0;
      // A missing document counts as an undefined subroutine. The number found in the definition
      // replaces the call's own and stays in the operation.
      if (!doc || !doc->FindSubroutine(m_strName, number)) {
        Fail(WEDM_MSG_SUB_UNDEFINED, m_strName);
        return;
      }
      m_nNumber = number;
      // Names are compared without regard to case, so inside "Slot" a call of "SLOT" is refused.
      // Only a direct call of the open subroutine is caught here.
      if (state != 0 && open.CompareNoCase(m_strName) == 0) {
        Fail(WEDM_MSG_SUB_CALLS_ITSELF, m_strName);
        return;
      }
      // A local copy is transformed, so m_position stays as programmed for the next copy of a
      // pattern. With a copy shift of (20,0), position (1,2) becomes (21,2).
      C3dPoint p = m_position;
      RepeatCopyTransform().TransformPoint(p);
      if (m_nGoTo) {
        C3dPoint xy = p, uv = p;
        machine.DrawWireMove(xy, uv, true, 0);
      }
      // Origin and register are saved together before the datum shift and put back after the call;
      // otherwise the operations that follow would work from the shifted origin.
      const C3dPoint keptOrigin = machine.m_origin;
      const int keptRegister = machine.m_nOriginRegister;
      if (m_nDatumShift) machine.SetOrigin(p, -1);
      machine.CallSubroutine(m_strName, m_nNumber, m_nRepeats, m_dArguments, kArguments);
      if (m_nDatumShift) machine.SetOrigin(keptOrigin, keptRegister);
      return;
    }
    default:
      return;
  }
}

void CNC_Subroutine::GetOpName(CString& text) { text = LoadResString(WEDM_TXT_SUBROUTINE); }

void CNC_Subroutine::GetOpParameters(CString& text) {
  // GetOpDescription leaves the text untouched for an unknown kind, so it is emptied first to keep
  // old content from showing.
  text.Empty();
  GetOpDescription(text);
}

void CNC_Subroutine::GetOpDescription(CString& text) {
  UINT id = 0;
  switch (m_nKind) {
    case kStart: id = WEDM_TXT_SUB_START; break;
    case kEnd: id = WEDM_TXT_SUB_END; break;
    case kCall: id = WEDM_TXT_SUB_CALL; break;
    default: return;
  }
  text = FillKindText(LoadResString(id), m_strName, m_nRepeats);
}

CNC_Data* CNC_Subroutine::Clone(IWireProgramDocument*) {
  return CloneWith([this] { return new CNC_Subroutine(*this); });
}

}  // namespace wedm
