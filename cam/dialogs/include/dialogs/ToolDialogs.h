// The windows of the define-tool dialogs: the form (forms/ToolForms.h) in
// a form window with the live picture of the tool (drawn through the
// drawing layer on the picture control's screen context), the shaded
// colour button and the program's "Use Fractions" setting. The tool change
// and tool-tip dialogs are plain form windows.
#pragma once

#include <memory>

#include "dialogs/FormDialog.h"
#include "forms/ToolForms.h"

class CPelmisButton;

// The picture control: the tool of the fields in the form's view on the
// background colour, with centre lines in the dash-dot-dot line type.
class CToolPicture : public CWnd {
 public:
  CToolPicture(CDefineToolFormBase*& form, COLORREF background) : m_form(form), m_background(background) {
    SetOwnPainting(true);
    SetRedrawOnExpose(true);
  }

 protected:
  void OnPaint() override;

 private:
  CDefineToolFormBase*& m_form;
  COLORREF m_background;
};

class CDefineToolDlg : public CFormDialog, public CToolFormWindow {
 public:
  CDefineToolDlg(CDefineToolFields& fields, CNcDocument* pDoc, CWnd* pParent = nullptr);
  ~CDefineToolDlg() override;

  bool UseFractions() const override;
  void RedrawPicture() override;
  bool ChooseColour(COLORREF& colour) override;
  void ShowColour(COLORREF colour) override;

 protected:
  BOOL OnInitDialog() override;

 private:
  CDefineToolFormBase* m_pToolForm = nullptr;
  std::unique_ptr<CToolPicture> m_pPicture;
  std::unique_ptr<CPelmisButton> m_pColour;
};

// The milling and the turning tool's dialog: the same window over their
// own forms.
class CDefineMillingToolDlg : public CDefineToolDlg {
 public:
  using CDefineToolDlg::CDefineToolDlg;
};
class CDefineTurnToolDlg : public CDefineToolDlg {
 public:
  using CDefineToolDlg::CDefineToolDlg;
};

// Registers the forms and the define-tool window in the edit host (once).
void RegisterToolDialogs();
