// Picking, display names and the drawings of a wire-EDM contour.
#include "core/StringTable.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/WireDevice.h"
#include "wedm/geometry/WireDocument.h"
#include "wedm/geometry/WireSettings.h"

namespace wedm {

// Picks, names and draws a contour by walking its span list in order. HitTest, Draw and
// DrawWithNotes give up at once when the kShown bit is clear, while DrawOutline does not look at
// it. A label takes its wording from the document: GetListName reaches the document through the
// device, and GetDisplayName asks it which role the contour plays.
int CGeometry::HitTest(const C3dPoint& p, C3dPoint& found, double& distance) const {
  if ((m_nDisplayFlags & kShown) == 0) return 0;
  int hit = 0;
  for (const C3dBase* span : m_Spans) hit |= span->NearPoint(distance, p, found, 0);
  return hit;
}

CString CGeometry::GetDisplayName(IWireContourDocument& doc) const {
  double z1 = 0.0, z2 = 0.0;
  UINT id = 0;
  // Asking for the heights makes the document set them on its contour.
  switch (doc.GetContourPlane(const_cast<CGeometry&>(*this), &z1, &z2)) {
    case IWireContourDocument::kUnused: id = IDS_WIRE_CONTOUR_UNUSED; break;
    case IWireContourDocument::kTwoAxis: id = IDS_WIRE_CONTOUR_2AXIS; break;
    case IWireContourDocument::kXYContour: id = IDS_WIRE_CONTOUR_XY; break;
    case IWireContourDocument::kUVContour: id = IDS_WIRE_CONTOUR_UV; break;
    default: return m_strName;
  }
  CString name;
  AfxFormatString1(name, id, m_strName.GetString());
  return name;
}

// A device without a document gives an empty name, not the bare contour name.
CString CGeometry::GetListName(const IWireDevice& device) const {
  IWireContourDocument* doc = device.GetDocument();
  return doc ? GetDisplayName(*doc) : CString();
}

void CGeometry::Draw(IWireDevice& device, int flags) const {
  if ((m_nDisplayFlags & kShown) == 0) return;
  int colourNumber = wire_defaults::kContourColour;
  if (flags & kDrawXY) colourNumber = wire_defaults::kXYContourColour;
  else if (flags & kDrawUV) colourNumber = wire_defaults::kUVContourColour;
  const COLORREF colour = device.GetScreenColor(colourNumber);
  device.SetROP2(IWireDevice::kCopyPen);
  int count = 0;
  for (const C3dBase* span : m_Spans) {
    // Notes do not advance the count, so a note is drawn with the number of the path span before
    // it, or 0 ahead of the first.
    if (!IsNoteSpan(*span)) ++count;
    const IWireDevice::PenHandle previous = device.SelectPen(0, 0.0, colour);
    device.DrawEntityEx(*span, flags, m_dWorkSurface, m_dDepth, count, m_strName);
    device.RestorePen(previous);
  }
}

void CGeometry::DrawOutline(IWireDevice& device, int flags) const {
  for (const C3dBase* span : m_Spans) device.DrawEntity(*span, flags, m_dWorkSurface);
}

// Draws in two passes, path spans in the given colour and then notes in the note colour, each pass
// with its own count from 1. The second height passed on is z - depth: z 10 with depth 4 gives 6.
void CGeometry::DrawWithNotes(IWireDevice& device, COLORREF colour, int flags, double z, double depth) const {
  if ((m_nDisplayFlags & kShown) == 0) return;
  const IWireDevice::PenHandle previous = device.SelectPen(0, 0.0, colour);
  const CString label = (flags & kDrawBareName) ? m_strName : GetListName(device);
  int count = 0;
  for (const C3dBase* span : m_Spans)
    if (!IsNoteSpan(*span)) device.DrawEntityEx(*span, flags, z, z - depth, ++count, label);
  device.SelectPen(0, 0.0, device.GetScreenColor(wire_defaults::kNoteColour));
  count = 0;
  for (const C3dBase* span : m_Spans)
    if (IsNoteSpan(*span)) device.DrawEntityEx(*span, flags | IWireDevice::kNoteFlag, z, z - depth, ++count, label);
  // Puts back the pen from before the first SelectPen; what the second one returned is dropped on
  // purpose of this single restore.
  device.RestorePen(previous);
}

}  // namespace wedm
