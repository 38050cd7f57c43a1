/*
 * Draws the owner-drawn entries of the line type and layer combo boxes, the line samples they
 * share with other controls, and the colour buttons. Filling a combo binds its entries to the
 * document: line types by position, layers by a pointer in the item data. The drawing code later
 * uses that binding to find what to paint, so entries may only be added through the filling
 * methods. Colours go through EntryColours, which gives the device context its old colours back
 * when drawing ends.
 */
#include "caddialogs/CadControls.h"

#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "caddocument/VelderDoc.h"
#include "cadmodel/VelderLayer.h"
#include "display/C3dView.h"
#include "display/CLineType.h"
#include "gui/ColorDialog.h"
#include "gui/CommonControls.h"
#include "gui/Font.h"

namespace {

constexpr int kInset = 2;
constexpr int kSwatchWidth = 16;
constexpr int kNameIndent = 20;
constexpr int kFitMargin = 4;
// Divides the logical size to get the sample's world size: a strip 350 logical units wide becomes
// 50 world units. Raising it makes the line type's pattern look larger in the same strip.
constexpr double kLogicalPerWorld = 7.0;
constexpr double kSampleWidth = 0.5;

RECT Shrunk(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy}; }

// Right and bottom are exclusive, so the four one-pixel strips lie wholly inside r.
void Frame(CDC& dc, const RECT& r, COLORREF colour) {
  FillSolidRect(&dc, RECT{r.left, r.top, r.right, r.top + 1}, colour);
  FillSolidRect(&dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
  FillSolidRect(&dc, RECT{r.left, r.top, r.left + 1, r.bottom}, colour);
  FillSolidRect(&dc, RECT{r.right - 1, r.top, r.right, r.bottom}, colour);
}

// Background and text colours of an entry; the old ones for putting back.
struct EntryColours {
  // Relies on the device context outliving this object, because the destructor writes to it again.
  EntryColours(CDC& dc, bool focus, COLORREF text, COLORREF window) : m_dc(dc) {
    m_oldText = dc.SetTextColor(focus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    m_oldBack = dc.SetBkColor(focus ? GetSysColor(COLOR_HIGHLIGHT) : window);
  }
  ~EntryColours() {
    m_dc.SetTextColor(m_oldText);
    m_dc.SetBkColor(m_oldBack);
  }
  CDC& m_dc;
  COLORREF m_oldText;
  COLORREF m_oldBack;
};

}  // namespace

// Draws one horizontal line through the middle of rect, which is in device units. A null line type
// or an empty rectangle draws nothing.
void DrawLineTypeSample(CDC& dc, const RECT& rect, const CLineType* lineType, COLORREF colour) {
  if (!lineType || rect.right <= rect.left || rect.bottom <= rect.top) return;
  const int oldMode = dc.SetMapMode(MM_LOMETRIC);
  RECT logical = rect;
  // Converts with the map mode just set, so it has to follow SetMapMode. In MM_LOMETRIC y grows
  // upwards, so top usually ends up larger than bottom; hence the abs calls below.
  dc.DPtoLP(&logical);
  const double width = std::abs(logical.right - logical.left) / kLogicalPerWorld;
  const double height = std::abs(logical.top - logical.bottom) / kLogicalPerWorld;
  {
    C3dView view;
    view.SetDC(&dc);
    view.SetViewport(logical.left, logical.top, logical.right, logical.bottom);
    view.SetWorldExtents(0.0, 0.0, 0.0, width, height, 0.0);
    view.SetLinePen(lineType, kSampleWidth, colour);
    view.DrawLine(C3dPoint(0.0, height / 2.0, 0.0), C3dPoint(width, height / 2.0, 0.0));
    // The view lets go of the context and is destroyed before the old map mode returns.
    view.SetDC(nullptr);
  }
  dc.SetMapMode(oldMode);
}

// ---- CLineTypeComboBox ------------------------------------------------------------

CLineTypeComboBox::CLineTypeComboBox()
    : m_crText(GetSysColor(COLOR_WINDOWTEXT)), m_crWindow(GetSysColor(COLOR_WINDOW)) {
  SetItemHeight(kEntryHeight);
}

// Entries stay in document order because DrawItem takes the item number as the line type index; a
// sorted list would show the wrong samples. A failed AddString ends the loop, so no later type can
// slip into an earlier position.
void CLineTypeComboBox::Fill(CVelderDoc* doc, int selection) {
  ResetContent();
  m_pDoc = doc;
  if (!doc) return;
  for (CLineType* lineType : doc->m_LineTypes) {
    const int at = AddString(lineType->GetName());
    if (at < 0) break;
  }
  SetCurSel(selection);
}

void CLineTypeComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC& dc = *dis->pDC;
  const bool focus = (dis->itemAction & ODA_FOCUS) != 0;
  EntryColours colours(dc, focus, m_crText, m_crWindow);
  FillSolidRect(&dc, dis->rcItem, focus ? GetSysColor(COLOR_HIGHLIGHT) : m_crWindow);
  if (focus) DrawFocusRect(&dc, dis->rcItem);
  const RECT inner = Shrunk(dis->rcItem, kInset, kInset);
  // Starts two pixels inside the entry, so the focus rectangle already drawn on the rim survives.
  FillSolidRect(&dc, inner, dc.GetBkColor());
  // Item number -1 means there is no entry to show; the background alone is painted.
  if (dis->itemID == static_cast<UINT>(-1) || !m_pDoc) return;
  DrawLineTypeSample(dc, Shrunk(inner, kInset, 0), m_pDoc->GetLineType(static_cast<int>(dis->itemID)),
                     dc.GetTextColor());
}

namespace velder {

// ---- CLayerComboBox -------------------------------------------------------------------

CLayerComboBox::CLayerComboBox() : m_crText(GetSysColor(COLOR_WINDOWTEXT)), m_crWindow(GetSysColor(COLOR_WINDOW)) {
  SetItemHeight(kEntryHeight);
}

// Inserts the layers sorted by name, ignoring case. With "Axis" and "Wall" listed, "door" passes
// the first, stops at the second and goes in at 1. The item data keeps the layer's plain pointer,
// so the combo has to be refilled once a layer is deleted.
void CLayerComboBox::SetDocument(CVelderDoc* doc) {
  ResetContent();
  m_pDoc = doc;
  if (!doc) return;
  int current = -1;
  for (CVelderLayer* layer : doc->m_Layers) {
    const CString name = layer->GetName();
    int at = 0;
    while (at < GetCount() && GetLBText(at).CompareNoCase(name) <= 0) ++at;
    if (InsertString(at, name) < 0) break;
    SetItemDataPtr(at, layer);
  }
  // Looked up only now, since later inserts would have shifted an index noted earlier. If the
  // current layer isn't listed, -1 leaves nothing selected.
  for (int i = 0; i < GetCount(); ++i)
    if (GetItemDataPtr(i) == doc->GetCurrentLayer()) current = i;
  SetCurSel(current);
}

// Searches after nStartAfter without wrapping: -1 starts at entry 0, and 0 starts at entry 1. When
// nothing matches, the selection stays as it was.
int CLayerComboBox::SelectLayerName(int nStartAfter, const char* name) {
  const CString wanted(name ? name : "");
  for (int i = nStartAfter < 0 ? 0 : nStartAfter + 1; i < GetCount(); ++i) {
    const auto* layer = static_cast<const CVelderLayer*>(GetItemDataPtr(i));
    if (layer && layer->GetName().CompareNoCase(wanted) == 0) {
      SetCurSel(i);
      return i;
    }
  }
  return -1;
}

// Without a selected layer it returns -1 and leaves name untouched.
int CLayerComboBox::GetSelectedLayerName(CString& name) const {
  const CVelderLayer* layer = GetSelectedLayer();
  if (!layer) return -1;
  name = layer->GetName();
  return GetCurSel();
}

CVelderLayer* CLayerComboBox::GetSelectedLayer() const {
  const int index = GetCurSel();
  return index >= 0 ? static_cast<CVelderLayer*>(GetItemDataPtr(index)) : nullptr;
}

void CLayerComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC& dc = *dis->pDC;
  const bool focus = (dis->itemAction & ODA_FOCUS) != 0;
  EntryColours colours(dc, focus, m_crText, m_crWindow);
  FillSolidRect(&dc, dis->rcItem, focus ? GetSysColor(COLOR_HIGHLIGHT) : m_crWindow);
  if (dis->itemID != static_cast<UINT>(-1)) {
    const RECT r = Shrunk(dis->rcItem, kInset, kInset);
    const auto* layer = reinterpret_cast<const CVelderLayer*>(dis->itemData);
    // For an entry starting at x = 0, the swatch spans 2 to 18, its frame 1 to 19, and the name
    // begins at 22.
    const RECT swatch{r.left, r.top, r.left + kSwatchWidth, r.bottom};
    FillSolidRect(&dc, swatch, layer ? layer->GetColour() : RGB(255, 255, 255));
    Frame(dc, RECT{swatch.left - 1, swatch.top - 1, swatch.right + 1, swatch.bottom + 1}, kSwatchFrame);
    CFont font;
    font.CreateFontIndirect(DefaultGuiLogFont());
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int left = r.left + kNameIndent;
    const CString shown = MakeShortString(&dc, layer ? layer->GetName() : CString(), r.right - left, kFitMargin);
    const SIZE size = dc.GetTextExtent(shown);
    dc.TextOut(left, r.top + (r.bottom - r.top - size.cy) / 2, shown);
    // The local font must leave the context before it is destroyed at the end of this block.
    dc.SelectObject(oldFont);
  }
  if (focus) DrawFocusRect(&dc, dis->rcItem);
}

// ---- Colours ---------------------------------------------------------------------------------

static_assert(std::extent_v<decltype(CVelderDoc::m_crCustomColours)> == CColorDialog::kCustomColorCount);

// Changes colour only after OK.
bool ChooseColour(COLORREF& colour, CVelderDoc& doc, CWnd* parent) {
  CColorDialog dlg(colour, CC_RGBINIT, parent);
  dlg.m_cc.lpCustColors = doc.m_crCustomColours;
  if (dlg.DoModal() != IDOK) return false;
  colour = dlg.GetColor();
  return true;
}

void DrawColourButton(CDC& dc, const RECT& rect, COLORREF colour) {
  FillSolidRect(&dc, rect, GetSysColor(COLOR_BTNFACE));
  Frame(dc, rect, RGB(128, 128, 128));
  const RECT black = Shrunk(rect, 2, 2);
  Frame(dc, black, RGB(0, 0, 0));
  // The value -1 stands for no colour and can't clash with a real one, since RGB leaves the top
  // byte zero. The button face then shows inside the black frame.
  if (colour != static_cast<COLORREF>(-1)) FillSolidRect(&dc, Shrunk(black, 1, 1), colour);
}

}  // namespace velder
