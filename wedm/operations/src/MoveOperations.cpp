// Goto, Gohome, Origin and Guides.
#include "wedm/operations/MoveOperations.h"

#include "OperationHelpers.h"

#include "core/CArchive.h"
#include "core/StringTable.h"
#include "toolpath/Affine.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/WireDisplay.h"
#include "wedm/engine/WireProgramDocument.h"

namespace wedm {

IMPLEMENT_SERIAL(CNC_Goto, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Gohome, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Origin, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Guides, CNC_Data, 1)

// ---- Goto ---------------------------------------------------------------------------

CNC_Goto::CNC_Goto(const C3dPoint& p, int rapid) : m_xy(p), m_uv(p), m_nRapid(rapid) {}

// Both branches must go through the same fields in the same order. The leading word is not used
// after loading, but it has to be read to keep the rest in step.
void CNC_Goto::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << uint32_t{0} << m_nRapid << m_nIncremental;
    m_xy.Serialize(ar);
    m_uv.Serialize(ar);
    return;
  }
  // Loading goes through locals, so a read that throws part way leaves the operation as it was.
  uint32_t word = 0;
  int32_t rapid = 0, incremental = 0;
  C3dPoint xy, uv;
  ar >> word >> rapid >> incremental;
  xy.Serialize(ar);
  uv.Serialize(ar);
  m_nRapid = rapid;
  m_nIncremental = incremental;
  m_xy = xy;
  m_uv = uv;
}

// Fills the dialog from the operation and stores the answer on OK and on a pick request alike, so
// that values typed before going off to pick are still there when the dialog is opened again.
// pickMode starts at 0, and only a pick request sets it and promptId.
int CNC_Goto::Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool) {
  pickMode = 0;
  CGotoDlgFields fields;
  fields.x = m_xy.x;
  fields.y = m_xy.y;
  fields.u = m_uv.x;
  fields.v = m_uv.y;
  fields.rapid = m_nRapid != 0;
  fields.absolute = m_nIncremental == 0;
  // A picked point is offered as both targets, absolute; a cancel keeps
  // the operation as it was.
  C3dPoint picked;
  if (GetPickedPoint(doc, true, picked)) {
    fields.x = fields.u = picked.x;
    fields.y = fields.v = picked.y;
    fields.absolute = true;
  }
  const int result = RunNcDialog(doc, fields);
  if (result == NC_DIALOG_CANCEL) return result;
  // Only X and Y come from the dialog; Z becomes 0 whatever it was before.
  m_xy = C3dPoint(fields.x, fields.y, 0.0);
  m_uv = C3dPoint(fields.u, fields.v, 0.0);
  m_nRapid = fields.rapid ? 1 : 0;
  m_nIncremental = fields.absolute ? 0 : 1;
  if (result == NC_DIALOG_PICK) {
    pickMode = fields.nPickCode;
    promptId = WEDM_TXT_PICK_POINT;
  }
  return result;
}

// Moves both wire ends from where the machine has them now. An absolute goto draws nothing if XY
// and UV are both already at their targets; if just one of them differs, the move is made.
void CNC_Goto::Execute(IWireDisplay*) {
  if (!BeginExecute()) return;
  CMachineTool& machine = *GetCurrentMachine();
  const C3dPoint currentXY = machine.m_xy, currentUV = machine.m_uv;
  C3dPoint xy, uv;
  // An incremental goto adds its points to the present position: from X10 Y5 a step of 2, -1 ends
  // at X12 Y4. It bypasses the repeat transforms, being a distance and not a place, and is drawn
  // even when the step is zero.
  if (m_nIncremental) {
    xy = currentXY + m_xy;
    uv = currentUV + m_uv;
  } else {
    // Compared before any transform.
    if (currentXY.Distance(m_xy) <= kSamePosition && currentUV.Distance(m_uv) <= kSamePosition) return;
    xy = m_xy;
    uv = m_uv;
    for (C3dPoint* p : {&xy, &uv}) {
      RepeatCopyTransform().TransformPoint(*p);
      RepeatShapeTransform().TransformPoint(*p);
    }
  }
  machine.DrawWireMove(xy, uv, m_nRapid != 0, 0);
}

void CNC_Goto::GetOpName(CString& text) { text = LoadResString(WEDM_TXT_GOTO); }

void CNC_Goto::GetOpParameters(CString& text) {
  // Each number is padded to at least ten characters, so 12.5 appears as three blanks and 12.5000
  // and the columns line up in a listing.
  text = CString::Formatted("X%10.4f Y%10.4f U%10.4f V%10.4f%s %s", m_xy.x, m_xy.y, m_uv.x, m_uv.y,
                            m_nRapid ? "Rapid" : "", m_nIncremental ? "Inc" : "Abs");
}

void CNC_Goto::GetOpDescription(CString& text) {
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  text = CString::Formatted("%s%s %s", m_nRapid ? "Rapid " : "", name.GetString(), parameters.GetString());
}

// The lambda fixes the concrete type to be copied, which is why each operation class needs a Clone
// of its own.
CNC_Data* CNC_Goto::Clone(IWireProgramDocument*) {
  return CloneWith([this] { return new CNC_Goto(*this); });
}

// ---- Gohome -------------------------------------------------------------------------

void CNC_Gohome::Serialize(CArchive& ar) {
  // There are no fields to save, yet one word is written and read back, so storing and loading
  // advance the archive by the same amount.
  uint32_t word = 0;
  if (ar.IsStoring())
    ar << word;
  else
    ar >> word;
}

// Nothing from the dialog is stored and no pick is offered, so the result is simply passed on and
// pickMode stays 0.
int CNC_Gohome::Edit(IWireProgramDocument* doc, int& pickMode, int&, bool) {
  pickMode = 0;
  CGohomeDlgFields fields;
  return RunNcDialog(doc, fields);
}

void CNC_Gohome::Execute(IWireDisplay* view) {
  if (!BeginExecute()) return;
  CMachineTool& machine = *GetCurrentMachine();
  machine.BeginOperation(view);
  machine.GoHome();
}

void CNC_Gohome::GetOpName(CString& text) { text = LoadResString(WEDM_TXT_GOHOME); }

CNC_Data* CNC_Gohome::Clone(IWireProgramDocument*) {
  return CloneWith([this] { return new CNC_Gohome(*this); });
}

// ---- Origin -------------------------------------------------------------------------

void CNC_Origin::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << uint32_t{0} << m_nRegister;
    m_point.Serialize(ar);
    return;
  }
  uint32_t word = 0;
  int32_t reg = 0;
  C3dPoint point;
  ar >> word >> reg;
  point.Serialize(ar);
  m_nRegister = reg;
  m_point = point;
}

int CNC_Origin::Edit(IWireProgramDocument* doc, int& pickMode, int& promptId, bool) {
  pickMode = 0;
  COriginDlgFields fields;
  // point starts as the stored origin, and GetPickedPoint leaves it alone when it returns false,
  // so the result needs no check. Passing false accepts a pick of any kind, where CNC_Goto sets
  // pointOnly.
  C3dPoint point = m_point;
  GetPickedPoint(doc, false, point);
  // U and V show the same values as X and Y but are not read back, since an origin holds a single
  // point.
  fields.x = fields.u = point.x;
  fields.y = fields.v = point.y;
  fields.reg = m_nRegister;
  const int result = RunNcDialog(doc, fields);
  if (result == NC_DIALOG_CANCEL) return result;
  m_point = C3dPoint(fields.x, fields.y, 0.0);
  m_nRegister = fields.reg;
  if (result == NC_DIALOG_PICK) {
    pickMode = fields.nPickCode;
    promptId = WEDM_TXT_PICK_POINT;
  }
  return result;
}

void CNC_Origin::Execute(IWireDisplay*) {
  if (!BeginExecute()) return;
  GetCurrentMachine()->SetOrigin(m_point, m_nRegister);
}

void CNC_Origin::GetOpName(CString& text) { text = LoadResString(WEDM_TXT_ORIGIN); }

void CNC_Origin::GetOpParameters(CString& text) {
  text = CString::Formatted("X%10.4f Y%10.4f Register %d", m_point.x, m_point.y, m_nRegister);
}

void CNC_Origin::GetOpDescription(CString& text) {
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  text = CString::Formatted("%s %s", name.GetString(), parameters.GetString());
}

CNC_Data* CNC_Origin::Clone(IWireProgramDocument*) {
  return CloneWith([this] { return new CNC_Origin(*this); });
}

// ---- Guides -------------------------------------------------------------------------

void CNC_Guides::Serialize(CArchive& ar) {
  // The leading word is 1 here, while the other operations in this group write 0. Loading reads it
  // without branching on it.
  if (ar.IsStoring()) {
    ar << uint32_t{1} << m_dThickness << m_dXYGuide << m_dUVGuide;
    return;
  }
  uint32_t word = 0;
  double thickness = 0.0, xyGuide = 0.0, uvGuide = 0.0;
  ar >> word >> thickness >> xyGuide >> uvGuide;
  m_dThickness = thickness;
  m_dXYGuide = xyGuide;
  m_dUVGuide = uvGuide;
}

int CNC_Guides::Edit(IWireProgramDocument* doc, int& pickMode, int&, bool) {
  pickMode = 0;
  CGuidesDlgFields fields;
  fields.thickness = m_dThickness;
  fields.xyGuide = m_dXYGuide;
  fields.uvGuide = m_dUVGuide;
  const int result = RunNcDialog(doc, fields);
  // Only OK stores the values. There is no pick to leave the dialog for, so any other result keeps
  // the operation as it was.
  if (result == NC_DIALOG_OK) {
    m_dThickness = fields.thickness;
    m_dXYGuide = fields.xyGuide;
    m_dUVGuide = fields.uvGuide;
  }
  return result;
}

void CNC_Guides::Execute(IWireDisplay* view) {
  if (!BeginExecute()) return;
  CMachineTool& machine = *GetCurrentMachine();
  machine.BeginOperation(view);
  // GoroundPath makes the same call with its own thickness and the guides from the document's
  // setup, so the values set here last no longer than the next contour cut.
  machine.SetWireGuides(m_dThickness, m_dXYGuide, m_dUVGuide);
}

void CNC_Guides::GetOpName(CString& text) { text = LoadResString(WEDM_TXT_GUIDES); }

void CNC_Guides::GetOpParameters(CString& text) {
  text = CString::Formatted("Thickness %10.4f XY guide %10.4f UV guide %10.4f", m_dThickness, m_dXYGuide,
                            m_dUVGuide);
}

CNC_Data* CNC_Guides::Clone(IWireProgramDocument*) {
  return CloneWith([this] { return new CNC_Guides(*this); });
}

}  // namespace wedm
