// The Goround operation: fields, record, texts and the run that builds its
// span lists and hands them to the path generator.
#include "wedm/operations/Goround.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "quadrel/NoteDecoder.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/WireDisplay.h"
#include "wedm/engine/WireProgramDocument.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/LinkList.h"
#include "OperationHelpers.h"

namespace wedm {

// Keeps the parameters of one wire cut along an XY contour, or along an XY and a UV contour for
// four axes, and turns them into a path. Contours are held by name with a path record beside each
// name, and Execute fills a record again when its state is 0. Execute hands the pass settings to
// the current machine, has BuildList link each contour's spans and gives the lists to GoroundPath.
// Edit writes heights and start notes back into the contours, and a failed check during a run
// raises the global abort flag. CopyFields carries the values between operation, dialog, copy and
// loaded record.
IMPLEMENT_SERIAL(CNC_Goround, CNC_Data, 1)

namespace {

// Schemas up to and including this one are read by SerializeOlder, and larger ones use the layout
// that Serialize writes.
constexpr int kOlderSchema = 256;
constexpr uint32_t kOlderFeedVersion = 4;
// This is tested as a bit, while the feed limit above is compared as a number. Version 3 has
// neither part, version 4 has the mirror but no feed column, and version 5 has both.
constexpr uint32_t kOlderMirrorBit = 4;
// The flag word bit of a contour copied with a pasted cut.
constexpr int kPastedContour = 0x40000;

// The column goes out as its byte count followed by its raw memory, so the element type and the
// byte order of the machine are part of the record format.
template <class T>
void StoreColumn(CArchive& ar, const T (&column)[CNC_Goround::kPasses]) {
  ar << static_cast<uint32_t>(sizeof(column));
  ar.Write(column, sizeof(column));
}

// Reads a column's byte count and bytes into column (already zeroed); a
// count larger than the column is a damaged record.
template <class T>
void LoadColumn(CArchive& ar, T (&column)[CNC_Goround::kPasses]) {
  // A count smaller than the column is accepted: the bytes present fill its start and the rest
  // keeps the caller's zeros. The size is checked before Read so that a bad count cannot write
  // past the array.
  uint32_t bytes = 0;
  ar >> bytes;
  if (bytes > sizeof(column)) throw CArchiveException(CArchiveException::badIndex);
  if (ar.Read(column, bytes) != bytes) throw CArchiveException(CArchiveException::endOfFile);
}

// Shows the message and raises the flag, but does not unwind, so the caller has to return by
// itself. An empty insert is passed on as null.
void Abort(UINT id, const CString& insert = CString()) {
  ShowErrorMessage(id, insert.IsEmpty() ? nullptr : insert.GetString());
  g_AbortFlag = true;
}

}  // namespace

// The schema is shared by all loads and has to be set through this reference before Serialize
// reads. Left alone it is INT_MAX, which selects the current layout.
int& CNC_Goround::LoadingSchema() {
  static int schema = INT_MAX;
  return schema;
}

// Any nonzero fourAxis is stored as 1. For a two-axis cut uvName is dropped, which matters because
// Clone decides by the name, not by the axis flag, whether there is a UV contour to copy.
CNC_Goround::CNC_Goround(int fourAxis, const CString& xyName, const CString& uvName) {
  SetDefaults();
  m_strXYName = xyName;
  m_nFourAxis = fourAxis ? 1 : 0;
  if (m_nFourAxis) m_strUVName = uvName;
}

namespace {

// The contour's own name is preferred, and the name stored in the record serves when the record
// has no contour attached.
CString ContourName(const CPathInfo& record) {
  return record.GetContour() ? record.GetContour()->m_strName : record.GetName();
}

// The unused record of the other contour of record's pair.
CPathInfo* FindPartner(const CPathInfo& record, int state, const std::vector<CPathInfo*>& records) {
  // The first match in list order wins. Null entries and the record itself are skipped, and a used
  // record is passed over so that one contour does not end up in two cuts.
  for (CPathInfo* other : records)
    if (other && other != &record && other->GetState() == state &&
        other->GetContourNumber() == record.GetContourNumber() && other->GetReserved() != CPathInfo::kUsed)
      return other;
  return nullptr;
}

}  // namespace

// State 1 makes a two-axis cut, while states 3 (XY) and 2 (UV) need each other under the same
// contour number. A record already used, without its partner or in another state leaves the
// defaults with empty names, and marks nothing as used.
CNC_Goround::CNC_Goround(CPathInfo& record, const std::vector<CPathInfo*>& records) {
  SetDefaults();
  if (record.GetReserved() == CPathInfo::kUsed) return;
  CPathInfo* xy = nullptr;
  CPathInfo* uv = nullptr;
  if (record.GetState() == 1) {
    xy = &record;
  } else if (record.GetState() == 3) {
    xy = &record;
    uv = FindPartner(record, 2, records);
    if (!uv) return;
  } else if (record.GetState() == 2) {
    uv = &record;
    xy = FindPartner(record, 3, records);
    if (!xy) return;
  } else {
    return;
  }
  m_strXYName = ContourName(*xy);
  // The record is taken over before the source is marked as used. The mark is what makes a later
  // constructor call on the same list skip this contour.
  m_xyPath = *xy;
  xy->SetReserved(CPathInfo::kUsed);
  if (uv) {
    m_strUVName = ContourName(*uv);
    m_uvPath = *uv;
    m_nFourAxis = 1;
    uv->SetReserved(CPathInfo::kUsed);
  }
  CGeometry* xyContour = xy->GetContour();
  // Without geometry there is no depth or note to read, so the thickness stays 0 and Execute will
  // refuse the cut until one is entered.
  if (!xyContour) return;
  CGeometry* uvContour = uv ? uv->GetContour() : nullptr;
  CString text;
  xyContour->GetStartNoteText(text);
  // The contour's depth is the first choice for the thickness, and a height in the start note
  // replaces it below. With a depth of 10 and a note height of 25 the cut gets 25.
  m_dThickness = xyContour->m_dDepth;
  if (!text.IsEmpty()) {
    const CNoteDecoder note(text);
    // The note's text becomes the finish pass's register number. Text that does not start with a
    // number gives 0.
    if (note.m_nFlags & CNoteDecoder::kHasText) m_nRegister[kFinish] = std::atoi(note.m_strText.GetString());
    if (note.m_nFlags & CNoteDecoder::kHasSide) m_nSide = note.m_nSide;
    if (note.m_nFlags & CNoteDecoder::kHasHeight) m_dThickness = note.m_dHeight;
    xyContour->m_dWorkSurface = 0.0;
    xyContour->m_dDepth = m_dThickness;
  }
  if (uvContour) {
    // The UV contour is placed even when the XY contour has no start note. It runs from the
    // thickness found above to 0, so this has to follow the reading of the note.
    uvContour->m_dWorkSurface = m_dThickness;
    uvContour->m_dDepth = 0.0;
  }
}

// CopyFields brings the start and spare points along too, so they are cleared after it: a copy
// does not inherit the positions of its source.
CNC_Goround::CNC_Goround(const CNC_Goround& o) : CNC_Data(o) {
  CopyFields(o);
  m_startPoint = m_sparePoint = C3dPoint();
}

// Cloning, the dialog and loading all pass through here, so a field left out is silently lost in
// each of them. The enabled flag is not included, which means that loading or editing does not
// change it.
void CNC_Goround::CopyFields(const CNC_Goround& o) {
  m_nMode = o.m_nMode;
  m_nAlternate = o.m_nAlternate;
  m_nPilotMode = o.m_nPilotMode;
  m_nPredrill = o.m_nPredrill;
  m_nLeadInType = o.m_nLeadInType;
  m_nLeadOutType = o.m_nLeadOutType;
  m_dLeadInRadius = o.m_dLeadInRadius;
  m_dLeadOutRadius = o.m_dLeadOutRadius;
  m_dLeadInWidth = o.m_dLeadInWidth;
  m_dLeadOutWidth = o.m_dLeadOutWidth;
  m_dWireAngle = o.m_dWireAngle;
  m_nUVRotate = o.m_nUVRotate;
  m_nUVScale = o.m_nUVScale;
  m_nUVTranslate = o.m_nUVTranslate;
  m_dUVScale = o.m_dUVScale;
  m_dUVAngle = o.m_dUVAngle;
  m_uvShift = o.m_uvShift;
  m_uvRotateCentre = o.m_uvRotateCentre;
  m_uvScaleCentre = o.m_uvScaleCentre;
  m_dPilotDistance = o.m_dPilotDistance;
  m_dSpare1 = o.m_dSpare1;
  m_dSpare2 = o.m_dSpare2;
  m_dThickness = o.m_dThickness;
  m_dXYPlane = o.m_dXYPlane;
  m_dUVPlane = o.m_dUVPlane;
  m_dTagLength = o.m_dTagLength;
  m_nSide = o.m_nSide;
  m_nDirection = o.m_nDirection;
  m_nFourAxis = o.m_nFourAxis;
  m_strUVName = o.m_strUVName;
  m_strXYName = o.m_strXYName;
  m_xyPath = o.m_xyPath;
  m_uvPath = o.m_uvPath;
  m_nTeeth = o.m_nTeeth;
  m_dSpacing = o.m_dSpacing;
  m_repeatCentre = o.m_repeatCentre;
  m_nRepeatSub = o.m_nRepeatSub;
  m_nRepeatSubNumber = o.m_nRepeatSubNumber;
  m_nMirrorX = o.m_nMirrorX;
  m_nMirrorY = o.m_nMirrorY;
  m_mirrorPoint = o.m_mirrorPoint;
  std::memcpy(m_dAllowance, o.m_dAllowance, sizeof(m_dAllowance));
  std::memcpy(m_nEnabledPass, o.m_nEnabledPass, sizeof(m_nEnabledPass));
  std::memcpy(m_nSetting1, o.m_nSetting1, sizeof(m_nSetting1));
  std::memcpy(m_nSetting2, o.m_nSetting2, sizeof(m_nSetting2));
  std::memcpy(m_nSetting3, o.m_nSetting3, sizeof(m_nSetting3));
  std::memcpy(m_nRegister, o.m_nRegister, sizeof(m_nRegister));
  std::memcpy(m_dFeed, o.m_dFeed, sizeof(m_dFeed));
  m_startPoint = o.m_startPoint;
  m_sparePoint = o.m_sparePoint;
}

// Gives a cut in which the finish pass alone is enabled, with neutral factors (UV scale 1, one
// tooth). The thickness of 0 is a value Execute rejects, so it must be set before the cut can run.
void CNC_Goround::SetDefaults() {
  m_nMode = 2;
  m_nAlternate = m_nPilotMode = m_nPredrill = 0;
  m_nLeadInType = m_nLeadOutType = 1;
  m_dLeadInRadius = m_dLeadOutRadius = m_dLeadInWidth = m_dLeadOutWidth = 0.0;
  m_dWireAngle = 0.0;
  m_nUVRotate = m_nUVScale = m_nUVTranslate = 0;
  m_dUVScale = 1.0;
  m_dUVAngle = 0.0;
  m_uvShift = m_uvRotateCentre = m_uvScaleCentre = C3dPoint();
  m_dPilotDistance = 0.0;
  m_dSpare1 = m_dSpare2 = kUnset;
  m_dThickness = 0.0;
  m_dXYPlane = m_dUVPlane = kUnset;
  m_dTagLength = 0.0;
  m_nSide = -1;
  m_nDirection = 0;
  for (int i = 0; i < kPasses; ++i) {
    m_dAllowance[i] = m_dFeed[i] = 0.0;
    m_nEnabledPass[i] = i == kFinish ? 1 : 0;
    m_nSetting1[i] = m_nSetting2[i] = m_nSetting3[i] = m_nRegister[i] = 0;
  }
  m_nFourAxis = 0;
  m_strUVName.Empty();
  m_strXYName.Empty();
  m_xyPath.Reset();
  m_uvPath.Reset();
  m_nTeeth = 1;
  m_dSpacing = 0.0;
  m_repeatCentre = C3dPoint(0.0, 0.0, 0.0);
  m_nRepeatSub = 0;
  m_nRepeatSubNumber = 1;
  m_nMirrorX = m_nMirrorY = 0;
  m_mirrorPoint = C3dPoint(0.0, 0.0, 0.0);
  m_startPoint = m_sparePoint = C3dPoint();
}

// Drops records that may describe contours the operation no longer names. The names stay, and they
// are what Execute uses to find the contours again.
void CNC_Goround::ResetPaths() {
  m_xyPath.Reset();
  m_uvPath.Reset();
}

namespace {

// The heights of a contour by its part in the cut: the XY contour from 0
// down by the thickness, the UV contour from the thickness down to 0; the
// other way round when the preferences put the UV plane below.
void SetContourZ(CGeometry& contour, bool uvContour, double thickness) {
  const CMachineTool* machine = GetCurrentMachine();
  // Flipping the sign once turns both contours over. With a thickness of 20 the XY contour
  // normally runs from 0 to -20 and the UV contour from 20 to 0; with Z down they run from 0 to 20
  // and from -20 to 0.
  if (machine && machine->IsZDown()) thickness = -thickness;
  contour.m_dWorkSurface = uvContour ? thickness : 0.0;
  contour.m_dDepth = uvContour ? 0.0 : -thickness;
}

// The contour's start note, or the template when it has none (or, with
// minKind, one of a lower kind), with the height (and the wire angle).
void RewriteStartNote(CGeometry& contour, int templateId, int minKind, double height, const double* angle) {
  CString text;
  const int kind = contour.GetStartNoteText(text);
  if (text.IsEmpty() || kind < minKind) text = CDecoder::GetNoteText(templateId);
  CNoteDecoder note(text);
  note.m_dHeight = height;
  // The flag goes with the value: code that reads the note, such as Edit, ignores a height whose
  // flag is not set.
  note.m_nFlags |= CNoteDecoder::kHasHeight;
  if (angle) {
    note.m_dAngle = *angle;
    note.m_nFlags |= CNoteDecoder::kHasAngle;
  }
  note.RebuildString(text);
  contour.SetStartNote(text);
}

}  // namespace

// Brings the contours into line with the operation. Without a document or a known XY contour
// nothing is changed, while a missing UV contour merely leaves out its own part.
void CNC_Goround::UpdateContourNotes(IWireProgramDocument* doc, double thickness, double wireAngle) {
  CGeometry* xy = doc ? doc->FindGeometry(m_strXYName) : nullptr;
  if (!xy) return;
  SetContourZ(*xy, false, thickness);
  // A two-axis cut keeps a start note of any kind and stores the wire angle in it. With four axes
  // the XY note must be at least of the bottom-start kind, or the template replaces it, and no
  // angle is written.
  if (!m_nFourAxis) {
    RewriteStartNote(*xy, CDecoder::kStartTemplate, 0, thickness, &wireAngle);
  } else {
    RewriteStartNote(*xy, CDecoder::kBottomStartTemplate, CNoteDecoder::kBottomStart, thickness, nullptr);
    if (CGeometry* uv = doc->FindGeometry(m_strUVName)) {
      SetContourZ(*uv, true, thickness);
      RewriteStartNote(*uv, CDecoder::kTopStartTemplate, 0, thickness, nullptr);
    }
  }
  if (m_nPilotMode == 1 && m_dPilotDistance > 0.0) {
    // The sign picks the side of the contour, and reversing the direction swaps it. With side -1
    // and a distance of 5 the offset is -5, or +5 when the direction is 1. In other pilot modes,
    // or with no distance, the start point stays as it was.
    double distance = m_nSide * m_dPilotDistance;
    if (m_nDirection == 1) distance = -distance;
    m_startPoint = xy->SetOffsetPilotNote(CDecoder::GetNoteText(CDecoder::kPilotTemplate), distance);
  }
}

// ---- Edit ---------------------------------------------------------------------------

int CNC_Goround::Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool) {
  // When the dialog was left to pick a contour, the document brings the result back here, with the
  // pick code in the high word of the state. It is stored before the fields are filled, so that
  // the reopened dialog shows the new name.
  if (auto* pick = dynamic_cast<CNcPickSource*>(doc)) {
    const DWORD state = pick->GetPickState();
    const CString name = pick->GetPickText();
    if (state && !name.IsEmpty()) {
      if ((state >> 16) == kGoroundPickXY) {
        m_strXYName = name;
        doc->GetContourPathInfo(name, m_xyPath);
      } else if ((state >> 16) == kGoroundPickUV) {
        m_strUVName = name;
        doc->GetContourPathInfo(name, m_uvPath);
      }
    }
  }
  pickMode = 0;
  CGoroundSheetFields fields;
  // The dialog works on its own set of values, so cancelling discards what was typed. A contour
  // picked above has already gone into the operation and stays.
  fields.values.CopyFields(*this);
  // The contour's note takes precedence over the stored thickness, since the note may have changed
  // since the last edit. The angle is taken from a plain start note alone, the kind a two-axis cut
  // uses.
  if (CGeometry* xy = doc ? doc->FindGeometry(m_strXYName) : nullptr) {
    CString text;
    const int kind = xy->GetStartNoteText(text);
    const CNoteDecoder note(text);
    if (kind == CNoteDecoder::kStart && (note.m_nFlags & CNoteDecoder::kHasAngle))
      fields.initialWireAngle = note.m_dAngle;
    if (!text.IsEmpty() && (note.m_nFlags & CNoteDecoder::kHasHeight)) fields.values.m_dThickness = note.m_dHeight;
  }
  const int result = RunNcDialog(doc, fields);
  if (result == NC_DIALOG_CANCEL) return result;
  // This must be compared before CopyFields overwrites the old thickness.
  const bool thicknessChanged = fields.values.m_dThickness != m_dThickness;
  // The points belong to the operation, not to the dialog, so they are put back after the copy.
  // That has to happen before UpdateContourNotes, which may set a new start point.
  const C3dPoint start = m_startPoint, spare = m_sparePoint;
  CopyFields(fields.values);
  m_startPoint = start;
  m_sparePoint = spare;
  UpdateContourNotes(doc, m_dThickness, fields.initialWireAngle);
  if (doc) doc->UpdateContourHeights();
  ResetPaths();
  if (thicknessChanged && doc) doc->UpdateAllViews(0, nullptr);
  // The values are already stored at this point, so they survive the pick and are there when Edit
  // is called again with its result.
  if (result == NC_DIALOG_PICK) {
    pickMode = fields.nPickCode;
    promptId = WEDM_TXT_PICK_CONTOUR;
  }
  return result;
}

// ---- Record -------------------------------------------------------------------------

void CNC_Goround::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order of these fields is the file format and must match LoadFields, followed by the
    // mirror flags and the wire angle. The leading zero is read back and ignored, and the second
    // spare value comes before the first in both directions.
    ar << uint32_t{0} << m_nMode << m_dThickness << m_dXYPlane << m_dUVPlane << m_dTagLength << m_nAlternate
       << m_dSpare2 << m_dSpare1 << m_nSide << m_nDirection << m_nFourAxis << m_nPilotMode << m_nLeadInType
       << m_nLeadOutType << m_nPredrill << m_dPilotDistance << m_dLeadInRadius << m_dLeadOutRadius
       << m_dLeadInWidth << m_dLeadOutWidth << m_strXYName << m_strUVName << m_nUVRotate << m_nUVScale
       << m_nUVTranslate << m_dUVScale << m_dUVAngle << m_nTeeth << m_dSpacing << m_nRepeatSub
       << m_nRepeatSubNumber << m_nMirrorX << m_nMirrorY << m_dWireAngle;
    StoreColumn(ar, m_dAllowance);
    StoreColumn(ar, m_nEnabledPass);
    StoreColumn(ar, m_nSetting1);
    StoreColumn(ar, m_nSetting2);
    StoreColumn(ar, m_nSetting3);
    StoreColumn(ar, m_nRegister);
    StoreColumn(ar, m_dFeed);
    m_xyPath.Serialize(ar);
    m_uvPath.Serialize(ar);
    for (C3dPoint* p : {&m_uvShift, &m_uvRotateCentre, &m_uvScaleCentre, &m_repeatCentre, &m_mirrorPoint,
                        &m_startPoint, &m_sparePoint})
      p->Serialize(ar);
    return;
  }
  // Read into a copy so that a damaged record leaves the operation as it was.
  CNC_Goround read;
  // The two layouts cannot be told apart by their content, so the choice rests on the schema set
  // beforehand.
  if (LoadingSchema() <= kOlderSchema) {
    read.SerializeOlder(ar);
  } else {
    uint32_t word = 0;
    ar >> word;
    read.LoadFields(ar);
    ar >> read.m_nMirrorX >> read.m_nMirrorY >> read.m_dWireAngle;
    // An angle beyond the limit is replaced by 0 instead of failing the whole record; the limits
    // themselves are accepted.
    if (read.m_dWireAngle < -kMaxWireAngle || read.m_dWireAngle > kMaxWireAngle) read.m_dWireAngle = 0.0;
    read.LoadPassTable(ar, true);
    read.m_xyPath.Serialize(ar);
    read.m_uvPath.Serialize(ar);
    for (C3dPoint* p : {&read.m_uvShift, &read.m_uvRotateCentre, &read.m_uvScaleCentre, &read.m_repeatCentre,
                        &read.m_mirrorPoint, &read.m_startPoint, &read.m_sparePoint})
      p->Serialize(ar);
  }
  CopyFields(read);
}

// Unlike SetDefaults this leaves the finish pass disabled too, so that a pass missing from a short
// column loads as zero and not as a default.
void CNC_Goround::ZeroPassTable() {
  for (int i = 0; i < kPasses; ++i) {
    m_dAllowance[i] = m_dFeed[i] = 0.0;
    m_nEnabledPass[i] = m_nSetting1[i] = m_nSetting2[i] = m_nSetting3[i] = m_nRegister[i] = 0;
  }
}

// Both record layouts begin their fields with this sequence, so a field added here would shift the
// reading of older records as well. Fields of the current layout alone are read in Serialize after
// this call.
void CNC_Goround::LoadFields(CArchive& ar) {
  ar >> m_nMode >> m_dThickness >> m_dXYPlane >> m_dUVPlane >> m_dTagLength >> m_nAlternate >> m_dSpare2 >>
      m_dSpare1 >> m_nSide >> m_nDirection >> m_nFourAxis >> m_nPilotMode >> m_nLeadInType >> m_nLeadOutType >>
      m_nPredrill >> m_dPilotDistance >> m_dLeadInRadius >> m_dLeadOutRadius >> m_dLeadInWidth >> m_dLeadOutWidth >>
      m_strXYName >> m_strUVName >> m_nUVRotate >> m_nUVScale >> m_nUVTranslate >> m_dUVScale >> m_dUVAngle >>
      m_nTeeth >> m_dSpacing >> m_nRepeatSub >> m_nRepeatSubNumber;
}

// The table is cleared first because LoadColumn may fill just part of a column. Without the feed
// column the feeds stay 0.
void CNC_Goround::LoadPassTable(CArchive& ar, bool withFeed) {
  ZeroPassTable();
  LoadColumn(ar, m_dAllowance);
  LoadColumn(ar, m_nEnabledPass);
  LoadColumn(ar, m_nSetting1);
  LoadColumn(ar, m_nSetting2);
  LoadColumn(ar, m_nSetting3);
  LoadColumn(ar, m_nRegister);
  if (withFeed) LoadColumn(ar, m_dFeed);
}

// Here the first word is a real version number that decides which parts follow. The wire angle and
// the start and spare points are not in this layout and keep the values of the new object that
// Serialize reads into.
void CNC_Goround::SerializeOlder(CArchive& ar) {
  uint32_t version = 0;
  ar >> version;
  LoadFields(ar);
  LoadPassTable(ar, version > kOlderFeedVersion);
  m_xyPath.Serialize(ar);
  m_uvPath.Serialize(ar);
  for (C3dPoint* p : {&m_uvShift, &m_uvRotateCentre, &m_uvScaleCentre, &m_repeatCentre}) p->Serialize(ar);
  // The mirror flags sit behind the points in this layout, next to the mirror point, and not
  // behind the plain fields as in the current one.
  if (version & kOlderMirrorBit) {
    ar >> m_nMirrorX >> m_nMirrorY;
    m_mirrorPoint.Serialize(ar);
  } else {
    m_nMirrorX = m_nMirrorY = 0;
    m_mirrorPoint = C3dPoint(0.0, 0.0, 0.0);
  }
}

// ---- Texts --------------------------------------------------------------------------

void CNC_Goround::GetOpName(CString& text) { text = LoadResString(WEDM_TXT_GOROUND); }

// A two-axis cut on PART1 gives "(2 axis) PART1". With four axes the UV name follows the XY name.
void CNC_Goround::GetOpParameters(CString& text) {
  if (m_nFourAxis)
    text = CString::Formatted("(4 axis) %s %s", m_strXYName.GetString(), m_strUVName.GetString());
  else
    text = CString::Formatted("(2 axis) %s", m_strXYName.GetString());
}

void CNC_Goround::GetOpDescription(CString& text) {
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  text = CString::Formatted("%s %s", name.GetString(), parameters.GetString());
}

// ---- Copy ---------------------------------------------------------------------------

CNC_Data* CNC_Goround::Clone(IWireProgramDocument* doc) {
  auto* copy = static_cast<CNC_Goround*>(CloneWith([this] { return new CNC_Goround(*this); }));
  // A clipboard copy keeps the names of the original contours. They get contours of their own
  // later, when the clipboard's operation is cloned into a document.
  if (!copy || !doc) return copy;
  // Pasted into a document: the cut gets copies of its contours.
  std::unique_ptr<CNC_Goround> clone(copy);
  // These pointers own the copied contours until the document has accepted them, so an early
  // return frees whatever was not handed over.
  std::unique_ptr<CGeometry> contours[2];
  CString* names[2] = {&clone->m_strXYName, &clone->m_strUVName};
  // Every copy is made before any is added, so that a contour that
  // cannot be found or copied leaves the document as it was.
  for (int i = 0; i < 2; ++i) {
    // An empty name means that this contour is not part of the cut, as with the UV name of a
    // two-axis cut, and is no error.
    if (names[i]->IsEmpty()) continue;
    CGeometry* source = doc->FindGeometry(*names[i]);
    if (!source) return nullptr;
    contours[i].reset(source->Copy(true));
    if (!contours[i]) return nullptr;
  }
  for (int i = 0; i < 2; ++i) {
    if (!contours[i]) continue;
    // Both new names are derived from the original's XY name, the UV copy's too. The second name
    // is requested after the first contour was added, so the document can take that one into
    // account.
    const CString name = doc->MakeUniqueName(m_strXYName);
    contours[i]->m_strName = name;
    contours[i]->m_nDisplayFlags |= kPastedContour;
    *names[i] = name;
    if (!doc->AddGeometry(contours[i].get())) return nullptr;
    // Ownership is given up after AddGeometry has succeeded; releasing earlier would leak a
    // contour that the document refused.
    contours[i].release();
  }
  CPathInfo* paths[2] = {&clone->m_xyPath, &clone->m_uvPath};
  for (int i = 0; i < 2; ++i) {
    if (names[i]->IsEmpty()) continue;
    // The records copied from the original describe its contours, so they are fetched again under
    // the new names. One that cannot be fetched is reset, which leaves the lookup to Execute.
    if (!doc->GetContourPathInfo(*names[i], *paths[i])) paths[i]->Reset();
  }
  return clone.release();
}

// ---- Run ----------------------------------------------------------------------------

bool CNC_Goround::BuildList(IWireProgramDocument* doc, const CPathInfo& path, const CString& name, UINT wrongId,
                            CLinkList& list, const char* listName) {
  // The contour attached to the record is used first, and the document is searched by the record's
  // name when there is none.
  CGeometry* contour = path.GetContour();
  if (!contour && doc) contour = doc->FindGeometry(path.GetName());
  if (!contour) {
    Abort(WEDM_MSG_UNKNOWN_CONTOUR, path.GetName());
    return false;
  }
  // Guards against a record that belongs to a contour other than the one the operation names;
  // letter case does not matter. The wrong-contour message is shown without a name, any other id
  // with the record's name.
  if (path.GetName().CompareNoCase(name) != 0) {
    if (wrongId == WEDM_MSG_WRONG_CONTOUR)
      Abort(wrongId);
    else
      Abort(wrongId, path.GetName());
    return false;
  }
  list.SetName(listName);
  LinkContour(*this, doc, contour, &list);
  // Linking ran out of memory.
  if (g_AbortFlag) return false;
  // The contour is always linked in its own direction, and a reversed cut turns the finished list
  // round. The contour itself is not changed.
  if (m_nDirection == 1) list.Reverse();
  return true;
}

void CNC_Goround::Execute(IWireDisplay* view) {
  if (!BeginExecute()) return;
  // A current machine has to exist before an enabled operation is run, as the pointer is used
  // without a test.
  CMachineTool& machine = *GetCurrentMachine();
  // The machine takes its settings before the checks below, so they are in force even when the cut
  // is then refused.
  machine.SetPassSettings(m_nRegister, m_nSetting1, m_nSetting2, m_nSetting3, m_dFeed);
  machine.m_nTagEnabled = m_nEnabledPass[kTag];
  machine.m_nApproachEnabled = m_nEnabledPass[kApproach];
  if (m_dThickness == 0.0 || std::abs(m_dThickness) == kUnset) {
    Abort(WEDM_MSG_NO_THICKNESS);
    return;
  }
  // The planes are derived from the thickness on each run and replace the stored ones. The sign is
  // dropped: thicknesses of 20 and -20 both put the XY plane at 0 and the UV plane at 20.
  m_dXYPlane = 0.0;
  m_dUVPlane = std::abs(m_dThickness);
  IWireProgramDocument* doc = RunDocument(view);
  // A record is looked up just when its state is 0, and the result stays in the operation for the
  // next run. If the state is still 0 afterwards, the contour is unknown and the run is aborted.
  auto fill = [&](CPathInfo& path, const CString& name) {
    if (path.GetState() == 0 && doc) doc->GetContourPathInfo(name, path);
    if (path.GetState() == 0) {
      Abort(WEDM_MSG_UNKNOWN_CONTOUR, name);
      return false;
    }
    return true;
  };
  // A known contour in a state outside 1 to 3 is passed over without a message or an abort, and
  // with four axes one such contour is enough to skip the cut.
  auto cuttable = [](const CPathInfo& path) { return path.GetState() >= 1 && path.GetState() <= 3; };
  if (m_nFourAxis) {
    if (!fill(m_xyPath, m_strXYName) || !fill(m_uvPath, m_strUVName)) return;
    if (cuttable(m_xyPath) && cuttable(m_uvPath)) Execute4Axis(view);
  } else {
    if (!fill(m_xyPath, m_strXYName)) return;
    if (cuttable(m_xyPath)) Execute2Axis(view);
  }
}

void CNC_Goround::Execute2Axis(IWireDisplay* view) {
  CLinkList xy;
  if (!BuildList(RunDocument(view), m_xyPath, m_strXYName, WEDM_MSG_WRONG_CONTOUR, xy, "XYgeometry")) return;
  // The null second list tells the path generator that there is no UV contour.
  GoroundPath(*this, view, &xy, nullptr);
  xy.Clear();
}

// Both lists must be complete before the generator is called, since it works on the pair. The
// unknown-contour id is passed for a mismatch too, so the message names the contour concerned,
// which matters with two of them.
void CNC_Goround::Execute4Axis(IWireDisplay* view) {
  IWireProgramDocument* doc = RunDocument(view);
  CLinkList xy, uv;
  if (!BuildList(doc, m_xyPath, m_strXYName, WEDM_MSG_UNKNOWN_CONTOUR, xy, "XYgeometry")) return;
  if (!BuildList(doc, m_uvPath, m_strUVName, WEDM_MSG_UNKNOWN_CONTOUR, uv, "UVgeometry")) {
    xy.Clear();
    return;
  }
  GoroundPath(*this, view, &xy, &uv);
  xy.Clear();
  uv.Clear();
}

}  // namespace wedm
