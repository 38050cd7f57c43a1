// One CAM dialog's logic without a window: initialisation, command
// handling, data exchange over the dialog's fields struct (a
// CNcDialogFields of ncops/NcEditor.h), OK and the end code. A form works
// on the dialog's controls through the control seam, so the same logic runs
// in a window and headless on a CFormState.
//
// Forms are registered by dialog template id; an edit host makes the form
// of a fields struct's nDialogId.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "ncops/NcEditor.h"

class CDataExchange;
class CDialogItems;

// The sheet a page's form runs in: the form sends it the sheet messages of
// forms/RecordedPages.h.
class CNcSheetLink {
 public:
  virtual intptr_t SendSheetMessage(UINT message, uintptr_t wParam) = 0;
  // Marks the page that asks as changed (the sheet's Apply follows it).
  virtual void SetPageModified(bool /*bChanged*/) {}

 protected:
  ~CNcSheetLink() = default;
};

class CNcForm {
 public:
  CNcForm(CDialogItems& items, CNcDialogFields& fields, CNcDocument* pDoc)
      : m_items(items), m_fields(fields), m_pDoc(pDoc) {}
  virtual ~CNcForm() = default;
  CNcForm(const CNcForm&) = delete;
  CNcForm& operator=(const CNcForm&) = delete;

  // Fills the controls from the fields; TRUE lets the focus go to the
  // first control.
  virtual BOOL OnInitDialog();
  // A control's notification (BN_CLICKED, EN_KILLFOCUS, ...); TRUE when
  // handled. Clicks of IDOK and IDCANCEL run OnOK and OnCancel.
  virtual BOOL OnCommand(UINT id, UINT code);
  // A control's WM_NOTIFY: UDN_DELTAPOS of a spin (value: the position
  // change, negative for the up arrow), NM_CLICK of a list (value: the
  // row, -1 for none); TRUE when handled.
  virtual BOOL OnNotify(UINT id, int code, int value) { return FALSE; }
  virtual void DoDataExchange(CDataExchange* pDX) {}
  // Reads and checks every field; ends with IDOK when that succeeded.
  virtual void OnOK();
  virtual void OnCancel();

  // As a page of a sheet: coming up (the first time the controls were just
  // filled by OnInitDialog, later they are filled again from the fields);
  // FALSE refuses.
  virtual BOOL OnSetActive();
  // Being left, or the sheet's OK: reads and checks the fields; FALSE
  // keeps the page up.
  virtual BOOL OnKillActive() { return UpdateData(TRUE); }
  // The sheet's OK, after the active page was left and before any page
  // gets OnPageOK: FALSE keeps the sheet open with this page up.
  virtual BOOL OnApply() { return TRUE; }
  // The sheet closes with OK, after the active page was left.
  virtual void OnPageOK() {}
  void SetSheet(CNcSheetLink* pSheet) { m_pSheet = pSheet; }
  // 0 when the form runs in no sheet.
  intptr_t SendToSheet(UINT message, uintptr_t wParam) { return m_pSheet ? m_pSheet->SendSheetMessage(message, wParam) : 0; }
  void SetModified(bool bChanged = true) {
    if (m_pSheet) m_pSheet->SetPageModified(bChanged);
  }

  // FALSE when a check failed: the focus is then on the failing field and
  // the fields after it were not read.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  void EndDialog(int nResult);
  bool IsEnded() const { return m_bEnded; }
  int GetEndCode() const { return m_nEndCode; }

  CDialogItems& Items() { return m_items; }
  CNcDialogFields& Fields() { return m_fields; }
  CNcDocument* GetDocument() const { return m_pDoc; }

 private:
  CDialogItems& m_items;
  CNcDialogFields& m_fields;
  CNcDocument* m_pDoc;
  CNcSheetLink* m_pSheet = nullptr;
  bool m_bEnded = false;
  bool m_bActivated = false;
  int m_nEndCode = NC_DIALOG_CANCEL;
};

// Makes the form of a dialog over its controls and fields; the fields are
// the dialog's own struct (the factory casts them).
using NcFormFactory = std::function<std::unique_ptr<CNcForm>(CDialogItems&, CNcDialogFields&, CNcDocument*)>;

// A later registration under the same id replaces the earlier one.
void RegisterNcForm(UINT nDialogId, NcFormFactory factory);
void UnregisterNcForm(UINT nDialogId);
// A dialog id whose fields choose among several templates: the chooser
// answers the template id (and the id of its form) for the fields.
using NcTemplateChooser = std::function<UINT(const CNcDialogFields&)>;
void RegisterNcFormTemplate(UINT nDialogId, NcTemplateChooser chooser);
// The template the fields are shown with: the chooser's answer, else the
// dialog id.
UINT NcFormTemplateId(const CNcDialogFields& fields);
// Null when no form is registered under the fields' template id.
std::unique_ptr<CNcForm> CreateNcForm(CDialogItems& items, CNcDialogFields& fields, CNcDocument* pDoc);
// The form of one page of a sheet, by the page's template id.
std::unique_ptr<CNcForm> CreateNcForm(UINT nDialogId, CDialogItems& items, CNcDialogFields& fields,
                                      CNcDocument* pDoc);

// A tabbed sheet of forms over one fields struct: its caption (a string
// id) and the template ids of its pages in tab order, each page's form
// registered under its template id. A sheet registered under a dialog id
// is run in place of a form of that id.
struct CNcSheetInfo {
  UINT nCaption = 0;
  std::vector<UINT> pages;
  // When set, a page it answers false for is hidden before the sheet opens
  // (it keeps its recorded index and may be shown later).
  std::function<bool(const CNcDialogFields&, UINT nPage)> pageShown = nullptr;
  // When set, the template id of the page the sheet opens on (0, or a page
  // not in the sheet: the first tab).
  std::function<UINT(const CNcDialogFields&)> startPage = nullptr;
};
void RegisterNcSheet(UINT nDialogId, CNcSheetInfo info);
// Null when no sheet is registered under the id.
const CNcSheetInfo* FindNcSheet(UINT nDialogId);

// Registers a form class F constructible from (items, fields struct T, doc)
// under the dialog id; a fields struct of another type makes no form.
template <class F, class T>
void RegisterNcFormClass(UINT nDialogId) {
  RegisterNcForm(nDialogId, [](CDialogItems& items, CNcDialogFields& fields, CNcDocument* pDoc) -> std::unique_ptr<CNcForm> {
    auto* own = dynamic_cast<T*>(&fields);
    if (!own) return nullptr;
    return std::make_unique<F>(items, *own, pDoc);
  });
}
