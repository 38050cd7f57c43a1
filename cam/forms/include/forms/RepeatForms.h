// The six pages of the repeat sheet (grid, arc, mirror, scale, rotation,
// shift) over the repeat operation's fields, the rename dialog, the tool
// renumbering dialog and the rotary axis dialog, as forms.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/DialogItems.h"
#include "core/Types.h"
#include "forms/WorkGroupForms.h"

enum : UINT {
  IDD_RENAME = 291,
  IDD_RENUMBER_TOOLS = 292,
  IDD_REPEAT_GRID = 293,
  IDD_REPEAT_MIRROR = 294,
  IDD_REPEAT_SCALE = 295,
  IDD_REPEAT_ROTATE = 296,
  IDD_REPEAT_ARC = 297,
  IDD_REPEAT_SHIFT = 298,
  IDD_ROTAXIS = 299,
  IDC_RENUMBER_LIST = 1066,
  IDS_REPEAT_SHEET = 34274,         // "Repeat sequence"
  IDS_RENUMBER_DESCRIPTION = 34633, // "Opis"
  IDS_RENUMBER_NUMBER = 34634,      // "Nowy numer"
  IDS_RENUMBER_TAKEN = 33742,       // "Cannot move tool %1\nto new tool position %2\n..."
  IDS_ROTAXIS_X = 34027,            // the label of the B axis
  IDS_ROTAXIS_Y = 34028,            // of the A axis
  IDS_ROTAXIS_Z = 34029,            // of the C axis
  HINT_TOOLS_RENUMBERED = 22,
};

// "Zmień nazwę": the new name, plain text.
struct CRenameDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_RENAME;
  CRenameDlgFields() : CNcDialogFields(kDialogId) {}
  CString strName;
};

// "Przenumeruj narzędzia": it works on the document's tool definitions and
// tool changes.
struct CRenumberToolsDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_RENUMBER_TOOLS;
  CRenumberToolsDlgFields() : CNcDialogFields(kDialogId) {}
};

// One row for each tool definition: its description and its number, which
// the user edits in place. OK gives every definition its new number and
// renumbers the tool changes to match.
class CRenumberToolsForm : public CListForm {
 public:
  using CListForm::CListForm;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // Set by the last saving exchange that refused a row.
  bool HasError() const { return m_bError; }

 private:
  bool m_bError = false;
  // One bit for each tool number 1 to 1024.
  DWORD m_numbers[32] = {};
};

// Registers the templates, forms, the repeat sheet and the texts (once).
void RegisterRepeatForms();

// The templates of these dialogs and of the work-group ones.
std::vector<DlgTemplate> RepeatTemplates();
std::vector<DlgTemplate> WorkGroupTemplates();
