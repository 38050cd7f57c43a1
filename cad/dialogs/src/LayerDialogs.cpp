/*
 * Connects the layer and line dialogs to form objects that hold their rules. The base class
 * forwards initialisation, data exchange, OK and commands to the form given by SetForm, and closes
 * the window with the form's end code if it has one. The derived dialogs add drawn combos and
 * colour buttons, and some expose form fields as references, so a caller sets them before DoModal
 * and reads them afterwards.
 */
#include "caddialogs/LayerDialogs.h"

#include "cadforms/UnitFields.h"
#include "cadforms/VelderDialogs.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/VelderMessages.h"
#include "gui/CommonControls.h"

namespace velder {

CVelderFormDialog::CVelderFormDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {
  RegisterVelderDialogs();
  RegisterFormStrings();
}

BOOL CVelderFormDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pForm) m_pForm->OnInitDialog();
  return TRUE;
}

void CVelderFormDialog::DoDataExchange(CDataExchange* pDX) {
  if (m_pForm) m_pForm->DoDataExchange(pDX);
}

// Runs in three steps: the exchange may refuse the input, the form may refuse to close, and only
// then does the window end. A form that has ended itself supplies the code; otherwise it is IDOK.
void CVelderFormDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pForm && !m_pForm->OnOK()) return;
  EndDialog(m_pForm && m_pForm->IsEnded() ? m_pForm->GetEndCode() : IDOK);
}

BOOL CVelderFormDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(static_cast<DWORD>(wParam));
  const UINT code = HIWORD(static_cast<DWORD>(wParam));
  // OK and Cancel skip the form here so that they reach the base class; for OK that leads to OnOK
  // and its exchange.
  if (m_pForm && id != IDOK && id != IDCANCEL && m_pForm->OnCommand(id, code)) {
    if (m_pForm->IsEnded()) EndDialog(m_pForm->GetEndCode());
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// The handler keeps a reference, so a repaint shows the colour's present value. The variable
// passed in has to live as long as the dialog; a temporary would dangle.
void CVelderFormDialog::MapColourButton(int id, const COLORREF& colour) {
  MapMessage(WM_DRAWITEM, [id, &colour](WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (static_cast<int>(wParam) != id) return FALSE;
    auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    DrawColourButton(*dis->pDC, dis->rcItem, colour);
    return TRUE;
  });
}

}  // namespace velder

using namespace velder;

CLineWidthDlg::CLineWidthDlg(CWnd* pParent)
    : CVelderFormDialog(IDD_LINE_WIDTH, pParent), m_form(*this), m_dWidth(m_form.m_dWidth) {
  // Handed over in the body because m_form doesn't exist yet while the base class is being
  // constructed.
  SetForm(&m_form);
}

CLineTypeDlg::CLineTypeDlg(CVelderDoc* doc, CWnd* pParent)
    : CVelderFormDialog(IDD_LINE_TYPE, pParent), m_form(*this, doc), m_nIndex(m_form.m_nIndex) {
  SetForm(&m_form);
}

BOOL CLineTypeDlg::OnInitDialog() {
  // A failure is reported, but the dialog still opens.
  if (!m_combo.SubclassCombo(CLineTypeForm::IDC_LINE_TYPE, this)) ErrorMessage(kIdsLineTypeCombo);
  CVelderFormDialog::OnInitDialog();
  // Fill empties the combo and sets the selection, so it comes after the form's own
  // initialisation.
  m_combo.Fill(m_form.m_pDoc, m_form.m_nIndex);
  return TRUE;
}

CNewItemName::CNewItemName(const CVelderDoc* doc, CWnd* pParent)
    : CVelderFormDialog(IDD_NEW_ITEM_NAME, pParent), m_form(*this, doc), m_strName(m_form.m_strName) {
  SetForm(&m_form);
}

CShowLayerDlg::CShowLayerDlg(const CVelderLayer* layer, CWnd* pParent)
    : CVelderFormDialog(IDD_SHOW_LAYER, pParent), m_form(*this, layer), m_nChoice(m_form.m_nChoice) {
  SetForm(&m_form);
}

CLayerDeleteDlg::CLayerDeleteDlg(CVelderDoc* doc, CVelderLayer* layer, CWnd* pParent)
    : CVelderFormDialog(IDD_LAYER_DELETE, pParent), m_form(*this, doc, layer) {
  SetForm(&m_form);
}

BOOL CLayerDeleteDlg::OnInitDialog() {
  if (!m_combo.SubclassCombo(CLayerDeleteForm::IDC_REPLACEMENT, this)) ErrorMessage(kIdsLayerCombo);
  CVelderFormDialog::OnInitDialog();
  // The combo lists the layers sorted, with the current one selected.
  m_combo.SetDocument(m_form.m_pDoc);
  return TRUE;
}

CLayerDialog::CLayerDialog(CVelderDoc* doc, CVelderLayer* layer, CWnd* pParent)
    : CVelderFormDialog(IDD_LAYER_PROPERTIES, pParent), m_form(*this, doc, layer) {
  SetForm(&m_form);
  // The form asks for a colour through this callback. The button is repainted only after OK, and
  // the repaint reads m_form.m_crColour through the handler mapped below.
  m_form.m_chooseColour = [this](COLORREF& colour) {
    if (!ChooseColour(colour, *m_form.m_pDoc, this)) return false;
    if (CWnd* button = GetDlgItem(CLayerPropertiesForm::IDC_COLOUR)) button->Invalidate();
    return true;
  };
  MapColourButton(CLayerPropertiesForm::IDC_COLOUR, m_form.m_crColour);
}

BOOL CLayerDialog::OnInitDialog() {
  if (!m_combo.SubclassCombo(CLayerPropertiesForm::IDC_LINE_TYPE, this)) ErrorMessage(kIdsLineTypeCombo);
  CVelderFormDialog::OnInitDialog();
  m_combo.Fill(m_form.m_pDoc, m_form.m_nLineType);
  return TRUE;
}

namespace velder {

// Starts from the document's current line type and writes the choice back only after OK.
int RunLineTypeCommand(CVelderDoc& doc, CWnd* parent) {
  CLineTypeDlg dlg(&doc, parent);
  dlg.m_nIndex = doc.GetLineTypeIndex(doc.GetCurrentLineType());
  const int result = dlg.DoModal();
  if (result == IDOK) SetCurrentLineType(doc, dlg.m_nIndex);
  return result;
}

int RunLineWidthCommand(CVelderDoc& doc, CWnd* parent) {
  CLineWidthDlg dlg(parent);
  dlg.m_dWidth = GetCurrentLineWidth(doc);
  const int result = dlg.DoModal();
  if (result == IDOK) SetCurrentLineWidth(doc, dlg.m_dWidth);
  return result;
}

}  // namespace velder
