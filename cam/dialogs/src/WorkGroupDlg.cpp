/*
 * Gives the work group and tool renumbering forms a list control to work on. CFormListCtrlRows
 * puts the control behind the rows interface that the forms use. Each dialog creates its list in
 * OnInitDialog, hands the rows to the form before the base set-up, and takes them back in its
 * destructor.
 */
#include "dialogs/WorkGroupDlg.h"

#include "dialogs/DialogHost.h"
#include "dialogs/ListPictures.h"

namespace {

// The space the templates leave for the lists.
constexpr RECT kWorkGroupList{10, 10, 430, 290};
constexpr RECT kRenumberList{10, 10, 470, 314};

}  // namespace

// ---------------------------------------------------------------------------
// Rows over a list control

int CFormListCtrlRows::GetListWidth() const {
  // Measures the whole window, including borders and a scroll bar, not just the client area.
  RECT r{};
  m_list.GetWindowRect(&r);
  return r.right - r.left;
}

// Has an effect on a CComboListCtrl alone; with a plain list the call does nothing.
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
  // State images count from 1, and 0 means none. The macro shifts the index into bits 12 to 15, so
  // 2 becomes 0x2000; the mask below limits the change to those bits and leaves selection and
  // focus alone.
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

// Moves the focus without selecting the row. FALSE asks for the whole row, so one that is partly
// visible is scrolled in too.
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
    // The source and code are checked before the cast below, because other notifications carry
    // other structures.
    if (hdr && hdr->idFrom == IDC_WORK_GROUP_LIST && hdr->code == NM_DBLCLK && GroupForm()) {
      const auto* hit = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
      // A double click beside the rows arrives with item -1 and is dropped.
      if (hit->iItem >= 0) GroupForm()->OnNotify(IDC_WORK_GROUP_LIST, NM_DBLCLK, hit->iItem);
    }
    return 0;
  });
}

CWorkGroupDlg::~CWorkGroupDlg() {
  // The rows and the list are members and die before the base that holds the form, so the form's
  // pointer is cleared first.
  if (GroupForm()) GroupForm()->SetRows(nullptr);
}

CWorkGroupForm* CWorkGroupDlg::GroupForm() const { return dynamic_cast<CWorkGroupForm*>(GetForm()); }

BOOL CWorkGroupDlg::OnInitDialog() {
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, kWorkGroupList, this,
                IDC_WORK_GROUP_LIST);
  // If the pictures cannot be made, the list simply goes without them.
  if (CreateListImages(m_images)) m_list.SetImageList(&m_images, LVSIL_SMALL);
  if (CreateListStates(m_states)) m_list.SetImageList(&m_states, LVSIL_STATE);
  // Must come before the base call, so that the form has its rows during set-up.
  if (CWorkGroupForm* form = GroupForm()) form->SetRows(m_pRows.get());
  return CFormDialog::OnInitDialog();
}

// ---------------------------------------------------------------------------
// Tool renumbering

CRenumberToolsDlg::CRenumberToolsDlg(CRenumberToolsDlgFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CFormDialog(fields, pDoc, pParent), m_pRows(std::make_unique<CFormListCtrlRows>(m_list)) {}

CRenumberToolsDlg::~CRenumberToolsDlg() {
  // As in the work group dialog, the form outlives the rows and must forget them here.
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
    // This dialog takes the fields by their base type, so plain registration will do; the next one
    // needs its own fields class and registers by that type.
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
