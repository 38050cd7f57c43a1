/*
 * Supplies the shared parts of the milling dialogs: listing and checking geometry names, loading
 * contour levels into fields, greying finish-pass controls and building page templates. The
 * helpers keep no state; a page hands in its CDialogItems and its own members. Control ids are
 * fixed in the code, so a page that uses LoadContourLevels keeps plane, surface and depth in 1042,
 * 1053 and 1054. RegisterMillingSheetForms adds the message texts first and then registers the
 * forms, once per run.
 */
#include "forms/MillingPages.h"

#include <algorithm>
#include <cmath>

#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/NcForm.h"
#include "forms/NumberFields.h"
#include "forms/RecordedPages.h"
#include "model/NcData.h"
#include "operations/OperationDocument.h"
#include "toolpath/Geometry.h"

namespace millforms {

// The list is emptied before the document is looked up, so without an operation document it ends
// up empty rather than stale. kindMask is a bit set: a geometry is listed when its type shares a
// bit with it.
void FillGeometryNames(CDialogItems& items, int id, CNcDocument* pDoc, int kindMask) {
  items.ResetItemStrings(id);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (!doc) return;
  for (int i = 0; i < doc->GetGeometryCount(); ++i) {
    const CGeometry* geometry = doc->GetGeometryAt(i);
    if (geometry && (geometry->m_nType & kindMask)) items.AddItemString(id, geometry->m_strName.GetString());
  }
}

// Matches without regard to case and takes the first hit; a name the list lacks goes in as plain
// text, so it is still shown.
void SelectOrSetText(CDialogItems& items, int id, const CString& text) {
  for (int i = 0; i < items.GetItemStringCount(id); ++i) {
    if (items.GetItemString(id, i).CompareNoCase(text) == 0) {
      items.SetItemSelection(id, i);
      return;
    }
  }
  items.SetItemText(id, text.GetString());
}

bool IsGeometry(CNcDocument* pDoc, const CString& name, int kindMask) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  return doc && doc->FindGeometry(name.GetString(), kindMask) != nullptr;
}

// Zero stands both for a contour without spans and for a name that is not found.
int ContourSpanCount(CNcDocument* pDoc, const CString& name) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CGeometry* geometry = doc ? doc->FindGeometry(name.GetString(), kContours) : nullptr;
  return geometry ? geometry->GetCount() : 0;
}

// On failure the three fields keep their texts, because nothing is written until the levels are
// known.
bool LoadContourLevels(CDialogItems& items, CNcDocument* pDoc, const CString& names) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  double surface = 0, depth = 0, plane = 0;
  if (!doc || !doc->GetGeometryLevels(names.GetString(), kContours, surface, depth, plane)) return false;
  SetLengthField(items, 1042, plane);
  SetLengthField(items, 1053, surface);
  SetLengthField(items, 1054, depth);
  return true;
}

// Shows one message for each name not found but returns the verdict on the first name alone. With
// A found and B missing, B is reported and the result is still true; a list without names gives
// false and no message.
bool ReportMissingContours(CNcDocument* pDoc, const CString& names) {
  bool first = false;
  for (int i = 0; i < CountNames(names); ++i) {
    const CString name = GetNameAt(names, i);
    const bool found = IsGeometry(pDoc, name, kContours);
    if (!found) ShowErrorMessage(IDS_CONTOUR_NAME, name.GetString());
    if (i == 0) first = found;
  }
  return first;
}

// The fields are stored before the sheet ends; if validation refuses them, the sheet stays open
// and pickCode keeps its old value.
void PickOnScreen(CNcForm& form, int& pickCode, int code) {
  if (!form.UpdateData(TRUE)) return;
  pickCode = code;
  form.SendToSheet(WM_SHEET_END, NC_PICK_END);
}

void EnableFinishPassControls(CDialogItems& page, int createFinishPass) {
  double xy = 0, z = 0;
  GetLengthField(page, 1055, xy);
  // A page without a Z allowance field counts as having none, so z stays 0.
  if (page.HasItem(1056)) GetLengthField(page, 1056, z);
  const BOOL allowance = xy > 0 || z > 0;
  EnableDlgItem(page, 1024, allowance);
  // With an XY allowance of 0.5 and createFinishPass 0, 1024 is enabled while 1027 and 1028 stay
  // grey; with both allowances at 0 all three are grey.
  EnableDlgItem(page, 1027, allowance && createFinishPass);
  EnableDlgItem(page, 1028, allowance && createFinishPass);
}

bool ClickFinishBox(CDialogItems& page, UINT id, int& pass, int& reverse, int& fullDepth) {
  if (id != 1024 && id != 1027 && id != 1028) return false;
  int& member = id == 1024 ? pass : id == 1027 ? reverse : fullDepth;
  // Negation leaves exactly 0 or 1 in the member, whatever nonzero value it held.
  member = !member;
  if (id == 1024) EnableFinishPassControls(page, pass);
  return true;
}

void EnableFromPoint(CDialogItems& page, int useFromPoint) {
  EnableDlgItem(page, 1053, useFromPoint != 0);
  EnableDlgItem(page, 1054, useFromPoint != 0);
}

// The result is FALSE even after a reformat, so the caller goes on to its own or the base handling
// of the same message.
BOOL ReformatOnLeave(CDialogItems& items, UINT id, UINT code, std::initializer_list<int> lengths,
                     std::initializer_list<int> angles) {
  if (code != EN_KILLFOCUS) return FALSE;
  for (int length : lengths) {
    if (static_cast<int>(id) == length) ReformatEditField(items, length, kKindLength);
  }
  for (int angle : angles) {
    if (static_cast<int>(id) == angle) ReformatEditField(items, angle, kKindAngle);
  }
  return FALSE;
}

void SpinQuarter(CDialogItems& items, int id, int delta) {
  const double value = textnum::ToDouble(items.GetItemText(id).str());
  // Counts in quarters and cuts off the rest: 0.6 gives trunc(2.4) = 2, a step of +1 makes 3, and
  // the field shows 0.75. The clamp to 0..4 keeps the result between 0.00 and 1.00.
  const int quarters = std::clamp(SpinStep(delta) + static_cast<int>(std::trunc(4 * value)), 0, 4);
  items.SetItemText(id, CString::Formatted("%.2f", quarters * 0.25));
}

// ---- page templates ----------------------------------------------------------

DlgItemTemplate Control(DlgItemKind kind, UINT id, const char* text, int x, int y, int w, int h, DWORD style) {
  const bool label = kind == DlgItemKind::Static || kind == DlgItemKind::Group;
  // Labels and frames get no tab stop, so the Tab key passes over them. The rectangle is built
  // from corner and size.
  return DlgItemTemplate{kind, id, text, RECT{x, y, x + w, y + h}, WS_VISIBLE | (label ? DWORD{0} : DWORD{WS_TABSTOP}) | style};
}
DlgItemTemplate Text(const char* text, int x, int y, int w, int h) {
  // Two units lower than asked, to line the label up with the text inside a field placed at about
  // the same y.
  return Control(DlgItemKind::Static, 0, text, x, y + 2, w, h);
}
DlgItemTemplate Frame(const char* text, int x, int y, int w, int h) {
  return Control(DlgItemKind::Group, 0, text, x, y, w, h);
}
DlgItemTemplate Field(UINT id, int x, int y, int w, int h, DWORD style) {
  return Control(DlgItemKind::Edit, id, "", x, y, w, h, style);
}
DlgItemTemplate Box(UINT id, const char* text, int x, int y, int w, int h) {
  return Control(DlgItemKind::Check, id, text, x, y, w, h);
}
DlgItemTemplate Option(UINT id, const char* text, int x, int y, int w, bool first, DWORD style) {
  // WS_GROUP on the first button starts a new radio group; without it the buttons would belong to
  // the group before.
  return Control(DlgItemKind::Radio, id, text, x, y, w, 22, (first ? DWORD{WS_GROUP} : DWORD{0}) | style);
}
DlgItemTemplate Push(UINT id, const char* text, int x, int y, int w, int h, DWORD style) {
  return Control(DlgItemKind::Button, id, text, x, y, w, h, style);
}
DlgItemTemplate PickButton(UINT id, int x, int y) { return Push(id, "Wybierz na ekranie", x, y, 34, 34, BS_BITMAP); }

DlgTemplate PageTemplate(UINT id, const char* caption, std::initializer_list<DlgItemTemplate> items) {
  DlgTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = 470;
  t.cy = 340;
  t.items.assign(items);
  return t;
}

// Places OK and Anuluj from the bottom right corner: a 470 by 400 dialog has them at x 290 and
// 380, y 364. Controls of the page must leave that strip free.
DlgTemplate DialogTemplate(UINT id, const char* caption, int cx, int cy, std::initializer_list<DlgItemTemplate> items) {
  DlgTemplate t = PageTemplate(id, caption, items);
  t.cx = cx;
  t.cy = cy;
  t.items.push_back(Control(DlgItemKind::DefButton, IDOK, "OK", cx - 180, cy - 36, 82, 26, WS_GROUP));
  t.items.push_back(Control(DlgItemKind::Button, IDCANCEL, "Anuluj", cx - 90, cy - 36, 80, 26));
  return t;
}

}  // namespace millforms

void RegisterMillingSheetForms() {
  // The static's initialiser runs on the first call alone, so later calls add neither messages nor
  // forms again.
  static const bool done = [] {
    RegisterOperationMessages();
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(
        "34096 \"Area Clear\"\n"
        "33772 \"Wpisz liczbę większą lub równą %1\"\n"
        "33773 \"Wpisz liczbę mniejszą lub równą %1\"\n"
        "33774 \"Podaj prawidłową nazwę Profilu\"\n"
        "33520 \"A Z axis profile has been specified , therefor\\nthe Vector tolerance value must be greater than "
        "zero\"\n"
        "34447 \"Reset start span to zero and end span to maximum\"\n");
    millforms::RegisterAreaClearForms();
    millforms::RegisterChamferForms();
    millforms::RegisterGoroundForms();
    return true;
  }();
  (void)done;
}
