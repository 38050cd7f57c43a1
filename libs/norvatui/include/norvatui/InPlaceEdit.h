// The in-place editors over a cell of a report list: an edit field
// (CInPlaceEdit) and a drop-down list (CInPlaceCombo). Each ends on Enter
// (taking its text), Escape (cancelled) or losing the focus (taking its
// text); it then sends the list LVN_ENDLABELEDIT with the row, the column
// and the text (no LVIF_TEXT when cancelled), and destroys itself once
// the current event has been handled.
#pragma once

#include <vector>

#include "core/CString.h"
#include "gui/ListCtrl.h"

// What both editors share: the cell, the end and its report to the list.
class CInPlaceCell : public CWnd {
 public:
  int GetItem() const { return m_nItem; }
  int GetSubItem() const { return m_nSubItem; }
  bool IsEnded() const { return m_bEnded; }
  // Ends the editing now (see above).
  void End(bool bAccept);
  // The list is going away: the end reports to nobody.
  void ForgetList() { m_pList = nullptr; }

 protected:
  CInPlaceCell(CListCtrl* pList, int nItem, int nSubItem) : m_pList(pList), m_nItem(nItem), m_nSubItem(nSubItem) {}
  // Enter, Escape and losing the focus end the editing.
  bool OnWidgetEvent(QEvent* event) override;
  void PostNcDestroy() override;
  // The text the editor holds.
  virtual CString GetEditedText() const = 0;
  // Whether losing the focus this way ends the editing.
  virtual bool EndsOnFocusOut(QEvent* /*event*/) const { return true; }
  // Opens the widget over rect of the list with the focus.
  void Place(QWidget* widget, const RECT& rect);

 private:
  CListCtrl* m_pList;
  int m_nItem;
  int m_nSubItem;
  bool m_bEnded = false;
};

class CInPlaceEdit : public CInPlaceCell {
 public:
  // Opens over rect of pList (client coordinates) with the text selected.
  // strValidChars: the characters accepted from the keyboard (empty: any).
  // The editor deletes itself when it ends.
  static CInPlaceEdit* Open(CListCtrl* pList, int nItem, int nSubItem, const RECT& rect, DWORD dwStyle,
                            const CString& strValidChars, const CString& strText);
  // Whether the editor takes the character typed.
  bool AcceptsChar(const CString& ch) const;

 protected:
  bool OnWidgetEvent(QEvent* event) override;
  CString GetEditedText() const override;

 private:
  CInPlaceEdit(CListCtrl* pList, int nItem, int nSubItem, const CString& strValidChars)
      : CInPlaceCell(pList, nItem, nSubItem), m_strValidChars(strValidChars) {}
  CString m_strValidChars;
};

class CInPlaceCombo : public CInPlaceCell {
 public:
  // Opens a drop-down list of the choices over rect with strText chosen.
  static CInPlaceCombo* Open(CListCtrl* pList, int nItem, int nSubItem, const RECT& rect,
                             const std::vector<CString>& choices, const CString& strText);

 protected:
  CString GetEditedText() const override;
  bool EndsOnFocusOut(QEvent* event) const override;

 private:
  CInPlaceCombo(CListCtrl* pList, int nItem, int nSubItem) : CInPlaceCell(pList, nItem, nSubItem) {}
};
