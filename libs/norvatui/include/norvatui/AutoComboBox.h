// Combo boxes of the suite's dialogs over the platform's combo box.
//
// CComboWnd: the combo box itself (an editable one or a drop-down list),
// made in code or taken over from a dialog.
// CAutoComboBox: completes what is typed to the first entry that starts
// with it (case ignored), the completed part selected so that typing on
// replaces it. Completion is on after construction; SetAutoComplete
// switches it.
// CHistoryCombo: a list of the entries used before, latest first, loaded
// from and saved to the program's settings under a section and a name
// (norvat/History.h holds the stored form).
// CSizingComboBox: its drop-down list is as wide as its widest entry with
// a scroll bar and the width of "0" (never narrower than the box).
// CAutoComboBox sizes its list the same way.
#pragma once

#include "core/CString.h"
#include "gui/Wnd.h"

class QComboBox;
class QString;

enum : int { CB_ERR = -1 };

class CComboWnd : public CWnd {
 public:
  // bEditable: an edit field with a list; else a drop-down list.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, bool bEditable = true);
  // Takes over a dialog's combo box.
  BOOL SubclassCombo(UINT nID, CWnd* pParent);

  int AddString(LPCSTR lpszString);
  int InsertString(int nIndex, LPCSTR lpszString);
  int DeleteString(int nIndex);
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  CString GetLBText(int nIndex) const;
  // The first entry from nStartAfter + 1 that starts with the text (case
  // ignored); CB_ERR when none.
  int FindString(int nStartAfter, LPCSTR lpszString) const;
  int FindStringExact(int nStartAfter, LPCSTR lpszString) const;

 protected:
  QComboBox* Combo() const;
  // After the widget is attached.
  virtual void OnAttached() {}
  // After the list of entries changed.
  virtual void OnEntriesChanged() {}
};

class CSizingComboBox : public CComboWnd {
 public:
  // Width of the drop-down list in pixels.
  int GetDroppedWidth() const;

 protected:
  void OnAttached() override { OnEntriesChanged(); }
  void OnEntriesChanged() override;
};

class CAutoComboBox : public CSizingComboBox {
 public:
  void SetAutoComplete(BOOL bAutoComplete) { m_bAutoComplete = bAutoComplete; }
  BOOL GetAutoComplete() const { return m_bAutoComplete; }

 protected:
  void OnAttached() override;

 private:
  void Complete(const QString& typed);
  BOOL m_bAutoComplete = TRUE;
  int m_nTypedLength = 0;
};

class CHistoryCombo : public CSizingComboBox {
 public:
  // Fills the box from the settings; the number of entries.
  int LoadHistory(const char* lpszSection, const char* lpszName);
  void SaveHistory();
  // Puts the text at the top (an equal entry moves there) and selects it;
  // its index (0), or CB_ERR for an empty text.
  int AddToHistory(LPCSTR lpszText);

 private:
  CString m_strSection;
  CString m_strName;
};
