// CEditView: a view that is a multi-line plain-text editor filling its
// pane: the text (UTF-8, lines ended by CR LF as in the files it shows), a limit of its length, the font, the selection
// with find and replace, and the change notification of user edits (text
// set by the program notifies nothing). It prints its text in its font,
// as many lines a page as fit between margins of half an inch.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "gui/ViewPrint.h"
#include "gui/Wnd.h"

class CFont;
class QPlainTextEdit;

class CEditView : public CWnd, public CPrintableView {
 public:
  CEditView();
  ~CEditView() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // The view's first fill, after its document is attached.
  virtual void OnInitialUpdate() {}

  // The whole text. Setting it puts the caret at the start and tells no
  // one; a text longer than the limit is cut at the limit.
  void SetText(const CString& text);
  CString GetText() const;
  int GetTextLength() const;
  // The most bytes the text may hold.
  void SetLimitText(UINT nMax);
  UINT GetLimitText() const { return m_nLimit; }
  void SetFont(const LOGFONT& lf, BOOL bRedraw = TRUE);
  void SetReadOnly(BOOL bReadOnly = TRUE);

  // Selection, in characters of the text.
  void GetSel(int& nStart, int& nEnd) const;
  void SetSel(int nStart, int nEnd);
  CString GetSelText() const;
  // Replaces the selection (inserts at the caret when none), as an edit.
  void ReplaceSel(const CString& text);
  // Finds the text from the selection on (bNext) or back, selecting it;
  // FALSE when there is no further match.
  BOOL FindText(const CString& what, BOOL bNext = TRUE, BOOL bCase = TRUE);
  // Every match replaced; how many.
  int ReplaceAll(const CString& what, const CString& with, BOOL bCase = TRUE);

  // The editor widget (tests type into it).
  QPlainTextEdit* GetEditWidget() const { return m_pEdit; }

 protected:
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
  CWnd* GetPrintParent() const override { return const_cast<CEditView*>(this); }

  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  // A user edit changed the text.
  virtual void OnEditChange() {}
  // Mouse moves over the text, in the view's client coordinates.
  virtual void OnEditMouseMove(POINT /*point*/) {}

 private:
  class CMouseRelay;
  // The view's font at the context's resolution, selected into it (the
  // font before in old); the height of a line.
  int SelectPrintFont(CDC* pDC, CFont& font, CFont*& old) const;
  QPlainTextEdit* m_pEdit = nullptr;
  CMouseRelay* m_pRelay = nullptr;
  UINT m_nLimit = 30000;
  LOGFONT m_logFont;
  // The printed lines of a print run and how many go on a page.
  std::vector<CString> m_printLines;
  int m_nLinesPerPage = 1;
  bool m_bSetting = false;
};
