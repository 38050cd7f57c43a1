/*
 * Runs form objects, which know no window class, as a modal dialog or as pages of a property
 * sheet. Window messages become calls on the form; CFormDialog then asks in FollowForm whether the
 * form has ended and closes the window with its code. CFormPage leaves closing to the sheet, and
 * RunFormSheet builds such a sheet from its description, page by page.
 */
#include "dialogs/FormDialog.h"

#include <vector>

#include "dialogs/OmbrixPropertySheet.h"
#include "gui/CommonControls.h"

namespace {

// A control's WM_NOTIFY, handed to the form: a spin's position change or a
// list's click.
std::function<LRESULT(WPARAM, LPARAM)> FormNotify(CNcForm* form, std::function<void()> after) {
  // The handler keeps a plain pointer; the window that maps it owns the form.
  return [form, after = std::move(after)](WPARAM /*wParam*/, LPARAM lParam) -> LRESULT {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr || !form) return 0;
    // Stays -1 for anything but a spin. A spin's step can be -1 too, so the code and not the value
    // tells them apart.
    int value = -1;
    if (hdr->code == UDN_DELTAPOS) value = reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta;
    form->OnNotify(static_cast<UINT>(hdr->idFrom), hdr->code, value);
    after();
    return 0;
  };
}

}  // namespace

CFormDialog::CFormDialog(CNcDialogFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CDialog(NcFormTemplateId(fields), pParent), m_pForm(CreateNcForm(*this, fields, pDoc)) {
  MapMessage(WM_NOTIFY, FormNotify(m_pForm.get(), [this] { FollowForm(); }));
}

CFormDialog::~CFormDialog() = default;

// Without a form no window opens, so the handlers that use m_pForm untested are not reached. The
// -1 becomes NC_DIALOG_CANCEL in RunDialog.
int CFormDialog::DoModal() { return m_pForm ? CDialog::DoModal() : -1; }

BOOL CFormDialog::OnInitDialog() {
  const BOOL focusFirst = m_pForm->OnInitDialog();
  // A form may end while it starts; the dialog then closes straight away.
  FollowForm();
  return focusFirst;
}

// The form ended: so does the window.
void CFormDialog::FollowForm() {
  if (m_pForm && m_pForm->IsEnded() && IsWindow()) CDialog::EndDialog(m_pForm->GetEndCode());
}

BOOL CFormDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_pForm && m_pForm->OnCommand(LOWORD(wParam), HIWORD(wParam))) {
    FollowForm();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CFormDialog::OnOK() {
  // The base OnOK is not called: a form that refuses its input does not end, and the window stays
  // open.
  m_pForm->OnOK();
  FollowForm();
}

void CFormDialog::OnCancel() {
  m_pForm->OnCancel();
  FollowForm();
}

CFormPage::CFormPage(UINT nIDTemplate, CNcDialogFields& fields, CNcDocument* pDoc)
    : CPropertyPage(nIDTemplate), m_pForm(CreateNcForm(nIDTemplate, *this, fields, pDoc)) {
  // CreateNcForm may give no form; RunFormSheet checks for that before the page is added to a
  // sheet.
  if (m_pForm) m_pForm->SetSheet(this);
  MapMessage(WM_NOTIFY, FormNotify(m_pForm.get(), [] {}));
}

CFormPage::~CFormPage() = default;

// A page outside a sheet has no one to ask and answers 0.
LRESULT CFormPage::SendSheetMessage(UINT message, WPARAM wParam) {
  CPropertySheet* sheet = GetSheet();
  return sheet ? sheet->SendMessage(message, wParam) : 0;
}

BOOL CFormPage::OnInitDialog() { return m_pForm->OnInitDialog(); }

BOOL CFormPage::OnSetActive() { return m_pForm->OnSetActive(); }

BOOL CFormPage::OnKillActive() { return m_pForm->OnKillActive(); }

void CFormPage::OnOK() { m_pForm->OnPageOK(); }

// The base class is asked just when the form accepts, so a refusal stops the apply here.
BOOL CFormPage::OnApply() { return m_pForm->OnApply() && CPropertyPage::OnApply(); }

BOOL CFormPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // OK and Cancel are the sheet's.
  if (id != IDOK && id != IDCANCEL && m_pForm->OnCommand(id, HIWORD(wParam))) return TRUE;
  return CPropertyPage::OnCommand(wParam, lParam);
}

int RunFormSheet(CNcDocument* pDoc, CNcDialogFields& fields, const CNcSheetInfo& info, const FormPageFactory& makePage,
                 const std::function<void(COmbrixPropertySheet&)>& prepare) {
  COmbrixPropertySheet sheet(info.nCaption);
  sheet.m_pDocument = pDoc;
  // The vector owns the pages and the sheet gets plain pointers, so they must stay here until
  // DoModal returns.
  std::vector<std::unique_ptr<CFormPage>> pages;
  for (UINT id : info.pages) {
    pages.push_back(makePage ? makePage(id, fields, pDoc) : std::make_unique<CFormPage>(id, fields, pDoc));
    if (!pages.back()) return -1;
    if (!pages.back()->GetForm()) return -1;
    sheet.AddPage(pages.back().get());
    // A hidden page leaves the sheet but stays in the vector, so pages[i] still matches
    // info.pages[i] in the search for the start page.
    if (info.pageShown && !info.pageShown(fields, id)) sheet.RemovePage(pages.back().get());
  }
  sheet.ClearPageHelp();
  sheet.ChooseTabLayout();
  // A missing startPage or an answer of 0 leaves the sheet's own choice of first page.
  if (const UINT start = info.startPage ? info.startPage(fields) : 0) {
    for (size_t i = 0; i < pages.size(); ++i)
      if (info.pages[i] == start) sheet.SetActivePage(pages[i].get());
  }
  // Comes after the pages, tabs and start page are set, so the caller can still change them.
  if (prepare) prepare(sheet);
  return sheet.DoModal();
}
