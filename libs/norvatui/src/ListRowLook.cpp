/*
 * Draws the rows of an owner-drawn report list: background, state image, icon, label, further
 * columns and focus frame. SetUpList puts the list into that style and measures the client width,
 * TrackListMessage keeps copies of the colours set by message, and DrawRow uses both when it
 * paints. Texts are shortened to their column before they are drawn. With bProgramLook, state and
 * icon numbers also choose the colour and weight of the row's text.
 */
#include "norvatui/ListRowLook.h"

#include "gui/ImageList.h"

namespace {

constexpr int kOffsetFirst = 2;  // text margin in the first column
constexpr int kOffsetOther = 6;  // text margin in the other columns
constexpr int kTextBufferChars = 260;

// COLORREF keeps blue in the high byte and red in the low one (0x00BBGGRR).
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kMagenta = 0xFF00FF;
constexpr COLORREF kGreyMask = 0xCFCFCF;

// Text in a cell: single line, vertically centred, aligned by fmt.
void DrawCellText(CDC* pDC, const CString& text, const RECT& cell, int fmt) {
  const SIZE extent = pDC->GetTextExtent(text);
  int x = cell.left;
  if (fmt == LVCFMT_RIGHT) x = cell.right - extent.cx;
  if (fmt == LVCFMT_CENTER) x = cell.left + (cell.right - cell.left - extent.cx) / 2;
  pDC->TextOut(x, cell.top + (cell.bottom - cell.top - extent.cy) / 2, text);
}

// The first bytes of text that fit a buffer of kTextBufferChars with its
// closing zero, cut at a character boundary.
CString FitBuffer(const CString& text) {
  int n = text.GetLength();
  if (n < kTextBufferChars) return text;
  // A text of 260 bytes or more is cut to at most 259. If byte 259 is a continuation byte, n steps
  // back to the lead byte of that character, which is then left out whole.
  n = kTextBufferChars - 1;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.Left(n);
}

}  // namespace

CListRowLook::CListRowLook(BOOL bClientWidthSel)
    : m_bClientWidthSel(bClientWidthSel),
      m_clrText(GetSysColor(COLOR_WINDOWTEXT)),
      m_clrTextBk(GetSysColor(COLOR_WINDOW)),
      m_clrBkgnd(GetSysColor(COLOR_WINDOW)) {}

CString CListRowLook::MakeShortString(CDC* pDC, const CString& text, int nColumnLen, int nOffset) {
  return ::MakeShortString(pDC, text, nColumnLen, nOffset);
}

void CListRowLook::SetUpList(CListCtrl& list) {
  list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_OWNERDRAWFIXED);
  m_bFullRowSel = TRUE;
  RECT client;
  list.GetClientRect(&client);
  m_cxClient = client.right;
}

// DrawRow uses these copies instead of asking the list, so colours sent by message have to pass
// through here. A state image list that is null or gives no icon size sets the offset to 0.
void CListRowLook::TrackListMessage(CListCtrl& /*list*/, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_SETIMAGELIST:
      if (static_cast<int>(wParam) == LVSIL_STATE) {
        int cx = 0, cy = 0;
        auto* images = reinterpret_cast<CImageList*>(lParam);
        m_cxStateImageOffset = images && images->GetIconSize(cx, cy) ? cx : 0;
      }
      break;
    case LVM_SETTEXTCOLOR: m_clrText = static_cast<COLORREF>(lParam); break;
    case LVM_SETTEXTBKCOLOR: m_clrTextBk = static_cast<COLORREF>(lParam); break;
    case LVM_SETBKCOLOR: m_clrBkgnd = static_cast<COLORREF>(lParam); break;
    default: break;
  }
}

void CListRowLook::DrawRow(CListCtrl& list, const DRAWITEMSTRUCT& dis, bool bProgramLook) {
  CDC* pDC = dis.pDC;
  const int nItem = static_cast<int>(dis.itemID);

  // 1. The row.
  LVITEM lvi;
  lvi.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
  lvi.iItem = nItem;
  lvi.stateMask = 0xFFFF;
  if (!list.GetItem(lvi)) return;
  const CString label = FitBuffer(lvi.text);
  // The focus in an editor over a cell is still the list's.
  const bool hasFocus = list.IsFocusWithin();

  // 2. Selected?
  const bool selected = ((lvi.state & LVIS_SELECTED) && (hasFocus || (list.GetStyle() & LVS_SHOWSELALWAYS))) ||
                        (lvi.state & LVIS_DROPHILITED);

  // 3. The row rectangle and its background.
  RECT rcAllLabels, rcLabel, rcIcon;
  list.GetItemRect(nItem, &rcAllLabels, LVIR_BOUNDS);
  list.GetItemRect(nItem, &rcLabel, LVIR_LABEL);
  list.GetItemRect(nItem, &rcIcon, LVIR_ICON);
  // The fill starts at the label and leaves out the area of the state image and icon.
  rcAllLabels.left = rcLabel.left;
  if (m_bClientWidthSel && rcAllLabels.right < m_cxClient) rcAllLabels.right = m_cxClient;
  COLORREF clrTextSave = pDC->GetTextColor();
  COLORREF clrBkSave = pDC->GetBkColor();
  if (selected) {
    pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    pDC->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
    FillSolidRect(pDC, rcAllLabels, GetSysColor(COLOR_HIGHLIGHT));
  } else {
    pDC->SetTextColor(m_clrText);
    FillSolidRect(pDC, rcAllLabels, m_clrTextBk);
  }
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextAlign(TA_LEFT | TA_TOP);

  // 4. Icon blending.
  UINT nStyle = ILD_TRANSPARENT;
  COLORREF clrImage = m_clrBkgnd;
  // A cut item fades towards the list's background even when selected; a selected one fades
  // towards the highlight colour.
  if (lvi.state & LVIS_CUT) {
    nStyle |= ILD_BLEND50;
  } else if (selected) {
    clrImage = GetSysColor(COLOR_HIGHLIGHT);
    nStyle |= ILD_BLEND50;
  }

  // 5. The state image and the look it gives the row.
  bool greyed = false;
  bool bold = false;
  COLORREF stateColour = CLR_NONE;
  // Bits 12 to 15 hold a 1-based image number, with 0 for none: state 0x3000 gives s = 3 and draws
  // image 2.
  if (const UINT s = (lvi.state & LVIS_STATEIMAGEMASK) >> 12; s != 0) {
    if (CImageList* states = list.GetImageList(LVSIL_STATE)) {
      RECT bounds;
      list.GetItemRect(nItem, &bounds, LVIR_BOUNDS);
      states->Draw(pDC, static_cast<int>(s) - 1, POINT{bounds.left, rcIcon.top + 1}, ILD_TRANSPARENT);
    }
    if (bProgramLook) {
      if (s == 1) greyed = true;
      if (s == 3 || s == 4) stateColour = kBlue;
      if (s == 5) stateColour = kRed;
      bold = stateColour != CLR_NONE;
    }
  }

  // 6. The icon.
  if (CImageList* icons = list.GetImageList(LVSIL_SMALL); icons && rcIcon.left < dis.rcItem.right - 1) {
    // The overlay number sits in the same bits (8 to 11) of the item state and of the draw style,
    // so it passes over unshifted.
    icons->DrawEx(pDC, lvi.iImage, POINT{rcIcon.left, rcIcon.top + 1}, SIZE{16, 16}, m_clrBkgnd, clrImage,
                  nStyle | (lvi.state & LVIS_OVERLAYMASK));
  }

  // 7. The label.
  CFont boldFont;
  CFont* oldFont = nullptr;
  if (bProgramLook) {
    if (lvi.iImage == 1) bold = true;
    // The order settles conflicts: a state colour replaces the magenta, and the grey goes over
    // whatever is set. The OR lifts each channel to at least 0xCF, so black becomes 0xCFCFCF.
    if (lvi.iImage == 17) pDC->SetTextColor(kMagenta);
    if (stateColour != CLR_NONE) pDC->SetTextColor(stateColour);
    if (greyed) pDC->SetTextColor(pDC->GetTextColor() | kGreyMask);
    if (bold) {
      LOGFONT lf = list.GetFont();
      lf.lfWeight = FW_BOLD;
      boldFont.CreateFontIndirect(lf);
      // Selected before the text is measured, as bold runs wider, and kept for the further
      // columns.
      oldFont = pDC->SelectObject(&boldFont);
    }
  }
  RECT rcText = rcLabel;
  const CString shown = MakeShortString(pDC, label, rcLabel.right - rcLabel.left, 2 * kOffsetFirst);
  rcText.left += kOffsetFirst;
  rcText.right -= kOffsetFirst;
  DrawCellText(pDC, shown, rcText, LVCFMT_LEFT);

  // 8. The further columns.
  RECT rcCol = rcAllLabels;
  rcCol.right = rcLabel.right;
  for (int c = 1; c < list.GetColumnCount(); ++c) {
    LVCOLUMN column;
    list.GetColumn(c, column);
    // The rectangle moves along the row, a column starting where the last one ended. A label
    // ending at 120 and a column 1 of width 80 give 120 to 200, with the text between 126 and 194.
    rcCol.left = rcCol.right;
    rcCol.right += column.cx;
    const CString text = list.GetItemText(nItem, c);
    const CString cell = MakeShortString(pDC, text, column.cx, 2 * kOffsetOther);
    if (cell.GetLength() == 0) continue;
    // A shortened text is drawn from the left even in a right-aligned or centred column.
    const int fmt = cell.GetLength() != text.GetLength() || cell != text ? LVCFMT_LEFT : column.fmt;
    RECT rcCell{rcCol.left + kOffsetOther, rcCol.top, rcCol.right - kOffsetOther, rcCol.bottom};
    DrawCellText(pDC, cell, rcCell, fmt);
  }
  // boldFont ends with this call, so it must leave the DC first.
  if (oldFont) pDC->SelectObject(oldFont);

  // 9. The focus frame; the colours back.
  if ((lvi.state & LVIS_FOCUSED) && hasFocus) DrawFocusRect(pDC, rcAllLabels);
  pDC->SetTextColor(clrTextSave);
  pDC->SetBkColor(clrBkSave);
}
