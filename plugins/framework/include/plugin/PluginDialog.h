// A plug-in's modal dialog: a skinned dialog made from the plug-in's own
// template, a window of the program's (the program and every module share
// the one window library and application object). Its controls sit on the
// light-grey background of PaintControlBackground.
//
// Without a user, the core's modal-dialog script stands in: it gets the
// dialog once OnInitDialog is done and presses its buttons.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/DataExchange.h"
#include "core/DeviceContext.h"
#include "core/DialogItems.h"
#include "core/Types.h"
#include "dialogs/SkinDialog.h"

class CPelmisButton;
class QPalette;

namespace tessaly_plugin {

// The kinds of a control's colour request.
enum : UINT {
  CTLCOLOR_MSGBOX = 0,
  CTLCOLOR_EDIT = 1,
  CTLCOLOR_LISTBOX = 2,
  CTLCOLOR_BTN = 3,
  CTLCOLOR_DLG = 4,
  CTLCOLOR_SCROLLBAR = 5,
  CTLCOLOR_STATIC = 6,
};

// Styles of controls in templates built in code: the first control of a
// group, and a label.
inline constexpr DWORD kGroupStart = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
inline constexpr DWORD kLabelStyle = WS_VISIBLE;

// The background every plug-in dialog gives its controls.
inline constexpr COLORREF kControlBackground = RGB(192, 192, 192);

class CPluginDialog : public CSkinDialog {
 public:
  explicit CPluginDialog(const DlgTemplate& dlgTemplate, CWnd* pParent = nullptr);

  // Without a parent the program's active window owns the dialog (its main
  // window when none is active).
  int DoModal() override;
  CDialogItems& Items() { return *this; }

 protected:
  // The skinned dialog's set-up, then every control's colour request.
  BOOL OnInitDialog() override;
  // The colour request of one control (the window library has no such
  // message: OnInitDialog asks for each control once): a brush whose
  // colour the control's background takes, or null for the default look.
  virtual CBrush* OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

 private:
  void ApplyControlColours();
};

// A control of a dialog template built in code, x, y, cx, cy in pixels.
DlgItemTemplate DlgItem(DlgItemKind kind, int id, const char* text, int x, int y, int cx, int cy,
                        DWORD style = WS_VISIBLE | WS_TABSTOP);

// The look of a plug-in's push button: black text, the caption from line 0
// of its "caption\ntooltip" text and the tooltip from line 1, the metal
// shade and bold Arial.
void StyleDialogButton(CPelmisButton& button, const CString& text);

// The colour request of a plug-in dialog's control: for message boxes,
// list boxes, buttons, the dialog, scroll bars and labels the text
// background becomes light grey and the answer is a brush of that colour;
// edit fields and other kinds get null (their own colours).
CBrush* PaintControlBackground(CDC* pDC, CWnd* pControl, UINT nCtlColor);

// A disabled control's text in the darker grey the system draws it with, so
// that it stays readable on the light grey.
void SetDisabledTextGrey(QPalette& palette);

// Line n (0 or 1) of a "caption\ntooltip" text.
CString GetStringLine(const CString& text, int line);
// The integer field stepped by one (up for a negative delta) within the
// limits; outside them the dialog beeps and the text stays.
void SpinEditValue(CDialogItems& items, int editId, int delta, int minVal, int maxVal);
void EnableDlgItem(CDialogItems& items, int id, BOOL enable);
// A sorted list or combo box given more strings: the box's strings and the
// new ones in order (letter case ignored); the selection is cleared.
void AddSortedItemStrings(CDialogItems& items, int id, const std::vector<CString>& more);
// Deletes the string at index from a list or combo box, keeping the other
// strings' selections.
void DeleteItemString(CDialogItems& items, int id, int index);

}  // namespace tessaly_plugin
