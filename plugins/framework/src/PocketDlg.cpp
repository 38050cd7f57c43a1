/*
 * Shows the main page of a pocket dialog, with fields, swathe control and titles taken from the
 * caller's PocketDlgInfo. The caller fills m_values and m_dSwathe before DoModal and reads them
 * back after OK. Numbers travel through DoDataExchange, while the direction radios write to
 * m_values as soon as they are clicked. A worker in the info switches on the options button, the
 * contour name and the cut depth check.
 */
#include "plugin/PocketDlg.h"

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "gui/CommonControls.h"
#include "plugin/NumberFields.h"

namespace tessaly_plugin {

namespace {

DlgTemplate PocketTemplate(const PocketDlgInfo& info) {
  const ContourPageInfo page{info.title, info.helpTopic, "", info.fields, nullptr, info.worker};
  const SwatheField swathe{IDD_POCKET, info.swatheId, info.swatheLabel};
  return ContourMainTemplate(page, &swathe);
}

}  // namespace

CPocketDlg::CPocketDlg(const PocketDlgInfo& info, CWnd* pParent)
    : CSkinDialogPage(PocketTemplate(info), pParent), m_info(info) {
  MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) { return OnPassesSpin(*this, lParam); });
}

BOOL CPocketDlg::OnInitDialog() {
  CSkinDialogPage::OnInitDialog();
  SetHelpButton(TRUE, 0);
  SetOptionsButton(m_info.worker != nullptr, 0);
  SetUpPage(IDB_POCKET, m_info.title, m_info.placeTitle);
  // Direction 1 is the first radio and -1 the second; another value passes -1 instead of picking
  // one of them.
  SetRadioIndex(1032, m_values.direction == 1 ? 0 : m_values.direction == -1 ? 1 : -1);
  if (m_info.worker) {
    ShowContourNames(*m_info.worker, *this, m_strContour);
    UpdateIgnoreCutDepth(m_values.depth > m_values.toolCutLength);
  }
  return TRUE;
}

void CPocketDlg::UpdateIgnoreCutDepth(BOOL deeperThanTool) {
  // The tick has meaning only while the cut is deeper than the tool's cutting length. Depth 30
  // with length 20 enables it; at 20 and 20 both flag and box are cleared, so no stale tick is
  // saved.
  if (!deeperThanTool) {
    m_values.ignoreCutDepth = 0;
    SetItemCheck(1008, 0);
  }
  EnableDlgItem(*this, 1008, deeperThanTool);
}

void CPocketDlg::DoDataExchange(CDataExchange* pDX) {
  CSkinDialogPage::DoDataExchange(pDX);
  // Where the swathe takes a shape field's control, that field is not there.
  const ControlIdPair swatheOnly[] = {{m_info.swatheId, 0}};
  ExchangeMainFields(pDX, *this, m_values, swatheOnly);
  // A plain number, held to the framework's range.
  DDX_Text(pDX, m_info.swatheId, m_dSwathe);
  DDV_MinMaxDouble(pDX, m_dSwathe, 0.1, m_info.swatheMax);
  if (m_info.worker && pDX->m_bSaveAndValidate) {
    m_strContour = GetItemText(IDC_CONTOUR_NAME);
    // The options page reads this name to keep the pocket's own contour out of the islands.
    if (m_info.wizard) m_info.wizard->m_strContourName = m_strContour;
  }
}

void CPocketDlg::OnHelp() { ShowHelpTopic(m_info.helpTopic, IDS_POCKET_HELP_MISSING); }

BOOL CPocketDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == 1032) m_values.direction = 1;
    if (id == 1033) m_values.direction = -1;
    if (id == IDC_EDIT_CONTOUR && m_info.worker) EditContourOfPage(*this, *m_info.worker, m_strContour);
  } else if (HIWORD(wParam) == EN_KILLFOCUS && id != m_info.swatheId) {
    // Reformatting comes first, so the depth comparison below reads the texts in their final form.
    if (const int kind = MainFieldReformat(id); kind >= 0) ReformatEditField(*this, id, kind);
    // The texts as they stand, one that does not read counting as 0.
    if (m_info.worker && (id == 1025 || id == 1012))
      UpdateIgnoreCutDepth(TextToLength(GetItemText(1025)) > TextToLength(GetItemText(1012)));
  }
  return CSkinDialogPage::OnCommand(wParam, lParam);
}

}  // namespace tessaly_plugin
