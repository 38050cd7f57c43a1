/*
 * Lists layers in a combo box whose rows show a colour swatch and the layer's name. AddLayers
 * inserts the names in order and attaches a pointer to each entry's LAYERDATA; the search, the
 * selected name and DrawItem all read the layer through that pointer. The combo does not own the
 * layers, so they have to outlive its entries.
 */
#include "glyphery/LayerComboBox.h"

#include <string>

#include "core/CodePage.h"
#include "glyphery/GlypheryApp.h"
#include "gui/CommonControls.h"
#include "gui/Font.h"

namespace glyphery {

namespace {

constexpr int kFitMargin = 4;
constexpr int kInset = 2;
constexpr int kNameIndent = 20;

// Draws a frame one pixel thick inside r. Right and bottom are exclusive: for a rectangle from 0
// to 10, the lower edge fills the row from 9 to 10.
void Frame(CDC& dc, const RECT& r, COLORREF colour) {
  FillSolidRect(&dc, RECT{r.left, r.top, r.right, r.top + 1}, colour);
  FillSolidRect(&dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
  FillSolidRect(&dc, RECT{r.left, r.top, r.left + 1, r.bottom}, colour);
  FillSolidRect(&dc, RECT{r.right - 1, r.top, r.right, r.bottom}, colour);
}

}  // namespace

CLayerComboBox::CLayerComboBox()
    : m_crText(GetSysColor(COLOR_WINDOWTEXT)), m_crWindow(GetSysColor(COLOR_WINDOW)) {
  SetItemHeight(kEntryHeight);
}

void CLayerComboBox::AddLayers(const std::vector<std::unique_ptr<LAYERDATA>>& layers) {
  // Adding entries selects none of them.
  const void* selected = GetCurSel() >= 0 ? GetItemDataPtr(GetCurSel()) : nullptr;
  for (size_t i = 0; i + 1 < layers.size(); ++i) {
    LAYERDATA* layer = layers[i].get();
    const CString name = RecordText(layer->szName);
    // Finds the first entry that sorts after the name, ignoring case. With "A" and "C" in the
    // list, "b" goes to index 1. Equal names are passed over, so a duplicate lands behind the
    // earlier one.
    int at = 0;
    while (at < GetCount() && GetLBText(at).CompareNoCase(name) <= 0) ++at;
    if (InsertString(at, name) < 0) break;
    SetItemDataPtr(at, layer);
  }
  // Without an earlier selection keep stays CB_ERR, and the combo ends with nothing selected.
  int keep = CB_ERR;
  for (int i = 0; selected && i < GetCount(); ++i)
    if (GetItemDataPtr(i) == selected) keep = i;
  SetCurSel(keep);
}

int CLayerComboBox::SelectLayerName(int nStartAfter, const char* name) {
  const CString wanted(name ? name : "");
  // A negative start searches from the first entry; a start of 2 begins at 3. The search does not
  // wrap round, and if it fails the selection stays as it was.
  for (int i = nStartAfter < 0 ? 0 : nStartAfter + 1; i < GetCount(); ++i) {
    const auto* layer = static_cast<const LAYERDATA*>(GetItemDataPtr(i));
    if (layer && RecordText(layer->szName).CompareNoCase(wanted) == 0) {
      SetCurSel(i);
      return i;
    }
  }
  return -1;
}

int CLayerComboBox::GetSelectedLayerName(CString& name) const {
  const int index = GetCurSel();
  const auto* layer = index >= 0 ? static_cast<const LAYERDATA*>(GetItemDataPtr(index)) : nullptr;
  if (!layer) {
    name.Empty();
    return -1;
  }
  name = RecordText(layer->szName);
  return index;
}

// Returns a reference to m_strFitted, which the next call overwrites. Names that fit come back
// unchanged.
const CString& CLayerComboBox::FitText(CDC& dc, const CString& name, int width) {
  m_strFitted = name;
  if (dc.GetTextExtent(name).cx + kFitMargin <= width) return m_strFitted;
  const int dots = dc.GetTextExtent("...").cx;
  std::u16string units = codepage::ToUtf16(name.GetString());
  // Drops units from the end until the rest, the dots and the margin fit. With a width of 50, dots
  // of 6 and a margin of 4, the rest may take 40. At least one unit is kept, even in a column too
  // narrow for it.
  while (units.size() > 1) {
    units.pop_back();
    if (dc.GetTextExtent(CString(codepage::FromUtf16(units))).cx + dots + kFitMargin <= width) break;
  }
  m_strFitted = CString(codepage::FromUtf16(units) + "...");
  return m_strFitted;
}

void CLayerComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC& dc = *dis->pDC;
  const bool focus = (dis->itemAction & ODA_FOCUS) != 0;
  const COLORREF oldText = dc.SetTextColor(focus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_crText);
  const COLORREF oldBack = dc.SetBkColor(focus ? GetSysColor(COLOR_HIGHLIGHT) : m_crWindow);
  FillSolidRect(&dc, dis->rcItem, focus ? GetSysColor(COLOR_HIGHLIGHT) : m_crWindow);
  // An itemID of -1 means there is no entry to draw, so only the background is filled.
  if (dis->itemID != static_cast<UINT>(-1)) {
    const RECT r{dis->rcItem.left + kInset, dis->rcItem.top + kInset, dis->rcItem.right - kInset,
                 dis->rcItem.bottom - kInset};
    const auto* layer = reinterpret_cast<const LAYERDATA*>(dis->itemData);
    const RECT swatch{r.left, r.top, r.left + kSwatchWidth, r.bottom};
    FillSolidRect(&dc, swatch, layer ? layer->crColour : RGB(255, 255, 255));
    // The frame lies one pixel outside the swatch, within the inset of two pixels left around the
    // contents.
    Frame(dc, RECT{swatch.left - 1, swatch.top - 1, swatch.right + 1, swatch.bottom + 1}, kSwatchFrame);
    CFont font;
    font.CreateFontIndirect(DefaultGuiLogFont());
    // The former font is selected again below, before the local font object is destroyed.
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int left = r.left + kNameIndent;
    const CString& shown = FitText(dc, layer ? RecordText(layer->szName) : CString(), r.right - left);
    const SIZE size = dc.GetTextExtent(shown);
    // Centres the text vertically: in a space 16 high, a text 12 high starts 2 below the top.
    dc.TextOut(left, r.top + (r.bottom - r.top - size.cy) / 2, shown);
    dc.SelectObject(oldFont);
  }
  if (focus) DrawFocusRect(&dc, dis->rcItem);
  // Restores the colours, since the device context belongs to the caller.
  dc.SetTextColor(oldText);
  dc.SetBkColor(oldBack);
}

}  // namespace glyphery
