// The hatch lines: laying the lines across the boundary's extent, their
// crossings with the boundary, the even-odd pairing, the consumers of the
// inside segments, and the hatch's drawing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <vector>

#include "EntityCommon.h"
#include "HatchStrings.h"
#include "cadmodel/AreaCalcs.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/Grid.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderHatch.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderSpline.h"
#include "core/UiSeams.h"
#include "display/C3dView.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dRect.h"

using namespace velder;

namespace {

constexpr double kDegToRad = 0.017453292519943;
constexpr double kQuarter = 1.5707963267949;
constexpr double kHalf = 3.1415926535898;
constexpr double kThreeQuarters = 4.7123889803847;
// Length of the base line laid from the start corner.
constexpr double kBaseLength = 100.0;
// Line numbers stay within an int.
constexpr int kMostLines = std::numeric_limits<int>::max() - 1;
// How far outside an entity's box a crossing may still be found.
constexpr double kBoxMargin = 1e-4;

struct Crossing {
  int line;
  double along;  // position along the hatch lines
  C3dPoint point;
};

// The family of hatch lines over the extent R: line n lies n spacings from
// the start corner, towards the opposite corner. The crossings of one line
// all lie on it, so ordering them along it is the same as walking from the
// line's entry to the nearest crossing each time.
class CLineFamily {
 public:
  CLineFamily(const C3dRect& extent, double angleDegrees, double spacing, int onGrid) : m_r(extent) {
    const double theta = angleDegrees * kDegToRad;
    C3dPoint start, opposite;
    if (theta <= kQuarter) {
      start = extent.TopLeft();
      opposite = extent.BottomRight();
    } else if (theta <= kHalf) {
      start = extent.TopRight();
      opposite = extent.BottomLeft();
    } else if (theta <= kThreeQuarters) {
      start = extent.BottomRight();
      opposite = extent.TopLeft();
    } else {
      start = extent.BottomLeft();
      opposite = extent.TopRight();
    }
    if (onGrid) CGrid(spacing, spacing, 0.0, 0.0, angleDegrees, 90.0).SnapPoint(start);
    const C3dLine base(start, theta, kBaseLength, 0);
    m_a = base.a;
    m_b = base.b;
    m_c = base.c;
    // Offsetting moves the line along (a, b): step towards the far corner.
    m_step = m_a * opposite.x + m_b * opposite.y + m_c >= 0.0 ? spacing : -spacing;
    double sweep = extent.low.Distance(extent.high);
    if (angleDegrees == 0.0) sweep = extent.Height();
    if (angleDegrees == 90.0) sweep = extent.Width();
    // The lines n = 1, 2, .. while n spacings stay below the sweep.
    const double lines = std::floor(sweep / spacing);
    m_count = lines >= kMostLines ? kMostLines : lines > 0.0 ? static_cast<int>(lines) : 0;
    while (m_count > 0 && m_count * spacing >= sweep) --m_count;
    while (m_count < kMostLines && (m_count + 1) * spacing < sweep) ++m_count;
    // Along the clipped lines: upwards when they run to top and bottom,
    // else to the right.
    m_steep = std::fabs(m_a) > 0.7;
    m_dirX = -m_b;
    m_dirY = m_a;
    if (m_steep ? m_dirY < 0.0 : m_dirX < 0.0) {
      m_dirX = -m_dirX;
      m_dirY = -m_dirY;
    }
  }

  int Count() const { return m_count; }

  // Line n clipped to the extent, from where it enters.
  C3dLine Line(int n) const {
    const double c = m_c - m_step * n;
    C3dPoint s, e;
    if (m_steep) {
      s.SetXYZ(-(c / m_a + (m_b / m_a) * m_r.low.y), m_r.low.y, 0.0);
      e.SetXYZ(-((m_b / m_a) * m_r.high.y + c / m_a), m_r.high.y, 0.0);
    } else {
      s.SetXYZ(m_r.low.x, -(c / m_b + (m_a / m_b) * m_r.low.x), 0.0);
      e.SetXYZ(m_r.high.x, -((m_a / m_b) * m_r.high.x + c / m_b), 0.0);
    }
    return C3dLine(s, e);
  }

  // The lines that can meet a box: first..last, empty when first > last.
  void Range(const C3dRect& box, int& first, int& last) const {
    double lo = 1e300, hi = -1e300;
    const double xs[2] = {box.low.x - kBoxMargin, box.high.x + kBoxMargin};
    const double ys[2] = {box.low.y - kBoxMargin, box.high.y + kBoxMargin};
    for (double x : xs)
      for (double y : ys) {
        const double n = (m_a * x + m_b * y + m_c) / m_step;
        lo = std::min(lo, n);
        hi = std::max(hi, n);
      }
    first = lo < 1.0 ? 1 : lo > m_count ? m_count + 1 : static_cast<int>(std::ceil(lo));
    last = hi > m_count ? m_count : hi < 1.0 ? 0 : static_cast<int>(std::floor(hi));
  }

  double Along(const C3dPoint& p) const { return p.x * m_dirX + p.y * m_dirY; }

 private:
  C3dRect m_r;
  double m_a = 0.0, m_b = 0.0, m_c = 0.0;
  double m_step = 0.0;
  double m_dirX = 1.0, m_dirY = 0.0;
  bool m_steep = false;
  int m_count = 0;
};

void AddCrossing(std::vector<Crossing>& out, const CLineFamily& family, int n, const C3dPoint& p) {
  out.push_back({n, family.Along(p), p});
}

// Every crossing of a chord with the lines its box meets.
void CrossChord(std::vector<Crossing>& out, const CLineFamily& family, const C3dLine& chord) {
  int first = 0, last = -1;
  family.Range(chord.BoxSpan(), first, last);
  for (int n = first; n <= last; ++n) {
    C3dPoint p;
    if (family.Line(n).Intersect(chord, &p)) AddCrossing(out, family, n, p);
  }
}

void CrossArc(std::vector<Crossing>& out, const CLineFamily& family, const C3dArc& arc, const C3dRect& box) {
  int first = 0, last = -1;
  family.Range(box, first, last);
  for (int n = first; n <= last; ++n) {
    C3dPoint p[2];
    const int found = family.Line(n).Intersect(arc, &p[0], &p[1]);
    for (int i = 0; i < found; ++i) AddCrossing(out, family, n, p[i]);
  }
}

void CrossSpline(std::vector<Crossing>& out, const CLineFamily& family, const CVelderSpline& spline) {
  if (!spline.BuildSegments()) {
    spline.ClearSegments();
    return;
  }
  try {
    C3dPoint previous = spline.GetStartPoint(), next;
    int index = 0;
    while (spline.NextSegmentEnd(&index, &next)) {
      CrossChord(out, family, C3dLine(previous, next));
      previous = next;
    }
  } catch (...) {
    spline.ClearSegments();
    throw;
  }
  spline.ClearSegments();
}

}  // namespace

int CVelderHatch::CacheLine(const C3dPoint& from, const C3dPoint& to) {
  try {
    m_lines.emplace_back(from, to);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CVelderHatch::GenerateLines(C3dView* view, const CAffine* transform, CAreaCalcs* calcs, CDXFio* dxf,
                                IVelderDocument* document) {
  if (!m_bRegenerate && !calcs) return DrawCachedLines(view, transform, 0, dxf, document);
  // Only a generation for a view renews the cache.
  if (view) m_lines.clear();
  C3dRect extent = BoxSpan();
  if (extent.high.x < extent.low.x || !(m_dSpacing > 0.0)) return 0;
  extent.InflateRect(m_dSpacing);
  while (m_dAngle < 0.0) m_dAngle += 360.0;
  while (m_dAngle > 360.0) m_dAngle -= 360.0;

  const CLineFamily family(extent, m_dAngle, m_dSpacing, m_nStyle == kStyleGridLines);
  std::vector<Crossing> crossings;
  try {
    for (const CVelderData* entity : m_boundaries) {
      switch (entity->Identify()) {
        case kTypeLine:
          CrossChord(crossings, family, static_cast<const CVelderLine*>(entity)->GetChord());
          break;
        case kTypeArc:
          CrossArc(crossings, family, static_cast<const CVelderArc*>(entity)->GetArc(), entity->BoxSpan());
          break;
        case kTypeSpline:
          CrossSpline(crossings, family, *static_cast<const CVelderSpline*>(entity));
          break;
        default:
          break;
      }
    }
  } catch (const std::bad_alloc&) {
    // the crossings found so far are walked
  }
  std::sort(crossings.begin(), crossings.end(), [](const Crossing& x, const Crossing& y) {
    return x.line != y.line ? x.line < y.line : x.along < y.along;
  });

  // What the consumers are handed.
  std::optional<DxfNames> names;
  if (dxf) names.emplace(dxf, GetLayer(), m_pLineType, GetColour());
  const bool caching = view && m_bRegenerate;
  int count = 0;
  // False when the area calculator refuses the strip.
  auto produce = [&](const C3dPoint& p, const C3dPoint& q) {
    if (view) {
      if (caching) CacheLine(p, q);
      view->DrawLine(PlaceOnDevice(view, transform, p), PlaceOnDevice(view, transform, q));
    }
    if (calcs && !calcs->AddStrip(p, q)) return false;
    if (names) dxf->WriteLine(names->layer.GetString(), names->lineType.GetString(), names->colour, 0.0, p, q);
    if (document) {
      auto* line = new (std::nothrow) CVelderLine(p, q);
      if (!line) return true;
      line->SetReplaced(nullptr);
      line->SetAttributes(m_dWidth, m_pLineType, GetLayer(), GetColour());
      if (!document->AddEntity(line)) {
        delete line;
        return true;
      }
    }
    ++count;
    return true;
  };

  CProgressSink& progress = GetProgressSink();
  if (calcs) progress.BeginProgress(family.Count(), hatchtext::Text(hatchtext::kPassTitle + calcs->GetPass()).GetString());
  size_t next = 0;
  for (int j = 1; j <= family.Count(); ++j) {
    if (calcs) {
      progress.StepProgress();
      if (!calcs->IsAborted() && progress.CheckCancel()) calcs->Abort();
    } else {
      // Without a progress to step, only the lines with crossings matter.
      if (next >= crossings.size()) break;
      j = crossings[next].line;
    }
    if (next >= crossings.size() || crossings[next].line != j) continue;
    C3dPoint p = family.Line(j).start;
    bool inside = false;
    for (; next < crossings.size() && crossings[next].line == j; ++next) {
      const C3dPoint& q = crossings[next].point;
      // Two crossings at one point (a vertex of the chain) count once.
      if (p.Distance(q) < kSameCrossing) {
        p = q;
        continue;
      }
      if (!inside) {
        inside = true;
      } else {
        inside = false;
        if (!produce(p, q)) {
          while (next < crossings.size() && crossings[next].line == j) ++next;
          break;
        }
      }
      p = q;
    }
  }
  if (view) m_bRegenerate = 0;
  if (calcs) progress.BeginProgress(0, "");
  return count;
}

int CVelderHatch::DrawCachedLines(C3dView* view, const CAffine* transform, int skip, CDXFio* dxf,
                                  IVelderDocument* document) const {
  std::optional<DxfNames> names;
  if (dxf && !skip) names.emplace(dxf, GetLayer(), m_pLineType, GetColour());
  int count = 0;
  for (const C3dLine& line : m_lines) {
    ++count;
    if (view) view->DrawLine(PlaceOnDevice(view, transform, line.start), PlaceOnDevice(view, transform, line.end));
    if (skip) continue;
    if (names)
      dxf->WriteLine(names->layer.GetString(), names->lineType.GetString(), names->colour, 0.0, line.start, line.end);
    if (document) {
      auto* entity = new (std::nothrow) CVelderLine(line);
      if (!entity) {
        --count;
        continue;
      }
      entity->SetAttributes(m_dWidth, m_pLineType, GetLayer(), GetColour());
      if (!document->AddEntity(entity)) {
        delete entity;
        --count;
      }
    }
  }
  return count;
}

void CVelderHatch::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view || !IsShown(printing)) return;
  if (mode == kDrawXor || mode == kDrawHighlight || mode == 32) {
    for (const CVelderData* entity : m_boundaries) entity->Draw(view, transform, mode, printing, -1);
    return;
  }
  const int previousRop = view->SetROP2(R2_COPYPEN);
  const COLORREF effective = GetEffectiveColour(colour, printing);
  if (m_nStyle == kStyleLines || m_nStyle == kStyleGridLines) {
    CPen* previous = view->SetLinePen(m_pLineType, m_dWidth, effective);
    // Drawing renews the cache; the hatch's geometry stays as it is.
    const_cast<CVelderHatch*>(this)->GenerateLines(view, transform, nullptr, nullptr, nullptr);
    view->SelectPen(previous);
  } else if (m_nStyle == kStyleSolid) {
    FillSolid(view, transform, printing, static_cast<int>(effective));
  }
  view->SetROP2(previousRop);
}

void CVelderHatch::FillSolid(C3dView* view, const CAffine* transform, int printing, int colour) const {
  if (!view) return;
  view->BeginFill();
  for (const CVelderData* entity : m_boundaries) entity->Draw(view, transform, 0, printing, colour);
  view->EndFill();
  CPen* pen = view->SetPen(PS_SOLID, 0, static_cast<COLORREF>(colour));
  CBrush* brush = view->SetBrush(static_cast<COLORREF>(colour));
  view->FillPath(false);
  view->SelectBrush(brush);
  view->SelectPen(pen);
}
