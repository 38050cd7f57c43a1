/*
 * Stores a dimension as its defining points, sizes and flags, together with the layout made from
 * them: arrow tips, geometry pieces and two texts. Stretch and SetRadialSize change the definition
 * and set m_bRebuild; the next Draw calls Rebuild, which passes the data to the layout routine for
 * the kind. Draw knows only its view, so it looks up the document in a table filled by
 * BindViewDocument. Arrows are not kept as pieces; Draw and GetExtent work them out from the tips
 * through MakeArrows. In an angular dimension m_fScale holds the second arrow's angle instead of a
 * scale, which many branches here depend on.
 */
#include "cadmodel/VelderDimension.h"

#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "EntityCommon.h"
#include "DimensionCommon.h"
#include "cadmodel/DimFormat.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderLine.h"
#include "core/CArchive.h"
#include "display/C3dView.h"
#include "display/CArrow.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Affine.h"

using namespace velder;
using namespace velder::dim;

namespace {

constexpr float kTwoPiFloat = 6.2831855f;

// Pick bits of the three defining points.
constexpr WORD kPickDef1 = 0x10;
constexpr WORD kPickDef2 = 0x20;
constexpr WORD kPickText = 0x40;

// The documents the views paint, for a dimension that lays itself out
// again while it is drawn.
std::map<const C3dView*, IVelderDocument*>& ViewDocuments() {
  static std::map<const C3dView*, IVelderDocument*> documents;
  return documents;
}

struct KindName {
  int kind;
  const char* name;
};
constexpr KindName kKindNames[] = {
    {kDimHorizontal, "Poziomo"},     {kDimVertical, "Pionowo"}, {kDimParallel, "Równolegle"},
    {kDimAligned, "Wyrównany"},      {kDimRadius, "Promień"},   {kDimDiameter, "Średnica"},
    {kDimAngle, "Kąt"},              {kDimXDatum, "X Datum"},   {kDimYDatum, "Y Datum"},
    {kDimPosition, "Pozycja XY"},
};

}  // namespace

namespace velder {

// The table keeps bare pointers and owns nothing. A binding has to be removed, by passing a null
// document, before the view or the document goes away.
void BindViewDocument(const C3dView* view, IVelderDocument* doc) {
  if (doc) ViewDocuments()[view] = doc;
  else ViewDocuments().erase(view);
}

IVelderDocument* ViewDocument(const C3dView* view) {
  // Looks up with find because the index operator would add an entry for an unknown view.
  const auto it = ViewDocuments().find(view);
  return it == ViewDocuments().end() ? nullptr : it->second;
}

}  // namespace velder

IMPLEMENT_SERIAL(CVelderDimension, CObject, 0)

CVelderDimension::CVelderDimension() : CVelderData(nullptr, nullptr, -1, kStateLive) {
  m_valueText.ClearText();
  m_extraText.ClearText();
}

// With withGeometry 0 the pieces are left out and the copy starts with an empty list. Otherwise
// they are copied one by one, since each dimension deletes its own.
CVelderDimension::CVelderDimension(const CVelderDimension& other, int withGeometry)
    : CVelderData(other),
      m_nFlags(other.m_nFlags),
      m_nKind(other.m_nKind),
      m_bRebuild(other.m_bRebuild),
      m_ptDef1(other.m_ptDef1),
      m_ptDef2(other.m_ptDef2),
      m_ptText(other.m_ptText),
      m_ptArrow1(other.m_ptArrow1),
      m_ptArrow2(other.m_ptArrow2),
      m_fArrowSize(other.m_fArrowSize),
      m_fLeader(other.m_fLeader),
      m_fStandoff(other.m_fStandoff),
      m_fTextOffset(other.m_fTextOffset),
      m_fAngle(other.m_fAngle),
      m_fScale(other.m_fScale),
      m_valueText(other.m_valueText),
      m_extraText(other.m_extraText) {
  if (!withGeometry) return;
  try {
    for (C3dBase* piece : other.m_geometry) {
      std::unique_ptr<C3dBase> copy(piece->CreateCopy());
      m_geometry.AddTail(copy.get());
      // The list owns the piece only once AddTail has succeeded; until then the unique_ptr frees
      // it on an exception.
      copy.release();
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}

CVelderDimension::~CVelderDimension() {
  m_valueText.ClearText();
  m_extraText.ClearText();
  ClearGeometry();
}

// ---- Archive --------------------------------------------------------------------

void CVelderDimension::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nFlags << m_nKind;
    ar << m_fArrowSize << m_fLeader << m_fStandoff << m_fTextOffset << m_fAngle << m_fScale;
    ar << m_bRebuild;
    // The extra text is written only when there is one. This number tells the loading code whether
    // to expect it.
    const int32_t second = m_extraText.IsEmpty() ? 0 : 1;
    ar << second;
    // The order counts: loading reads the five points into an array and assigns them by position,
    // arrow tips first and the text point last.
    for (C3dPoint* p : {&m_ptArrow1, &m_ptArrow2, &m_ptDef1, &m_ptDef2, &m_ptText}) p->Serialize(ar);
    m_valueText.Serialize(ar);
    if (second) m_extraText.Serialize(ar);
    m_geometry.Serialize(ar);
    CVelderData::Serialize(ar);
    return;
  }
  // Everything is read aside first, so that a damaged record changes
  // nothing.
  uint32_t flags = 0;
  int32_t kind = 0, rebuild = 0, second = 0;
  float sizes[6] = {};
  ar >> flags >> kind;
  for (float& f : sizes) ar >> f;
  ar >> rebuild;
  // In files of version 10 the stored scale is replaced by 1. Angular dimensions are left out
  // because their sixth number is an angle.
  if (kind != kDimAngle) {
    const auto* doc = dynamic_cast<const IVelderDocument*>(ar.m_pDocument);
    if (doc && doc->GetFileVersion() == 10) sizes[5] = 1.0f;
  }
  ar >> second;
  C3dPoint points[5];
  for (C3dPoint& p : points) p.Serialize(ar);
  CVelderText value, extra;
  value.Serialize(ar);
  if (second & 1) extra.Serialize(ar);
  CTypedPtrList<CObList, C3dBase*> geometry;
  // Pieces already read belong to the local list, so they are deleted here before the exception
  // goes on. The base record comes last, and up to there the dimension's own fields are unchanged.
  try {
    geometry.Serialize(ar);
    CVelderData::Serialize(ar);
  } catch (...) {
    while (!geometry.IsEmpty()) delete geometry.RemoveHead();
    throw;
  }
  m_nFlags = flags;
  m_nKind = kind;
  m_fArrowSize = sizes[0];
  m_fLeader = sizes[1];
  m_fStandoff = sizes[2];
  m_fTextOffset = sizes[3];
  m_fAngle = sizes[4];
  m_fScale = sizes[5];
  m_bRebuild = rebuild;
  m_ptArrow1 = points[0];
  m_ptArrow2 = points[1];
  m_ptDef1 = points[2];
  m_ptDef2 = points[3];
  m_ptText = points[4];
  // The texts' assignment keeps the colour they have; the record's counts.
  m_valueText = value;
  m_valueText.SetColour(value.GetColour());
  m_extraText = extra;
  m_extraText.SetColour(extra.GetColour());
  ClearGeometry();
  while (!geometry.IsEmpty()) m_geometry.AddTail(geometry.RemoveHead());
}

// ---- Small operations -------------------------------------------------------------

void CVelderDimension::SetAttributes(double /*width*/, CLineType* /*lineType*/, CVelderLayer* layer, int colour) {
  // A dimension keeps no width or line type, so both are ignored here, and GetAttributes reports 0
  // and null for them. The texts have a layer and colour of their own and must be changed along
  // with it.
  SetColour(colour);
  SetLayer(layer);
  for (CVelderText* text : {&m_valueText, &m_extraText}) {
    text->SetLayer(layer);
    text->SetColour(colour);
  }
}

void CVelderDimension::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer,
                                     int& colour) const {
  width = 0.0;
  lineType = nullptr;
  layer = GetLayer();
  colour = GetColour();
}

CVelderData* CVelderDimension::CreateCopy() const {
  try {
    return new CVelderDimension(*this, 1);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
}

void CVelderDimension::GetDimensionData(int* kind, int* flags, CObject** layer, double* angle, double* arrow,
                                        double* leader, double* standoff, double* textOffset) const {
  *kind = m_nKind;
  *flags = static_cast<int>(m_nFlags);
  *layer = GetLayer();
  *angle = m_fAngle;
  *arrow = m_fArrowSize;
  *leader = m_fLeader;
  *standoff = m_fStandoff;
  *textOffset = m_fTextOffset;
}

void CVelderDimension::SetScale(double scale) {
  // In an angular dimension the field holds an angle, which a scale would overwrite. GetScale
  // answers 1 for that kind for the same reason.
  if (m_nKind == kDimAngle) return;
  const auto f = static_cast<float>(scale);
  if (f != m_fScale) m_fScale = f;
}

double CVelderDimension::GetScale() const { return m_nKind == kDimAngle ? 1.0 : m_fScale; }

void CVelderDimension::ClearGeometry() {
  while (!m_geometry.IsEmpty()) delete m_geometry.RemoveHead();
  m_nBlock = 0;
}

// A kind that is not in the table leaves out as the caller passed it.
const CString& CVelderDimension::GetKindName(CString& out) const {
  for (const KindName& k : kKindNames)
    if (k.kind == m_nKind) out = k.name;
  return out;
}

// Moves the second point along its present direction from the first. With points (0,0) and (3,4),
// a size of 10 gives (6,8). Kinds that are not radial are left alone.
void CVelderDimension::SetRadialSize(double size) {
  if (!IsRadialKind(m_nKind)) return;
  const double angle = m_ptDef1.Absang(m_ptDef2);
  m_ptDef2 = Along(m_ptDef1, angle, size);
  m_ptDef2.z = 0.0;
  m_bRebuild = 1;
}

// The tests run in order of precedence: if several arrow bits are set, the first one found
// decides.
int CVelderDimension::ArrowKind(uint32_t flags) {
  if (flags & DIM_ARROW_OPEN) return CArrow::ARROW_TRIANGLE;
  if (flags & DIM_ARROW_FILLED) return CArrow::ARROW_FILLED_TRIANGLE;
  if (flags & DIM_ARROW_SLASH) return CArrow::ARROW_SLASH;
  if (flags & DIM_ARROW_CROSS) return CArrow::ARROW_CROSS;
  return CArrow::ARROW_NONE;
}

uint32_t CVelderDimension::DefaultFlags(const IVelderDocument& doc) {
  constexpr int kSettingFormat = 13, kSettingPlacesInch = 14, kSettingPlacesMetric = 15;
  uint32_t flags = doc.GetSetting(kSettingFormat);
  if (doc.GetUnits() != 1) flags |= DIM_METRIC;
  // The numbers of places take four bits each, so the mask keeps a larger setting from spilling
  // into neighbouring flags.
  flags |= (doc.GetSetting(kSettingPlacesInch) & 0xFu) << DIM_PLACES_IN_SHIFT;
  flags |= (doc.GetSetting(kSettingPlacesMetric) & 0xFu) << DIM_PLACES_MM_SHIFT;
  return flags;
}

// ---- Extent, picking and snapping -------------------------------------------------

C3dRect CVelderDimension::BoxSpan() const {
  // Covers texts and pieces but not the arrows, which GetExtent adds.
  C3dRect box = m_valueText.BoxSpan();
  if (m_extraText.GetLength() != 0) box += m_extraText.BoxSpan();
  for (const C3dBase* piece : m_geometry) box += piece->BoxSpan();
  return box;
}

namespace velder::dim {

int Tenths(double radians) { return CVelderText::NormaliseAngle(static_cast<int>(radians * 10.0 / kRadians)); }

ArrowSet MakeArrows(int kind, uint32_t flags, const C3dPoint& tip1, const C3dPoint& tip2, double angle1,
                    double angle2, bool rotated) {
  ArrowSet set;
  set.tip[0] = tip1;
  set.tip[1] = tip2;
  switch (kind) {
    case kDimHorizontal:
    case kDimVertical:
    case kDimParallel:
    case kDimAligned:
    case kDimDiameter:
    case kDimXDatum:
    case kDimYDatum: {
      // Each arrow takes the direction from its own tip towards the other. For tips (0,0) and
      // (10,0) these are 0 and half a turn; with arrows outside the two are exchanged, which turns
      // both round.
      double a = tip1.Absang(tip2), b = tip2.Absang(tip1);
      if (flags & DIM_ARROWS_OUTSIDE) std::swap(a, b);
      set.count = 2;
      set.angle[0] = a;
      set.angle[1] = b;
      break;
    }
    case kDimRadius:
      set.count = 1;
      set.angle[0] = tip1.Absang(tip2) + ((flags & DIM_ARROWS_OUTSIDE) ? kPi : 0.0);
      break;
    case kDimAngle:
      set.count = 2;
      // The other kinds take their directions from the tips, which Draw has already turned for a
      // rotated view. These angles are stored values, so the quarter turn has to be added here.
      set.angle[0] = angle1 + (rotated ? kHalfPi : 0.0);
      set.angle[1] = angle2 + (rotated ? kHalfPi : 0.0);
      break;
    case kDimPosition:
      set.count = 1;
      set.angle[0] = tip1.Absang(tip2);
      break;
    default:
      break;
  }
  return set;
}

}  // namespace velder::dim

C3dRect CVelderDimension::GetExtent() const {
  C3dRect box = BoxSpan();
  const int arrowKind = ArrowKind(m_nFlags);
  // The same test as in Draw, so the extent counts arrows exactly when they would be drawn.
  if (arrowKind == 0 || m_fArrowSize < kSmallestArrow) return box;
  const double length = m_fArrowSize;
  // The extent is in drawing coordinates, so the view's rotation does not come in.
  const ArrowSet set = MakeArrows(m_nKind, m_nFlags, m_ptArrow1, m_ptArrow2, m_fAngle, m_fScale, false);
  for (int i = 0; i < set.count; ++i) {
    const CArrow arrow(set.tip[i], length, 0.4 * length, set.angle[i], 0.0, static_cast<unsigned>(arrowKind), 0);
    C3dRect r;
    arrow.GetExtent(r);
    box += r;
  }
  return box;
}

void CVelderDimension::InvalidateExtent(C3dView* view) const { InvalidateBox(view, GetExtent()); }

void CVelderDimension::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsLive() || !IsVisible() || IsReadOnly()) return;
  for (const C3dPoint& p : {m_ptDef1, m_ptDef2, m_ptText}) view->DrawGrip(PlaceOnDevice(view, transform, p));
}

int CVelderDimension::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  int any = 0;
  // Uses |= so that all three points are tried; a short-circuit test would stop at the first hit.
  for (const C3dPoint& p : {m_ptDef1, m_ptDef2, m_ptText}) any |= NearPosition(p, distance, cursor, found);
  return any;
}

int CVelderDimension::PointNear(const C3dPoint& p, double* distance) const {
  if (!distance) return 0;
  int found = 0;
  for (const C3dBase* piece : m_geometry) {
    C3dRect box = piece->BoxSpan();
    box.InflateRect(*distance);
    if (!box.Contains(p)) continue;
    // Works on a copy, so a piece that is refused does not change the caller's distance. That
    // distance is both the search radius and the result: starting from 5, a piece at 3 narrows it
    // to 3, and a later piece at 4 is then refused.
    double d = *distance;
    if (piece->SpanNear(p, d) && d <= *distance) {
      *distance = d;
      found = 1;
    }
  }
  return found;
}

int CVelderDimension::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(PickByDistance({{m_ptDef1, kPickDef1}, {m_ptDef2, kPickDef2}, {m_ptText, kPickText}}, p, distance));
  return GetPick();
}

int CVelderDimension::SelectByFence(CClipPolygon* fence, int inside) {
  SetPick(PickByFence({{m_ptDef1, kPickDef1}, {m_ptDef2, kPickDef2}, {m_ptText, kPickText}}, fence, inside));
  return GetPick();
}

int CVelderDimension::SelectByWindow(C3dRect* window, int whole) {
  SetPick(PickByWindow({{m_ptDef1, kPickDef1}, {m_ptDef2, kPickDef2}, {m_ptText, kPickText}}, window, whole,
                       BoxSpan()));
  return GetPick();
}

// ---- Edits --------------------------------------------------------------------------

void CVelderDimension::Stretch(const C3dPoint& p, int mode) {
  if (mode & kStretchWhole) SetPick(kPickAll);
  // A text typed by the user survives the stretch; a measured one is cleared, since the value may
  // change with the points.
  if (!(m_nFlags & DIM_USER_TEXT)) m_valueText.ClearText();
  ClearGeometry();
  const WORD pick = GetPick();
  if (mode & kStretchToPoint) {
    if (pick & kPickDef1) {
      // Moving the first point of a radial dimension to a position takes the other two along,
      // which keeps the size. If it goes from (0,0) to (5,0), a second point at (3,0) goes to
      // (8,0) and the distance stays 3. The shift must be taken before m_ptDef1 is overwritten.
      if (IsRadialKind(m_nKind)) {
        const C3dPoint shift = p - m_ptDef1;
        m_ptDef2 += shift;
        m_ptText += shift;
      }
      m_ptDef1 = p;
    }
    if (pick & kPickDef2) m_ptDef2 = p;
    if (pick & kPickText) m_ptText = p;
  } else {
    if (pick & kPickDef1) m_ptDef1 += p;
    if (pick & kPickDef2) m_ptDef2 += p;
    if (pick & kPickText) m_ptText += p;
  }
  m_bRebuild = 1;
}

// Moves the finished layout along with the defining points and does not ask for a rebuild.
void CVelderDimension::Transform(const CAffine* transform) {
  if (!transform) return;
  for (C3dPoint* p : {&m_ptDef1, &m_ptDef2, &m_ptText, &m_ptArrow1, &m_ptArrow2}) transform->TransformPoint(*p);
  const double r = transform->Angle;
  switch (m_nKind) {
    case kDimAngle:
      // Both fields turn, because m_fScale is the second angle here. Sums above a full turn are
      // brought down: 6.0 turned by 1.0 gives 7.0, stored as about 0.717. Negative sums stay as
      // they are.
      for (float* a : {&m_fAngle, &m_fScale}) {
        double turned = *a + r;
        // Whole turns of a huge angle (a damaged record) go at once.
        if (std::isfinite(turned) && std::fabs(turned) > 100 * kTwoPi) turned = std::fmod(turned, kTwoPi);
        *a = static_cast<float>(turned);
        while (std::isfinite(*a) && *a > kTwoPi) *a -= kTwoPiFloat;
      }
      break;
    case kDimHorizontal:
    case kDimVertical:
      // A turned horizontal or vertical dimension is generally neither any more, so it becomes an
      // aligned one with an explicit angle. With a turn of 0.5 horizontal gives 0.5 and vertical
      // about 2.07. The kind is read here, so it may be changed only afterwards. The change also
      // happens when the turn is 0.
      m_fAngle = static_cast<float>(m_nKind == kDimHorizontal ? r : r + kHalfPi);
      m_nKind = kDimAligned;
      break;
    case kDimParallel:
    case kDimAligned:
      m_fAngle = static_cast<float>(m_fAngle + r);
      break;
    default:
      m_fAngle = 0.0f;
      break;
  }
  m_valueText.Transform(transform);
  for (C3dBase* piece : m_geometry) {
    if (auto* line = dynamic_cast<C3dLine*>(piece)) {
      transform->TransformPoint(line->start);
      transform->TransformPoint(line->end);
      // Called once both ends have moved, so that the line's angles match its new position.
      line->Angles();
    } else if (auto* arc = dynamic_cast<C3dArc*>(piece)) {
      transform->TransformPoint(arc->start);
      transform->TransformPoint(arc->centre);
      transform->TransformPoint(arc->end);
      // Measured again from the moved points, so that a scaling transform changes the radius as
      // well.
      arc->radius = arc->centre.Distance(arc->start);
    }
  }
}

void CVelderDimension::SetZLevel(double z) {
  m_ptDef1.z = z;
  m_ptDef2.z = z;
  m_ptText.z = z;
  m_valueText.SetZLevel(z);
}

// ---- Drawing ---------------------------------------------------------------------------

void CVelderDimension::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view) return;
  // Draw is const, yet a pending layout is made here and stored in the dimension itself.
  auto* self = const_cast<CVelderDimension*>(this);
  if (m_bRebuild) {
    IVelderDocument* doc = ViewDocument(view);
    self->Rebuild(view, doc);
    // Rebuild leaves a text in the document for the layout to use; it is removed so that it does
    // not reach the next dimension.
    if (doc) doc->ClearDimensionTexts();
    self->m_bRebuild = 0;
  }
  if (!IsShown(printing)) return;
  {
    // The surrounding block ends the life of this pen before the texts are drawn with their own
    // attributes.
    const CEntityPen pen(view, *this, mode, printing, colour, nullptr, 0.0);
    C3dPoint tip1 = m_ptArrow1, tip2 = m_ptArrow2;
    double length = m_fArrowSize;
    if (transform) {
      transform->TransformPoint(tip1);
      transform->TransformPoint(tip2);
      // The scale may be negative, while a length must not be.
      length *= std::fabs(transform->GetScale());
    }
    // The tips are turned after the transform and before MakeArrows, which derives most directions
    // from them.
    if (view->m_bRotated) {
      C3dView::Rotate90(&tip1);
      C3dView::Rotate90(&tip2);
    }
    const int arrowKind = ArrowKind(m_nFlags);
    if (arrowKind != 0 && m_fArrowSize >= kSmallestArrow) {
      if ((m_nKind == kDimXDatum || m_nKind == kDimYDatum) && !(m_nFlags & DIM_TEXT_INLINE))
        view->DrawLine(tip1, tip2);
      const ArrowSet set = MakeArrows(m_nKind, m_nFlags, tip1, tip2, m_fAngle, m_fScale, view->m_bRotated != 0);
      for (int i = 0; i < set.count; ++i) {
        const CArrow arrow(set.tip[i], length, 0.4 * length, set.angle[i], 0.0, static_cast<unsigned>(arrowKind),
                           pen.Colour());
        arrow.Draw(view, mode);
      }
    }
    for (const C3dBase* piece : m_geometry) {
      if (const auto* line = dynamic_cast<const C3dLine*>(piece)) {
        view->DrawLine(PlaceOnDevice(view, transform, line->start), PlaceOnDevice(view, transform, line->end));
      } else if (const auto* arc = dynamic_cast<const C3dArc*>(piece)) {
        int direction = arc->dir;
        // A mirroring transform reverses the sense of an arc. Without exchanging 1 and 2 the view
        // would draw the other part of the circle.
        if (transform && transform->ReversesDirection()) direction = direction == 2 ? 1 : 2;
        view->DrawArc(PlaceOnDevice(view, transform, arc->start), PlaceOnDevice(view, transform, arc->centre),
                      PlaceOnDevice(view, transform, arc->end), direction);
      } else if (const auto* point = dynamic_cast<const C3dPoint*>(piece)) {
        view->DrawCircle(PlaceOnDevice(view, transform, *point), 1.0);
      }
    }
  }
  self->m_valueText.SetSpareFlag((m_nFlags & DIM_TEXT_INLINE) ? 0 : 1);
  m_valueText.Draw(view, transform, mode, printing, colour);
  if (m_extraText.GetLength() != 0) m_extraText.Draw(view, transform, mode, printing, colour);
}

void CVelderDimension::Rebuild(C3dView* view, IVelderDocument* doc) {
  // A new layout of a stored dimension asks the user nothing, even while
  // the creation tool has its prompts installed: a repaint must not open
  // windows.
  struct NoPrompts {
    // The previous prompts are put back by the destructor, so this also holds for the early return
    // below and for exceptions.
    IDimFormatPrompts* previous = CDimFormat::SetPrompts(nullptr);
    ~NoPrompts() { CDimFormat::SetPrompts(previous); }
  } noPrompts;
  // The layout routines take these points by address, so they are given copies and cannot change
  // the stored ones through those pointers.
  C3dPoint def1 = m_ptDef1, def2 = m_ptDef2, text = m_ptText;
  const double arrow = m_fArrowSize, leader = m_fLeader, standoff = m_fStandoff, offset = m_fTextOffset;
  const double angle = m_fAngle;
  // The factor for the shown value is the dimension's scale times the document's: 2 and 0.5 give
  // 1. Without a document its part counts as 1.
  const double valueScale = GetScale() * (doc ? doc->GetScale() : 1.0);
  if (doc) doc->SetDimensionText(1, (m_nFlags & DIM_USER_TEXT) ? m_valueText.GetTextPtr() : "");
  // Both outside bits are held back, so the placement of text and arrows in the last layout is not
  // an input to the new one.
  const int flags = static_cast<int>(m_nFlags & ~(DIM_TEXT_OUTSIDE | DIM_ARROWS_OUTSIDE));
  if (IsLinearKind(m_nKind)) {
    LayoutLinear(m_nKind, &def1, &def2, &text, angle, valueScale, arrow, leader, standoff, offset, flags, 0, view,
                 doc);
  } else if (IsRadialKind(m_nKind)) {
    const CVelderCircle circle(m_ptDef1, 2.0 * m_ptDef1.Distance(m_ptDef2));
    LayoutRadial(m_nKind, &circle, &def1, &def2, &text, valueScale, arrow, leader, standoff, offset, flags, 0,
                 view, doc);
  } else if (m_nKind == kDimAngle) {
    // The legs run through the arrow tips square to the arrows; without a
    // crossing there is nothing to measure.
    const C3dLine through1(m_ptArrow1, m_fAngle + kHalfPi), through2(m_ptArrow2, m_fScale + kHalfPi);
    C3dPoint vertex;
    // The old layout stays in place. Draw still clears m_bRebuild, so the attempt is not repeated
    // at the next repaint.
    if (!through1.LntoLn(through2, &vertex)) return;
    const CVelderLine leg1(vertex, m_ptDef1), leg2(vertex, m_ptDef2);
    // No value scale is passed, since an angle does not depend on the drawing's scale.
    LayoutAngular(kDimAngle, &leg1, &leg2, &def1, &def2, &text, arrow, leader, standoff, offset, flags, 0, view,
                  doc);
  } else if (m_nKind == kDimXDatum || m_nKind == kDimYDatum) {
    LayoutOrdinate(m_nKind, &def1, &def2, &text, valueScale, arrow, leader, standoff, offset, flags, view, doc);
  } else if (m_nKind == kDimPosition) {
    LayoutPosition(m_nKind, &def1, &def2, &text, valueScale, arrow, leader, standoff, offset, flags, view, doc);
  }
}
