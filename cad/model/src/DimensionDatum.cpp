// The datum dimensions, which show one co-ordinate of a point measured
// from a datum point, and the position dimension, which shows both
// co-ordinates of a point from the drawing's user origin at the end of a
// two-piece leader. They use only the first dimension text, no tolerance
// and no second text.
#include <cmath>
#include <new>
#include <set>
#include <utility>

#include "DimensionCommon.h"
#include "cadmodel/DimFormat.h"
#include "cadmodel/VelderDimension.h"
#include "cadmodel/VelderDocument.h"

using namespace velder;
using namespace velder::dim;

namespace {

// A datum whose point shares its co-ordinate gets a line this long to
// measure the extension from.
constexpr double kSharedCoordinateShift = 5.0;

std::set<const C3dView*>& LatheViews() {
  static std::set<const C3dView*> views;
  return views;
}

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

int Units(const IVelderDocument* doc) { return doc && doc->GetUnits() == 1 ? 1 : 0; }

}  // namespace

namespace velder {

void SetViewLatheMode(const C3dView* view, bool lathe) {
  if (lathe) LatheViews().insert(view);
  else LatheViews().erase(view);
}

bool ViewLatheMode(const C3dView* view) { return view && LatheViews().count(view) != 0; }

}  // namespace velder

int CVelderDimension::LayoutOrdinate(int kind, C3dPoint* datum, C3dPoint* point, C3dPoint* textPoint,
                                     double valueScale, double /*arrow*/, double leader, double standoff,
                                     double textOffset, int flags, C3dView* view, IVelderDocument* doc) {
  ClearGeometry();
  const bool xDatum = kind == kDimXDatum;
  const C3dPoint& d = *datum;
  const C3dPoint& p = *point;
  C3dPoint& tp = *textPoint;
  double value = 0;
  if (xDatum) {
    tp.x = p.x;
    value = p.x - d.x;
  } else {
    tp.y = p.y;
    value = p.y - d.y;
  }
  if ((flags & DIM_USER_VARIABLE) && doc) {
    CString name;
    if (doc->GetUserCoordinateName(xDatum ? 'X' : 'Y', value, name)) {
      doc->SetDimensionText(1, name.c_str());
      flags |= DIM_USER_TEXT;
    }
  }
  CDimFormat format(doc ? doc->GetDimensionText(1).c_str() : "");
  format.FormatValue(doc, kind, static_cast<unsigned>(flags), 0, Units(doc), value * valueScale);
  TextSetup setup;
  FinishText(setup, format, false, view, doc);

  const bool shared = xDatum ? p.x == d.x : p.y == d.y;
  C3dPoint a, b;
  if (xDatum) {
    a = C3dPoint(d.x, tp.y, tp.z);
    b = C3dPoint(p.x + (shared ? kSharedCoordinateShift : 0.0), tp.y, tp.z);
  } else {
    a = C3dPoint(tp.x, d.y, tp.z);
    b = C3dPoint(tp.x, p.y + (shared ? kSharedCoordinateShift : 0.0), tp.z);
  }

  double angle = 0.0;
  int alignment = 0;
  if (xDatum) {
    if (flags & DIM_TEXT_VERT_IN_HORZ) {
      angle = kHalfPi;
      alignment = p.y <= tp.y ? 4 : 6;
    } else {
      alignment = p.y < tp.y ? 8 : 2;
    }
  } else if (flags & DIM_TEXT_HORZ_IN_VERT) {
    alignment = p.x <= tp.x ? 4 : 6;
  } else {
    angle = kHalfPi;
    alignment = p.x < tp.x ? 2 : 8;
  }
  const int s = xDatum ? Sign(tp.y - p.y) : Sign(tp.x - p.x);

  // The line A-B runs at the text level; the extension reaches from it to
  // a standoff short of the measured point (of the datum when the two
  // share the co-ordinate).
  auto reach = [&](const C3dPoint& q) { return std::fabs(xDatum ? q.y - tp.y : q.x - tp.x) - standoff; };
  const double e1 = shared ? reach(d) : 0.0;
  const double e2 = shared ? 0.0 : reach(p);

  m_nKind = kind;
  m_nFlags = static_cast<uint32_t>(flags);
  m_ptArrow1 = a;
  m_ptArrow2 = b;
  m_ptDef1 = d;
  m_ptDef2 = p;
  m_ptText = tp;
  m_fAngle = 0.0f;
  if (doc) SetScale(doc->GetValue(kValueDimScale));
  StoreSizes(0.0, leader, standoff, textOffset);

  C3dPoint position = tp;
  if (textOffset != 0) {
    if (xDatum) position.y += s * textOffset;
    else position.x += s * textOffset;
  }
  PlaceTexts(setup, position, Tenths(angle), alignment, false, 0.0, view, doc);

  if (flags & DIM_EXT_LINES) {
    const double phi = xDatum ? (s > 0 ? 3 * kHalfPi : kHalfPi) : (s > 0 ? kPi : 0.0);
    try {
      for (const auto& [end, e] : {std::pair{a, e1}, std::pair{b, e2}})
        if (std::fabs(e) > kShortestExtension) AddLine(Along(end, phi, e), end);
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory();
    }
  }
  return 1;
}

int CVelderDimension::LayoutPosition(int kind, C3dPoint* point, C3dPoint* knee, C3dPoint* textPoint,
                                     double valueScale, double arrow, double /*leader*/, double /*standoff*/,
                                     double /*textOffset*/, int flags, C3dView* view, IVelderDocument* doc) {
  const C3dPoint p = *point, k = *knee;
  C3dPoint& tp = *textPoint;
  const C3dPoint origin = doc ? doc->GetUserOrigin() : C3dPoint();
  ClearGeometry();
  tp.y = k.y;
  const double x = p.x - origin.x, y = p.y - origin.y;
  const int units = Units(doc);

  bool named = false;
  if ((flags & DIM_USER_VARIABLE) && doc) {
    // Each co-ordinate by its user name, else by its value.
    auto coordinate = [&](int axis, double value, int datumKind) {
      CString text;
      if (doc->GetUserCoordinateName(axis, value, text)) return text;
      CDimFormat plain("");
      plain.FormatValue(doc, datumKind, static_cast<unsigned>(flags) & ~DIM_USER_TEXT, 0, units,
                        value * valueScale);
      return plain.m_text;
    };
    CString both;
    both.Format("%s\n%s", coordinate('X', x, kDimXDatum).c_str(), coordinate('Y', y, kDimYDatum).c_str());
    doc->SetDimensionText(1, both.c_str());
    flags |= DIM_USER_TEXT;
    named = true;
  }
  const int mode = ViewLatheMode(view) ? 2 : 1;
  CDimFormat format(doc ? doc->GetDimensionText(1).c_str() : "");
  if (!named)
    format.FormatPosition(doc, kind, static_cast<unsigned>(flags), 0, units, x * valueScale, y * valueScale, mode);
  TextSetup setup;
  FinishText(setup, format, false, view, doc);

  m_nFlags = static_cast<uint32_t>(flags);
  m_nKind = kind;
  m_ptArrow1 = m_ptDef1 = p;
  m_ptArrow2 = m_ptDef2 = k;
  m_ptText = tp;
  m_fAngle = 0.0f;
  if (doc) SetScale(doc->GetValue(kValueDimScale));
  StoreSizes(arrow, 0.0, 0.0, 0.0);

  C3dPoint position = tp;
  if (tp.x < k.x) position.x -= setup.width;
  PlaceTexts(setup, position, 0, 4, false, 0.0, view, doc);

  try {
    if (p != k) AddLine(p, k);
    if (k != tp) AddLine(k, tp);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
  }
  return 1;
}
