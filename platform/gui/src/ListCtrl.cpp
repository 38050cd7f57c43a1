/*
 * Implements a list control that keeps its own rows and columns and paints them itself, with Qt
 * supplying the widget, scroll bars and label editor. Widget events become window messages;
 * WindowProc hands several to On... handlers, whose Default call leads to the list's own behaviour
 * in DefWindowProc. State bits change through ChangeState, which keeps the focus and selection
 * rules and notifies. Painting, hit testing and scrolling share GetRowArea and GetItemRect, so all
 * three agree on where a row lies. Notifications may run code that alters or destroys the list,
 * hence the alive flag and the repeated index checks.
 */
#include "gui/ListCtrl.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

#include "gui/Font.h"
#include "gui/ImageList.h"
#include "gui/ScreenDC.h"

namespace {

// Pixels kept free on both sides of a text. Column sizing, shortening and drawing must use the
// same value, or an autosized column would cut its own texts.
constexpr int kTextMargin = 2;

UINT ModifierFlags(Qt::KeyboardModifiers modifiers) {
  UINT flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// 0 marks a key the list does not handle, and OnWidgetEvent then leaves the event to Qt.
UINT VirtualKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_F2: return VK_F2;
    default: return 0;
  }
}

// Ends the label editor on Enter, Escape and losing the focus.
class CLabelEditFilter : public QObject {
 public:
  explicit CLabelEditFilter(std::function<void(bool)> end) : m_end(std::move(end)) {}
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Only Escape rejects the text. Returning true swallows the key, so the editor does not
        // act on it as well.
        m_end(key != Qt::Key_Escape);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Leaving the editor accepts the text. The event is passed on, as the line edit needs it for
      // its own upkeep.
      m_end(true);
    }
    return false;
  }

 private:
  std::function<void(bool)> m_end;
};

}  // namespace

CListCtrl::CListCtrl()
    : m_crText(GetSysColor(COLOR_WINDOWTEXT)),
      m_crTextBk(GetSysColor(COLOR_WINDOW)),
      m_crBk(GetSysColor(COLOR_WINDOW)),
      m_font(DefaultGuiLogFont()) {
  SetOwnPainting(true);
  // m_font is already set; the call is needed for the row height, by which the geometry code
  // divides.
  SetFont(m_font);
}

CListCtrl::~CListCtrl() {
  // The editor's handlers call this object.
  delete m_pLabelEdit.data();
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The low 16 bits are the list's own style and the high 16 the window's. They are stored apart
  // and joined again in GetStyle.
  m_dwListStyle = dwStyle & 0xFFFF;
  return CWnd::Create("", (dwStyle & 0xFFFF0000) | WS_CHILD, rect, pParentWnd, nID);
}

int CListCtrl::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  QWidget* w = GetSafeHwnd();
  w->setFocusPolicy(Qt::StrongFocus);
  m_pVScroll = new QScrollBar(Qt::Vertical, w);
  m_pHScroll = new QScrollBar(Qt::Horizontal, w);
  m_pVScroll->hide();
  m_pHScroll->hide();
  QObject::connect(m_pVScroll, &QScrollBar::valueChanged, w, [this](int value) {
    // m_bSyncingBars marks values set by UpdateScrollBars. Without the test those would come back
    // as scroll messages, as if the user had moved the bar.
    if (!m_bSyncingBars) SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(value)));
  });
  QObject::connect(m_pHScroll, &QScrollBar::valueChanged, w, [this](int value) {
    if (!m_bSyncingBars) SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(value)));
  });
  UpdateScrollBars();
  return 0;
}

DWORD CListCtrl::GetStyle() const { return (CWnd::GetStyle() & 0xFFFF0000) | m_dwListStyle; }

BOOL CListCtrl::ModifyStyle(DWORD dwRemove, DWORD dwAdd) {
  const DWORD old = m_dwListStyle;
  // Only the low 16 bits can change here. The style decides on header and layout, so the bars are
  // worked out again when it differs.
  m_dwListStyle = ((m_dwListStyle & ~dwRemove) | dwAdd) & 0xFFFF;
  if (old != m_dwListStyle) {
    UpdateScrollBars();
    Invalidate();
  }
  return old != m_dwListStyle;
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  const DWORD old = m_dwExStyle;
  m_dwExStyle = dwNewStyle;
  Invalidate();
  return old;
}

// Columns.

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN& column) {
  if (nCol < 0) return -1;
  // A position past the end appends the column.
  nCol = std::min(nCol, GetColumnCount());
  Column c;
  if (column.mask & LVCF_TEXT) c.text = column.text;
  if (column.mask & LVCF_FMT) c.fmt = column.fmt & LVCFMT_JUSTIFYMASK;
  // The first column is always left aligned.
  if (nCol == 0) c.fmt = LVCFMT_LEFT;
  // Columns inserted without a width get 60 pixels, and negative widths become 0.
  c.cx = (column.mask & LVCF_WIDTH) ? std::max(column.cx, 0) : 60;
  c.subItem = (column.mask & LVCF_SUBITEM) ? column.iSubItem : nCol;
  m_columns.insert(m_columns.begin() + nCol, c);
  UpdateScrollBars();
  Invalidate();
  return nCol;
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN column;
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.text = lpszHeading ? lpszHeading : "";
  column.fmt = nFormat;
  // A negative width or sub-item means not given; the bit stays out of the mask and the other
  // overload supplies its default.
  if (nWidth >= 0) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem >= 0) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, column);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
  if (nCol < 0 || nCol >= GetColumnCount()) return FALSE;
  m_columns.erase(m_columns.begin() + nCol);
  UpdateScrollBars();
  Invalidate();
  return TRUE;
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN& column) const {
  if (nCol < 0 || nCol >= GetColumnCount()) return FALSE;
  const Column& c = m_columns[static_cast<size_t>(nCol)];
  column.fmt = c.fmt;
  column.cx = c.cx;
  column.text = c.text;
  column.iSubItem = c.subItem;
  return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
  return nCol >= 0 && nCol < GetColumnCount() ? m_columns[static_cast<size_t>(nCol)].cx : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  // The two autosize requests are negative constants, -1 for the contents and -2 for the header,
  // so anything lower is refused.
  if (nCol < 0 || nCol >= GetColumnCount() || cx < LVSCW_AUTOSIZE_USEHEADER) return FALSE;
  Column& column = m_columns[static_cast<size_t>(nCol)];
  const QFontMetrics fm(QFontFromLogFont(m_font));
  const auto textWidth = [&fm](const CString& text) { return fm.horizontalAdvance(QString::fromUtf8(text.GetString())); };
  if (cx == LVSCW_AUTOSIZE) {
    int pictures = 0, cy = 0;
    for (int type : {LVSIL_STATE, LVSIL_SMALL}) {
      int w = 0;
      // State and small pictures are drawn in the first column only, so only that one makes room
      // for them.
      if (nCol == 0 && m_pImageLists[type]) m_pImageLists[type]->GetIconSize(w, cy);
      pictures += w;
    }
    int widest = 0;
    for (int i = 0; i < GetItemCount(); ++i) widest = std::max(widest, textWidth(GetItemText(i, nCol)));
    // With a 16-pixel icon and a widest text of 50 the column becomes 16 + 50 + 4 + 2 = 72.
    cx = pictures + widest + 2 * kTextMargin + 2;
  } else if (cx == LVSCW_AUTOSIZE_USEHEADER) {
    cx = textWidth(column.text) + 2 * kTextMargin + 4;
    if (nCol == GetColumnCount() - 1) {
      // The row area as it is without this column, so that a column too
      // wide now does not count a horizontal scroll bar in.
      column.cx = 0;
      RECT rows;
      GetRowArea(&rows);
      // The last column stretches to the right edge. With its own width set to 0, TotalWidth
      // counts the others: 400 pixels of rows less 250 leaves at least 150.
      cx = std::max(cx, static_cast<int>(rows.right) - TotalWidth());
    }
  }
  column.cx = cx;
  UpdateScrollBars();
  Invalidate();
  return TRUE;
}

int CListCtrl::TotalWidth() const {
  int total = 0;
  for (const Column& c : m_columns) total += c.cx;
  return total;
}

// Width of one column of names in list mode. It is cached because measuring goes over all rows; a
// negative m_cxList asks for a new measurement. The lower bound of 24 also keeps it usable as a
// divisor.
int CListCtrl::ListColumnWidth() const {
  if (m_cxList >= 0) return m_cxList;
  const QFontMetrics fm(QFontFromLogFont(m_font));
  int widest = 0;
  for (const Item& row : m_items) {
    if (!row.texts.empty()) widest = std::max(widest, fm.horizontalAdvance(QString::fromUtf8(row.texts[0].GetString())));
  }
  int stateW = 0, iconW = 0, cy = 0;
  if (m_pImageLists[LVSIL_STATE]) m_pImageLists[LVSIL_STATE]->GetIconSize(stateW, cy);
  if (m_pImageLists[LVSIL_SMALL]) m_pImageLists[LVSIL_SMALL]->GetIconSize(iconW, cy);
  // Room between the columns so that names do not run together.
  m_cxList = std::max(stateW + iconW + widest + 2 * kTextMargin + 12, 24);
  return m_cxList;
}

// At least one item per column, even for an area lower than a row, so callers can divide by the
// result.
int CListCtrl::ItemsPerColumn(int height) const { return std::max(1, height / std::max(m_cyRow, 1)); }

int CListCtrl::ListWidth(int height) const {
  const int perColumn = ItemsPerColumn(height);
  // Rounds the number of columns up: 10 items at 4 per column need (10 + 3) / 4 = 3.
  return (GetItemCount() + perColumn - 1) / perColumn * ListColumnWidth();
}

// Items.

void CListCtrl::SetItemCountEx(int nItems) { m_items.reserve(static_cast<size_t>(std::max(nItems, 0))); }

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
  LVITEM item;
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  item.iItem = nItem;
  item.text = lpszItem ? lpszItem : "";
  item.iImage = nImage;
  return InsertItem(item);
}

int CListCtrl::InsertItem(const LVITEM& item) {
  // A row is inserted by its first text only; further cells are filled through SetItemText.
  if (item.iItem < 0 || item.iSubItem != 0) return -1;
  const int at = std::min(item.iItem, GetItemCount());
  Item row;
  row.texts.reserve(static_cast<size_t>(std::max(GetColumnCount(), 1)));
  if (item.mask & LVIF_TEXT) row.texts.push_back(item.text);
  if (item.mask & LVIF_IMAGE) row.image = item.iImage;
  if (item.mask & LVIF_PARAM) row.data = item.lParam;
  m_items.insert(m_items.begin() + at, std::move(row));
  InvalidateListWidth();
  // Stored indexes at or after the new row move along with their rows. -1 for none stays as it is,
  // since at is not negative.
  if (m_nAnchor >= at) ++m_nAnchor;
  if (m_nFocused >= at) ++m_nFocused;
  if (m_nEditItem >= at) ++m_nEditItem;
  // Runs after the indexes have moved, because ChangeState compares against m_nFocused.
  if (item.mask & LVIF_STATE) ChangeState(at, item.state, item.stateMask);
  ScheduleScrollBars();
  InvalidateRows();
  return at;
}

BOOL CListCtrl::DeleteItem(int nItem) {
  if (!IsValidItem(nItem)) return FALSE;
  if (nItem == m_nEditItem) {
    // The editor of a row that goes closes without a word.
    m_nEditItem = -1;
    EndLabelEdit(false);
  }
  m_items.erase(m_items.begin() + nItem);
  InvalidateListWidth();
  // When row 3 goes, an anchor at 3 becomes -1 and one at 5 becomes 4. The focused row and the
  // edited row follow in the same way.
  if (m_nAnchor == nItem) m_nAnchor = -1;
  else if (m_nAnchor > nItem) --m_nAnchor;
  if (m_nFocused == nItem) m_nFocused = -1;
  else if (m_nFocused > nItem) --m_nFocused;
  if (m_nEditItem > nItem) --m_nEditItem;
  // Asks for the position already held; the clamping on the way pulls it back if the shorter list
  // no longer reaches that far.
  ScrollTo(m_nTop, m_xScroll);
  InvalidateRows();
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  // Set before the editor closes, so EndLabelEdit finds no valid row and sends no notification.
  m_nEditItem = -1;
  EndLabelEdit(false);
  m_items.clear();
  InvalidateListWidth();
  m_nAnchor = m_nFocused = -1;
  ScrollTo(0, m_xScroll);
  InvalidateRows();
  return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM& item) {
  if (!IsValidItem(item.iItem)) return FALSE;
  if (item.mask & LVIF_TEXT) {
    if (!SetItemText(item.iItem, item.iSubItem, item.text)) return FALSE;
  }
  // Picture, data and state belong to the row as a whole, so for other cells only the text is
  // taken.
  if (item.iSubItem != 0) return TRUE;
  Item& row = m_items[static_cast<size_t>(item.iItem)];
  if (item.mask & LVIF_IMAGE) row.image = item.iImage;
  if (item.mask & LVIF_PARAM) row.data = item.lParam;
  if (item.mask & LVIF_STATE) ChangeState(item.iItem, item.state, item.stateMask);
  InvalidateRows();
  return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM& item) const {
  if (!IsValidItem(item.iItem)) return FALSE;
  const Item& row = m_items[static_cast<size_t>(item.iItem)];
  if (item.mask & LVIF_TEXT) item.text = GetItemText(item.iItem, item.iSubItem);
  if (item.mask & LVIF_IMAGE) item.iImage = row.image;
  if (item.mask & LVIF_PARAM) item.lParam = row.data;
  if (item.mask & LVIF_STATE) item.state = row.state & item.stateMask;
  return TRUE;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
  // Cell 0 works even without columns, while other cells need an existing column.
  if (!IsValidItem(nItem) || nSubItem < 0 || (nSubItem > 0 && nSubItem >= GetColumnCount())) return FALSE;
  std::vector<CString>& texts = m_items[static_cast<size_t>(nItem)].texts;
  // Texts grow on demand, so a row may hold fewer of them than there are columns. GetItemText
  // returns an empty string for those not stored.
  if (texts.size() <= static_cast<size_t>(nSubItem)) texts.resize(static_cast<size_t>(nSubItem) + 1);
  texts[static_cast<size_t>(nSubItem)] = lpszText ? lpszText : "";
  if (nSubItem == 0) InvalidateListWidth();
  InvalidateRows();
  return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  if (!IsValidItem(nItem) || nSubItem < 0) return CString();
  const std::vector<CString>& texts = m_items[static_cast<size_t>(nItem)].texts;
  return static_cast<size_t>(nSubItem) < texts.size() ? texts[static_cast<size_t>(nSubItem)] : CString();
}

BOOL CListCtrl::SetItemData(int nItem, uintptr_t dwData) {
  if (!IsValidItem(nItem)) return FALSE;
  m_items[static_cast<size_t>(nItem)].data = static_cast<LPARAM>(dwData);
  return TRUE;
}

uintptr_t CListCtrl::GetItemData(int nItem) const {
  return IsValidItem(nItem) ? static_cast<uintptr_t>(m_items[static_cast<size_t>(nItem)].data) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  if (nItem == -1) {
    for (int i = 0; i < GetItemCount(); ++i) ChangeState(i, nState, nMask);
    return TRUE;
  }
  if (!IsValidItem(nItem)) return FALSE;
  ChangeState(nItem, nState, nMask);
  return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  return IsValidItem(nItem) ? m_items[static_cast<size_t>(nItem)].state & nMask : 0;
}

// Sets the bits named in nMask to their values in nState and leaves the rest: state 0 with mask
// LVIS_SELECTED deselects a row but keeps its focus. The index must be valid, as it is not checked
// here.
void CListCtrl::ChangeState(int nItem, UINT nState, UINT nMask) {
  // One row has the focus; a single-selection list has one selected row.
  if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED) && m_nFocused != nItem && IsValidItem(m_nFocused)) {
    // The old row gives up the focus first, so its notification goes out before that of the new
    // row.
    ChangeState(m_nFocused, 0, LVIS_FOCUSED);
  }
  if ((m_dwListStyle & LVS_SINGLESEL) && (nMask & LVIS_SELECTED) && (nState & LVIS_SELECTED)) {
    for (int i = 0; i < GetItemCount(); ++i) {
      if (i != nItem && (m_items[static_cast<size_t>(i)].state & LVIS_SELECTED)) ChangeState(i, 0, LVIS_SELECTED);
    }
  }
  Item& row = m_items[static_cast<size_t>(nItem)];
  const UINT old = row.state;
  row.state = (old & ~nMask) | (nState & nMask);
  // m_nFocused follows the state bit, which lets GetNextItem find the focused row without a
  // search.
  if (row.state & LVIS_FOCUSED) m_nFocused = nItem;
  else if (m_nFocused == nItem) m_nFocused = -1;
  // Setting bits that are already set repaints nothing and sends no notification.
  if (row.state == old) return;
  InvalidateRows();
  NMLISTVIEW nm;
  nm.iItem = nItem;
  nm.uNewState = row.state;
  nm.uOldState = old;
  nm.uChanged = LVIF_STATE;
  nm.lParam = row.data;
  // Comes last, with the values already copied into nm: the handler may insert or delete rows,
  // after which the reference to the row no longer holds.
  SendNotify(nm.hdr, LVN_ITEMCHANGED);
}

// Searches after nItem, so -1 starts at the first row. With several flags a row must meet them
// all, and with none the next row is returned.
int CListCtrl::GetNextItem(int nItem, UINT nFlags) const {
  if (nFlags == LVNI_FOCUSED) return m_nFocused > nItem ? m_nFocused : -1;
  for (int i = std::max(nItem + 1, 0); i < GetItemCount(); ++i) {
    const UINT state = m_items[static_cast<size_t>(i)].state;
    if ((nFlags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
    if ((nFlags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
    return i;
  }
  return -1;
}

UINT CListCtrl::GetSelectedCount() const {
  UINT count = 0;
  for (const Item& row : m_items) count += (row.state & LVIS_SELECTED) ? 1 : 0;
  return count;
}

// Image lists and colours go through the messages.

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  const auto lParam = reinterpret_cast<LPARAM>(pImageList);
  const WPARAM wParam = static_cast<WPARAM>(nImageListType);
  // With a window the change goes as a message, so message handlers get to see it. Before creation
  // the default handling is called directly, which lets lists and colours be set early.
  const LRESULT old = IsWindow() ? SendMessage(LVM_SETIMAGELIST, wParam, lParam)
                                 : DefWindowProc(LVM_SETIMAGELIST, wParam, lParam);
  return reinterpret_cast<CImageList*>(old);
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
  return nImageListType >= 0 && nImageListType < 3 ? m_pImageLists[nImageListType] : nullptr;
}

BOOL CListCtrl::SetTextColor(COLORREF cr) {
  return static_cast<BOOL>(IsWindow() ? SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr))
                                      : DefWindowProc(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr)));
}

BOOL CListCtrl::SetTextBkColor(COLORREF cr) {
  return static_cast<BOOL>(IsWindow() ? SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr))
                                      : DefWindowProc(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

BOOL CListCtrl::SetBkColor(COLORREF cr) {
  return static_cast<BOOL>(IsWindow() ? SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr))
                                      : DefWindowProc(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

void CListCtrl::SetFont(const LOGFONT& lf) {
  m_font = lf;
  const QFontMetrics fm(QFontFromLogFont(lf));
  // The minimum of 18 keeps the height above zero for the divisions in hit testing and paging.
  m_cyRow = std::max(fm.height() + 4, 18);
  InvalidateListWidth();
  UpdateScrollBars();
  Invalidate();
}

// Geometry.

int CListCtrl::GetHeaderHeight() const {
  // List mode has no header, whatever the style says, so its rows start at the top edge.
  return (m_dwListStyle & LVS_NOCOLUMNHEADER) || IsListMode() ? 0 : m_cyRow + 4;
}

void CListCtrl::GetRowArea(RECT* lpRect) const {
  RECT client;
  GetClientRect(&client);
  const int barV = m_pVScroll ? m_pVScroll->sizeHint().width() : 16;
  const int barH = m_pHScroll ? m_pHScroll->sizeHint().height() : 16;
  const int top = GetHeaderHeight();
  // Whether the rows need each bar, each bar taking room from the other.
  bool needV = false;
  bool needH = false;
  // The first pass starts with no bars, the second takes in the room they need. With 16-pixel
  // bars, a 200 by 100 area without header and 5 rows of 18 under 210 pixels of columns, pass one
  // asks for the horizontal bar only. In pass two the height is 84, less than 90, so the vertical
  // bar is needed too.
  for (int pass = 0; pass < 2; ++pass) {
    const int width = client.right - (needV ? barV : 0);
    const int height = client.bottom - top - (needH ? barH : 0);
    needH = (IsListMode() ? ListWidth(height) : TotalWidth()) > width;
    // List mode grows sideways and needs no vertical bar. The product is computed as long long
    // because many rows could overflow an int.
    needV = !IsListMode() && static_cast<long long>(GetItemCount()) * m_cyRow > height;
  }
  *lpRect = RECT{0, top, std::max(0, client.right - (needV ? barV : 0)),
                 std::max(top, static_cast<int>(client.bottom) - (needH ? barH : 0))};
}

int CListCtrl::GetCountPerPage() const {
  RECT rows;
  GetRowArea(&rows);
  // A row cut off at the bottom does not count. At least 1 is returned, so paging still moves in a
  // tiny window.
  const int perColumn = std::max(1, static_cast<int>(rows.bottom - rows.top) / m_cyRow);
  return IsListMode() ? perColumn * std::max(1, static_cast<int>(rows.right) / ListColumnWidth()) : perColumn;
}

BOOL CListCtrl::GetItemRect(int nItem, RECT* lpRect, UINT nCode) const {
  if (!IsValidItem(nItem) || !lpRect) return FALSE;
  // The result is in client coordinates, so rows scrolled out of sight lie above the header's
  // lower edge or below the area.
  int top = GetHeaderHeight() + (nItem - m_nTop) * m_cyRow;
  int left = -m_xScroll;
  int col0 = GetColumnWidth(0);
  int width = TotalWidth();
  if (IsListMode()) {
    // Down the first column, then the next.
    RECT rows;
    GetRowArea(&rows);
    const int perColumn = ItemsPerColumn(rows.bottom - rows.top);
    col0 = width = ListColumnWidth();
    left += nItem / perColumn * width;
    // With 3 items per column, item 7 falls in column 7 / 3 = 2 at row 7 % 3 = 1, both counted
    // from 0.
    top = rows.top + nItem % perColumn * m_cyRow;
  }
  int stateW = 0, iconW = 0, cy = 0;
  if (m_pImageLists[LVSIL_STATE]) m_pImageLists[LVSIL_STATE]->GetIconSize(stateW, cy);
  if (m_pImageLists[LVSIL_SMALL]) m_pImageLists[LVSIL_SMALL]->GetIconSize(iconW, cy);
  RECT r{left, top, left + width, top + m_cyRow};
  switch (nCode) {
    // State picture, icon and label follow each other from the left; all are kept inside the first
    // column, so a narrow one squeezes the label first.
    case LVIR_ICON: r.left = left + stateW; r.right = std::min(r.left + iconW, left + col0); break;
    case LVIR_LABEL: r.left = std::min(left + stateW + iconW, left + col0); r.right = left + col0; break;
    case LVIR_SELECTBOUNDS:
      r.left = left + stateW;
      // Without full-row selection the highlight ends with the first column.
      if (!(m_dwExStyle & LVS_EX_FULLROWSELECT)) r.right = left + col0;
      break;
    default: break;
  }
  *lpRect = r;
  return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int nItem, int nSubItem, UINT nArea, RECT& rect) const {
  if (!IsValidItem(nItem) || nSubItem < 0 || nSubItem >= std::max(GetColumnCount(), 1)) return FALSE;
  // The area code matters for the first cell only; the others have no icon part and give the whole
  // cell.
  if (nSubItem == 0) return GetItemRect(nItem, &rect, nArea);
  GetItemRect(nItem, &rect, LVIR_BOUNDS);
  int x = rect.left;
  for (int c = 0; c < nSubItem; ++c) x += GetColumnWidth(c);
  rect.left = x;
  rect.right = x + GetColumnWidth(nSubItem);
  return TRUE;
}

int CListCtrl::HitTest(POINT pt, UINT* pFlags) const {
  LVHITTESTINFO info;
  info.pt = pt;
  const int item = SubItemHitTest(&info);
  if (pFlags) *pFlags = info.flags;
  return item;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* pInfo) const {
  pInfo->iItem = pInfo->iSubItem = -1;
  pInfo->flags = LVHT_NOWHERE;
  RECT rows;
  GetRowArea(&rows);
  if (pInfo->pt.y < rows.top) {
    pInfo->flags = LVHT_ABOVE;
    return -1;
  }
  if (pInfo->pt.y >= rows.bottom) {
    pInfo->flags = LVHT_BELOW;
    return -1;
  }
  // With rows starting at 22, a height of 18 and 5 rows scrolled off, y = 60 gives 5 + 38 / 18 =
  // 7.
  int item = m_nTop + (pInfo->pt.y - rows.top) / m_cyRow;
  if (IsListMode()) {
    const int perColumn = ItemsPerColumn(rows.bottom - rows.top);
    const int x = pInfo->pt.x + m_xScroll;
    if (pInfo->pt.x < 0 || pInfo->pt.x >= rows.right || x < 0) return -1;
    item = x / ListColumnWidth() * perColumn + (pInfo->pt.y - rows.top) / m_cyRow;
  }
  RECT bounds;
  // GetItemRect refuses an index past the last row, so a click in the empty space below hits
  // nothing.
  if (!GetItemRect(item, &bounds, LVIR_BOUNDS) || pInfo->pt.x < bounds.left || pInfo->pt.x >= bounds.right) return -1;
  int x = bounds.left;
  if (IsListMode()) pInfo->iSubItem = 0;
  for (int c = 0; c < GetColumnCount() && !IsListMode(); ++c) {
    if (pInfo->pt.x < x + GetColumnWidth(c)) {
      pInfo->iSubItem = c;
      break;
    }
    x += GetColumnWidth(c);
  }
  RECT icon, label;
  GetItemRect(item, &icon, LVIR_ICON);
  GetItemRect(item, &label, LVIR_LABEL);
  // Tested from left to right in the order in which the parts are laid out. A point in a later
  // column lies right of the icon and so counts as label.
  if (pInfo->pt.x < icon.left) pInfo->flags = LVHT_ONITEMSTATEICON;
  else if (pInfo->pt.x < icon.right) pInfo->flags = LVHT_ONITEMICON;
  else pInfo->flags = LVHT_ONITEMLABEL;
  pInfo->iItem = item;
  return item;
}

bool CListCtrl::HasFocus() const {
  QWidget* w = GetSafeHwnd();
  return w && w->hasFocus();
}

// Also true while the label editor, a child of the list, has the focus, so the selection keeps its
// colours during editing.
bool CListCtrl::IsFocusWithin() const {
  QWidget* w = GetSafeHwnd();
  QWidget* focus = QApplication::focusWidget();
  return w && focus && (focus == w || w->isAncestorOf(focus));
}

// Scrolling.

void CListCtrl::UpdateScrollBars() {
  // Nothing to do before OnCreate has made the bars.
  if (!m_pVScroll || !m_pHScroll) return;
  RECT client, rows;
  GetClientRect(&client);
  GetRowArea(&rows);
  // The last page stays full: 20 rows at 8 per page scroll down to row 12 at most.
  const int maxTop = IsListMode() ? 0 : std::max(0, GetItemCount() - GetCountPerPage());
  const int content = IsListMode() ? ListWidth(rows.bottom - rows.top) : TotalWidth();
  const int maxX = std::max(0, content - static_cast<int>(rows.right));
  // ScrollTo stores whatever it is given and relies on this clamping, as do the row deletions.
  m_nTop = std::clamp(m_nTop, 0, maxTop);
  m_xScroll = std::clamp(m_xScroll, 0, maxX);
  // Held while the bars are set, so that their change signals do not scroll the list again.
  m_bSyncingBars = true;
  // GetRowArea has already decided on the bars; an area smaller than the client shows that one
  // takes the rest.
  const bool needV = rows.right < client.right;
  const bool needH = rows.bottom < client.bottom;
  m_pVScroll->setVisible(needV);
  m_pHScroll->setVisible(needH);
  if (needV) {
    m_pVScroll->setGeometry(rows.right, rows.top, client.right - rows.right, rows.bottom - rows.top);
    m_pVScroll->setRange(0, maxTop);
    m_pVScroll->setPageStep(GetCountPerPage());
    m_pVScroll->setValue(m_nTop);
  }
  if (needH) {
    m_pHScroll->setGeometry(0, rows.bottom, rows.right, client.bottom - rows.bottom);
    m_pHScroll->setRange(0, maxX);
    m_pHScroll->setPageStep(std::max(1, static_cast<int>(rows.right)));
    m_pHScroll->setSingleStep(IsListMode() ? ListColumnWidth() : 8);
    m_pHScroll->setValue(m_xScroll);
  }
  m_bSyncingBars = false;
}

void CListCtrl::ScheduleScrollBars() {
  QWidget* w = GetSafeHwnd();
  if (!w || m_bBarsScheduled) return;
  // A list being filled row by row sets its bars once, when the filling is
  // done and the events run again.
  m_bBarsScheduled = true;
  const std::shared_ptr<bool> alive = m_alive;
  QMetaObject::invokeMethod(
      w,
      [this, alive] {
        if (!*alive) return;
        // Reset before the update, so a change made from then on can queue another one.
        m_bBarsScheduled = false;
        UpdateScrollBars();
      },
      Qt::QueuedConnection);
}

void CListCtrl::ScrollTo(int nTop, int xScroll) {
  m_nTop = nTop;
  m_xScroll = xScroll;
  UpdateScrollBars();
  InvalidateRows();
}

BOOL CListCtrl::Scroll(SIZE size) {
  // Sideways counts in pixels, downwards in whole rows: 40 pixels at a row height of 18 move the
  // list by 2 rows.
  ScrollTo(m_nTop + size.cy / std::max(m_cyRow, 1), m_xScroll + size.cx);
  return TRUE;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
  if (!IsValidItem(nItem)) return FALSE;
  if (IsListMode()) {
    // Sideways until the item's column is in sight.
    RECT cell, rows;
    GetItemRect(nItem, &cell, LVIR_BOUNDS);
    GetRowArea(&rows);
    int x = m_xScroll;
    if (cell.left < 0) x += cell.left;
    else if (cell.right > rows.right) x += std::min<int>(cell.left, cell.right - rows.right);
    if (x != m_xScroll) ScrollTo(m_nTop, x);
    return TRUE;
  }
  const int perPage = GetCountPerPage();
  int top = m_nTop;
  if (nItem < top) top = nItem;
  else if (nItem >= top + perPage) top = nItem - perPage + 1;
  if (top != m_nTop) ScrollTo(top, m_xScroll);
  return TRUE;
}

void CListCtrl::OnHScroll(UINT /*nSBCode*/, UINT /*nPos*/) { Default(); }
void CListCtrl::OnVScroll(UINT /*nSBCode*/, UINT /*nPos*/) { Default(); }
void CListCtrl::OnSetFocus(CWnd* /*pOldWnd*/) { Default(); }
void CListCtrl::OnKillFocus(CWnd* /*pNewWnd*/) { Default(); }
void CListCtrl::OnKeyDown(UINT /*nChar*/) { Default(); }

BOOL CListCtrl::OnNotifyReflect(NMHDR& /*nm*/, LRESULT* /*pResult*/) { return FALSE; }

LRESULT CListCtrl::SendNotify(NMHDR& nm, int code) {
  return SendControlNotify(*this, nm, code, m_alive,
                           [this](NMHDR& n, LRESULT* pResult) { return OnNotifyReflect(n, pResult); });
}

// Messages.

LRESULT CListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const UINT code = LOWORD(static_cast<DWORD>(wParam));
  const UINT pos = HIWORD(static_cast<DWORD>(wParam));
  switch (message) {
    case WM_HSCROLL: OnHScroll(code, pos); return 0;
    case WM_VSCROLL: OnVScroll(code, pos); return 0;
    case WM_SETFOCUS: OnSetFocus(nullptr); return 0;
    case WM_KILLFOCUS: OnKillFocus(nullptr); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

// Holds what the list does by itself. The scroll, focus and key cases are reached when the On...
// handlers call Default.
LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_SETIMAGELIST: {
      const int kind = static_cast<int>(wParam);
      // Three kinds of image list exist; other values change nothing and return 0.
      if (kind < 0 || kind > 2) return 0;
      CImageList* old = m_pImageLists[kind];
      m_pImageLists[kind] = reinterpret_cast<CImageList*>(lParam);
      InvalidateListWidth();
      InvalidateRows();
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_SETTEXTCOLOR: m_crText = static_cast<COLORREF>(lParam); InvalidateRows(); return TRUE;
    case LVM_SETTEXTBKCOLOR: m_crTextBk = static_cast<COLORREF>(lParam); InvalidateRows(); return TRUE;
    case LVM_SETBKCOLOR: m_crBk = static_cast<COLORREF>(lParam); InvalidateRows(); return TRUE;
    case WM_LBUTTONDOWN:
      ClickItem(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: return 0;
    case WM_LBUTTONDBLCLK: {
      LVHITTESTINFO hit;
      hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      SubItemHitTest(&hit);
      NotifyClick(NM_DBLCLK, static_cast<UINT>(wParam), hit);
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
      const bool vertical = message == WM_VSCROLL;
      const UINT code = LOWORD(static_cast<DWORD>(wParam));
      const int pos = HIWORD(static_cast<DWORD>(wParam));
      RECT rows;
      GetRowArea(&rows);
      // Vertical positions count rows and horizontal ones pixels. In list mode a step is a whole
      // column of names.
      const int line = vertical ? 1 : IsListMode() ? ListColumnWidth() : 8;
      const int page = vertical ? GetCountPerPage() : std::max(1, static_cast<int>(rows.right));
      int value = vertical ? m_nTop : m_xScroll;
      switch (code) {
        case SB_LINEUP: value -= line; break;
        case SB_LINEDOWN: value += line; break;
        case SB_PAGEUP: value -= page; break;
        case SB_PAGEDOWN: value += page; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: value = pos; break;
        case SB_TOP: value = 0; break;
        // Simply a value beyond any end, which ScrollTo brings back to the last position.
        case SB_BOTTOM: value = INT32_MAX / 2; break;
        default: return 0;
      }
      if (vertical) ScrollTo(value, m_xScroll);
      else ScrollTo(m_nTop, value);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRows(); return 0;
    case WM_KEYDOWN: {
      // -1 if no row has the focus; Up and Down then both arrive at row 0.
      const int focus = GetNextItem(-1, LVNI_FOCUSED);
      int target = focus;
      switch (wParam) {
        case VK_UP: target = std::max(focus - 1, 0); break;
        case VK_DOWN: target = std::min(focus + 1, GetItemCount() - 1); break;
        case VK_PRIOR: target = std::max(focus - GetCountPerPage(), 0); break;
        case VK_NEXT: target = std::min(focus + GetCountPerPage(), GetItemCount() - 1); break;
        case VK_HOME: target = 0; break;
        case VK_END: target = GetItemCount() - 1; break;
        case VK_F2:
          if ((m_dwListStyle & LVS_EDITLABELS) && focus >= 0) EditLabel(focus);
          return 0;
        default: return 0;
      }
      // On an empty list End gives -1 and Home gives 0, and both are refused here.
      if (IsValidItem(target)) SetFocusRow(target, true);
      return 0;
    }
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CListCtrl::SetFocusRow(int nItem, bool bSelectOnly) {
  if (bSelectOnly) {
    for (int i = 0; i < GetItemCount(); ++i) {
      if (i != nItem && (m_items[static_cast<size_t>(i)].state & LVIS_SELECTED)) ChangeState(i, 0, LVIS_SELECTED);
    }
    // Start of the range for a later click with Shift.
    m_nAnchor = nItem;
  }
  ChangeState(nItem, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  EnsureVisible(nItem, FALSE);
}

void CListCtrl::ClickItem(UINT nFlags, POINT point) {
  const std::shared_ptr<bool> alive = m_alive;
  if (!HasFocus()) SetFocus();
  // Taking the focus runs handlers that may destroy the list or its window.
  if (!*alive || !IsWindow()) return;
  LVHITTESTINFO hit;
  hit.pt = point;
  const int item = SubItemHitTest(&hit);
  const bool ctrl = (nFlags & MK_CONTROL) != 0;
  // A list with single selection treats Shift like a plain click.
  const bool shift = (nFlags & MK_SHIFT) != 0 && !(m_dwListStyle & LVS_SINGLESEL);
  if (item < 0) {
    if (!ctrl && !shift) SetItemState(-1, 0, LVIS_SELECTED);
  } else if (ctrl) {
    // XOR flips the selected bit of this row and leaves the others as they are.
    ChangeState(item, GetItemState(item, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
    ChangeState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    m_nAnchor = item;
  } else if (shift && m_nAnchor >= 0) {
    // Rows outside the range are deselected. The anchor does not move, so further clicks start
    // from the same row: with anchor 2, clicking 5 selects 2 to 5, then clicking 1 selects 1 to 2.
    for (int i = 0; i < GetItemCount(); ++i) {
      const bool inside = i >= std::min(m_nAnchor, item) && i <= std::max(m_nAnchor, item);
      ChangeState(i, inside ? UINT{LVIS_SELECTED} : 0u, LVIS_SELECTED);
    }
    ChangeState(item, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {
    // Asked before SetFocusRow, after which it would be true for any row. A label is thus edited
    // only by a click on a row already selected and focused.
    const bool again = (GetItemState(item, LVIS_FOCUSED | LVIS_SELECTED) == (LVIS_FOCUSED | LVIS_SELECTED));
    UINT flags = 0;
    HitTest(point, &flags);
    SetFocusRow(item, true);
    if (again && (flags & LVHT_ONITEMLABEL) && (m_dwListStyle & LVS_EDITLABELS)) EditLabel(item);
  }
  if (!*alive) return;
  // The item under the mouse before the click scrolled the list.
  NotifyClick(NM_CLICK, nFlags, hit);
}

void CListCtrl::NotifyClick(int code, UINT nFlags, const LVHITTESTINFO& hit) {
  NMITEMACTIVATE nm;
  // The row was hit before handlers ran and may be gone by now; it is then reported as -1 with no
  // data.
  nm.iItem = IsValidItem(hit.iItem) ? hit.iItem : -1;
  nm.iSubItem = hit.iSubItem;
  nm.ptAction = hit.pt;
  if (nm.iItem >= 0) nm.lParam = m_items[static_cast<size_t>(nm.iItem)].data;
  if (nFlags & MK_CONTROL) nm.uKeyFlags |= LVKF_CONTROL;
  if (nFlags & MK_SHIFT) nm.uKeyFlags |= LVKF_SHIFT;
  SendNotify(nm.hdr, code);
}

// Label editing.

bool CListCtrl::EditLabel(int nItem) {
  if (!IsValidItem(nItem) || !IsWindow()) return false;
  // An editor still open is closed first and its text accepted, as only one can exist.
  EndLabelEdit(true);
  NMLVDISPINFO info;
  info.item.iItem = nItem;
  info.item.iSubItem = 0;
  info.item.mask = LVIF_TEXT;
  info.item.text = GetItemText(nItem, 0);
  // A non-zero answer forbids editing. The index is tested again because the handler may have
  // deleted rows.
  if (SendNotify(info.hdr, LVN_BEGINLABELEDIT) != 0 || !IsValidItem(nItem)) return false;
  // Scrolling moves the row, so it must be done before the label's rectangle is taken.
  EnsureVisible(nItem, FALSE);
  RECT label;
  GetItemRect(nItem, &label, LVIR_LABEL);
  m_nEditItem = nItem;
  m_pLabelEdit = new QLineEdit(QString::fromUtf8(GetItemText(nItem, 0).GetString()), GetSafeHwnd());
  m_pLabelEdit->setFrame(false);
  m_pLabelEdit->setGeometry(label.left, label.top, label.right - label.left, label.bottom - label.top);
  auto* filter = new CLabelEditFilter([this](bool bAccept) { EndLabelEdit(bAccept); });
  // The editor owns its filter, so both go together.
  filter->setParent(m_pLabelEdit);
  m_pLabelEdit->installEventFilter(filter);
  m_pLabelEdit->show();
  m_pLabelEdit->selectAll();
  m_pLabelEdit->setFocus();
  return true;
}

void CListCtrl::EndLabelEdit(bool bAccept) {
  if (!m_pLabelEdit) return;
  QPointer<QLineEdit> edit = m_pLabelEdit.data();
  const int item = m_nEditItem;
  // Cleared before the editor is hidden: hiding takes the focus away, and the filter could then
  // call in here again. The nested call finds no editor and returns.
  m_pLabelEdit = nullptr;
  m_nEditItem = -1;
  edit->removeEventFilter(edit->findChild<QObject*>());
  NMLVDISPINFO info;
  info.item.iItem = item;
  info.item.iSubItem = 0;
  if (bAccept) {
    info.item.mask = LVIF_TEXT;
    info.item.text = CString(edit->text().toStdString());
  }
  edit->hide();
  // This may be running inside an event of the editor itself, so the deletion waits for the event
  // loop.
  edit->deleteLater();
  const std::shared_ptr<bool> alive = m_alive;
  // The row may have gone while the editor was open.
  if (!IsValidItem(item)) return;
  // The new text is stored only if the handler answers non-zero. The alive flag is tested before
  // the object is touched again, as the handler may have destroyed the list.
  if (SendNotify(info.hdr, LVN_ENDLABELEDIT) != 0 && *alive && bAccept) SetItemText(item, 0, info.item.text);
}

// Painting.

BOOL CListCtrl::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CListCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  UpdateScrollBars();
}

void CListCtrl::InvalidateRows() {
  // Once until the next paint: filling a list changes thousands of cells.
  if (m_bRowsInvalid && IsWindow()) return;
  m_bRowsInvalid = true;
  Invalidate(FALSE);
}

void CListCtrl::OnPaint() {
  // Reset before painting, so a change made meanwhile asks for another paint.
  m_bRowsInvalid = false;
  CPaintDC dc(this);
  PaintList(&dc);
}

void CListCtrl::PaintList(CDC* pDC) {
  RECT client, rows;
  GetClientRect(&client);
  GetRowArea(&rows);
  // Covers the whole client area, which is why OnEraseBkgnd has nothing to erase.
  FillSolidRect(pDC, client, m_crBk);
  CFont font;
  font.CreateFontIndirect(m_font);
  CFont* oldFont = pDC->SelectObject(&font);
  const bool focus = IsFocusWithin();
  int first = m_nTop;
  // One more than the full rows, for the one cut off at the bottom: 100 pixels at a height of 18
  // paint 6 rows.
  int last = std::min(GetItemCount(), m_nTop + (rows.bottom - rows.top) / m_cyRow + 1);
  if (IsListMode()) {
    // The columns of names in sight.
    const int perColumn = ItemsPerColumn(rows.bottom - rows.top);
    const int width = ListColumnWidth();
    first = std::min(GetItemCount(), m_xScroll / width * perColumn);
    // Scrolled by 250 with columns 100 wide, 4 items each and 300 pixels in sight, columns 2 to 5
    // are painted, that is items 8 to 23.
    last = std::min(GetItemCount(), ((m_xScroll + static_cast<int>(rows.right)) / width + 1) * perColumn);
  }
  for (int i = first; i < last; ++i) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_LISTVIEW;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    const UINT state = m_items[static_cast<size_t>(i)].state;
    if (state & LVIS_SELECTED) dis.itemState |= ODS_SELECTED;
    // The focus bit stays in the row's state while the list is inactive; only the frame is left
    // out.
    if ((state & LVIS_FOCUSED) && focus) dis.itemState |= ODS_FOCUS;
    dis.hwndItem = this;
    dis.pDC = pDC;
    GetItemRect(i, &dis.rcItem, LVIR_BOUNDS);
    DrawItem(&dis);
  }
  if ((m_dwExStyle & LVS_EX_GRIDLINES) && !IsListMode()) {
    CPen grid(PS_SOLID, 0, RGB(0xD0, 0xD0, 0xD0));
    CPen* oldPen = pDC->SelectObject(&grid);
    // Lines stop after the last painted row, so the empty space below gets none.
    for (int y = rows.top + m_cyRow - 1; y < rows.bottom && y <= rows.top + (last - m_nTop) * m_cyRow; y += m_cyRow) {
      pDC->MoveTo(0, y);
      pDC->LineTo(std::min<int>(rows.right, TotalWidth() - m_xScroll), y);
    }
    int x = -m_xScroll;
    for (int c = 0; c < GetColumnCount(); ++c) {
      x += GetColumnWidth(c);
      pDC->MoveTo(x - 1, rows.top);
      pDC->LineTo(x - 1, rows.bottom);
    }
    pDC->SelectObject(oldPen);
  }
  DrawHeader(pDC);
  // The old font goes back before the local one is destroyed at the end of the method.
  pDC->SelectObject(oldFont);
}

void CListCtrl::DrawHeader(CDC* pDC) {
  const int height = GetHeaderHeight();
  if (height == 0) return;
  RECT client;
  GetClientRect(&client);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  FillSolidRect(pDC, RECT{0, 0, client.right, height}, face);
  CPen shadow(PS_SOLID, 0, RGB(0xA0, 0xA0, 0xA0));
  CPen* oldPen = pDC->SelectObject(&shadow);
  pDC->MoveTo(0, height - 1);
  pDC->LineTo(client.right, height - 1);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  pDC->SetTextAlign(TA_LEFT | TA_TOP);
  int x = -m_xScroll;
  for (const Column& c : m_columns) {
    // The 8 pixels taken off match the 4 left free on either side of the heading.
    const CString text = MakeShortString(pDC, c.text, c.cx, 2 * kTextMargin + 4);
    const SIZE extent = pDC->GetTextExtent(text);
    int tx = x + kTextMargin + 2;
    if (c.fmt == LVCFMT_RIGHT) tx = x + c.cx - kTextMargin - 2 - extent.cx;
    if (c.fmt == LVCFMT_CENTER) tx = x + (c.cx - extent.cx) / 2;
    pDC->TextOut(tx, (height - extent.cy) / 2, text);
    pDC->MoveTo(x + c.cx - 1, 2);
    pDC->LineTo(x + c.cx - 1, height - 2);
    x += c.cx;
  }
  pDC->SelectObject(oldPen);
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { DrawStandardRow(*lpDrawItemStruct); }

void CListCtrl::DrawStandardRow(const DRAWITEMSTRUCT& dis) {
  CDC* pDC = dis.pDC;
  const int item = static_cast<int>(dis.itemID);
  // Read from the list, not from dis, because the overlay, state picture and drop highlight bits
  // have no place in itemState. Without the focus a selection shows only under LVS_SHOWSELALWAYS,
  // while a drop target is always highlighted.
  const UINT state = GetItemState(item, ~0u);
  const bool selected =
      ((state & LVIS_SELECTED) && (IsFocusWithin() || (m_dwListStyle & LVS_SHOWSELALWAYS))) || (state & LVIS_DROPHILITED);
  RECT row;
  GetItemRect(item, &row, LVIR_SELECTBOUNDS);
  if (selected) FillSolidRect(pDC, row, GetSysColor(COLOR_HIGHLIGHT));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextAlign(TA_LEFT | TA_TOP);
  pDC->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_crText);
  RECT bounds;
  GetItemRect(item, &bounds, LVIR_BOUNDS);
  // The number sits from bit 12 up and counts from 1, with 0 for none: 0x2000 gives 2 and draws
  // picture 1 of the state list.
  if (const UINT s = (state & LVIS_STATEIMAGEMASK) >> 12; s != 0 && m_pImageLists[LVSIL_STATE]) {
    m_pImageLists[LVSIL_STATE]->Draw(pDC, static_cast<int>(s) - 1, POINT{bounds.left, bounds.top + 1}, ILD_TRANSPARENT);
  }
  if (m_pImageLists[LVSIL_SMALL]) {
    RECT icon;
    GetItemRect(item, &icon, LVIR_ICON);
    // The overlay bits of the state are passed on unshifted; Render reads the overlay number from
    // the style.
    m_pImageLists[LVSIL_SMALL]->Draw(pDC, m_items[static_cast<size_t>(item)].image, POINT{icon.left, icon.top + 1},
                                     ILD_TRANSPARENT | (state & LVIS_OVERLAYMASK));
  }
  RECT cell;
  GetItemRect(item, &cell, LVIR_LABEL);
  const int columns = IsListMode() ? 1 : std::max(GetColumnCount(), 1);
  for (int c = 0; c < columns; ++c) {
    // The first cell keeps the label rectangle, which starts after the pictures; later cells take
    // the full column width.
    if (c > 0) GetSubItemRect(item, c, LVIR_BOUNDS, cell);
    const CString text = MakeShortString(pDC, GetItemText(item, c), cell.right - cell.left, 2 * kTextMargin);
    const SIZE extent = pDC->GetTextExtent(text);
    int x = cell.left + kTextMargin;
    // A list without columns still draws the first text, aligned left.
    const int fmt = c < GetColumnCount() ? m_columns[static_cast<size_t>(c)].fmt : LVCFMT_LEFT;
    if (fmt == LVCFMT_RIGHT) x = cell.right - kTextMargin - extent.cx;
    if (fmt == LVCFMT_CENTER) x = cell.left + (cell.right - cell.left - extent.cx) / 2;
    pDC->TextOut(x, cell.top + (cell.bottom - cell.top - extent.cy) / 2, text);
  }
  if (dis.itemState & ODS_FOCUS) DrawFocusRect(pDC, row);
}

// Events of the widget as messages.

bool CListCtrl::OnWidgetEvent(QEvent* event) {
  // True ends the event here, false lets Qt handle it as well. The focus events return false so
  // that the widget's own focus handling goes on.
  switch (event->type()) {
    case QEvent::FocusIn: SendMessage(WM_SETFOCUS); return false;
    case QEvent::FocusOut: SendMessage(WM_KILLFOCUS); return false;
    case QEvent::KeyPress: {
      const UINT key = VirtualKey(static_cast<QKeyEvent*>(event)->key());
      if (key == 0) return false;
      SendMessage(WM_KEYDOWN, key, ModifierFlags(static_cast<QKeyEvent*>(event)->modifiers()));
      return true;
    }
    case QEvent::Wheel: {
      const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
      if (delta == 0) return false;
      const UINT message = IsListMode() ? WM_HSCROLL : WM_VSCROLL;
      // One wheel event moves three rows, or a single column of names in list mode, where a step
      // is already wide.
      for (int i = 0; i < (IsListMode() ? 1 : 3); ++i) SendMessage(message, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const QPoint p = mouse->position().toPoint();
      SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(p.x(), p.y()));
      return true;
    }
    default: return false;
  }
}
