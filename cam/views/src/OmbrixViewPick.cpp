// Picking on the graphics view: the rubber band, the live feedback of the
// pick mode (snap marker, the geometry under the mouse with its tip), the
// prompts and cursors of the pick modes, the pick menu with the snap modes,
// and the messages by which a pick goes back to the document.
#include <cmath>
#include <set>

#include "OmbrixViewContext.h"
#include "camapp/OmbrixDoc.h"
#include "core/MessageService.h"
#include "forms/JobForms.h"
#include "gui/Menu.h"
#include "model/MachineToolStatus.h"
#include "model/NcEditor.h"
#include "views/OmbrixView.h"

namespace {

// Screen colours of the marks.
constexpr int kContourColour = 1;
constexpr int kArrowColour = 6;
constexpr int kHoverColour = 11;
constexpr COLORREF kDefaultContours = 0x000000;
constexpr COLORREF kDefaultArrows = 0xFF0000;
constexpr COLORREF kDefaultHover = 0xFF0000;

// A drag is a window when it spans more than this in x and in y.
constexpr int kClickSlack = 2;
// The pick tolerance of a click in pixels.
constexpr int kPickPixels = 12;

// The snap marker's and the hover's size in pixels, and the largest world
// size of it that makes sense.
constexpr int kMarkerPixels = 8;
constexpr double kLargestMarker = 100.0;

// The snap modes of the pick menu: the command, its caption (none: not in
// the menu), the mode, whether the menu checks it and whether it asks for
// the snap distance first.
struct SnapCommand {
  UINT id;
  const char* caption;
  int mode;
  bool checked;
  bool distance;
};
constexpr SnapCommand kSnapCommands[] = {
    {33097, "Odległość od punktu początkowego", SNAP_FROM_START, true, true},
    {33088, "Odległość od punktu końcowego", SNAP_FROM_END, true, true},
    {33093, "W miejscu kursora (bez przyciągania)", SNAP_NONE, true, false},
    {33090, "Blisko wybranego konturu", SNAP_SPAN_END, true, false},
    {33092, "Blisko końca linii/łuku", SNAP_END_POINT, true, false},
    {33091, "Blisko punktu symetrii linii/łuku", SNAP_MID_POINT, true, false},
    {33096, "Blisko punktu szyku", SNAP_PATTERN, false, false},
    {33089, "Blisko zakresów XY geometrii", SNAP_EXTENT, false, false},
    {33098, nullptr, SNAP_KNOWN_X, true, false},
    {33099, nullptr, SNAP_KNOWN_Y, true, false},
};

// The view planes as the pick menu shows them.
constexpr struct {
  UINT id;
  const char* caption;
  int plane;
} kPlaneCommands[] = {
    {COmbrixView::ID_VIEW_PLAN, "Widok XY", 1},
    {COmbrixView::ID_VIEW_FRONT, "Widok ZX", 2},
    {COmbrixView::ID_VIEW_END, "Widok ZY", 3},
    {COmbrixView::ID_VIEW_ISO, "Widok ISO", 4},
};

void BuildPickMenu(CMenu& bar) {
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, COmbrixView::ID_PICK_CLOSE, "Zamknij");
  popup.AppendMenu(MF_STRING, COmbrixView::ID_PICK_CURRENT, "Bieżący kontur/profil");
  popup.AppendMenu(MF_SEPARATOR);
  for (const SnapCommand& c : kSnapCommands)
    if (c.caption) popup.AppendMenu(MF_STRING, c.id, c.caption);
  popup.AppendMenu(MF_SEPARATOR);
  for (const auto& p : kPlaneCommands) popup.AppendMenu(MF_STRING, p.id, p.caption);
  popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING, COmbrixView::ID_DISPLAY_OPTIONS, "Opcje");
  bar.AppendMenu(MF_POPUP, &popup, "Pick");
}

// The pick modes whose menu shows the snap mode.
bool ShowsSnapMode(int mode) {
  switch (mode) {
    case COmbrixView::kPickDigitise:
    case COmbrixView::kPickOrigin:
    case COmbrixView::kPickPoint:
    case COmbrixView::kPickContours:
    case COmbrixView::kPickPatterns:
    case COmbrixView::kPickProfiles:
    case COmbrixView::kPickSpan: return true;
    default: return false;
  }
}

// The geometry kinds a selecting pick mode takes; 0 for the others.
int SelectionMask(int mode) {
  switch (mode) {
    case COmbrixView::kPickContours: return CGeometry::kContour;
    case COmbrixView::kPickPatterns: return CGeometry::kPattern | CGeometry::kGrid;
    case COmbrixView::kPickProfiles: return CGeometry::kProfile;
    default: return 0;
  }
}

}  // namespace

COmbrixView::PickState& COmbrixView::SharedPickState() {
  static PickState state;
  return state;
}

const COmbrixView::PickState& COmbrixView::GetPickState() { return SharedPickState(); }

// The pick code of an edit names the receiving field in its high word;
// the low word is the mode.
int COmbrixView::GetPickMode() const { return m_pDoc ? (m_pDoc->m_nPickMode & 0xFFFF) : kPickNone; }

C3dPoint COmbrixView::GetWindowCentre() const {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  m_pView->GetWorldWindow(x1, y1, x2, y2);
  return C3dPoint((x1 + x2) / 2.0, (y1 + y2) / 2.0, 0.0);
}

void COmbrixView::MapPickCommands() {
  static const bool registered = [] {
    RegisterMenuResource(IDR_PICK_MENU, BuildPickMenu);
    return true;
  }();
  (void)registered;
  for (const SnapCommand& c : kSnapCommands) MapCommand(c.id, [this, id = c.id] { OnSnapCommand(id); });
  MapCommand(ID_PICK_CLOSE, [this] { OnClosePick(); });
  MapMessage(WM_CONTINUE_EDIT, [this](WPARAM, LPARAM) -> LRESULT {
    if (!m_pDoc) return 0;
    m_pDoc->m_MachineTool.SetView(m_pView.get());
    m_pDoc->EditPendingOperation();
    return 1;
  });
  MapMessage(WM_CONTINUE_SETUP, [this](WPARAM, LPARAM) -> LRESULT {
    if (!m_pDoc) return 0;
    m_pDoc->OnMachineSetup();
    return 1;
  });
  MapMessage(WM_SET_EDIT_OPTION, [this](WPARAM wParam, LPARAM) -> LRESULT {
    if (m_pDoc) m_pDoc->SetEditOption(static_cast<int>(wParam));
    return 0;
  });
  MapDigitiseCommands();
}

// ---------------------------------------------------------------------------
// Rubber band

void COmbrixView::BeginRubberBand(POINT point) {
  SharedPickState().anchor = point;
  m_nRubberBand = 1;
}

void COmbrixView::DragRubberBand(POINT point) {
  if (m_nRubberBand == 0) return;
  PickState& s = SharedPickState();
  const RECT old = NormalisedRect(s.anchor, s.corner);
  const bool erase = m_nRubberBand == 2;
  m_nRubberBand = 2;
  s.corner = point;
  DrawRubberBand(NormalisedRect(s.anchor, s.corner), erase ? &old : nullptr);
}

void COmbrixView::EndRubberBand(POINT point) {
  if (m_nRubberBand == 0) return;
  DragRubberBand(point);
  const PickState& s = SharedPickState();
  DrawRubberBand(NormalisedRect(s.anchor, s.corner), nullptr);
  m_nRubberBand = 0;
}

RECT COmbrixView::NormalisedRect(POINT a, POINT b) {
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void COmbrixView::DrawRubberBand(const RECT& rect, const RECT* erase) {
  if (!IsWindow()) return;
  // Pixels: the band is drawn in the client's own units.
  CClientDC dc(this);
  CDC* const before = m_pView->SetDC(&dc);
  m_pView->DrawDragRect(rect, SIZE{1, 1}, erase, SIZE{1, 1});
  m_pView->SetDC(before);
}

// ---------------------------------------------------------------------------
// The result of a click or a window

void COmbrixView::FinishPick(UINT nFlags, POINT point, int mode) {
  if (!m_pDoc) return;
  PickState& s = SharedPickState();
  const bool window =
      std::abs(s.anchor.x - s.corner.x) > kClickSlack && std::abs(s.anchor.y - s.corner.y) > kClickSlack;
  if (window) {
    m_pView->DeviceToWorld(s.anchor, 0.0, s.first);
    m_pView->DeviceToWorld(s.corner, 0.0, s.second);
  } else {
    m_pView->DeviceToWorld(point, 0.0, s.second);
  }
  CMachineTool& machine = m_pDoc->m_MachineTool;
  switch (mode) {
    case kPickContours:
    case kPickPatterns:
    case kPickProfiles: {
      const int mask = SelectionMask(mode);
      CString names;
      const BOOL found =
          window ? m_pDoc->SelectGeometriesInRect(m_pView.get(), 0, C3dRect(s.first, s.second), mask, names)
                 : m_pDoc->PickGeometry(m_pView.get(), 0, s.second, m_pView->PixelsToWorld(kPickPixels), mask, names);
      if (found) m_pDoc->m_strPickText = names;
      break;
    }
    case kPickDigitise: {
      const C3dPoint tool = machine.GetPosition(machine.nTurret);
      m_pView->DeviceToWorld(point, tool.z, s.second);
      // The click's key flags are the axis code: plain XY, Shift Y, Ctrl Z.
      DigitiseMove(s.second, static_cast<int>(nFlags));
      break;
    }
    case kPickOrigin:
    case kPickPoint: {
      C3dPoint picked = s.second;
      if (!m_pDoc->SnapPoint(picked, nullptr)) break;
      // The rear turret of a lathe works below the axis.
      if (m_pDoc->m_nMachineType == 2 && machine.nTurret == 2) picked.y = -picked.y;
      s.second = picked;
      m_pDoc->m_LastPick = picked;
      m_pDoc->m_strPickText = CString::Formatted("X%f Y%f Z%f", picked.x, picked.y, picked.z);
      break;
    }
    default: break;
  }
  // A pick that found nothing still lets the edit go on.
  if (m_pDoc->HasPendingOperation()) PostMessage(WM_CONTINUE_EDIT);
  if (mode == kPickOrigin) PostMessage(WM_CONTINUE_SETUP);
}

// ---------------------------------------------------------------------------
// Live feedback

void COmbrixView::TrackMouse(POINT point) {
  const bool onGeometry = m_pDoc && m_pDoc->m_pSnapGeometry;
  switch (GetPickMode()) {
    case kPickDigitise:
    case kPickOrigin:
    case kPickPoint: TrackSnap(point, true); break;
    case kPickNone:
    case kPickContours:
    case kPickPatterns:
    case kPickProfiles: HoverGeometry(point, true); break;
    case kPickSpan:
    case kPickEdit:
      if (onGeometry) TrackSnap(point, true);
      else HoverGeometry(point, true);
      break;
    default: break;
  }
}

void COmbrixView::TrackSnap(POINT point, bool show) {
  if (!m_pDoc) return;
  CLayerContext context(*this);
  if (m_bSnapMarkerShown) {
    DrawSnapMarker(ScreenColor(kArrowColour, kDefaultArrows), false);
    m_pDoc->ClearSnapMarker();
    m_bSnapMarkerShown = false;
  }
  if (!show) return;
  const double size = m_pView->PixelsToWorld(kMarkerPixels);
  if (size < 0.0 || size > kLargestMarker) {
    // Every mouse move comes here: the box is shown once, and again only
    // after the scale has been sound in between.
    if (!m_bWorldInvalidShown) {
      m_bWorldInvalidShown = true;
      AfxMessageBox("The 3dView world is invalid", MB_ICONINFORMATION);
    }
  } else {
    m_bWorldInvalidShown = false;
  }
  double z = 0.0;
  if (m_nViewPlane != 1 && m_pDoc->m_pSnapGeometry) z = m_pDoc->m_pSnapGeometry->m_dWorkSurface;
  C3dPoint snapped;
  m_pView->DeviceToWorld(point, z, snapped);
  if (!m_pDoc->SnapPoint(snapped, nullptr)) return;
  m_pDoc->MakeSnapMarker(snapped, size);
  DrawSnapMarker(ScreenColor(kArrowColour, kDefaultArrows), true);
  m_bSnapMarkerShown = true;
  GetMachineStatus().ShowFramePosition(snapped.x, snapped.y, snapped.z);
}

void COmbrixView::ClearHover() {
  PickState& s = SharedPickState();
  if (!s.pHover) return;
  if (s.pHoverView != this) {
    // The mark is in the view that drew it.
    if (s.pHoverView) s.pHoverView->ClearHover();
    s.pHover = nullptr;
    s.pHoverView = nullptr;
    return;
  }
  HoverGeometry(m_lastMouse, false);
}

void COmbrixView::HoverGeometry(POINT point, bool show) {
  if (!m_pDoc || !m_pView->IsMapped()) return;
  PickState& s = SharedPickState();
  if (s.pHover && s.pHoverView != this) ClearHover();
  CLayerContext context(*this);
  const int flags = static_cast<int>(m_pDoc->m_nDisplayOptions & kDirectionArrowOption) | 0x200;
  if (s.pHover) {
    // A geometry taken out of the document since is only forgotten.
    if (m_pDoc->IsGeometryInList(s.pHover)) {
      if (s.bHoverXorDrawn) DrawXorHighlight(*s.pHover, ScreenColor(kArrowColour, kDefaultArrows), flags);
      DrawHighlight(*s.pHover, ScreenColor(kContourColour, kDefaultContours), flags);
    }
    s.bHoverXorDrawn = false;
    s.nHoverColour = kContourColour;
    s.pHover = nullptr;
    s.pHoverView = nullptr;
  }
  if (!show) return;
  const double tolerance = m_pView->PixelsToWorld(kMarkerPixels);
  if (!(tolerance >= 0.0 && tolerance <= kLargestMarker)) return;
  C3dPoint at;
  CGeometry* found = nullptr;
  if (m_nViewPlane == 1) {
    m_pView->DeviceToWorld(point, 0.0, at);
    found = m_pDoc->FindGeometryAt(at, tolerance);
  } else {
    // Off the plan view the point lies at the work surface of a geometry:
    // each level is tried once, in the order of the list.
    std::set<double> tried;
    for (CGeometry* g : m_pDoc->m_GeometryList) {
      if (!g || !tried.insert(g->m_dWorkSurface).second) continue;
      m_pView->DeviceToWorld(point, g->m_dWorkSurface, at);
      if ((found = m_pDoc->FindGeometryAt(at, tolerance)) != nullptr) break;
    }
  }
  if (!found || !(found->m_nFlags & CGeometry::kVisible)) return;
  CString tip = CString::Formatted("%s : %s", found->GetTypeName().GetString(), found->m_strName.GetString());
  if (const int span = found->FindSpanNear(at, tolerance)) tip += CString::Formatted(", point %d", span);
  // The tip shows whatever the tips setting says.
  if (m_pFrame) m_pFrame->ShowTip(tip, point, 0);
  DrawHighlight(*found, ScreenColor(kHoverColour, kDefaultHover), flags);
  s.nHoverColour = kHoverColour;
  if (flags & kDirectionArrowOption) {
    DrawXorHighlight(*found, ScreenColor(kArrowColour, kDefaultArrows), flags);
    s.bHoverXorDrawn = true;
  }
  s.pHover = found;
  s.pHoverView = this;
}

// ---------------------------------------------------------------------------
// Prompts, cursors and the pick menu

CString COmbrixView::GetPickPrompt(int mode) const {
  switch (mode) {
    case kPickDigitise: return "Indicate the next command";
    case kPickOrigin: return "Set the origin point";
    case kPickPoint:
      if (m_pDoc && m_pDoc->m_pSnapGeometry)
        return CString::Formatted("Select a point on \"%s\"", m_pDoc->m_pSnapGeometry->m_strName.GetString());
      return "Select a point on a contour or profile";
    case kPickContours: return "Select a Contour";
    case kPickPatterns: return "Select a Pattern";
    case kPickProfiles: return "Select a Profile";
    case kPickSpan: return "Select a Span on a Contour or Profile";
    default: return CString();
  }
}

UINT COmbrixView::GetPickCursorId(int mode, int plane, bool shift) {
  const bool iso = plane == 4;
  switch (mode) {
    case kPickDigitise: return iso ? IDC_ISO_CROSS_HAIR : IDC_CROSS_HAIR;
    case kPickOrigin:
    case kPickPoint:
      if (shift) return iso ? IDC_PICK_DIAMOND : IDC_PICK_CIRCLE;
      return iso ? IDC_ISO_CROSS_HAIR : IDC_CROSS_HAIR;
    case kPickContours:
    case kPickPatterns:
    case kPickProfiles:
    case kPickSpan: return iso ? IDC_PICK_DIAMOND : IDC_PICK_CIRCLE;
    default: return 0;
  }
}

void COmbrixView::ShowPickMenu(POINT point, int mode) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_PICK_MENU)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  popup->DeleteMenu(1, MF_BYPOSITION);
  popup->InsertMenu(1, MF_BYPOSITION | MF_STRING | MF_GRAYED | MF_CHECKED, ID_PICK_CURRENT,
                    GetPickPrompt(mode).GetString());
  if (m_pDoc && ShowsSnapMode(mode)) {
    for (const SnapCommand& c : kSnapCommands)
      if (c.checked && c.mode == m_pDoc->m_nSnapMode) popup->CheckMenuItem(c.id, MF_BYCOMMAND | MF_CHECKED);
  }
  for (const auto& p : kPlaneCommands)
    if (p.plane == m_nViewPlane) popup->CheckMenuItem(p.id, MF_BYCOMMAND | MF_CHECKED);
  POINT screen = point;
  ClientToScreen(&screen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void COmbrixView::OnSnapCommand(UINT nID) {
  if (!m_pDoc) return;
  for (const SnapCommand& c : kSnapCommands) {
    if (c.id != nID) continue;
    if (c.distance) {
      CDistanceDlgFields fields;
      if (m_pDoc->m_dSnapDistance < 1e32) fields.dDistance = m_pDoc->m_dSnapDistance;
      if (RunNcDialog(m_pDoc, fields) != NC_DIALOG_OK) return;
      m_pDoc->m_dSnapDistance = fields.dDistance;
    }
    m_pDoc->m_nSnapMode = c.mode;
    return;
  }
}

void COmbrixView::OnClosePick() {
  if (!m_pDoc) return;
  m_pDoc->DiscardPendingOperation();
  if (IsWindow()) Invalidate(TRUE);
}
