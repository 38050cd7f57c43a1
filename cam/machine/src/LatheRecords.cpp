#include "machine/LatheRecords.h"

#include <cstdint>

#include "core/CArchive.h"
#include "display/C3dView.h"
#include "display/ScreenStyle.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"

IMPLEMENT_SERIAL(CTailstock, CObject, 1)
IMPLEMENT_SERIAL(CChuck, CObject, 1)

namespace {

ITailstockDrawingLoader* g_pLoader = nullptr;

constexpr uint32_t kStoredVersion = 1;

// The stored form both records share. Loading reads into copies and takes
// them only when the whole record was read.
void SerializeLatheRecord(CArchive& ar, int& state, double& z, CString& name, CGeometry& outline) {
  if (ar.IsStoring()) {
    ar << kStoredVersion << static_cast<int32_t>(state) << z << name;
    // Version 1 is odd: an empty name goes without its outline.
    if (!name.IsEmpty()) outline.Serialize(ar);
    return;
  }
  uint32_t version = 0;
  int32_t readState = 0;
  double readZ = 0.0;
  CString readName;
  ar >> version >> readState >> readZ >> readName;
  CGeometry readOutline;
  const bool withOutline = (version & 1u) == 0 || !readName.IsEmpty();
  if (withOutline) readOutline.Serialize(ar);
  state = readState;
  z = readZ;
  name = readName;
  outline = readOutline;
}

// Draws the outline with its origin at (z, 0, 0) in copy mode: in the
// contour colour, or the background colour to erase it.
void DrawOutline(const CGeometry& outline, double z, C3dView& view, BOOL bErase) {
  const COLORREF colour = CScreenStyle::GetColor(bErase ? SCREEN_BACKGROUND : SCREEN_CONTOURS);
  const int oldRop = view.SetROP2(R2_COPYPEN);
  CPen* oldPen = view.SetLinePen(nullptr, 0.5, colour);
  view.SetPlacement(C3dPoint(z, 0.0, 0.0));
  for (const C3dBase* span : outline.m_Spans) view.DrawEntity(*span, 0);
  view.ClearPlacement();
  view.SelectPen(oldPen);
  view.SetROP2(oldRop);
}

}  // namespace

ITailstockDrawingLoader* SetTailstockDrawingLoader(ITailstockDrawingLoader* loader) {
  ITailstockDrawingLoader* previous = g_pLoader;
  g_pLoader = loader;
  return previous;
}

// ---- tailstock

CTailstock::CTailstock() {
  m_Outline.RemoveAllSpans();
  Reset();
}

void CTailstock::Reset() {
  m_nAdvanced = 0;
  m_dZPosition = kRetractedZ;
}

void CTailstock::Clear() {
  Reset();
  m_strDrawingName.Empty();
  m_Outline.RemoveAllSpans();
}

void CTailstock::SetDrawing(const char* name) {
  Clear();
  if (!name || !*name) return;
  m_strDrawingName = name;
  if (LoadDrawing()) m_Outline.m_strName = m_strDrawingName;
}

BOOL CTailstock::LoadDrawing() {
  if (!g_pLoader) return FALSE;
  return g_pLoader->LoadTailstockDrawing(m_strDrawingName, m_Outline);
}

void CTailstock::SetTailstockState(int advanced, double z) {
  m_nAdvanced = advanced;
  m_dZPosition = z;
}

void CTailstock::Draw(CMachineTool& machine, C3dView* view, BOOL bErase) const {
  if (!view || machine.GetMachineType() != MACHINE_LATHE || !m_nAdvanced) return;
  DrawOutline(m_Outline, m_dZPosition, *view, bErase);
}

void CTailstock::Serialize(CArchive& ar) {
  SerializeLatheRecord(ar, m_nAdvanced, m_dZPosition, m_strDrawingName, m_Outline);
}

// ---- chuck

CChuck::CChuck() { m_Outline.RemoveAllSpans(); }

void CChuck::Clear() { m_Outline.RemoveAllSpans(); }

void CChuck::Draw(CMachineTool& machine, C3dView* view, BOOL bErase) const {
  if (!view || machine.GetMachineType() != MACHINE_LATHE || m_Outline.GetCount() == 0) return;
  DrawOutline(m_Outline, m_dZPosition, *view, bErase);
}

void CChuck::Serialize(CArchive& ar) {
  SerializeLatheRecord(ar, m_nState, m_dZPosition, m_strDrawingName, m_Outline);
}

void RegisterLatheRecordClasses() {
  // The outlines are stored with the spans' classes.
  RegisterGeometryClasses();
  CRuntimeClass::Register({RUNTIME_CLASS(CTailstock), RUNTIME_CLASS(CChuck)});
}
