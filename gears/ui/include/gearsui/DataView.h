// CDataView: the left pane of a gear document window -- a two-column
// report list ("Property", "Value") of the design's parameters and
// results (the rows of gearsdoc/GearDataRows.h). Ten values are edited in
// place: a double-click on the value opens a CEditCell over the cell, and
// the typed value goes into the design, whose profile is built again.
//
// A module, tooth count or pressure angle that cannot give a gear is
// refused with 32889 before anything changes; the design and the shown
// values stay.
#pragma once

#include "core/Document.h"
#include "gui/ListView.h"
#include "norvatui/InPlaceEdit.h"

namespace zovor {

class CGearsDoc;

// The in-place editor of one value: the kind of its number (0 length ...
// 6 plain text), its cell, and its text re-formatted by the kind when the
// edit ends. The end is reported once (LVN_ENDLABELEDIT, no text when
// cancelled) and the editor then goes by itself.
class CEditCell : public CInPlaceCell {
 public:
  // Opens over rect of the list with the cell's text selected; null when
  // the editor window cannot be made.
  static CEditCell* Open(CListCtrl* pList, int nItem, int nSubItem, int kind, const RECT& rect, const CString& text);
  int GetKind() const { return m_nKind; }
  // Whether the edit is to change the value: accepted, typed into, and a
  // number could be read (plain text needs none).
  bool IsChanged() const { return m_bChanged; }

 protected:
  CString GetEditedText() const override;

 private:
  CEditCell(CListCtrl* pList, int nItem, int nSubItem, int kind) : CInPlaceCell(pList, nItem, nSubItem), m_nKind(kind) {}
  int m_nKind;
  mutable bool m_bChanged = false;
};

class CDataView : public CListView {
 public:
  // The editor's end of edit (a list-view end-label-edit record).
  enum : UINT { WM_END_EDIT = 30721 };
  enum : int { kPropertyWidth = 120, kValueWidth = 130 };

  CDataView();
  ~CDataView() override;

  void SetDocument(CGearsDoc* pDoc);
  CGearsDoc* GetDocument() const { return m_pDoc; }
  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);

  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  void FillPropertyNames();
  void FillValues();
  // The editor over the value of a row; false when it cannot be made.
  BOOL BeginEdit(int row, int column, int kind);
  // The editor kind of an editable row's value; -1 when the row is not
  // edited (rows 9 and 10 only on a gear).
  int EditKindOfRow(int row) const;
  // The double-click on a cell: an edit of an editable value.
  void OnDblClk(int row, int column);
  // The end of an edit: the typed text applied to the row's value.
  void OnEndEdit(int row, const CString& text, bool changed);
  CEditCell* GetEditor() const { return m_pEditor; }

 protected:
  BOOL OnNotifyReflect(NMHDR& nm, LRESULT* pResult) override;
  // The value column takes the width the names leave.
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  class CObserver : public CView {
   public:
    explicit CObserver(CDataView& owner) : m_owner(owner) {}
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override { m_owner.OnUpdate(pSender, lHint, pHint); }

   private:
    CDataView& m_owner;
  };
  // The profile built again and every view told (hints 1 then 2).
  void Rebuild();
  bool RadiusMode() const;

  CGearsDoc* m_pDoc = nullptr;
  CObserver m_observer{*this};
  CEditCell* m_pEditor = nullptr;
};

}  // namespace zovor
