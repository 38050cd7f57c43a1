// The controls of a dialog as its logic sees them: found by numeric id,
// each with a text, a modify flag, a check state, an enabled and a shown
// state, and for list and combo boxes a list of strings with a selection.
// A dialog's logic (its data exchange, its field reformatting, its enable
// rules) works through CDialogItems alone, so that the same code runs in a
// window (the GUI dialog implements the seam) and headless over a
// CFormState made from the dialog's template.
//
// The template records (DlgTemplate, DlgItemTemplate) and the template
// registry live here too, so that a headless form and a window are made
// from the same description.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"

// Window styles a template gives its controls.
enum : DWORD {
  WS_OVERLAPPED = 0x00000000,
  WS_POPUP = 0x80000000,
  WS_CHILD = 0x40000000,
  WS_VISIBLE = 0x10000000,
  WS_DISABLED = 0x08000000,
  WS_CAPTION = 0x00C00000,
  WS_GROUP = 0x00020000,
  WS_TABSTOP = 0x00010000,
  // Styles of particular controls, in the low word.
  ES_READONLY = 0x0800,     // an edit field the user cannot type into
  BS_OWNERDRAW = 0x000B,    // a button its dialog draws (shown as a plain face)
  BS_BITMAP = 0x0080,       // a button showing a picture instead of its text
  BS_MULTILINE = 0x2000,    // a push button whose text goes on in further lines
  LBS_MULTIPLESEL = 0x0008, // a list box of several selected strings
};

// Notifications of WM_NOTIFY: a click and a double click on a list, and an
// up-down control's position change (negative for the up arrow).
enum : int { NM_CLICK = -2, NM_DBLCLK = -3, UDN_DELTAPOS = -722 };

// Control notifications, in the high word of WM_COMMAND's wParam.
enum : UINT {
  BN_CLICKED = 0,
  CBN_SELCHANGE = 1,
  EN_SETFOCUS = 0x0100,
  EN_KILLFOCUS = 0x0200,
  EN_CHANGE = 0x0300,
};

enum class DlgItemKind {
  Static,     // a label
  Edit,       // a one-line edit field
  MultiEdit,  // an edit field of several lines
  Button,
  DefButton,  // the button Enter presses
  Check,
  Radio,      // WS_GROUP starts a new group
  ComboEdit,  // combo box with an edit field
  ComboList,  // drop-down list
  Group,      // group frame
  ListBox,    // a list of strings, one selected
  Progress,   // a progress bar (a window control; a headless form keeps only its state)
  Spin,       // an up-down pair of arrows beside an edit field (UDN_DELTAPOS)
};

struct DlgItemTemplate {
  DlgItemKind kind = DlgItemKind::Static;
  UINT id = 0;
  CString text;
  RECT rect;  // pixels in the client area
  DWORD style = WS_VISIBLE | WS_TABSTOP;
};

struct DlgTemplate {
  UINT id = 0;
  CString name;  // for templates registered by name
  CString caption;
  int cx = 0;
  int cy = 0;
  std::vector<DlgItemTemplate> items;
};

// A later template under the same id or name replaces the earlier one.
void RegisterDialogTemplate(const DlgTemplate& dlgTemplate);
// Copies of the registered templates; false when there is none.
bool FindDialogTemplate(UINT nID, DlgTemplate& out);
bool FindDialogTemplate(const char* lpszName, DlgTemplate& out);

class CDialogItems {
 public:
  virtual ~CDialogItems();

  virtual bool HasItem(int id) const = 0;
  // Static for an id the dialog does not have.
  virtual DlgItemKind GetItemKind(int id) const = 0;

  // The text a control shows (a combo box: its edit text or its selected
  // string). Writing it clears the control's modify flag, as typing sets it.
  virtual CString GetItemText(int id) const = 0;
  virtual void SetItemText(int id, const char* text) = 0;
  virtual bool GetItemModify(int id) const = 0;
  virtual void SetItemModify(int id, bool modified) = 0;
  // The longest text an edit field takes (0: no limit of its own).
  virtual void LimitItemText(int id, int nChars) {}

  // Check boxes and radio buttons: 0, 1 or 2 (indeterminate).
  virtual int GetItemCheck(int id) const = 0;
  virtual void SetItemCheck(int id, int check) = 0;
  // The group of radio buttons that starts at the control: the index of
  // the checked one, -1 for none; setting -1 clears the group.
  virtual int GetRadioIndex(int firstId) const = 0;
  virtual void SetRadioIndex(int firstId, int index) = 0;

  virtual bool IsItemEnabled(int id) const = 0;
  virtual void EnableItem(int id, bool enable) = 0;
  virtual bool IsItemVisible(int id) const = 0;
  virtual void ShowItem(int id, bool show) = 0;

  // Moves the focus to the control (an edit field with its text selected
  // when asked); 0 when no control of the dialog has it.
  virtual void FocusItem(int id, bool selectText) = 0;
  virtual int GetFocusItem() const = 0;

  // List and combo boxes.
  virtual int GetItemStringCount(int id) const = 0;
  virtual CString GetItemString(int id, int index) const = 0;
  // Appends; the new string's index, -1 when the control takes none.
  virtual int AddItemString(int id, const char* text) = 0;
  virtual void ResetItemStrings(int id) = 0;
  // -1 for none; a combo list shows the selected string as its text.
  virtual int GetItemSelection(int id) const = 0;
  virtual void SetItemSelection(int id, int index) = 0;

  // Several selected strings (a list box with LBS_MULTIPLESEL); a plain
  // list has only its one selection.
  virtual bool IsItemStringSelected(int id, int index) const { return GetItemSelection(id) == index; }
  virtual void SelectItemString(int id, int index, bool select) {
    if (select) SetItemSelection(id, index);
    else if (GetItemSelection(id) == index) SetItemSelection(id, -1);
  }
  // Whether an edit field takes typing (ES_READONLY: it shows its text and
  // the user cannot change it); a seam without the state keeps none.
  virtual void SetItemReadOnly(int /*id*/, bool /*readOnly*/) {}
  virtual bool IsItemReadOnly(int /*id*/) const { return false; }
  // The picture a BS_BITMAP button shows, by bitmap resource id (0: its
  // text again).
  virtual void SetItemImage(int id, UINT nBitmapId) {}
  virtual UINT GetItemImage(int id) const { return 0; }

  // The dialog's caption (its window's title); a seam without one keeps
  // none.
  virtual CString GetDialogCaption() const { return CString(); }
  virtual void SetDialogCaption(const char* /*text*/) {}
  // The system's sound of that message-box style (MB_ICONASTERISK, ...).
  virtual void Beep(UINT type) = 0;

  // The first string from index start + 1 on that begins with the prefix,
  // letter case ignored, wrapping round once; -1 when none does.
  int FindItemStringPrefix(int id, int start, const char* prefix) const;
  // Selects that string (searched from the top); its index or -1.
  int SelectItemStringPrefix(int id, const char* prefix);

  // The exact value behind a number field. A field writer shows a value
  // rounded to its decimals; it writes through SetItemNumber, which keeps
  // the exact value, the text written and the writer's tag (its kind of
  // value). GetItemNumber gives the value and the tag back while the
  // control still shows that very text, so a field the user left alone
  // reads as it was given. Any other write of the text (SetItemText) and
  // any typing forget the value: an edited field reads from its text.
  void SetItemNumber(int id, const char* text, double exact, int tag = 0);
  bool GetItemNumber(int id, double& exact, int& tag) const;
  // The same for the writer of one tag, and only while that writer would
  // still show the value so (the units may have changed since it wrote).
  template <class Format>
  bool GetItemNumber(int id, int tag, double& value, Format format) const {
    double exact = 0.0;
    int written = 0;
    if (!GetItemNumber(id, exact, written) || written != tag || CString(format(exact)) != GetItemText(id)) return false;
    value = exact;
    return true;
  }
  // Called whenever a control's text is set or typed into (by the seam's
  // implementations and by the window layer's text setter).
  void ForgetItemNumber(int id) { m_exactNumbers.erase(id); }

 private:
  struct ExactNumber {
    CString text;
    double value = 0.0;
    int tag = 0;
  };
  std::map<int, ExactNumber> m_exactNumbers;
};

// A dialog's controls without a window: the state of every control of a
// template, changed by the dialog's logic and by a scripted user. Beeps
// are recorded.
class CFormState : public CDialogItems {
 public:
  CFormState() = default;
  explicit CFormState(const DlgTemplate& dlgTemplate);

  bool HasItem(int id) const override;
  DlgItemKind GetItemKind(int id) const override;
  CString GetItemText(int id) const override;
  void SetItemText(int id, const char* text) override;
  bool GetItemModify(int id) const override;
  void SetItemModify(int id, bool modified) override;
  void LimitItemText(int id, int nChars) override;
  int GetItemCheck(int id) const override;
  void SetItemCheck(int id, int check) override;
  int GetRadioIndex(int firstId) const override;
  void SetRadioIndex(int firstId, int index) override;
  bool IsItemEnabled(int id) const override;
  void EnableItem(int id, bool enable) override;
  bool IsItemVisible(int id) const override;
  void ShowItem(int id, bool show) override;
  void FocusItem(int id, bool selectText) override;
  int GetFocusItem() const override { return m_nFocus; }
  int GetItemStringCount(int id) const override;
  CString GetItemString(int id, int index) const override;
  int AddItemString(int id, const char* text) override;
  void ResetItemStrings(int id) override;
  int GetItemSelection(int id) const override;
  void SetItemSelection(int id, int index) override;
  bool IsItemStringSelected(int id, int index) const override;
  void SelectItemString(int id, int index, bool select) override;
  void SetItemReadOnly(int id, bool readOnly) override;
  bool IsItemReadOnly(int id) const override;
  void SetItemImage(int id, UINT nBitmapId) override;
  UINT GetItemImage(int id) const override;
  CString GetDialogCaption() const override { return m_template.caption; }
  void SetDialogCaption(const char* text) override { m_template.caption = text; }
  void Beep(UINT type) override { m_beeps.push_back(type); }

  // What a user does: typing replaces the text and sets the modify flag
  // (within the field's limit; a read-only field keeps its text); a click on a check box toggles it, on a
  // radio button checks it alone in its group.
  void TypeText(int id, const char* text);
  void ClickButton(int id);
  // Whether the last FocusItem asked for the text to be selected.
  bool IsTextSelected() const { return m_bSelected; }
  const std::vector<UINT>& Beeps() const { return m_beeps; }
  const DlgTemplate& Template() const { return m_template; }
  // The template's style of the control; 0 for none.
  DWORD GetItemStyle(int id) const;

 private:
  struct Item {
    DlgItemKind kind = DlgItemKind::Static;
    DWORD style = 0;
    CString text;
    bool modified = false;
    int check = 0;
    bool enabled = true;
    bool visible = true;
    int limit = 0;
    std::vector<CString> strings;
    int selection = -1;
    std::vector<bool> selected;  // LBS_MULTIPLESEL
    UINT image = 0;
  };
  Item* Find(int id);
  const Item* Find(int id) const;
  // Indices of the radio buttons of the group that starts at the control.
  std::vector<size_t> RadioGroup(int firstId) const;

  DlgTemplate m_template;
  std::vector<Item> m_items;  // template order
  std::map<int, size_t> m_index;
  int m_nFocus = 0;
  bool m_bSelected = false;
  std::vector<UINT> m_beeps;
};
