/*
 * Shows the drawing's layers as an owner-drawn table and lets the user edit them. The rules sit in
 * CLayerGalleryModel: clicks, buttons and width edits are passed to it, and RefreshRows then
 * rebuilds the table from its answers. The gallery also hands itself to the model, whose questions
 * it answers by opening the smaller dialogs. Closing with OK or Cancel reports back to the model
 * before the window ends.
 */
#include "caddialogs/LayerGallery.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QWidget>

#include "caddialogs/CadControls.h"
#include "caddialogs/LayerDialogs.h"
#include "caddocument/VelderDoc.h"
#include "cadforms/UnitFields.h"
#include "cadforms/VelderDialogs.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderMessages.h"
#include "gui/Bitmap.h"
#include "gui/CommonControls.h"
#include "gui/Font.h"
#include "gui/ListCtrl.h"

using namespace velder;

namespace {

constexpr int kCellInset = 6;
constexpr int kCellMargin = 12;
constexpr int kImageSize = 16;
constexpr int kHeadingPad = 12;
constexpr int kSwatchInset = 2;

// The gallery's pictures, compiled in from res/.
void RegisterGalleryPictures() {
  static const bool registered = [] {
    RegisterBitmapResource(kLayerIconsBitmap, ":/cad/layericons151.png");
    RegisterBitmapResource(kLayerMarksBitmap, ":/cad/layermarks157.png");
    return true;
  }();
  (void)registered;
}

// Image `image` of the list, centred in the height of the cell at x.
void DrawImage(CDC& dc, const CImageList* images, int image, int x, const RECT& cell) {
  // A negative image number or a missing list draws nothing. In a cell 20 pixels high the 16-pixel
  // image starts 2 below the top.
  if (images && image >= 0) images->Draw(&dc, image, POINT{x, cell.top + (cell.bottom - cell.top - kImageSize) / 2}, ILD_TRANSPARENT);
}

}  // namespace

// ---- CLayerListCtrl --------------------------------------------------------------------

CLayerListCtrl::CLayerListCtrl() : m_crText(GetSysColor(COLOR_WINDOWTEXT)), m_crWindow(GetSysColor(COLOR_WINDOW)) {}

// Turns a press on the heading into a column number. Without a handler in m_onHeading the base
// class gets the event.
bool CLayerListCtrl::OnWidgetEvent(QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && m_onHeading) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (at.y() >= 0 && at.y() < GetHeaderHeight()) {
      // Columns are laid out from minus the scroll offset. With widths 120 and 75 scrolled by 30,
      // the first covers -30 to 90 and the second 90 to 165, so a press at 100 reports column 1.
      // The right edge belongs to the next column.
      int left = -GetScrollX();
      for (int column = 0; column < GetColumnCount(); ++column) {
        const int right = left + GetColumnWidth(column);
        if (at.x() >= left && at.x() < right) {
          m_onHeading(column);
          return true;
        }
        left = right;
      }
      // A press on the heading beyond the last column is swallowed, so the base class never sees
      // it.
      return true;
    }
  }
  return CComboListCtrl::OnWidgetEvent(event);
}

// Paints a whole row from the model's layer, cell by cell. The list's own item texts aren't used
// here; only the item state is read from the list.
void CLayerListCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC& dc = *dis->pDC;
  const int row = static_cast<int>(dis->itemID);
  const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_DROPHILITED | LVIS_FOCUSED);
  // A selected row is highlighted while the list has the focus, or without it under
  // LVS_SHOWSELALWAYS; a drop target is highlighted either way.
  const bool highlight =
      ((state & LVIS_SELECTED) && (IsFocusWithin() || (GetStyle() & LVS_SHOWSELALWAYS))) || (state & LVIS_DROPHILITED);
  const COLORREF text = highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : m_crText;
  const COLORREF back = highlight ? GetSysColor(COLOR_HIGHLIGHT) : m_crWindow;
  FillSolidRect(&dc, dis->rcItem, back);
  const COLORREF oldText = dc.SetTextColor(text);
  dc.SetBkMode(TRANSPARENT);
  CFont font;
  font.CreateFontIndirect(DefaultGuiLogFont());
  CFont* oldFont = dc.SelectObject(&font);
  const CVelderLayer* layer = m_pModel ? m_pModel->GetLayer(row) : nullptr;
  int left = dis->rcItem.left - GetScrollX();
  // With no layer for the row, only the background and perhaps the focus rectangle are drawn.
  for (int column = 0; layer && column < GetColumnCount(); ++column) {
    const int width = GetColumnWidth(column);
    const RECT cell{left, dis->rcItem.top, left + width, dis->rcItem.bottom};
    left += width;
    if (column == CLayerGalleryModel::kColColour) {
      FillSolidRect(&dc, RECT{cell.left + kSwatchInset, cell.top + kSwatchInset, cell.right - kSwatchInset,
                              cell.bottom - kSwatchInset},
                    layer->GetColour());
      continue;
    }
    // A layer that doesn't use its line type falls through to the icon and text code below.
    if (column == CLayerGalleryModel::kColLineType && layer->IsUseLineType() && m_pDoc) {
      DrawLineTypeSample(dc, RECT{cell.left + kSwatchInset, cell.top, cell.right - kSwatchInset, cell.bottom},
                         m_pDoc->GetLineType(layer->GetLineType()), text);
      continue;
    }
    int textLeft = cell.left + kCellInset;
    const int icon = m_pModel->CellIcon(row, column);
    if (column == CLayerGalleryModel::kColName) {
      // The layer's mark (the current one stands out), its icon, its name.
      const UINT mark = (GetItemState(row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12;
      // The mark is counted from one, with zero for none, while the image list counts from zero:
      // state bits 0x2000 give mark 2 and image 1.
      if (mark != 0) DrawImage(dc, GetImageList(LVSIL_STATE), static_cast<int>(mark) - 1, cell.left, cell);
      DrawImage(dc, GetImageList(LVSIL_SMALL), icon, cell.left + kImageSize, cell);
      // Leaves room for the mark and the icon: in a cell starting at 0 they sit at 0 and 16, and
      // the name begins at 34.
      textLeft = cell.left + 2 * kImageSize + 2;
    } else if (icon >= 0) {
      // Outside the name column an icon replaces the text, centred in the cell.
      DrawImage(dc, GetImageList(LVSIL_SMALL), icon, cell.left + (width - kImageSize) / 2, cell);
      continue;
    }
    const CString shown = MakeShortString(&dc, m_pModel->CellText(row, column), cell.right - textLeft, kCellMargin);
    const SIZE size = dc.GetTextExtent(shown);
    int x = textLeft;
    // Centres the text from kColVisible onwards, matching the heading format set in OnInitDialog.
    if (column >= CLayerGalleryModel::kColVisible) x = cell.left + (width - size.cx) / 2;
    dc.TextOut(x, cell.top + (cell.bottom - cell.top - size.cy) / 2, shown);
  }
  // The local font has to be deselected before it is destroyed on return.
  dc.SelectObject(oldFont);
  dc.SetTextColor(oldText);
  if (state & LVIS_FOCUSED) DrawFocusRect(&dc, dis->rcItem);
}

// ---- CLayerGallery ------------------------------------------------------------------------

CLayerGallery::CLayerGallery(CVelderDoc* doc, int colour, CWnd* pParent)
    : CDialog(IDD_LAYER_GALLERY, pParent), m_pDoc(doc), m_crColour(static_cast<COLORREF>(colour)) {
  RegisterVelderDialogs();
  RegisterFormStrings();
  m_pModel = std::make_unique<CLayerGalleryModel>(*doc, *this);
  // The list gets a plain pointer; the gallery keeps ownership of the model.
  m_list.SetModel(m_pModel.get(), doc);
  // The selected rows go along with the column, so the model can relate a heading click to them.
  m_list.m_onHeading = [this](int column) {
    m_pModel->ClickHeading(column, SelectedRows());
    RefreshRows();
  };
  MapMessage(WM_DRAWITEM, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (static_cast<int>(wParam) != IDC_COLOUR) return FALSE;
    auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    DrawColourButton(*dis->pDC, dis->rcItem, m_crColour);
    return TRUE;
  });
  // Only clicks in the gallery's list are of interest; other notifications are answered with 0.
  MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> LRESULT {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (!nm || nm->idFrom != static_cast<UINT_PTR>(IDC_GALLERY_LIST) || nm->code != NM_CLICK) return 0;
    const auto* click = reinterpret_cast<NMITEMACTIVATE*>(nm);
    OnCellClick(click->iItem, click->iSubItem, click->ptAction);
    return 0;
  });
  // Ends an edit in the width column. The text is taken from the list's cell, and the refresh then
  // overwrites that cell with the model's value.
  MapMessage(WM_VALIDATE, [this](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
    if (info && info->item.iSubItem == CLayerGalleryModel::kColWidth) {
      m_pModel->EndWidthEdit(info->item.iItem, m_list.GetItemText(info->item.iItem, info->item.iSubItem));
      RefreshRows();
    }
    return 0;
  });
}

CLayerGallery::~CLayerGallery() = default;

BOOL CLayerGallery::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED |
                    LVS_EDITLABELS,
                kGalleryListRect, this, IDC_GALLERY_LIST);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // The pictures have to be registered before the image lists below can load them by number.
  RegisterGalleryPictures();
  // The last argument is the colour that becomes transparent: white in the icons, red in the
  // marks. A list that can't be created isn't attached, and its images are left out.
  if (m_images.Create(kLayerIconsBitmap, kImageSize, 0, RGB(255, 255, 255))) m_list.SetImageList(&m_images, LVSIL_SMALL);
  if (m_states.Create(kLayerMarksBitmap, kImageSize, 0, RGB(255, 0, 0))) m_list.SetImageList(&m_states, LVSIL_STATE);
  const QFontMetrics metrics(m_list.GetSafeHwnd()->font());
  for (int column = 0; column < CLayerGalleryModel::kColumnCount; ++column) {
    const CString title = LoadVelderString(CLayerGalleryModel::ColumnTitle(column));
    // Fits the column to its heading: a title 40 pixels wide gives 52. The name, width and line
    // type columns then get fixed widths instead.
    int width = metrics.horizontalAdvance(QString::fromUtf8(title.GetString())) + kHeadingPad;
    if (column == CLayerGalleryModel::kColName) width = 120;
    if (column == CLayerGalleryModel::kColWidth || column == CLayerGalleryModel::kColLineType) width = 75;
    const int format = column >= CLayerGalleryModel::kColVisible ? LVCFMT_CENTER : LVCFMT_LEFT;
    m_list.InsertColumn(column, title, format, width);
    // Leaves the width column as the only one edited in place; the others change through clicks
    // that the model handles.
    if (column != CLayerGalleryModel::kColWidth) m_list.SetReadOnlyColumn(column);
  }
  RefreshRows();
  SetItemCheck(IDC_AUTO, m_pDoc->m_bAutoLayers ? 1 : 0);
  const bool byLayer = m_crColour == static_cast<COLORREF>(-1);
  SetItemCheck(IDC_BY_LAYER, byLayer ? 1 : 0);
  SetItemCheck(IDC_OWN_COLOUR, byLayer ? 0 : 1);
  return TRUE;
}

// Rebuilds the table after a change. The selection is read first because deleting the items loses
// it.
void CLayerGallery::RefreshRows() {
  const std::vector<int> selected = SelectedRows();
  m_list.DeleteAllItems();
  for (int row = 0; row < m_pModel->GetRowCount(); ++row) {
    m_list.InsertItem(row, m_pModel->CellText(row, 0), m_pModel->CellIcon(row, 0));
    // The macro shifts the mark's number into the state bits that DrawItem reads back.
    m_list.SetItemState(row, INDEXTOSTATEIMAGEMASK(m_pModel->IsCurrent(row) ? kStateCurrentLayer : kStateOtherLayer),
                        LVIS_STATEIMAGEMASK);
    for (int column = 1; column < CLayerGalleryModel::kColumnCount; ++column)
      m_list.SetItemText(row, column, m_pModel->CellText(row, column));
  }
  // Selection returns by row number, not by layer. With rows 2 and 5 selected and four rows left,
  // only row 2 is selected again.
  for (int row : selected)
    if (row < m_list.GetItemCount()) m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  m_list.Invalidate();
}

// The row numbers come out in ascending order.
std::vector<int> CLayerGallery::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (m_list.GetItemState(row, LVIS_SELECTED)) rows.push_back(row);
  return rows;
}

void CLayerGallery::OnCellClick(int row, int column, POINT at) {
  if (row < 0) return;
  UINT flags = 0;
  // Column 0 holds both the mark and the name, and the column number can't tell them apart. The
  // hit test can, and a click on the mark reaches the model as kClickStateImage.
  if (column == 0 && m_list.HitTest(at, &flags) == row && (flags & LVHT_ONITEMSTATEICON))
    column = CLayerGalleryModel::kClickStateImage;
  m_pModel->ClickCell(row, column);
  RefreshRows();
}

BOOL CLayerGallery::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(static_cast<DWORD>(wParam));
  const UINT code = HIWORD(static_cast<DWORD>(wParam));
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_NEW: {
        // The table is rebuilt before scrolling, since the new row doesn't exist in the list until
        // then. A negative row leaves the list where it is.
        const int row = m_pModel->NewLayer();
        RefreshRows();
        if (row >= 0) m_list.EnsureVisible(row, FALSE);
        return TRUE;
      }
      case IDC_DELETE:
        m_pModel->DeleteLayers(SelectedRows());
        RefreshRows();
        return TRUE;
      case IDC_COLOUR: {
        // Without a colour of its own the picker starts at 0, black. m_crColour keeps its -1
        // unless the user confirms.
        COLORREF colour = m_crColour == static_cast<COLORREF>(-1) ? 0 : m_crColour;
        if (velder::ChooseColour(colour, *m_pDoc, this)) {
          m_crColour = colour;
          if (CWnd* button = GetDlgItem(IDC_COLOUR)) button->Invalidate();
        }
        return TRUE;
      }
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The "by layer" box outranks a picked colour: with red chosen and the box ticked, the result is
// still -1.
int CLayerGallery::CurrentColour() const {
  if (GetItemCheck(IDC_BY_LAYER) || m_crColour == static_cast<COLORREF>(-1)) return -1;
  return static_cast<int>(m_crColour);
}

// The boxes are read and the model closed while the controls still exist; EndDialog comes last.
void CLayerGallery::OnOK() {
  m_pModel->Close(true, GetItemCheck(IDC_AUTO) ? 1 : 0, CurrentColour());
  EndDialog(IDOK);
}

void CLayerGallery::OnCancel() {
  // The model is told of a cancel too, with false as its first argument.
  m_pModel->Close(false, 0, CurrentColour());
  EndDialog(IDCANCEL);
}

bool CLayerGallery::EditLayer(CVelderLayer* layer) {
  CLayerDialog dlg(m_pDoc, layer, this);
  return dlg.DoModal() == IDOK;
}

// The qualifier is needed because this member hides the free function of the same name.
bool CLayerGallery::ChooseColour(COLORREF& colour) { return velder::ChooseColour(colour, *m_pDoc, this); }

// Returns 0 when the dialog is cancelled.
int CLayerGallery::ChooseShowHide(CVelderLayer* layer) {
  CShowLayerDlg dlg(layer, this);
  return dlg.DoModal() == IDOK ? dlg.m_nChoice : 0;
}

// Reduces the outcome to yes, no or cancel. The replacement is set in each case, so the caller has
// to look at the result first.
int CLayerGallery::ConfirmDelete(CVelderLayer* layer, CVelderLayer*& replacement) {
  CLayerDeleteDlg dlg(m_pDoc, layer, this);
  const int result = dlg.DoModal();
  replacement = dlg.GetReplacement();
  return result == IDYES || result == IDNO ? result : IDCANCEL;
}

// name goes in as the suggestion and is replaced only after OK.
bool CLayerGallery::AskNewName(CString& name) {
  CNewItemName dlg(m_pDoc, this);
  dlg.m_strName = name;
  if (dlg.DoModal() != IDOK) return false;
  name = dlg.m_strName;
  return true;
}

namespace velder {

// The current colour is passed by value, so a new choice leaves the gallery only through the
// model's Close call.
int RunLayerGallery(CVelderDoc& doc, CWnd* parent) {
  CLayerGallery gallery(&doc, doc.m_nCurrentColour, parent);
  return gallery.DoModal();
}

}  // namespace velder
