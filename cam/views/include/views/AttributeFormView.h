// CAttributeFormView: the variables panel of the main window. It lists the
// user's variables of the document it was last given, name and value, the
// value shown as a length in the document's units; "Odśwież" fills the
// list again.
#pragma once

#include "gui/FormView.h"
#include "norvatui/ComboListCtrl.h"

class COmbrixDoc;

class CAttributeFormView : public CFormView {
  DECLARE_DYNCREATE(CAttributeFormView)

 public:
  enum : UINT { IDD = 193, IDC_TITLE = 1109, IDC_LIST = 1066, IDC_REFRESH = 1008 };

  CAttributeFormView();
  ~CAttributeFormView() override;

  // Remembers the document and fills the list.
  void SetDocument(COmbrixDoc* pDoc);
  COmbrixDoc* GetDocument() const { return m_pDoc; }
  // Empties the list (rows and columns) when it shows that document.
  void Clear(const COmbrixDoc* pDoc);
  // Update hint 11 (the document's contents are going) empties the list.
  void OnUpdate(LPARAM lHint);
  void Refill();
  CListCtrlEx& GetList() { return m_list; }

 protected:
  BOOL OnInitDialog() override;
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  void ClearList();
  void SetColumnWidths();
  COmbrixDoc* m_pDoc = nullptr;
  CListCtrlEx m_list;
};

// The panel's template (193) in the dialog registry; more calls do nothing.
void RegisterAttributeFormTemplate();
