// What the pages of the milling operations' sheets share: the list of the
// document's contours or profiles, the name combo with its stored text,
// the levels of a named contour, the pick-on-screen buttons, the finishing
// controls, the spins of the partial-machining fields and the controls of
// the page templates.
#pragma once

#include <initializer_list>

#include "core/CString.h"
#include "core/DialogItems.h"
#include "core/Types.h"
#include "forms/CamForms.h"
#include "forms/FieldExchange.h"
#include "forms/NcForm.h"
#include "forms/NumberFields.h"
#include "model/UnitFormat.h"

class CNcDocument;

enum : UINT {
  IDS_CONTOUR_NAME = 33499,    // "Either "%1" does not exist, or it is not a valid Contour name"
  IDS_CONTOUR_MISSING = 33505, // "Contour "%1" cannot be found"
  IDS_NUMBER_AT_LEAST = 33772, // "Wpisz liczbę większą lub równą %1"
  IDS_NUMBER_AT_MOST = 33773,  // "Wpisz liczbę mniejszą lub równą %1"
  IDS_PROFILE_NAME = 33774,    // "Podaj prawidłową nazwę Profilu"
  IDS_PROFILE_TOLERANCE = 33520,
  IDS_RESET_SPANS = 34447,     // "Reset start span to zero and end span to maximum"
  NC_PICK_END = 4,             // the end code of a sheet or dialog left for a pick
};

namespace millforms {

enum : int { kContours = 2, kProfiles = 4 };

// The names of the document's geometries of the kinds, in document order,
// as the entries of a combo or list.
void FillGeometryNames(CDialogItems& items, int id, CNcDocument* pDoc, int kindMask);
// Selects the entry whose whole text equals the text, letter case ignored;
// else the text stands as the combo's own.
void SelectOrSetText(CDialogItems& items, int id, const CString& text);
// Whether the document holds a geometry of the kinds by that name.
bool IsGeometry(CNcDocument* pDoc, const CString& name, int kindMask);
// The span count of the named contour; 0 when there is none.
int ContourSpanCount(CNcDocument* pDoc, const CString& name);
// The levels of the first name of the list into 1042 (the document's
// feed-change plane), 1053 (work surface) and 1054 (depth); false, and the
// fields untouched, when it names no contour.
bool LoadContourLevels(CDialogItems& items, CNcDocument* pDoc, const CString& names);
// Message 33499 for each item of the list that is no contour; whether the
// first item is one.
bool ReportMissingContours(CNcDocument* pDoc, const CString& names);

// A pick-on-screen button: the page's fields are saved with their checks
// first (a failed check keeps the page as it is), then the code is stored
// and the sheet ends for the pick.
void PickOnScreen(CNcForm& form, int& pickCode, int code);

// The finishing controls of a page with the allowances 1055 (XY) and 1056
// (Z): 1024 enabled when either is above 0, and 1027 and 1028 with it
// only while the create-finishing-pass member is set.
void EnableFinishPassControls(CDialogItems& page, int createFinishPass);
// A click of one of the three finishing boxes toggles its member; false
// for another control.
bool ClickFinishBox(CDialogItems& page, UINT id, int& pass, int& reverse, int& fullDepth);
// 1053 and 1054 follow the use-From-point box.
void EnableFromPoint(CDialogItems& page, int useFromPoint);

// A leaving field in the lists is rewritten in display form as a length or
// an angle; FALSE always, so the form goes on with its own handling.
BOOL ReformatOnLeave(CDialogItems& items, UINT id, UINT code, std::initializer_list<int> lengths,
                     std::initializer_list<int> angles = {});

// A partial-machining position spin: the value moves by quarters within
// 0..1 and shows "%.2f".
void SpinQuarter(CDialogItems& items, int id, int delta);

// The "From" page of a sheet whose fields F have useFromPoint, fromX,
// fromY and fromPick: the point at which the tool goes down, typed or
// picked on screen (the pick code is the sheet's).
template <class F, int kPickCode>
class CFromPageForm : public CNcForm {
 public:
  CFromPageForm(CDialogItems& items, F& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    m_f.fromPick = 0;
    return CNcForm::OnInitDialog();
  }

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    EnableFromPoint(Items(), m_f.useFromPoint);
    m_f.fromPick = 0;
    Items().SetItemImage(1008, IDB_PICK);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && id == 1024) {
      m_f.useFromPoint = !m_f.useFromPoint;
      EnableFromPoint(Items(), m_f.useFromPoint);
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1008) {
      PickOnScreen(*this, m_f.fromPick, kPickCode);
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1053 || id == 1054)) ReformatEditField(Items(), static_cast<int>(id), kKindLength);
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.useFromPoint);
    DDX_Length(pDX, 1053, m_f.fromX);
    DDX_Length(pDX, 1054, m_f.fromY);
  }

 private:
  F& m_f;
};

// ---- page templates ----------------------------------------------------------

DlgItemTemplate Control(DlgItemKind kind, UINT id, const char* text, int x, int y, int w, int h, DWORD style = 0);
DlgItemTemplate Text(const char* text, int x, int y, int w, int h = 22);
DlgItemTemplate Frame(const char* text, int x, int y, int w, int h);
DlgItemTemplate Field(UINT id, int x, int y, int w = 110, int h = 24, DWORD style = 0);
DlgItemTemplate Box(UINT id, const char* text, int x, int y, int w, int h = 22);
DlgItemTemplate Option(UINT id, const char* text, int x, int y, int w, bool first = false, DWORD style = 0);
DlgItemTemplate Push(UINT id, const char* text, int x, int y, int w, int h = 26, DWORD style = 0);
DlgItemTemplate PickButton(UINT id, int x, int y);
DlgTemplate PageTemplate(UINT id, const char* caption, std::initializer_list<DlgItemTemplate> items);
// A dialog of its own: OK and "Anuluj" below the controls.
DlgTemplate DialogTemplate(UINT id, const char* caption, int cx, int cy, std::initializer_list<DlgItemTemplate> items);

// The families of pages, each registering its templates and forms.
void RegisterAreaClearForms();
void RegisterChamferForms();
void RegisterGoroundForms();

}  // namespace millforms

// Registers every milling sheet page, sheet and text; once per process.
void RegisterMillingSheetForms();
