/*
 * Works out the box that a design fills and the line types scaled to it. GetExtents adds a margin
 * to GetDesignExtents, and CreateLineTypes takes a fortieth of the resulting width as its dash
 * unit. The list owns its line types until ClearLineTypes deletes them.
 */
#include <algorithm>

#include "display/CLineType.h"
#include "gearsdoc/GearsDoc.h"

namespace zovor {

C3dRect CGearsDoc::GetDesignExtents(bool singleTooth) const {
  if (!m_HasDesign) return C3dRect(C3dPoint(-5, -5), C3dPoint(5, 5));
  if (m_Designer.m_GearType == kGearWheel && !singleTooth) {
    const double ro = m_Designer.m_TipDiameter / 2.0;
    return C3dRect(C3dPoint(-ro, -ro), C3dPoint(ro, ro));
  }
  C3dRect box;
  box.Invalidate();
  for (const C3dBase* span : m_ProfileList) box += span->BoxSpan();
  // The list holds one tooth, so the box is widened for the rest: 4 teeth of module 1 add 3.5 pi,
  // about 11.
  if (m_Designer.m_GearType != kGearWheel && !singleTooth && !m_ProfileList.IsEmpty())
    box.high.x += (m_Designer.m_Teeth - 0.5) * RackPitch();
  return box;
}

C3dRect CGearsDoc::GetExtents(bool singleTooth) const {
  C3dRect box = GetDesignExtents(singleTooth);
  box.InflateRect(0.05 * std::max(box.Width(), box.Height()));
  return box;
}

double CGearsDoc::RackPitch() const { return kPi * m_Designer.m_Module; }

void CGearsDoc::CreateLineTypes() {
  // A filled list is kept with its old dash lengths until it is cleared.
  if (!m_LineTypes.IsEmpty()) return;
  const double d = GetExtents(m_SingleTooth != 0).Width() / 40.0;
  auto* dashed = new CLineType;
  dashed->SetName("DASHDOTDOT");
  dashed->SetPatternName("Dash-Dot-Dot Line");
  const double pattern[6] = {0.5 * d, -0.1 * d, 0.1 * d, -0.1 * d, 0.1 * d, -0.1 * d};
  dashed->SetPattern(6, pattern);
  m_LineTypes.AddTail(dashed);
  auto* solid = new CLineType;
  solid->SetName("SOLID");
  solid->SetPatternName("Solid line");
  m_LineTypes.AddTail(solid);
}

void CGearsDoc::ClearLineTypes() {
  while (!m_LineTypes.IsEmpty()) delete m_LineTypes.RemoveHead();
}

}  // namespace zovor
