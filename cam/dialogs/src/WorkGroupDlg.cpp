#include "dialogs/WorkGroupDlg.h"

#include <QImage>
#include <QPainter>

#include "dialogs/DialogHost.h"

namespace {

constexpr int kImageSize = 16;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);  // the state pictures' left-out colour

// The rows' small images (picture 155), white left out: image 4 is a work
// group, a vice holding a part on its datum; the others stay empty.
QImage GroupImages() {
  QImage strip(kImageSize * 5, kImageSize, QImage::Format_ARGB32);
  strip.fill(Qt::white);
  QPainter p(&strip);
  const int x = 4 * kImageSize;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 90, 130));
  p.drawRect(x + 1, 11, 14, 4);   // the base
  p.drawRect(x + 1, 5, 3, 6);     // the fixed jaw
  p.drawRect(x + 12, 5, 3, 6);    // the moving jaw
  p.setBrush(QColor(220, 160, 40));
  p.drawRect(x + 4, 6, 8, 5);     // the part
  p.setPen(QPen(QColor(200, 0, 0), 1));
  p.drawLine(x + 4, 3, x + 8, 3);  // the datum's axes
  p.drawLine(x + 4, 0, x + 4, 3);
  return strip;
}

// The rows' state images (picture 172), pure red left out: 1 an empty
// group (an open frame), 2 a group with members (a frame holding shapes),
// 3 a tick, 4 a cross, 5 a dot for the other lists that share them.
QImage StateImages() {
  QImage strip(kImageSize * 5, kImageSize, QImage::Format_ARGB32);
  strip.fill(QColor(255, 0, 0));
  QPainter p(&strip);
  for (int i = 0; i < 2; ++i) {
    const int x = i * kImageSize;
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(x + 1, 2, 13, 12);
    if (i == 1) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 120, 0));
      p.drawRect(x + 3, 4, 4, 4);
      p.setBrush(QColor(0, 80, 170));
      p.drawEllipse(x + 8, 8, 5, 5);
    }
  }
  p.setPen(QPen(QColor(0, 130, 0), 2));
  p.drawLine(2 * kImageSize + 3, 8, 2 * kImageSize + 6, 12);
  p.drawLine(2 * kImageSize + 6, 12, 2 * kImageSize + 13, 3);
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.drawLine(3 * kImageSize + 4, 4, 3 * kImageSize + 12, 12);
  p.drawLine(3 * kImageSize + 12, 4, 3 * kImageSize + 4, 12);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 160));
  p.drawEllipse(4 * kImageSize + 5, 5, 6, 6);
  return strip;
}

// The space the templates leave for the lists.
constexpr RECT kWorkGroupList{10, 10, 430, 290};
constexpr RECT kRenumberList{10, 10, 470, 314};

}  // namespace

// ---------------------------------------------------------------------------
// Rows over a list control

int CFormListCtrlRows::GetListWidth() const {
  RECT r{};
  m_list.GetWindowRect(&r);
  return r.right - r.left;
}

void CFormListCtrlRows::SetReadOnlyColumn(int column) {
  if (auto* combo = dynamic_cast<CComboListCtrl*>(&m_list)) combo->SetReadOnlyColumn(column);
}

void CFormListCtrlRows::SetValidChars(int /*column*/, const char* chars) {
  // The list's one editor serves every column that is not read-only.
  if (auto* combo = dynamic_cast<CComboListCtrl*>(&m_list)) combo->SetValidEditChars(chars);
}

void CFormListCtrlRows::SetRowImages(int row, int image, int stateImage) {
  LVITEM item;
  item.mask = LVIF_IMAGE | LVIF_STATE;
  item.iItem = row;
  item.iImage = image;
  item.state = INDEXTOSTATEIMAGEMASK(static_cast<UINT>(stateImage));
  item.stateMask = LVIS_STATEIMAGEMASK;
  m_list.SetItem(item);
}

int CFormListCtrlRows::GetRowImage(int row) const {
  LVITEM item;
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  return m_list.GetItem(item) ? item.iImage : -1;
}

void CFormListCtrlRows::FocusRow(int row) {
  m_list.SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
  m_list.EnsureVisible(row, FALSE);
}

// ---------------------------------------------------------------------------
// Work groups

CWorkGroupDlg::CWorkGroupDlg(CNcDialogFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CFormDialog(fields, pDoc, pParent), m_pRows(std::make_unique<CFormListCtrlRows>(m_list)) {
  MapMessage(WM_NOTIFY, [this](WPARAM /*wParam*/, LPARAM lParam) -> LRESULT {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_WORK_GROUP_LIST && hdr->code == NM_DBLCLK && GroupForm()) {
      const auto* hit = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
      if (hit->iItem >= 0) GroupForm()->OnNotify(IDC_WORK_GROUP_LIST, NM_DBLCLK, hit->iItem);
    }
    return 0;
  });
}

CWorkGroupDlg::~CWorkGroupDlg() {
  if (GroupForm()) GroupForm()->SetRows(nullptr);
}

CWorkGroupForm* CWorkGroupDlg::GroupForm() const { return dynamic_cast<CWorkGroupForm*>(GetForm()); }

BOOL CWorkGroupDlg::OnInitDialog() {
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, kWorkGroupList, this,
                IDC_WORK_GROUP_LIST);
  if (m_images.Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, 5, 1)) {
    m_images.Add(GroupImages(), kWhite);
    m_list.SetImageList(&m_images, LVSIL_SMALL);
  }
  if (m_states.Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, 5, 1)) {
    m_states.Add(StateImages(), kRed);
    m_list.SetImageList(&m_states, LVSIL_STATE);
  }
  if (CWorkGroupForm* form = GroupForm()) form->SetRows(m_pRows.get());
  return CFormDialog::OnInitDialog();
}

// ---------------------------------------------------------------------------
// Tool renumbering

CRenumberToolsDlg::CRenumberToolsDlg(CRenumberToolsDlgFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CFormDialog(fields, pDoc, pParent), m_pRows(std::make_unique<CFormListCtrlRows>(m_list)) {}

CRenumberToolsDlg::~CRenumberToolsDlg() {
  if (RenumberForm()) RenumberForm()->SetRows(nullptr);
}

CRenumberToolsForm* CRenumberToolsDlg::RenumberForm() const { return dynamic_cast<CRenumberToolsForm*>(GetForm()); }

BOOL CRenumberToolsDlg::OnInitDialog() {
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, kRenumberList, this,
                IDC_RENUMBER_LIST);
  if (CRenumberToolsForm* form = RenumberForm()) form->SetRows(m_pRows.get());
  return CFormDialog::OnInitDialog();
}

// ---------------------------------------------------------------------------

void RegisterWorkGroupDialogs() {
  static const bool done = [] {
    RegisterNcDialog(IDD_WORK_GROUPS, [](CNcDocument* pDoc, CNcDialogFields& f) {
      CWorkGroupDlg dlg(f, pDoc);
      return dlg.DoModal();
    });
    RegisterNcDialogFields<CRenumberToolsDlgFields>(IDD_RENUMBER_TOOLS, [](CNcDocument* pDoc, CRenumberToolsDlgFields& f) {
      CRenumberToolsDlg dlg(f, pDoc);
      return dlg.DoModal();
    });
    return true;
  }();
  (void)done;
}
