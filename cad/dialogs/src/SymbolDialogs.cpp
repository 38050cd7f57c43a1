/*
 * Runs the symbol commands in windows: editing the symbol defaults, changing one insert, deleting
 * a definition and swapping two symbols. Each Run function shows its dialog or wizard modally and
 * changes the drawing only after the closing code confirms it. The two dialogs hand their work to
 * a form given to SetForm, while the three wizard pages share one data block held by the sheet.
 * That block gathers the direction on the first page and the names on the second, and the third
 * page describes the result before Finish.
 */
#include "caddialogs/SymbolDialogs.h"

#include <QListWidget>

#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "cadforms/UnitFields.h"
#include "cadforms/VelderDialogs.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/VelderMessages.h"
#include "core/MessageService.h"

using namespace velder;

namespace {

// A negative index means nothing is selected; the empty string it gives is what the name check
// later refuses as a missing symbol.
CString ListSelection(CDialog& page, int id) {
  const int index = page.GetItemSelection(id);
  return index >= 0 ? page.GetItemString(id, index) : CString();
}

void NoHelp(CPropertyPage& page) { page.m_psp.dwFlags &= ~static_cast<DWORD>(PSP_HASHELP); }

}  // namespace

// ---- CListSmblDlg ----------------------------------------------------------------------

CListSmblDlg::CListSmblDlg(const CVelderDoc* doc, const char* preset, CWnd* pParent)
    : CVelderFormDialog(IDD_SYMBOL_LIST, pParent), m_form(*this, doc, preset), m_strName(m_form.m_strName) {
  SetForm(&m_form);
}

BOOL CListSmblDlg::OnInitDialog() {
  CVelderFormDialog::OnInitDialog();
  CWnd* item = GetDlgItem(CSymbolListForm::IDC_LIST);
  // Without a list widget behind the control the dialog still works, only without the double
  // click.
  if (auto* list = item ? qobject_cast<QListWidget*>(item->GetSafeHwnd()) : nullptr) {
    // The list is sender and context in one, so the connection ends with it. The form gets a row
    // number, not the item.
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [this, list](QListWidgetItem* entry) { m_form.OnDoubleClick(list->row(entry)); });
  }
  return TRUE;
}

// ---- CSymbolDialog ------------------------------------------------------------------------

CSymbolDialog::CSymbolDialog(const CVelderDoc* doc, int mode, const SymbolProperties& preset, CWnd* pParent)
    : CVelderFormDialog(IDD_SYMBOL_PROPERTIES, pParent), m_form(*this, doc, mode, preset), m_values(m_form.m_values) {
  SetForm(&m_form);
}

BOOL CSymbolDialog::OnInitDialog() {
  // Attached before the base call, so that the form is initialised with m_names already on the
  // combo box.
  m_names.SubclassCombo(CSymbolPropertiesForm::IDC_NAME, this);
  return CVelderFormDialog::OnInitDialog();
}

// ---- Swap wizard ------------------------------------------------------------------------------

CSwapsymWiz1::CSwapsymWiz1(SwapSymbolsData& data) : CPropertyPage(IDD_SWAP_WIZARD1), m_data(data) { NoHelp(*this); }

BOOL CSwapsymWiz1::OnSetActive() {
  CPropertyPage::OnSetActive();
  // Both boxes are set from the shared data at each activation, so coming back from page two shows
  // the stored direction.
  SetItemCheck(m_data.bothWays ? IDC_BOTH_WAYS : IDC_ONE_WAY, 1);
  SetItemCheck(m_data.bothWays ? IDC_ONE_WAY : IDC_BOTH_WAYS, 0);
  // With nothing to swap only Finish is offered; the wizard then ends with ID_WIZFINISH and both
  // names empty.
  if (!m_data.doc || m_data.doc->m_Symbols.IsEmpty()) {
    SetItemText(IDC_TEXT, LoadVelderString(kIdsNoSymbolsInDrawing));
    GetSheet()->SetWizardButtons(PSWIZB_FINISH);
  } else {
    GetSheet()->SetWizardButtons(PSWIZB_NEXT);
  }
  return TRUE;
}

LRESULT CSwapsymWiz1::OnWizardNext() {
  m_data.bothWays = GetItemCheck(IDC_BOTH_WAYS) ? 1 : 0;
  return 0;
}

CSwapsymWiz2::CSwapsymWiz2(SwapSymbolsData& data) : CPropertyPage(IDD_SWAP_WIZARD2), m_data(data) { NoHelp(*this); }

// Filled when the page is created, not at each activation, so selections survive moving back and
// forth.
BOOL CSwapsymWiz2::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_data.doc) {
    FillSymbolNames(*this, IDC_SWAP_FIRST, *m_data.doc);
    FillSymbolNames(*this, IDC_SWAP_SECOND, *m_data.doc);
  }
  return TRUE;
}

BOOL CSwapsymWiz2::OnSetActive() {
  CPropertyPage::OnSetActive();
  GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return TRUE;
}

// The low word of wParam is the control, the high word the notification. Choices are stored at
// once, so they are kept even when the page is left by Back.
BOOL CSwapsymWiz2::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(static_cast<DWORD>(wParam));
  const UINT code = HIWORD(static_cast<DWORD>(wParam));
  if (code == CBN_SELCHANGE && id == static_cast<UINT>(IDC_SWAP_FIRST)) {
    m_data.first = ListSelection(*this, IDC_SWAP_FIRST);
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == static_cast<UINT>(IDC_SWAP_SECOND)) {
    m_data.second = ListSelection(*this, IDC_SWAP_SECOND);
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

LRESULT CSwapsymWiz2::OnWizardNext() {
  m_data.first = ListSelection(*this, IDC_SWAP_FIRST);
  m_data.second = ListSelection(*this, IDC_SWAP_SECOND);
  // A non-zero result is the id of the message to show, and -1 keeps the wizard on this page.
  if (const UINT refusal = CheckSwapNames(m_data.first, m_data.second)) {
    ErrorMessage(refusal);
    return -1;
  }
  return 0;
}

CSwapsymWiz3::CSwapsymWiz3(SwapSymbolsData& data) : CPropertyPage(IDD_SWAP_WIZARD3), m_data(data) { NoHelp(*this); }

BOOL CSwapsymWiz3::OnSetActive() {
  CPropertyPage::OnSetActive();
  // Rebuilt at each activation, since the names or the direction may have changed after a step
  // back.
  SetItemText(IDC_DESCRIPTION, SwapDescription(m_data.first, m_data.second, m_data.bothWays));
  GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  return TRUE;
}

CSwapSymbolsWizard::CSwapSymbolsWizard(CVelderDoc* doc, CWnd* pParent)
    : CPropertySheet("Kreator zamiany symboli", pParent), m_page1(m_data), m_page2(m_data), m_page3(m_data) {
  RegisterVelderDialogs();
  RegisterFormStrings();
  // The pages were constructed before this line, but they read doc only once they are initialised
  // or activated.
  m_data.doc = doc;
  m_psh.dwFlags &= ~static_cast<DWORD>(PSH_HASHELP);
  SetWizardMode();
  AddPage(&m_page1);
  AddPage(&m_page2);
  AddPage(&m_page3);
}

// ---- Commands ------------------------------------------------------------------------------------

namespace velder {

int RunSymbolDefaults(CVelderDoc& doc, CWnd* parent) {
  SymbolProperties values;
  // 0 means that no dialog was shown; it differs from both IDOK (1) and IDCANCEL (2).
  if (!GetSymbolDefaults(doc, values)) return 0;
  CSymbolDialog dlg(&doc, 0, values, parent);
  const int result = dlg.DoModal();
  if (result == IDOK) SetSymbolDefaults(doc, dlg.m_values);
  return result;
}

int RunInsertProperties(CVelderDoc& doc, CVelderSymCall* insert, CWnd* parent) {
  if (!insert) return 0;
  CSymbolDialog dlg(&doc, 1, GetInsertProperties(*insert), parent);
  const int result = dlg.DoModal();
  if (result != IDOK) return result;
  // The two apply flags are independent: OK with neither set changes nothing, with both set
  // changes the defaults and the insert.
  if (dlg.m_values.applyDefaults) SetSymbolDefaults(doc, dlg.m_values);
  if (dlg.m_values.applyInsert) ReplaceInsert(doc, insert, dlg.m_values);
  return result;
}

// The result is that of the list dialog: IDOK comes back also when no name was chosen or the
// question was answered No.
int RunDeleteSymbol(CVelderDoc& doc, CWnd* parent) {
  CListSmblDlg list(&doc, "", parent);
  const int result = list.DoModal();
  if (result != IDOK || list.m_strName.IsEmpty()) return result;
  RegisterFormStrings();
  if (QuestionMessage1(kIdsDeleteSymbol, list.m_strName, MB_YESNO) != IDYES) return result;
  DeleteSymbolDefinition(doc, list.m_strName);
  return result;
}

int RunSwapSymbols(CVelderDoc& doc, CWnd* parent) {
  CSwapSymbolsWizard wizard(&doc, parent);
  const int result = wizard.DoModal();
  // Finish alone is not enough, because page one of a drawing without symbols also ends with it.
  if (result == ID_WIZFINISH && CheckSwapNames(wizard.m_data.first, wizard.m_data.second) == 0)
    SwapSymbols(doc, wizard.m_data.first, wizard.m_data.second, wizard.m_data.bothWays);
  return result;
}

}  // namespace velder
