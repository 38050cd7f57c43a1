/*
 * Shows a cycle time table in a resizable form dialog and prints it on request. The form writes to
 * the list through a row adapter that the dialog owns, so the adapter is attached at start-up and
 * detached on destruction. The print file is shared by all instances of the dialog, because it
 * lives in a function-level static.
 */
#include "views/CycleTimeDlg.h"

#include "dialogs/DialogHost.h"
#include "norvatui/ListCtrlPrintJob.h"
#include "views/OperationIcons.h"

namespace {

// The space the template leaves for the list; the window keeps 11 pixels
// round it and between it and the buttons.
constexpr RECT kCycleTimeList{10, 10, 643, 369};
constexpr int kMargin = 11;
constexpr int kButtons[] = {IDOK, IDCANCEL, IDC_CYCLE_TIME_PRINT};

CString& PrintFile() {
  static CString file;
  return file;
}

}  // namespace

CCycleTimeDlg::CCycleTimeDlg(CCycleTimeDlgFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CFormDialog(fields, pDoc, pParent), m_f(fields), m_pRows(std::make_unique<CFormListCtrlRows>(m_list)) {}

// Detaches the rows first, because m_pRows is destroyed with this dialog and the form must not
// keep a pointer to it.
CCycleTimeDlg::~CCycleTimeDlg() {
  if (TableForm()) TableForm()->SetRows(nullptr);
}

CCycleTimeForm* CCycleTimeDlg::TableForm() const { return dynamic_cast<CCycleTimeForm*>(GetForm()); }

// A null path clears the setting, and OnPrint then leaves the job's output file unset.
void CCycleTimeDlg::SetPrintFile(const char* path) { PrintFile() = path ? path : ""; }

BOOL CCycleTimeDlg::OnInitDialog() {
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, kCycleTimeList, this,
                IDC_CYCLE_TIME_LIST);
  if (CreateOperationIcons(m_images)) m_list.SetImageList(&m_images, LVSIL_SMALL);
  // The list has to exist and the rows be attached before the base class initialises the form.
  if (CCycleTimeForm* form = TableForm()) form->SetRows(m_pRows.get());
  return CFormDialog::OnInitDialog();
}

BOOL CCycleTimeDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_CYCLE_TIME_PRINT && HIWORD(wParam) == BN_CLICKED) {
    OnPrint();
    return TRUE;
  }
  return CFormDialog::OnCommand(wParam, lParam);
}

void CCycleTimeDlg::OnPrint() {
  CListCtrlPrintJob job(&m_list, 0, m_f.strTitle.GetString());
  if (!PrintFile().IsEmpty()) job.SetOutputFile(PrintFile().GetString());
  job.Print();
}

void CCycleTimeDlg::OnSize(UINT nType, int cx, int cy) {
  CFormDialog::OnSize(nType, cx, cy);
  // A size message can arrive before OnInitDialog has created the list.
  if (!m_list.IsWindow()) return;
  auto clientRect = [this](CWnd* wnd) {
    // GetWindowRect gives screen coordinates, while MoveWindow expects those of the parent's
    // client area.
    RECT r{};
    wnd->GetWindowRect(&r);
    POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
    ScreenToClient(&topLeft);
    ScreenToClient(&bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  };
  // Tracks the left edge of the widest button, where the list must stop. With cx 800 and a widest
  // button of 90, that edge is 800 - 11 - 90 = 699, and a list starting at 10 becomes 699 - 11 -
  // 10 = 678 wide.
  int buttonsLeft = cx - kMargin;
  for (int id : kButtons) {
    CWnd* button = GetDlgItem(id);
    if (!button) continue;
    const RECT r = clientRect(button);
    const int width = r.right - r.left;
    button->MoveWindow(cx - kMargin - width, r.top, width, r.bottom - r.top);
    buttonsLeft = std::min(buttonsLeft, cx - kMargin - width);
  }
  const RECT list = clientRect(&m_list);
  m_list.MoveWindow(list.left, list.top, std::max(0, buttonsLeft - kMargin - list.left),
                    std::max(0, cy - kMargin - list.top));
  // The total takes what the other columns leave.
  if (const int columns = m_list.GetColumnCount(); columns > 0)
    m_list.SetColumnWidth(columns - 1, LVSCW_AUTOSIZE_USEHEADER);
}

void RegisterCycleTimeDlg() {
  static const bool done = [] {
    RegisterNcDialogFields<CCycleTimeDlgFields>(IDD_CYCLE_TIME, [](CNcDocument* pDoc, CCycleTimeDlgFields& f) {
      CCycleTimeDlg dlg(f, pDoc);
      return dlg.DoModal();
    });
    return true;
  }();
  (void)done;
}
