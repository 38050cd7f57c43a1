/*
 * Places a bitmap in the drawing as a rectangle kept as a corner point, a width, a height and an
 * angle in degrees about that corner. GetCorners turns these values into four points, from which
 * drawing, picking and grips work; Stretch moves the points and turns them back into the stored
 * values. The bitmap is shared through a use count, which SetBitmap and Serialize raise and
 * ReleaseBitmap lowers. An unturned picture is drawn straight from the bitmap, a turned one from a
 * decoded copy kept for the next drawing.
 */
#include "cadentities/VelderImage.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "cadmodel/VelderLayer.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "display/C3dView.h"
#include "display/CLineType.h"
#include "display/Dib.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/ClipPolygon.h"

using namespace velder;

IMPLEMENT_SERIAL(CVelderImage, CObject, 0)

namespace {

constexpr double kDegToRad = 0.017453292519943;
constexpr double kRadToDeg = 57.295779513082;
constexpr double kHalfPi = 1.5707963267948966;
// All four corner bits together; Stretch moves the picture as a whole when it finds them all
// picked.
constexpr WORD kAllCorners = 0xF0;

WORD CornerBit(int i) { return static_cast<WORD>(CVelderImage::kPickCorner0 << i); }

}  // namespace

// A decoded turned picture with the bitmap, angle and background it was made for. GetTurnedCopy
// compares these three to decide whether the picture still serves.
struct CVelderImage::TurnedCopy {
  const CDib* dib = nullptr;
  double angle = 0.0;
  COLORREF background = 0;
  CDibPicture picture;
};

CVelderImage::CVelderImage() : CVelderData(nullptr, nullptr, -1, kStateLive) { Reset(); }

CVelderImage::CVelderImage(const C3dPoint& position, CDib* dib) : CVelderData(nullptr, nullptr, -1, kStateLive) {
  Reset();
  m_ptPos = position;
  SetBitmap(dib);
  // Pixels times 1000 over pixels per metre gives the size in millimetres: 600 pixels at 3000 per
  // metre make 200. Without a resolution m_bSized stays 0 and the first Draw sets the size; until
  // then width and height are 0 and the four corners coincide.
  if (dib && dib->GetXPelsPerMeter() > 0 && dib->GetYPelsPerMeter() > 0) {
    m_dWidth = dib->GetWidth() * 1000.0 / dib->GetXPelsPerMeter();
    m_dHeight = dib->GetHeight() * 1000.0 / dib->GetYPelsPerMeter();
    m_bSized = 1;
  }
}

CVelderImage::CVelderImage(const CVelderImage& other)
    : CVelderData(other),
      m_ptPos(other.m_ptPos),
      m_dWidth(other.m_dWidth),
      m_dHeight(other.m_dHeight),
      m_dAngle(other.m_dAngle),
      m_dLineWidth(other.m_dLineWidth),
      m_nFlags(other.m_nFlags),
      m_bSized(other.m_bSized),
      m_strLabel(other.m_strLabel),
      m_pLineType(other.m_pLineType) {
  SetColour(other.GetColour());
  // The copy takes a use of its own on the same bitmap. The turned copy is not taken over and is
  // made anew when needed.
  SetBitmap(other.m_pDib);
}

CVelderImage::~CVelderImage() { ReleaseBitmap(); }

void CVelderImage::Reset() {
  m_dWidth = m_dHeight = m_dAngle = m_dLineWidth = 0.0;
  ReleaseBitmap();
  m_pLineType = nullptr;
  m_nFlags = kKeepAspect;
  m_bSized = 0;
}

void CVelderImage::ReleaseBitmap() {
  if (m_pDib) m_pDib->ReleaseUse();
  m_pDib = nullptr;
}

void CVelderImage::SetBitmap(CDib* dib) {
  // Setting the bitmap already held must change nothing: releasing it first could give up its last
  // use before the new one is added.
  if (dib == m_pDib) return;
  // The turned copy knows its bitmap only by address, which a later bitmap may get again, so it is
  // dropped along with the old one.
  m_pTurned.reset();
  ReleaseBitmap();
  m_pDib = dib;
  if (m_pDib) m_pDib->AddUse();
}

// Corner 0 is the position, 1 lies along the width, 2 is opposite and 3 lies along the height. At
// (10,20) with width 4 and height 2 they are (10,20), (14,20), (14,22) and (10,22). Stretch relies
// on this order: i+2 is the opposite corner, i+1 and i+3 are the neighbours, modulo 4. The turn is
// about corner 0, which therefore stays put.
void CVelderImage::GetCorners(C3dPoint corners[4], int turned) const {
  corners[0] = m_ptPos;
  corners[1] = C3dPoint(m_ptPos.x + m_dWidth, m_ptPos.y, m_ptPos.z);
  corners[2] = C3dPoint(m_ptPos.x + m_dWidth, m_ptPos.y + m_dHeight, m_ptPos.z);
  corners[3] = C3dPoint(m_ptPos.x, m_ptPos.y + m_dHeight, m_ptPos.z);
  if (turned && m_dAngle != 0.0)
    for (int i = 1; i < 4; ++i) corners[i].Rotate(m_dAngle * kDegToRad, m_ptPos);
}

// ---- Archive ----------------------------------------------------------------------

void CVelderImage::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The 1.0 between angle and line width is a fixed field of the record. Reading takes it into a
    // local and drops it, but it must stay so that the later fields line up.
    ar << static_cast<int32_t>(m_bSized) << m_dWidth << m_dHeight << m_dAngle << 1.0 << m_dLineWidth
       << static_cast<int32_t>(m_nFlags) << m_strLabel;
    ar << m_pDib;
    ar << m_pLineType;
    C3dPoint pos = m_ptPos;
    pos.Serialize(ar);
    CVelderData::Serialize(ar);
    return;
  }
  // The image's own fields are read into locals and assigned after the base part has been read, so
  // an exception on the way leaves them as they were.
  int32_t sized = 0, flags = 0;
  double width = 0, height = 0, angle = 0, one = 0, lineWidth = 0;
  CString label;
  CDib* dib = nullptr;
  CLineType* lineType = nullptr;
  C3dPoint pos;
  ar >> sized >> width >> height >> angle >> one >> lineWidth >> flags >> label;
  if (sized != 0 && sized != 1) AfxThrowUserException();
  // Only the three lowest flag bits may be set; a record with flags 8, for instance, is refused.
  if (flags & ~0x7) AfxThrowUserException();
  ar >> dib;
  // Stops here on a null bitmap, because the AddUse at the end calls through the pointer without a
  // test.
  if (!dib) AfxThrowUserException();
  ar >> lineType;
  pos.Serialize(ar);
  CVelderData::Serialize(ar);
  m_bSized = sized;
  m_dWidth = width;
  m_dHeight = height;
  m_dAngle = angle;
  m_dLineWidth = lineWidth;
  m_nFlags = flags;
  m_strLabel = label;
  m_pLineType = lineType;
  m_ptPos = pos;
  ReleaseBitmap();
  m_pDib = dib;
  m_pDib->AddUse();
}

// ---- Entity interface -------------------------------------------------------------

C3dRect CVelderImage::BoxSpan() const {
  C3dPoint c[4];
  GetCorners(c, 1);
  // Grows from the point rectangle at corner 0. For a turned picture the box is larger than the
  // picture, and PointOnSpan and the whole-window selection work with this larger box.
  C3dRect box(c[0], c[0]);
  for (int i = 1; i < 4; ++i) box += c[i];
  return box;
}

C3dRect CVelderImage::GetExtent() const {
  C3dRect box = BoxSpan();
  // The line width is added on each side whether or not the frame flag is set.
  box.InflateRect(m_dLineWidth);
  return box;
}

void CVelderImage::SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) {
  m_dLineWidth = width;
  m_pLineType = lineType;
  SetLayer(layer);
  SetColour(colour);
}

void CVelderImage::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  width = m_dLineWidth;
  lineType = m_pLineType;
  layer = GetLayer();
  colour = GetColour();
}

void CVelderImage::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view || !IsShown(printing)) return;
  // A picture without a size takes the one its pixels cover in the first view that draws it, and
  // its angle becomes 0. This changes the entity from a const method, and later views at another
  // zoom keep the size. The absolute values allow for view axes that run the other way.
  if (m_bSized != 1 && m_pDib) {
    C3dPoint a, b;
    view->LogicalToWorld(0, 0, a);
    view->LogicalToWorld(m_pDib->GetWidth(), m_pDib->GetHeight(), b);
    m_dWidth = std::fabs(b.x - a.x);
    m_dHeight = std::fabs(b.y - a.y);
    m_bSized = 1;
    m_dAngle = 0.0;
  }
  const bool compressed = m_pDib && m_pDib->IsCompressed();
  COLORREF pen = GetEffectiveColour(colour, printing);
  int rop2 = R2_COPYPEN;
  DWORD rop = SRCCOPY;
  // Drawing twice with SRCINVERT and R2_XORPEN restores what was there before. A compressed bitmap
  // is copied plainly in each of the modes.
  if (mode == kDrawXor) {
    pen = view->m_crXor;
    rop2 = R2_XORPEN;
    rop = compressed ? SRCCOPY : SRCINVERT;
  } else if (mode == kDrawHighlight) {
    pen = kHighlightColour;
    rop = compressed ? SRCCOPY : DSTINVERT;
  }
  const bool frame = (m_nFlags & kFrame) != 0;
  // The direct way below can only fill a rectangle with sides along the view's axes, so an angle
  // of the picture or the transform, or a rotated view, goes through the turned copy.
  if (m_dAngle != 0.0 || (transform && transform->Angle != 0.0) || view->m_bRotated) {
    DrawTurned(view, transform, pen, rop2, rop, frame);
    return;
  }
  if (mode == 128) return;
  C3dPoint c[4];
  GetCorners(c, 1);
  if (transform)
    for (C3dPoint& p : c) transform->TransformPoint(p);
  if (m_pDib && !m_pDib->IsEmpty() && view->m_pDC) {
    int source[4] = {0, 0, m_pDib->GetWidth(), m_pDib->GetHeight()};
    int dest[4] = {};
    // ClipImageRect works on edges (left, top, right, bottom) while Draw wants sizes, hence the
    // differences: a dest of 10, 20, 110, 70 is drawn 100 wide and 50 high. Two opposite corners
    // are enough, since the picture is not turned here.
    if (view->ClipImageRect(c[0], c[2], source, dest, m_pDib->IsTopDown() ? TRUE : FALSE))
      m_pDib->Draw(view->m_pDC, dest[0], dest[1], dest[2] - dest[0], dest[3] - dest[1], source[0], source[1],
                   source[2] - source[0], source[3] - source[1], rop);
  }
  if (frame) DrawFrame(view, c, pen, rop2);
}

void CVelderImage::DrawFrame(C3dView* view, const C3dPoint c[4], COLORREF pen, int rop2) const {
  const int previousRop = view->SetROP2(rop2);
  CPen* previous = view->SetLinePen(m_pLineType, m_dLineWidth, pen);
  // The index modulo 4 closes the outline from corner 3 back to corner 0.
  for (int i = 0; i < 4; ++i) view->DrawLine(c[i], c[(i + 1) % 4]);
  view->SelectPen(previous);
  view->SetROP2(previousRop);
}

size_t CVelderImage::GetTurnedCopySize() const { return m_pTurned ? m_pTurned->picture.GetMemorySize() : 0; }

// The angle is in radians, unlike m_dAngle. Null means that there is nothing to draw. A bitmap
// that yields no picture leaves an empty copy behind, so that the same failing work is not
// repeated at each drawing.
const CVelderImage::TurnedCopy* CVelderImage::GetTurnedCopy(double angle, COLORREF background) const {
  if (m_pTurned && m_pTurned->dib == m_pDib && m_pTurned->angle == angle && m_pTurned->background == background)
    return m_pTurned->picture.IsEmpty() ? nullptr : m_pTurned.get();
  // The old copy goes before the new one is built, so that both do not take up memory together.
  m_pTurned.reset();
  if (!m_pDib) return nullptr;
  try {
    auto copy = std::make_unique<TurnedCopy>();
    copy->dib = m_pDib;
    copy->angle = angle;
    copy->background = background;
    // The turned bitmap is only needed until its pixels are decoded.
    if (std::unique_ptr<CDib> turned = m_pDib->CreateRotatedBitmap(angle, background)) copy->picture.Load(*turned);
    m_pTurned = std::move(copy);
  } catch (const std::bad_alloc&) {
    // Nothing is kept after a shortage of memory, so the next drawing tries again.
    return nullptr;
  }
  return m_pTurned->picture.IsEmpty() ? nullptr : m_pTurned.get();
}

void CVelderImage::DrawTurned(C3dView* view, const CAffine* transform, COLORREF pen, int rop2, DWORD rop,
                              bool frame) const {
  C3dPoint c[4];
  GetCorners(c, 1);
  for (C3dPoint& p : c) {
    if (transform) transform->TransformPoint(p);
    // The view's quarter turn acts on finished world points and so comes after the transform.
    if (view->m_bRotated) C3dView::Rotate90(&p);
  }
  // The frame goes under the picture and again over it; in XOR a frame
  // drawn twice would vanish, so there it is drawn once, over the picture.
  const bool xor2 = rop2 == R2_XORPEN;
  if (frame && !xor2) DrawFrame(view, c, pen, rop2);
  if (m_pDib && view->m_pDC) {
    // The turned bitmap is a larger upright rectangle; its parts outside the picture are filled
    // with the view's background colour, or white when the view has no brush.
    const COLORREF background = view->m_pBackBrush ? view->m_pBackBrush->GetColor() : RGB(255, 255, 255);
    // The angle is measured on the placed corners, so it already holds the picture's own angle,
    // the transform's and the view's quarter turn.
    if (const TurnedCopy* copy = GetTurnedCopy(c[0].Absang(c[1]), background)) {
      // The turned bitmap covers the upright box around the four corners, so that box is the
      // target and not the span between corners 0 and 2.
      C3dPoint low = c[0], high = c[0];
      for (const C3dPoint& p : c) {
        low.x = std::min(low.x, p.x), low.y = std::min(low.y, p.y);
        high.x = std::max(high.x, p.x), high.y = std::max(high.y, p.y);
      }
      const CDibPicture& picture = copy->picture;
      int source[4] = {0, 0, picture.GetWidth(), picture.GetHeight()};
      int dest[4] = {};
      if (view->ClipImageRect(low, high, source, dest, FALSE))
        picture.Draw(view->m_pDC, dest[0], dest[1], dest[2] - dest[0], dest[3] - dest[1], source[0], source[1],
                     source[2] - source[0], source[3] - source[1], rop, true);
    }
  }
  if (frame) DrawFrame(view, c, pen, rop2);
}

CVelderData* CVelderImage::CreateCopy() const {
  try {
    return new CVelderImage(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CVelderImage::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsVisible() || IsReadOnly()) return;
  C3dPoint c[4];
  GetCorners(c, 1);
  for (C3dPoint& p : c) {
    if (transform) transform->TransformPoint(p);
    view->DrawGrip(p);
  }
}

// On entry distance is the best found so far, and only a strictly nearer corner replaces it and
// found. With 5 on entry and corners at 7, 3, 4 and 9, the second corner wins with 3.
int CVelderImage::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  C3dPoint c[4];
  GetCorners(c, 1);
  int near = 0;
  for (const C3dPoint& p : c) {
    const double d = p.Distance(cursor);
    if (d < distance) {
      distance = d;
      found = p;
      near = 1;
    }
  }
  return near;
}

int CVelderImage::PointOnSpan(const C3dPoint& p) const { return BoxSpan().Contains(p) ? 1 : 0; }

int CVelderImage::PointNear(const C3dPoint& p, double* distance) const {
  if (!PointOnSpan(p)) return 0;
  // A point anywhere in the box counts as distance 0, not as its distance from an edge.
  if (distance) *distance = 0.0;
  return 1;
}

int CVelderImage::SelectByDistance(const C3dPoint& p, double distance) {
  C3dPoint c[4];
  GetCorners(c, 1);
  WORD pick = 0;
  for (int i = 0; i < 4; ++i)
    if (c[i].Distance(p) < distance) pick |= CornerBit(i);
  SetPick(pick);
  return pick;
}

int CVelderImage::SelectByFence(CClipPolygon* fence, int inside) {
  SetPick(0);
  if (!fence) return 0;
  C3dPoint c[4];
  GetCorners(c, 1);
  WORD pick = 0;
  // Only the low byte of inside counts: 0x100 tests for corners outside the fence, just as 0 does.
  for (int i = 0; i < 4; ++i)
    if ((inside & 0xFF) ? fence->IsInside(c[i]) : fence->IsOutside(c[i])) pick |= CornerBit(i);
  SetPick(pick);
  return pick;
}

int CVelderImage::SelectByWindow(C3dRect* window, int whole) {
  SetPick(0);
  if (!window) return 0;
  if (whole) {
    // The whole box must lie in the window here; otherwise each corner is picked by itself, so a
    // window over one corner picks that corner alone.
    if (window->Contains(BoxSpan())) SetPick(kPickAll);
    return GetPick();
  }
  C3dPoint c[4];
  GetCorners(c, 1);
  WORD pick = 0;
  for (int i = 0; i < 4; ++i)
    if (window->Contains(c[i])) pick |= CornerBit(i);
  SetPick(pick);
  return pick;
}

void CVelderImage::Stretch(const C3dPoint& offset, int mode) {
  // The picks set here remain after the call.
  if (mode & kStretchWhole) SetPick(static_cast<WORD>(GetPick() | kPickAll));
  C3dPoint c[4];
  GetCorners(c, 1);
  const WORD pick = GetPick();
  bool moved = false;
  if ((pick & 0xFF) == 0xFF || (pick & kAllCorners) == kAllCorners) {
    for (C3dPoint& p : c) p.OffsetXY(offset.x, offset.y);
    moved = true;
  } else {
    // Corners are taken in index order, and each step works on points that earlier steps may have
    // moved.
    for (int i = 0; i < 4; ++i) {
      if (!(pick & CornerBit(i))) continue;
      const int opposite = (i + 2) % 4, before = (i + 3) % 4, after = (i + 1) % 4;
      C3dPoint p = c[i];
      // With kStretchToPoint the offset is the target itself; the corner keeps its own z.
      if (mode & kStretchToPoint) p = C3dPoint(offset.x, offset.y, c[i].z);
      else p.OffsetXY(offset.x, offset.y);
      // The adjustment to the diagonal keeps the ratio of width to height. It needs the corner's
      // old place and so comes before c[i] is overwritten.
      if (m_nFlags & kKeepAspect) C3dLine(c[i], c[opposite]).AdjustPoint(p);
      c[i] = p;
      moved = true;
      // A picked neighbour is moved by its own step, as when an edge is dragged, and must not be
      // rebuilt from this corner.
      if ((pick & CornerBit(before)) || (pick & CornerBit(after))) continue;
      // With the dragged corner almost on the opposite one there is no rectangle to build, so the
      // neighbours stay.
      if (p.Distance(c[opposite]) < 0.01) continue;
      // Rebuild the neighbours so that the four corners stay a rectangle
      // with edges along the picture's directions.
      const double theta = m_dAngle * kDegToRad + i * kHalfPi;
      // The neighbours lie where the edge directions through the dragged and the opposite corner
      // cross. At angle 0, with corner 0 at (0,0) and corner 2 dragged to (6,3), corner 1 becomes
      // (6,0) and corner 3 (0,3).
      C3dPoint across;
      if (!C3dLine(c[opposite], theta).LntoLn(C3dLine(p, theta + kHalfPi), &across)) continue;
      c[before] = across;
      C3dPoint along;
      if (C3dLine(p, theta).LntoLn(C3dLine(c[opposite], theta + kHalfPi), &along)) c[after] = along;
    }
  }
  if (!moved) return;
  m_ptPos = c[0];
  m_dWidth = c[0].Distance(c[1]);
  m_dHeight = c[0].Distance(c[3]);
  m_dAngle = c[0].Absang(c[1]) * kRadToDeg;
}

void CVelderImage::Transform(const CAffine* transform) {
  if (!transform) return;
  transform->TransformPoint(m_ptPos);
  // The transform's angle is in radians and the stored one in degrees.
  m_dAngle += transform->Angle * kRadToDeg;
}

// ---- Outside forms ----------------------------------------------------------------

void CVelderImage::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  const CString pad(' ', indent > 0 ? indent : 0);
  CString line;
  line.Format("%sIMAGE : %9.4f %9.4f %s\n", pad.GetString(), m_ptPos.x, m_ptPos.y,
              m_pDib ? m_pDib->GetName().GetString() : "");
  file.WriteString(line);
}

void CVelderImage::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/, int /*withAttributes*/) const {
  if (!IsLive()) return;
  XMLElement* el = XMLio::NewElement(doc, parent, "Image", nullptr);
  if (!el) return;
  // Co-ordinates are narrowed to float, about seven digits: 1234567.89 becomes 1234567.875.
  XMLio::NewVariable(doc, el, "X", static_cast<float>(m_ptPos.x), 0);
  XMLio::NewVariable(doc, el, "Y", static_cast<float>(m_ptPos.y), 0);
  XMLio::NewVariable(doc, el, "Z", static_cast<float>(m_ptPos.z), 0);
  XMLio::NewVariable(doc, el, "NAME", m_pDib ? m_pDib->GetName().GetString() : "", 0);
  XMLio::NewVariable(doc, el, "TYPE", "BMP", 0);
  XMLio::NewVariable(doc, el, "LAYER", GetLayer() ? GetLayer()->GetName().GetString() : "", 0);
}
