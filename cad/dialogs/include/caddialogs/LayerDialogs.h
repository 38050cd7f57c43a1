// The drawing program's small layer and line dialogs in windows: each runs
// its form of cadforms/LayerForms.h on its own controls. The caller sets
// the inputs, runs the dialog and reads the results after OK.
#pragma once

#include "cadforms/LayerForms.h"
#include "caddialogs/CadControls.h"
#include "gui/Dialog.h"

class CVelderDoc;
class CVelderLayer;

namespace velder {

// A dialog that runs a form over its own controls.
class CVelderFormDialog : public CDialog {
 public:
  CVelderFormDialog(UINT nIDTemplate, CWnd* pParent);

 protected:
  void SetForm(CVelderForm* form) { m_pForm = form; }
  // The owner-drawn button shows the colour (kept by the caller).
  void MapColourButton(int id, const COLORREF& colour);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CVelderForm* m_pForm = nullptr;
};

}  // namespace velder

// "Grubość linii" (206).
class CLineWidthDlg : public velder::CVelderFormDialog {
  velder::CLineWidthForm m_form;

 public:
  explicit CLineWidthDlg(CWnd* pParent = nullptr);
  double& m_dWidth;
};

// "Styl Linii" (207).
class CLineTypeDlg : public velder::CVelderFormDialog {
  velder::CLineTypeForm m_form;

 public:
  explicit CLineTypeDlg(CVelderDoc* doc, CWnd* pParent = nullptr);
  int& m_nIndex;
  CLineTypeComboBox& GetCombo() { return m_combo; }

 protected:
  BOOL OnInitDialog() override;

 private:
  CLineTypeComboBox m_combo;
};

// "Nowa nazwa elementu..." (205) in its layer mode.
class CNewItemName : public velder::CVelderFormDialog {
  velder::CNewItemNameForm m_form;

 public:
  explicit CNewItemName(const CVelderDoc* doc, CWnd* pParent = nullptr);
  CString& m_strName;
};

// The show/hide choice (318).
class CShowLayerDlg : public velder::CVelderFormDialog {
  velder::CShowLayerForm m_form;

 public:
  explicit CShowLayerDlg(const CVelderLayer* layer, CWnd* pParent = nullptr);
  int& m_nChoice;
};

// "Usuń warstwę" (229): IDYES with the replacement, IDNO, IDCANCEL.
class CLayerDeleteDlg : public velder::CVelderFormDialog {
  velder::CLayerDeleteForm m_form;

 public:
  CLayerDeleteDlg(CVelderDoc* doc, CVelderLayer* layer, CWnd* pParent = nullptr);
  CVelderLayer* GetReplacement() const { return m_form.m_pReplacement; }

 protected:
  BOOL OnInitDialog() override;

 private:
  velder::CLayerComboBox m_combo;
};

// "Informacje o warstwie..." (231): the layer is changed on OK.
class CLayerDialog : public velder::CVelderFormDialog {
  velder::CLayerPropertiesForm m_form;

 public:
  CLayerDialog(CVelderDoc* doc, CVelderLayer* layer, CWnd* pParent = nullptr);

 protected:
  BOOL OnInitDialog() override;

 private:
  CLineTypeComboBox m_combo;
};

namespace velder {

// The drawing's "Typ linii" and "Grubość linii" commands: the dialog with
// the current value, which becomes current after OK. The end code.
int RunLineTypeCommand(CVelderDoc& doc, CWnd* parent);
int RunLineWidthCommand(CVelderDoc& doc, CWnd* parent);

}  // namespace velder
