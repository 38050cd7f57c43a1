/*
 * Runs the digitising forms in windows with a real list and combo. The form keeps the editing
 * logic and reaches the list through the CRows adapter, while double clicks, finished cell edits
 * and header clicks travel the other way, from the list to the form. The list and its columns must
 * exist before the form receives the rows, and the form must have them before the base
 * OnInitDialog starts it. The destructor takes the rows away again.
 */
#include "dialogs/DigitiseDlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "core/StringTable.h"
#include "dialogs/DialogHost.h"

namespace {

constexpr int kImageSize = 16;

// The small images of the rows (picture 157): 2 a move, 4 a drilling
// point, 44 an unknown kind; the others stay white, the mask colour.
QImage DigitiseImages() {
  // Image n starts at x = 16 * n in this 720 pixel strip, so the move is drawn from 32, the
  // drilling point from 64 and the unknown kind from 704. The indexes passed to SetRowImage count
  // these squares.
  QImage strip(kImageSize * 45, kImageSize, QImage::Format_ARGB32);
  strip.fill(Qt::white);
  QPainter p(&strip);
  // Smoothed edges would mix with the white ground and leave pale pixels that the white mask no
  // longer removes.
  p.setRenderHint(QPainter::Antialiasing, false);
  // A move: an arrow to the right.
  const int move = 2 * kImageSize;
  p.setPen(QPen(QColor(0, 0, 160), 2));
  p.drawLine(move + 2, 8, move + 13, 8);
  p.drawLine(move + 9, 4, move + 13, 8);
  p.drawLine(move + 9, 12, move + 13, 8);
  // A drilling point: a drill over a hole.
  const int drill = 4 * kImageSize;
  // Without a pen the rectangles cover just their stated size; an outline would make them one
  // pixel wider and higher.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(80, 80, 80));
  p.drawRect(drill + 6, 1, 4, 9);
  p.drawPolygon(QPolygon({QPoint(drill + 6, 10), QPoint(drill + 10, 10), QPoint(drill + 8, 13)}));
  p.setBrush(Qt::black);
  p.drawRect(drill + 2, 14, 12, 2);
  // Unknown: a red question mark.
  const int unknown = 44 * kImageSize;
  p.setPen(QColor(200, 0, 0));
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(14);
  p.setFont(font);
  p.drawText(QRect(unknown, 0, kImageSize, kImageSize), Qt::AlignCenter, "?");
  return strip;
}

// Width in pixels of UTF-8 text in the application's font, so column widths follow the user's font
// size.
int TextWidth(const char* text) { return QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromUtf8(text)); }

}  // namespace

// ---------------------------------------------------------------------------
// The list

void CDigitiseListCtrl::OnLButtonDown(UINT nFlags, POINT point) {
  // Header clicks are caught here by height, and just when a handler is set; otherwise the base
  // class gets them like other clicks.
  if (point.y >= 0 && point.y < GetHeaderHeight() && onColumnClick) {
    // The scroll offset turns the window position into one along all columns. Widths are then
    // taken off until x turns negative: with widths 100 and 80, x = 130 becomes 30, then -50,
    // which is column 1.
    int x = point.x + GetScrollX();
    for (int column = 0; column < GetColumnCount(); ++column) {
      x -= GetColumnWidth(column);
      if (x < 0) {
        onColumnClick(column);
        return;
      }
    }
    // A click on the header to the right of the last column ends here and does not reach the base
    // class.
    return;
  }
  CListCtrlEx::OnLButtonDown(nFlags, point);
}

// The editor's rows over the list control.
class CDigitiseEditDlg::CRows : public CDigitiseRows {
 public:
  explicit CRows(CListCtrl& list) : m_list(list) {}
  int GetRowCount() const override { return m_list.GetItemCount(); }
  // The new row starts with empty text and image 0; SetCell and SetRowImage give it its content
  // afterwards.
  void InsertRow(int row) override { m_list.InsertItem(row, "", 0); }
  void DeleteRow(int row) override { m_list.DeleteItem(row); }
  void DeleteAllRows() override { m_list.DeleteAllItems(); }
  void SetCell(int row, int column, const char* text) override { m_list.SetItemText(row, column, text); }
  CString GetCell(int row, int column) const override { return m_list.GetItemText(row, column); }
  // The row's number is stored together with the image. InsertRow and DeleteRow do not rewrite it
  // for the rows that move, so it is renewed by calling this again for them.
  void SetRowImage(int row, int image) override {
    LVITEM item;
    item.mask = LVIF_IMAGE | LVIF_PARAM;
    item.iItem = row;
    item.iImage = image;
    item.lParam = row;  // the point's place in the list
    m_list.SetItem(item);
  }
  // Gives -1 when the row cannot be read, which differs from image 0.
  int GetRowImage(int row) const override {
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return m_list.GetItem(item) ? item.iImage : -1;
  }
  bool IsRowSelected(int row) const override { return m_list.GetItemState(row, LVIS_SELECTED) != 0; }
  // The last argument is the mask of bits to change, so selecting or clearing a row leaves its
  // focus alone. SetFocusRow does the reverse.
  void SelectRow(int row, bool select) override { m_list.SetItemState(row, select ? LVIS_SELECTED : 0, LVIS_SELECTED); }
  int GetFocusRow() const override { return m_list.GetNextItem(-1, LVNI_FOCUSED); }
  void SetFocusRow(int row) override { m_list.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED); }

 private:
  // A borrowed reference: the list has to outlive this adapter.
  CListCtrl& m_list;
};

// ---------------------------------------------------------------------------
// The sequence editor

CDigitiseEditDlg::CDigitiseEditDlg(CDigitiseEditFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CFormDialog(fields, pDoc, pParent), m_pRows(std::make_unique<CRows>(m_list)) {
  // The header is examined first, because the id and code tell whether lParam really points to the
  // larger NMITEMACTIVATE.
  MapMessage(WM_NOTIFY, [this](WPARAM /*wParam*/, LPARAM lParam) -> LRESULT {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_DIGITISE_LIST && hdr->code == NM_DBLCLK && EditForm()) {
      const auto* hit = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
      EditForm()->OnDblClick(hit->iItem, hit->iSubItem);
    }
    return 0;
  });
  // A finished cell edit arrives as WM_VALIDATE. Without LVIF_TEXT the item carries no new text,
  // so the form is not told.
  MapMessage(WM_VALIDATE, [this](WPARAM /*wParam*/, LPARAM lParam) -> LRESULT {
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
    if (info && (info->item.mask & LVIF_TEXT) && EditForm())
      EditForm()->OnEndCellEdit(info->item.iItem, info->item.iSubItem, info->item.text.GetString());
    return 0;
  });
  m_list.onColumnClick = [this](int column) {
    if (EditForm()) EditForm()->OnColumnClick(column);
  };
}

// The form belongs to the base class and is destroyed after m_pRows and m_list, so it must drop
// its pointer to them first.
CDigitiseEditDlg::~CDigitiseEditDlg() {
  if (EditForm()) EditForm()->SetRows(nullptr);
}

// Null when there is no form or it is of another class, hence the test before each use.
CDigitiseEditForm* CDigitiseEditDlg::EditForm() const { return dynamic_cast<CDigitiseEditForm*>(GetForm()); }

BOOL CDigitiseEditDlg::OnInitDialog() {
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{10, 10, 570, 306}, this,
                IDC_DIGITISE_LIST);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT |
                          LVS_EX_UNDERLINEHOT);
  // The picture of the rows' images, 16 pixels each, white left out.
  if (m_images.Create(kImageSize, kImageSize, 0, 45, 1)) {
    // The strip holds as many 16 pixel squares as the 45 reserved in Create.
    m_images.Add(DigitiseImages(), RGB(255, 255, 255));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
  }
  RECT area{};
  m_list.GetClientRect(&area);
  // The action column takes the sample text beside the row's image.
  const int first = TextWidth(CString::Formatted("%-6d%s ", 1234, "DRILLLL").GetString()) + kImageSize + 4;
  // The other four columns share what the first leaves over. With a client width of 560 and a
  // first column of 140, quarter is 105; the last column gets 85, so 20 pixels stay free.
  const int quarter = (area.right - area.left - first) / 4;
  m_list.InsertColumn(0, LoadResString(IDS_DIGITISE_COLUMN_ACTION).GetString(), LVCFMT_LEFT, first);
  // Titles come from consecutive string ids: column n uses IDS_DIGITISE_COLUMN_ACTION + n, so
  // those ids must stay in column order.
  for (int column = 1; column <= 3; ++column)
    m_list.InsertColumn(column, LoadResString(IDS_DIGITISE_COLUMN_ACTION + column).GetString(), LVCFMT_RIGHT, quarter);
  m_list.InsertColumn(4, LoadResString(IDS_DIGITISE_COLUMN_ACTION + 4).GetString(), LVCFMT_CENTER, quarter - 20);
  m_list.SetReadOnlyColumn(0);
  // CFormDialog::OnInitDialog starts the form, so the rows are handed over before that call.
  if (CDigitiseEditForm* form = EditForm()) form->SetRows(m_pRows.get());
  return CFormDialog::OnInitDialog();
}

// ---------------------------------------------------------------------------
// The copy dialog

CDigitiseCopyDlg::CDigitiseCopyDlg(CDigitiseCopyFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CFormDialog(fields, pDoc, pParent) {}

BOOL CDigitiseCopyDlg::OnInitDialog() {
  // The combo is attached before the base call for the same reason: the form starts inside it.
  m_names.SubclassCombo(1035, this);
  return CFormDialog::OnInitDialog();
}

// ---------------------------------------------------------------------------

void RegisterDigitiseDialogs() {
  // The initialiser of a local static runs once, so repeated calls register nothing again.
  static const bool done = [] {
    RegisterDigitiseForms();
    RegisterNcDialogFields<CDigitiseEditFields>(IDD_DIGITISE_EDIT, [](CNcDocument* pDoc, CDigitiseEditFields& f) {
      CDigitiseEditDlg dlg(f, pDoc);
      return dlg.DoModal();
    });
    RegisterNcDialogFields<CDigitiseCopyFields>(IDD_DIGITISE_COPY, [](CNcDocument* pDoc, CDigitiseCopyFields& f) {
      CDigitiseCopyDlg dlg(f, pDoc);
      return dlg.DoModal();
    });
    return true;
  }();
  (void)done;
}
