// One dialog of the drawing program without its window: the data exchange,
// initialisation, control notifications and OK of a dialog over the
// control seam, so the same logic runs in a window (cad/dialogs) and headless on
// a CFormState.
#pragma once

#include "core/Types.h"

class CDataExchange;
class CDialogItems;

namespace velder {

class CVelderForm {
 public:
  explicit CVelderForm(CDialogItems& items) : m_items(items) {}
  virtual ~CVelderForm() = default;
  CVelderForm(const CVelderForm&) = delete;
  CVelderForm& operator=(const CVelderForm&) = delete;

  virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
  // After the controls were filled from the fields.
  virtual void OnInitDialog() {}
  // A control's notification (BN_CLICKED, EN_CHANGE, EN_KILLFOCUS,
  // CBN_SELCHANGE, ...); true when handled.
  virtual bool OnCommand(UINT /*id*/, UINT /*code*/) { return false; }
  // After the exchange read every field; false keeps the dialog open.
  virtual bool OnOK() { return true; }

  // FALSE when a check failed (the focus is then on the failing field).
  BOOL UpdateData(BOOL bSaveAndValidate);

  // The headless steps a window takes: fill and initialise; OK (the
  // exchange, then OnOK; true when the dialog would close with IDOK).
  void Init();
  bool PressOK();

  // A form that ends its dialog by itself (a button other than OK and
  // Cancel) records the code here.
  void EndDialog(int code) {
    m_bEnded = true;
    m_nEndCode = code;
  }
  bool IsEnded() const { return m_bEnded; }
  int GetEndCode() const { return m_nEndCode; }
  CDialogItems& Items() { return m_items; }

 private:
  CDialogItems& m_items;
  bool m_bEnded = false;
  int m_nEndCode = 0;
};

}  // namespace velder
