#include "plugin/PluginDialog.h"

#include <cstdlib>

#include "core/Exceptions.h"
#include "core/Module.h"
#include "core/ModalDialogScript.h"

namespace tessaly_plugin {

namespace {

class CDialogRun : public CModalDialogRun {
 public:
  explicit CDialogRun(CPluginDialog& dialog) : m_dialog(dialog) {}
  CDialogItems& Items() override { return m_dialog.Items(); }
  UINT TemplateId() const override { return m_dialog.TemplateId(); }
  CString ModulePath() const override {
    auto module = AfxGetCurrentModule();
    return module ? module->Path() : CString();
  }
  void PressButton(int id) override { m_dialog.Press(id); }
  bool IsEnded() const override { return m_dialog.IsEnded(); }
  int Result() const override { return m_result; }
  int m_result = -1;

 private:
  CPluginDialog& m_dialog;
};

}  // namespace

int CPluginDialog::DoModal() {
  m_items = CFormState(m_template);
  m_bEnded = false;
  m_nResult = -1;
  OnInitDialog();
  CModalDialogScript* script = GetModalDialogScript();
  if (!script || m_bEnded) return m_bEnded ? m_nResult : -1;
  CDialogRun run(*this);
  script->Run(run);
  return m_bEnded ? m_nResult : -1;
}

BOOL CPluginDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(&m_items, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

void CPluginDialog::EndDialog(int result) {
  m_bEnded = true;
  m_nResult = result;
}

void CPluginDialog::Press(int id) {
  if (m_bEnded || !m_items.HasItem(id) || !m_items.IsItemEnabled(id)) return;
  if (id == IDOK) {
    OnOK();
  } else if (id == IDCANCEL) {
    OnCancel();
  } else {
    m_items.ClickButton(id);
    OnClicked(id);
  }
}

BOOL CPluginDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CPluginDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

CString GetStringLine(const CString& text, int line) {
  int start = 0;
  for (int i = 0; i < line; ++i) {
    const int next = text.Find('\n', start);
    if (next < 0) return CString();
    start = next + 1;
  }
  const int end = text.Find('\n', start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

void SpinEditValue(CDialogItems& items, int editId, int delta, int minVal, int maxVal) {
  if (!items.HasItem(editId)) return;
  int value = std::atoi(items.GetItemText(editId).GetString());
  value += delta < 0 ? 1 : -1;
  if (value < minVal || value > maxVal) {
    items.Beep(MB_ICONASTERISK);
    return;
  }
  items.SetItemText(editId, CString::Formatted("%d", value));
}

void EnableDlgItem(CDialogItems& items, int id, BOOL enable) {
  if (items.HasItem(id)) items.EnableItem(id, enable != FALSE);
}

}  // namespace tessaly_plugin
