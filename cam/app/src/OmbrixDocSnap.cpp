// The CAM document's prompts, snapping, marker lines and drawing services.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "camapp/Hint.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/DeviceContext.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "display/C3dView.h"
#include "model/UnitFormat.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"

namespace {

// Drives the prompts, finds the point a cursor should snap to, keeps marker lines and draws the
// document to a view, a preview or a bitmap. SnapPoint chooses a search by m_nSnapMode; most
// searches hand SnapToNearest a function that offers the candidate points of one geometry, and
// Offer keeps the nearest in a Nearest record. DrawDocument is the common drawing path, which
// DrawPreview reuses with some display options masked out. Display settings and the geometry
// transform are pushed to shared state by separate calls.
COmbrixApp* OmbrixApp() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// The nearest candidate so far within a distance limit, compared by the
// square of the distance (no root per candidate).
struct Nearest {
  // The limit is squared once here, so an infinite limit stays infinite and lets any finite
  // distance through.
  explicit Nearest(double limit) : limit2(limit * limit) {}
  double limit2;
  C3dPoint found;
};

// Offers a candidate point: taken when strictly nearer than the limit,
// which then drops to its distance.
bool Offer(const C3dPoint& cursor, const C3dPoint& candidate, Nearest& nearest) {
  const double dx = candidate.x - cursor.x, dy = candidate.y - cursor.y;
  const double d2 = dx * dx + dy * dy;
  // Of two equally near candidates the first offered wins, because equality is refused. The
  // negated form also turns away a distance that is not a number.
  if (!(d2 < nearest.limit2)) return false;
  nearest.limit2 = d2;
  nearest.found = candidate;
  return true;
}

// The foot of the cursor on the line through p at right angles to the
// direction angle.
C3dPoint PerpendicularFoot(const C3dPoint& p, double direction, const C3dPoint& cursor) {
  // (nx, ny) is the unit vector at right angles to the direction, and t is how far the cursor lies
  // along it. With p at (0, 0), direction 0 and the cursor at (3, 4), the vector is (0, 1), t is 4
  // and the foot is (0, 4).
  const double nx = -std::sin(direction), ny = std::cos(direction);
  const double t = (cursor.x - p.x) * nx + (cursor.y - p.y) * ny;
  return C3dPoint(p.x + t * nx, p.y + t * ny, p.z);
}

bool IsLineOrArc(const C3dBase* span) {
  const int kind = span->Identify();
  return kind == quadrel::kSpanLine || kind == quadrel::kSpanArc;
}

}  // namespace

// ---------------------------------------------------------------------------
// Prompts

void COmbrixDoc::SetSelectMode(int mode, UINT promptId) {
  // Starts a new pick mode with a prompt from the string table. Old texts must be emptied before
  // UpdatePrompt, as a remaining m_strPromptText would take precedence over the new id.
  m_nPickModeRequested = m_nPickMode = mode;
  m_bPickActive = TRUE;
  m_nPromptId = promptId;
  m_strPromptText.Empty();
  m_strPickText.Empty();
  UpdatePrompt();
}

void COmbrixDoc::UpdatePrompt() {
  CString prompt;
  // An explicit text comes first, then the prompt id, and the idle text when neither is set.
  if (!m_strPromptText.IsEmpty()) {
    prompt = m_strPromptText;
    SetStatusText(prompt.GetString());
  } else if (m_nPromptId) {
    prompt = LoadResString(m_nPromptId);
    SetStatusTextId(m_nPromptId);
  } else {
    SetStatusTextId(IDS_DOC_IDLE);
  }
  COmbrixApp* app = OmbrixApp();
  // The views' tips are refreshed only while the application shows tips; the status text is set in
  // either case.
  if (!app || !app->GetShowTips()) return;
  if (!prompt.IsEmpty()) prompt += "\n\n";
  prompt += LoadResString(IDS_DOC_DISPLAY_TIPS);
  for (CView* view : GetViews()) view->RefreshTip();
}

void COmbrixDoc::SetStatusText(const char* text) { GetOmbrixShell().SetStatusText(text); }

void COmbrixDoc::SetStatusTextId(UINT id) { GetOmbrixShell().SetStatusText(LoadResString(id).GetString()); }

// ---------------------------------------------------------------------------
// Snapping

double COmbrixDoc::AutoSnapDistance(const C3dRect& viewExtents) {
  // A tenth of the diagonal: extents of 300 by 400 have a diagonal of 500 and give 50.
  return std::hypot(viewExtents.Width(), viewExtents.Height()) / 10.0;
}

double COmbrixDoc::GetAutoSnapDistance() {
  // Measures the extents anew at each call and remembers the result in m_dAutoSnapDistance.
  m_dAutoSnapDistance = AutoSnapDistance(GetViewExtents(TRUE));
  return m_dAutoSnapDistance;
}

// A snap distance of 1e32 or more means automatic.
double COmbrixDoc::SnapLimit() { return m_dSnapDistance < 1e32 ? m_dSnapDistance : GetAutoSnapDistance(); }

// With the automatic distance the limit comes from the drawing's extents,
// which are measured in the same walk, geometry by geometry, while its
// spans are still in the cache: a large program is read from memory once,
// not twice. The nearest candidate is found without a limit and kept only
// when nearer than the limit, which picks the same point (the first of the
// nearest) as searching within the limit.
template <class Fn>
BOOL COmbrixDoc::SnapToNearest(C3dPoint& point, Fn&& offer) {
  bool any = false;
  // A fixed limit, or a single geometry to search, needs no measuring along the way, so the limit
  // is settled before the search.
  if (m_pSnapGeometry || m_dSnapDistance < 1e32) {
    Nearest nearest(SnapLimit());
    if (m_pSnapGeometry) {
      any = offer(*m_pSnapGeometry, nearest);
    } else {
      for (CGeometry* g : m_GeometryList)
        if (g) any |= offer(*g, nearest);
    }
    // The point is written only after the walk. The offer functions hold a reference to it as the
    // cursor, so an earlier change would shift the centre of the search for the remaining
    // geometries.
    if (any) point = nearest.found;
    return any;
  }
  Nearest nearest(std::numeric_limits<double>::infinity());
  C3dRect extents;
  for (CGeometry* g : m_GeometryList) {
    if (!g) continue;
    // Extents are collected from every geometry, including those that offer no candidate, since
    // the limit depends on the whole drawing.
    AddGeometryExtent(extents, *g);
    any |= offer(*g, nearest);
  }
  m_dAutoSnapDistance = AutoSnapDistance(ViewExtentsOf(extents));
  // Both sides are squares here, as limit2 holds the squared distance of the best candidate. A
  // miss leaves the point unchanged.
  if (!any || !(nearest.limit2 < m_dAutoSnapDistance * m_dAutoSnapDistance)) return FALSE;
  point = nearest.found;
  return TRUE;
}

// Searches the lines and arcs for the kind of point the mode names; other span kinds are passed
// over, and an unknown mode offers nothing.
BOOL COmbrixDoc::SnapToSpans(C3dPoint& point, int mode) {
  return SnapToNearest(point, [&](const CGeometry& g, Nearest& nearest) {
    bool any = false;
    for (C3dBase* span : g.m_Spans) {
      // Lines and arcs are final in practice (nothing derives from them),
      // so their points are read in place: one virtual call per span
      // instead of three or four over a large program.
      const int kind = span->Identify();
      if (kind != quadrel::kSpanLine && kind != quadrel::kSpanArc) continue;
      switch (mode) {
        case SNAP_END_POINT:
          if (kind == quadrel::kSpanLine) {
            const auto* line = static_cast<const C3dLine*>(span);
            any |= Offer(point, line->start, nearest);
            any |= Offer(point, line->end, nearest);
          } else {
            const auto* arc = static_cast<const C3dArc*>(span);
            any |= Offer(point, arc->start, nearest);
            any |= Offer(point, arc->end, nearest);
            // An arc's centre counts as an end point in this mode, although it does not lie on the
            // arc.
            any |= Offer(point, arc->centre, nearest);
          }
          break;
        case SNAP_MID_POINT:
          any |= Offer(point, span->MidPoint(), nearest);
          break;
        case SNAP_PERPENDICULAR:
          // Two candidates per span, one on the perpendicular through each end. For an arc the
          // angle at that end is used, so the perpendicular is the one to its tangent there.
          any |= Offer(point, PerpendicularFoot(span->GetStartPoint(), span->GetStartAngle(), point), nearest);
          any |= Offer(point, PerpendicularFoot(span->GetEndPoint(), span->GetEndAngle(), point), nearest);
          break;
        default:
          break;
      }
    }
    return any;
  });
}

// Places the point at the snap distance along the nearest line or arc, measured from its start or
// its end. Here m_dSnapDistance serves both as search limit and as the length to step off.
BOOL COmbrixDoc::SnapAlong(C3dPoint& point, bool fromEnd) {
  double limit = SnapLimit();
  const C3dBase* nearest = nullptr;
  auto look = [&](const CGeometry& g) {
    for (C3dBase* span : g.m_Spans)
      if (IsLineOrArc(span) && span->SpanNear(point, limit)) nearest = span;
  };
  if (m_pSnapGeometry) {
    look(*m_pSnapGeometry);
  } else {
    for (CGeometry* g : m_GeometryList)
      if (g) look(*g);
  }
  if (!nearest) return FALSE;
  const double length = nearest->SpanLength();
  // Spans without length, and spans shorter than the distance, give no point. The automatic
  // setting of 1e32 or more also ends here for spans of ordinary length.
  if (!(length > 0.0) || m_dSnapDistance > length) return FALSE;
  // On a span of length 10 a distance of 2 gives t = 0.2, and from the end the point is taken at
  // 0.8.
  const double t = m_dSnapDistance / length;
  point = nearest->PointAt(fromEnd ? 1.0 - t : t);
  return TRUE;
}

// Unlike SnapToSpans in end point mode, this search takes Bezier spans with their control points
// and leaves arc centres out.
BOOL COmbrixDoc::SnapToSpanEnds(C3dPoint& point) {
  return SnapToNearest(point, [&](const CGeometry& g, Nearest& nearest) {
    bool any = false;
    for (C3dBase* span : g.m_Spans) {
      const int kind = span->Identify();
      if (kind != quadrel::kSpanLine && kind != quadrel::kSpanArc && kind != quadrel::kSpanBezier) continue;
      any |= Offer(point, span->GetStartPoint(), nearest);
      any |= Offer(point, span->GetEndPoint(), nearest);
      if (kind == quadrel::kSpanBezier) {
        const auto* bezier = static_cast<const C3dBezier*>(span);
        any |= Offer(point, bezier->ctrl1, nearest);
        any |= Offer(point, bezier->ctrl2, nearest);
      }
    }
    return any;
  });
}

BOOL COmbrixDoc::SnapToPattern(C3dPoint& point) {
  return SnapToNearest(point, [&](const CGeometry& g, Nearest& nearest) {
    bool any = false;
    // Geometries that are not patterns are skipped before their spans are touched.
    if (g.m_nType != CGeometry::kPattern) return any;
    for (C3dBase* span : g.m_Spans)
      if (span->Identify() == quadrel::kSpanPoint) any |= Offer(point, span->GetStartPoint(), nearest);
    return any;
  });
}

// Moves the point to the nearest of nine places on the box round the geometry: centre, four
// corners and four side middles. The snap distance plays no part, and without valid extents the
// point stays where it is.
void COmbrixDoc::SnapToExtent(C3dPoint& point) {
  const C3dRect r = GetGeometryExtents(TRUE);
  if (r.IsInvalid()) return;
  const C3dPoint c = r.Centroid();
  const C3dPoint candidates[9] = {
      c,
      r.BottomLeft(),
      r.TopLeft(),
      r.TopRight(),
      r.BottomRight(),
      C3dPoint(r.low.x, c.y, 0),
      C3dPoint(c.x, r.high.y, 0),
      C3dPoint(r.high.x, c.y, 0),
      C3dPoint(c.x, r.low.y, 0),
  };
  // In effect no limit: the square, 1e300, still fits a double.
  Nearest nearest(1e150);
  for (const C3dPoint& candidate : candidates) Offer(point, candidate, nearest);
  point = nearest.found;
}

// Snaps x and y by the current mode and reports whether it succeeded. The searches work on a copy,
// so a miss leaves both the point and the description untouched. Mode SNAP_NONE accepts the point
// as given and empties the description.
BOOL COmbrixDoc::SnapPoint(C3dPoint& point, CString* description) {
  const double z = point.z;
  C3dPoint work = point;
  UINT textId = 0;
  switch (m_nSnapMode) {
    case SNAP_NONE:
      if (description) description->Empty();
      return TRUE;
    case SNAP_END_POINT:
    case SNAP_PERPENDICULAR:
    case SNAP_MID_POINT:
      if (SnapToSpans(work, m_nSnapMode))
        textId = m_nSnapMode == SNAP_END_POINT ? IDS_SNAP_END_POINT
                 : m_nSnapMode == SNAP_MID_POINT ? IDS_SNAP_MID_POINT
                                                 : IDS_SNAP_PERPENDICULAR;
      break;
    case SNAP_END_AND_MID:
      if (SnapToSpans(work, SNAP_END_POINT)) textId = IDS_SNAP_END_POINT;
      if (SnapToSpans(work, SNAP_MID_POINT)) textId = IDS_SNAP_MID_POINT;
      break;
    case SNAP_SPAN_END:
      if (SnapToSpanEnds(work)) textId = IDS_SNAP_SPAN_END;
      break;
    case SNAP_PATTERN:
      if (SnapToPattern(work)) textId = IDS_SNAP_PATTERN;
      break;
    case SNAP_FROM_START:
    case SNAP_FROM_END:
      if (SnapAlong(work, m_nSnapMode == SNAP_FROM_END))
        textId = m_nSnapMode == SNAP_FROM_END ? IDS_SNAP_FROM_END : IDS_SNAP_FROM_START;
      break;
    case SNAP_EXTENT:
      SnapToExtent(work);
      textId = IDS_SNAP_EXTENT;
      break;
    default:  // the known-position modes never move the point
      break;
  }
  // textId doubles as the success flag: it stays 0 unless a search found something. The extent
  // mode sets it regardless.
  if (!textId) return FALSE;
  point.x = work.x;
  point.y = work.y;
  // The caller's height is put back, as the candidates carry the z of their own geometry.
  point.z = z;
  if (description) *description = LoadResString(textId);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Marker lines

BOOL COmbrixDoc::AddMarkerLine(const C3dLine& line) {
  return ReportOutOfMemory([&] {
    auto copy = std::make_unique<C3dLine>(line);
    // The unique_ptr still owns the copy while AddTail allocates its node; only when that has
    // succeeded is ownership given up to the list. Releasing earlier would leak the line on a
    // failure.
    m_MarkerLines.AddTail(copy.get());
    copy.release();
  });
}

void COmbrixDoc::AddAxisMarker(const C3dPoint& p, double size) {
  // Three lines cross at p, each reaching size to both sides: with p.x = 10 and size 5 the first
  // runs from 5 to 15.
  AddMarkerLine(C3dLine(C3dPoint(p.x - size, p.y, p.z), C3dPoint(p.x + size, p.y, p.z)));
  AddMarkerLine(C3dLine(C3dPoint(p.x, p.y - size, p.z), C3dPoint(p.x, p.y + size, p.z)));
  AddMarkerLine(C3dLine(C3dPoint(p.x, p.y, p.z - size), C3dPoint(p.x, p.y, p.z + size)));
}

BOOL COmbrixDoc::DrawMarkerLines(C3dView& view) const {
  // The result tells the caller whether there were markers to draw.
  if (m_MarkerLines.IsEmpty()) return FALSE;
  for (C3dLine* line : m_MarkerLines)
    if (line) view.DrawLine(line->start, line->end);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Display

void COmbrixDoc::ApplyDisplayParams() {
  COmbrixApp* app = OmbrixApp();
  // Without the application object there is no source for places and descriptors, and the settings
  // stay as they were.
  if (!app) return;
  const int u = m_nUnits;
  SetUnitSettings(m_dScale, app->GetRadiusProgramming() != 0, u, app->GetDecimalPlaces(u),
                  app->GetUnitsDescriptor(u).GetString(), app->GetAnglePlaces(), app->GetAngleDescriptor().GetString(),
                  app->GetFeedPerRevPlaces(u), app->GetFeedPerRevDescriptor(u).GetString(), app->GetFeedPerMinPlaces(u),
                  app->GetFeedPerMinDescriptor(u).GetString(), app->GetSpindlePlaces(u),
                  app->GetSpindleDescriptor(u).GetString(), app->GetSurfaceSpeedPlaces(u),
                  app->GetSurfaceSpeedDescriptor(u).GetString());
}

void COmbrixDoc::ApplyGeometryTransform() {
  // Switching a flag off also clears the stored offset or angle, so switching it on again starts
  // from zero and not from the former value.
  if (!m_bShiftGeometry) m_ShiftOffset.x = m_ShiftOffset.y = 0.0;
  if (!m_bRotateGeometry) m_dRotationAngle = 0.0;
  g_GeometryDisplayTransform.shiftX = m_ShiftOffset.x;
  g_GeometryDisplayTransform.shiftY = m_ShiftOffset.y;
  // The member is in degrees and the shared transform in radians: 90 becomes about 1.5708.
  g_GeometryDisplayTransform.angle = m_dRotationAngle * 0.017453292519943;
  g_GeometryDisplayTransform.shift = m_bShiftGeometry;
  g_GeometryDisplayTransform.rotate = m_bRotateGeometry;
}

void COmbrixDoc::DrawLatheSetup(C3dView& view) {
  if (m_bBilletFromProfile) {
    // A profile that cannot be found draws no billet; the box is not used in its place.
    if (CGeometry* profile = FindGeometry(m_strBilletProfile.GetString(), ~0)) {
      profile->Draw(view, 0);
      // The mirror image is made from a copy, which leaves the document's profile alone.
      CGeometry mirrored(*profile);
      mirrored.MirrorY();
      mirrored.Draw(view, 0);
    }
  } else if (!m_BilletBox.IsInvalid()) {
    // The box describes the half above the axis, and the clamp changes the document's member
    // itself, not just the picture. A box from y = -20 to 30 becomes 0 to 30, and the second
    // rectangle adds -30 to 0.
    if (m_BilletBox.low.y < 0) m_BilletBox.low.y = 0;
    if (m_BilletBox.high.y < 0) m_BilletBox.high.y = 0;
    const C3dRect& b = m_BilletBox;
    view.DrawRectangle(b.low.x, b.low.y, b.high.x, b.high.y);
    view.DrawRectangle(b.low.x, -b.high.y, b.high.x, -b.low.y);
  }
  m_Tailstock.Draw(m_MachineTool, &view, FALSE);
  m_Chuck.Draw(m_MachineTool, &view, FALSE);
}

void COmbrixDoc::DrawDocument(C3dView& view) {
  // The billet, tailstock and chuck are drawn before the geometry, and only for a lathe with the
  // billet option on.
  if (IsLathe() && (m_nDisplayOptions & DISPLAY_BILLET)) DrawLatheSetup(view);
  for (CGeometry* g : m_GeometryList)
    if (g) g->Draw(view, static_cast<int>(m_nDisplayOptions));
}

void COmbrixDoc::DrawObject(C3dView& view, CObject* object, int mode) {
  // Objects that are not geometries are ignored. The mode bits are added to the document's display
  // options for this one drawing.
  if (auto* g = dynamic_cast<CGeometry*>(object)) g->Draw(view, static_cast<int>(m_nDisplayOptions) | mode);
}

void COmbrixDoc::DrawPreview(CDC& dc, int width, int height) {
  C3dView view(this);
  view.SetDC(&dc);
  view.SetMapMode(2);
  C3dRect r = GetViewExtents(TRUE);
  // A margin of a twentieth of the width keeps the outline off the picture's edge: a width of 200
  // gives 10.
  r.InflateRect(r.Width() / 20.0);
  view.SetViewport(0, 0, width, height);
  view.SetWorldExtents(r.low, r.high);
  const UINT saved = m_nDisplayOptions;
  // DrawDocument reads the options from the member and takes no parameter for them, so they are
  // masked for this drawing and put back afterwards.
  m_nDisplayOptions &= ~static_cast<UINT>(DISPLAY_PREVIEW_HIDDEN);
  DrawDocument(view);
  m_nDisplayOptions = saved;
}

std::vector<BYTE> COmbrixDoc::CreatePreviewBitmap(int width, int height) {
  std::unique_ptr<IImageDevice> image = GetOmbrixShell().CreateImageDevice(width, height);
  // The caller gets an empty vector when no image device can be made, otherwise the PNG bytes.
  if (!image) return {};
  DrawPreview(image->GetDC(), width, height);
  return image->EncodePng();
}

void COmbrixDoc::ExportBitmap() {
  CString name = GetPathName();
  if (name.IsEmpty()) {
    // A document without a path is offered under its title in the pictures folder.
    name = GetOmbrixShell().GetPicturesFolder() + "/" + GetTitle();
  }
  // The extension: the last three characters of the filter's second field.
  const CString filter = LoadResString(IDS_DOC_EXPORT_BMP_FILTER);
  // With a filter such as "Bitmaps|*.bmp|" the bars are at 7 and 13, the field between them is
  // "*.bmp" and the extension is "bmp". When a bar is missing, "*.bmp" is assumed.
  const int bar = filter.Find('|');
  const int end = bar >= 0 ? filter.Find('|', bar + 1) : -1;
  const CString pattern = (bar >= 0 && end > bar) ? filter.Mid(bar + 1, end - bar - 1) : CString("*.bmp");
  const CString extension = pattern.Mid(std::max(0, pattern.GetLength() - 3));
  const int dot = name.ReverseFind('.');
  const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
  // A dot counts as the start of an extension only after the last slash. In "/jobs.v2/part" the
  // dot is at 5 and the slash at 8, so nothing is cut and the name becomes "/jobs.v2/part.bmp".
  if (dot > slash) name = name.Left(dot);
  name += "." + extension;
  GetOmbrixShell().ShowExportBitmapDialog(name.GetString());
}
