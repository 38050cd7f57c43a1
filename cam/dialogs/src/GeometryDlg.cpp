/*
 * Shows the geometry form with a list control built in code. The form writes rows through m_pRows,
 * and the message handlers turn clicks, finished edits and header clicks into calls on it. As with
 * other forms here, the list, its pictures and the rows are ready before the base OnInitDialog
 * starts the form.
 */
#include "dialogs/GeometryDlg.h"

#include "dialogs/DialogHost.h"
#include "dialogs/ListPictures.h"

namespace {

// The space the template leaves for the list.
constexpr RECT kGeometryList{10, 10, 570, 330};

}  // namespace

CGeometryDlg::CGeometryDlg(CGeometryDlgFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CFormDialog(fields, pDoc, pParent), m_pRows(std::make_unique<CFormListCtrlRows>(m_list)) {
  MapMessage(WM_NOTIFY, [this](WPARAM /*wParam*/, LPARAM lParam) -> LRESULT {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    CGeometryForm* form = GeometryForm();
    if (!hdr || hdr->idFrom != IDC_GEOMETRY_LIST || !form) return 0;
    const auto* hit = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
    // A negative iItem means the click met no row, and the form is not told.
    if (hdr->code == NM_DBLCLK && hit->iItem >= 0) {
      form->OnNotify(IDC_GEOMETRY_LIST, NM_DBLCLK, hit->iItem);
    } else if (hdr->code == NM_CLICK && hit->iItem >= 0) {
      // Left of the label, on the state picture.
      UINT flags = 0;
      // Both tests count: a click on the label or the row image hits the same row but carries
      // another flag, so the visibility stays as it is.
      if (m_list.HitTest(hit->ptAction, &flags) == hit->iItem && (flags & LVHT_ONITEMSTATEICON))
        form->ToggleVisibility(hit->iItem);
    }
    return 0;
  });
  MapMessage(WM_VALIDATE, [this](WPARAM /*wParam*/, LPARAM lParam) -> LRESULT {
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
    // An edit that brings no text is dropped here.
    if (info && (info->item.mask & LVIF_TEXT) && GeometryForm())
      GeometryForm()->OnEndCellEdit(info->item.iItem, info->item.iSubItem, info->item.text.GetString());
    return 0;
  });
  m_list.onColumnClick = [this](int column) {
    if (GeometryForm()) GeometryForm()->OnColumnClick(column);
  };
}

// m_pRows and m_list are destroyed before the form, which the base class holds, so the form lets
// go of them first.
CGeometryDlg::~CGeometryDlg() {
  if (GeometryForm()) GeometryForm()->SetRows(nullptr);
}

CGeometryForm* CGeometryDlg::GeometryForm() const { return dynamic_cast<CGeometryForm*>(GetForm()); }

BOOL CGeometryDlg::OnInitDialog() {
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, kGeometryList, this,
                IDC_GEOMETRY_LIST);
  // If the pictures cannot be created, the list goes without them and the dialog still opens.
  if (CreateListImages(m_images)) m_list.SetImageList(&m_images, LVSIL_SMALL);
  if (CreateListStates(m_states)) m_list.SetImageList(&m_states, LVSIL_STATE);
  if (CGeometryForm* form = GeometryForm()) form->SetRows(m_pRows.get());
  return CFormDialog::OnInitDialog();
}

CGeomOpenDlg::CGeomOpenDlg(CGeomOpenDlgFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CFormDialog(fields, pDoc, pParent) {}

BOOL CGeomOpenDlg::OnInitDialog() {
  // The form starts in the base call and must find the combo attached by then.
  m_names.SubclassCombo(1035, this);
  return CFormDialog::OnInitDialog();
}

void RegisterGeometryDialogs() {
  // Runs on the first call; later calls find the static already set.
  static const bool done = [] {
    RegisterNcDialogFields<CGeometryDlgFields>(IDD_GEOMETRY, [](CNcDocument* pDoc, CGeometryDlgFields& f) {
      CGeometryDlg dlg(f, pDoc);
      return dlg.DoModal();
    });
    RegisterNcDialogFields<CGeomOpenDlgFields>(IDD_GEOM_OPEN, [](CNcDocument* pDoc, CGeomOpenDlgFields& f) {
      CGeomOpenDlg dlg(f, pDoc);
      return dlg.DoModal();
    });
    return true;
  }();
  (void)done;
}
