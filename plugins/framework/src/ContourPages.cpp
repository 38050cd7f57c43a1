/*
 * Builds and runs the two pages of a contour plug-in's dialog: the main page with shape, tool and
 * direction, and the lead-in and lead-out page. RunContourPages copies the caller's values into
 * both pages, lets the wizard switch between them and copies them back on IDOK. Code here speaks
 * of controls by their usual ids; a plug-in with its own numbering supplies tables, so ids are
 * mapped on the way to the window and mapped back in OnCommand. Number fields travel by data
 * exchange, while offset side, direction and lead kinds are written by the click handlers. Each
 * page redraws its radio buttons from those members whenever it opens.
 */
#include "plugin/ContourPages.h"

#include <vector>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "gui/Bitmap.h"
#include "gui/CommonControls.h"
#include "plugin/NumberFields.h"

namespace tessaly_plugin {

namespace {

enum : int {
  kPictureIn = 1004,
  kPictureOut = 1005,
  kLabelFirst = 1100,  // the labels beside the fields
};

// The main page's own number fields: the shape before the shared fields,
// the corner radius after them; the range checked on save (min > max:
// none) and the re-format kind on focus loss.
struct ShapeField {
  int id;
  bool angle;
  double ContourMainValues::*member;
  double minVal, maxVal;
  int reformat;
};
// Below the 0 that the unchecked rows carry as their minimum, so the test maxVal >= minVal in
// ExchangeShape fails and no range check runs.
constexpr double kNoRange = -1.0;
using V = ContourMainValues;
const ShapeField kShapeFields[] = {
    {1010, false, &V::shapeA, 0, kNoRange, 0},  {1020, false, &V::shapeB, 0, kNoRange, 0},
    {1021, false, &V::refX, 0, kNoRange, 0},    {1022, false, &V::refY, 0, kNoRange, 0},
    {1023, true, &V::angle, 0, kNoRange, 3},
};
// Kept out of the table because it is exchanged after the shared milling fields; here 0 to 9999 is
// enforced on save.
const ShapeField kRadiusField = {1039, false, &V::cornerRadius, 0, 9999, 0};

// The options page's fields: lead-in distance, width, radius, then the
// lead-out ones; and the radio buttons of the kinds 1 to 5.
const int kLeadFields[6] = {1010, 1020, 1021, 1022, 1023, 1024};
// The position gives the kind: index 2 is kind 3, so 1031 selects it for the lead-in and 1036 for
// the lead-out. The ids are not consecutive, so look them up here instead of computing them.
const int kLeadInRadios[5] = {1028, 1030, 1031, 1032, 1033};
const int kLeadOutRadios[5] = {1034, 1035, 1036, 1037, 1029};



// The page must be named because both pages reuse the same usual ids: 1028 is an offset side on
// the main page and lead-in kind 1 on the options page, each with its own table. Without tables
// the usual id is the real one.
int OwnId(const ContourPageInfo& info, bool options, int id) {
  if (!info.ids) return id;
  return MapControlId(options ? info.ids->optionsControls : info.ids->mainControls, id);
}

// Adds a control under the plug-in's own id; none when it has no such one.
struct ItemAdder {
  const ContourPageInfo& info;
  bool options;
  std::vector<DlgItemTemplate>& items;
  void operator()(DlgItemKind kind, int id, const char* text, int x, int y, int cx, int cy,
                  DWORD style = WS_VISIBLE | WS_TABSTOP) const {
    // A mapped id of 0 drops the control from the template, so later code must cope with its
    // absence, as ExchangeShape does.
    if (const int own = OwnId(info, options, id)) items.push_back(DlgItem(kind, own, text, x, y, cx, cy, style));
  }
};

}  // namespace

// Lays out the main page in one of several forms. A worker in info adds the contour name box and
// its edit button; a swathe field replaces the three offset radio buttons and supplies the
// template id. Labels take running ids from 1100, so adding one shifts the ids of those after it.
DlgTemplate ContourMainTemplate(const ContourPageInfo& info, const SwatheField* swathe) {
  DlgTemplate t;
  t.id = swathe ? swathe->templateId : IDD_CONTOUR_MAIN;
  t.caption = info.caption;
  t.cx = 680;
  t.cy = 620;
  const ItemAdder add{info, false, t.items};
  int label = kLabelFirst;
  for (const ContourShapeField& f : info.fields) {
    if (f.label && *f.label)
      add(DlgItemKind::Static, label++, f.label, f.x, f.y - 38, f.cx, 36);
    add(DlgItemKind::Edit, f.id, "", f.x, f.y, f.cx, f.cy);
  }
  AddMillingFieldItems(t.items, label, {322, 26, 20, 170, 195, 120, 345, 190, 540, 120},
                       info.ids ? info.ids->mainControls : std::span<const ControlIdPair>());
  struct Row {
    int id;
    const char* text;
  };
  const bool free = info.worker != nullptr;
  if (free) {
    // The contour name over the picture's upper left, the hints below it.
    add(DlgItemKind::Static, label++, "Nazwa konturu", 20, 52, 140, 20);
    add(DlgItemKind::ComboEdit, IDC_CONTOUR_NAME, "", 20, 74, 200, 24);
    add(DlgItemKind::Button, IDC_EDIT_CONTOUR, "Edytuj kontur", 230, 72, 130, 28);
    const char* hint = swathe ? "Wybierz nazwę z listy rozwijanej lub wprowadź nową (unikatową) nazwę, aby "
                                "utworzyć nowy kontur. Naciśnij „Edytuj kontur”, aby utworzyć lub zmienić kontur "
                                "w edytorze geometrii programu."
                              : "Naciśnij „Edytuj kontur”, aby utworzyć lub zmienić nazwany kontur w edytorze "
                                "geometrii programu.";
    add(DlgItemKind::Static, label++, hint, 20, 104, 400, 58, WS_VISIBLE);
    if (swathe)
      add(DlgItemKind::Static, label++,
          "Geometrię z pliku DXF lub rysunku programu CAD zaimportujesz opcją „Geometria - DXF” "
          "w „Menu wizualnym”, z innych źródeł: „Plik | Importuj”.",
          20, 164, 400, 44, WS_VISIBLE);
  }
  // The swathe field and the offset group occupy the same area, so exactly one of them is built.
  if (swathe) {
    add(DlgItemKind::Static, label++, swathe->label, 20, 478, 150, 20);
    add(DlgItemKind::Edit, swathe->id, "", 20, 502, 120, 22);
  } else {
    add(DlgItemKind::Group, label++, "Offset ...", 20, 456, 150, 104);
    add(DlgItemKind::Radio, 1028, free ? "Left" : "Inside", 32, 476, 130, 24, kGroupStart);
    add(DlgItemKind::Radio, 1030, free ? "Right" : "Outside", 32, 500, 130, 24);
    add(DlgItemKind::Radio, 1031, "Brak", 32, 524, 130, 24);
  }
  // Just the wording changes: 1032 still stores direction 1 and 1033 stores -1, whichever captions
  // are shown.
  const bool byRun = free && !swathe;  // the free contour's forward and reverse
  add(DlgItemKind::Group, label++, "Kierunek", 182, 456, 158, 104);
  add(DlgItemKind::Radio, 1032, byRun ? "Forward" : "Współbieżnie", 194, 476, 140, 24, kGroupStart);
  add(DlgItemKind::Radio, 1033, byRun ? "Reverse" : "Przeciwbieżnie", 194, 500, 140, 24);
  const Row checks[] = {{1006, "Utwórz przejście wykańczające"}, {1007, "Odwróć kierunek"},
                        {1008, "Ignoruj głębokość skrawania"}, {1009, "Użyj istniejącego narzędzia"}};
  for (int i = 0; i < 4; ++i)
    add(DlgItemKind::Check, checks[i].id, checks[i].text, 356, 462 + 24 * i, 310, 24,
                         i == 0 ? kGroupStart : WS_VISIBLE | WS_TABSTOP);
  add(DlgItemKind::Button, IDC_PAGE_HELP, "Pomoc", 20, 574, 110, 32, kGroupStart);
  add(DlgItemKind::Button, IDC_PAGE_OPTIONS, "Opcje", 140, 574, 110, 32);
  add(DlgItemKind::DefButton, IDOK, "OK", 430, 574, 110, 32);
  add(DlgItemKind::Button, IDCANCEL, "Anuluj", 550, 574, 110, 32);
  return t;
}

namespace {

DlgTemplate OptionsTemplate(const ContourPageInfo& info) {
  DlgTemplate t;
  t.id = IDD_CONTOUR_OPTIONS;
  t.caption = "Lead-in, Lead-out options";
  t.cx = 600;
  t.cy = 520;
  const ItemAdder add{info, true, t.items};
  int label = kLabelFirst;
  const char* inKinds[5] = {"Brak", "Liniowe", "Łuk", "Równoległe", "Prostopadłe"};
  const char* outKinds[5] = {"Brak", "Liniowe", "Łuk", "Rónoległe", "Prostopadłe"};
  const char* fieldNames[3] = {"Odległość", "Szerokość", "Promień"};
  // Both halves come from one pass each, lead-in on the left and lead-out on the right. Fields are
  // picked by 3 * side + f: the lead-out radius is side 1, f 2, so entry 5 of kLeadFields, id
  // 1024, at y 416.
  for (int side = 0; side < 2; ++side) {
    const int x = side == 0 ? 12 : 306;
    add(DlgItemKind::Group, label++, side == 0 ? "Opcje wejścia w materiał" : "Opcje wyjścia z materiału",
                         x, 50, 282, 404);
    for (int k = 0; k < 5; ++k)
      add(DlgItemKind::Radio, side == 0 ? kLeadInRadios[k] : kLeadOutRadios[k],
                           side == 0 ? inKinds[k] : outKinds[k], x + 16, 72 + 24 * k, 250, 24,
                           k == 0 ? kGroupStart : WS_VISIBLE | WS_TABSTOP);
    // Owner-drawn, so the button has no picture of its own; OnDrawItem paints the one for the kind
    // currently chosen.
    add(DlgItemKind::Button, side == 0 ? kPictureIn : kPictureOut, "", x + 40, 198, 200, 150,
                         WS_VISIBLE | BS_OWNERDRAW);
    for (int f = 0; f < 3; ++f) {
      const int y = 360 + 28 * f;
      add(DlgItemKind::Static, label++, fieldNames[f], x + 16, y + 2, 110, 20);
      add(DlgItemKind::Edit, kLeadFields[3 * side + f], "", x + 140, y, 126, 22);
    }
  }
  add(DlgItemKind::Button, IDC_PAGE_HELP, "Pomoc", 20, 470, 110, 32, kGroupStart);
  add(DlgItemKind::DefButton, IDOK, "OK", 360, 470, 110, 32);
  add(DlgItemKind::Button, IDCANCEL, "Anuluj", 480, 470, 110, 32);
  return t;
}

void ExchangeShape(CDialogItems& items, CDataExchange* pDX, const ShapeField& f, ContourMainValues& values,
                   std::span<const ControlIdPair> ids) {
  const int id = MapControlId(ids, f.id);
  // A plug-in without this control keeps the member's present value, both when showing and when
  // saving.
  if (!id || !items.HasItem(id)) return;
  double* v = &(values.*f.member);
  if (f.angle) DDX_Angle(pDX, id, v);
  else DDX_Length(pDX, id, v);
  if (f.maxVal >= f.minVal) DDV_MinMaxLength(pDX, v, f.minVal, f.maxVal);
}

}  // namespace

// Checks the relations between lead values that single-field exchange cannot see and returns the
// first failing message, or 0. Kind 1 needs nothing and kinds 2 to 4 need a distance above 0. The
// focus id handed back is a usual one, so the caller must map it to the plug-in's own control.
UINT CheckLeads(const ContourLeadValues& l, int* focusId) {
  auto fail = [focusId](UINT id, int focus) {
    if (focusId) *focusId = focus;
    return id;
  };
  if (l.inKind >= 2 && l.inKind <= 4 && l.inDistance <= 0) return fail(IDS_LEADIN_DISTANCE, 1010);
  if (l.inKind == 5) {
    if (l.inWidth <= 0) return fail(IDS_LEADIN_WIDTH, 1020);
    // The radius must be above 0 and strictly smaller than both width and distance: with width 10
    // and distance 5, a radius of 5 is refused and 4.9 passes.
    if (l.inRadius <= 0 || l.inRadius >= l.inWidth || l.inRadius >= l.inDistance) return fail(IDS_LEADIN_RADIUS, 1021);
    if (l.inDistance <= 0) return fail(IDS_LEADIN_DISTANCE, 1010);
  }
  if (l.outKind >= 2 && l.outKind <= 4 && l.outDistance <= 0) return fail(IDS_LEADOUT_DISTANCE, 1022);
  if (l.outKind == 5) {
    if (l.outWidth <= 0) return fail(IDS_LEADOUT_WIDTH, 1023);
    if (l.outRadius <= 0 || l.outRadius >= l.outWidth || l.outRadius >= l.outDistance)
      return fail(IDS_LEADOUT_RADIUS, 1024);
    if (l.outDistance <= 0) return fail(IDS_LEADOUT_DISTANCE, 1022);
  }
  return 0;
}

UINT GetLeadBitmapId(int kind, bool leadOut, const ContourPageIds* ids) {
  // 0 stands for no picture, and OnDrawItem then paints nothing.
  if (kind < 1 || kind > 5) return 0;
  if (ids) return leadOut ? ids->leadOut[kind - 1] : ids->leadIn[kind - 1];
  // The standard pictures must have consecutive ids in kind order: kind 3 is the first id plus 2.
  return (leadOut ? IDB_LEADOUT_FIRST : IDB_LEADIN_FIRST) + static_cast<UINT>(kind - 1);
}

// ---- The main page ----

CContourDlg::CContourDlg(const ContourPageInfo& info, CWnd* pParent)
    : CSkinDialogPage(ContourMainTemplate(info), pParent), m_info(info) {
  m_nOptionsId = Own(IDC_PAGE_OPTIONS);
  MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) {
    return OnPassesSpin(*this, lParam, m_info.ids ? m_info.ids->mainControls : std::span<const ControlIdPair>());
  });
}

int CContourDlg::Own(int id) const { return OwnId(m_info, false, id); }

// Runs again each time the wizard returns to this page, so everything the exchange does not show,
// the radio buttons and the contour list, is rebuilt here from the members.
BOOL CContourDlg::OnInitDialog() {
  CSkinDialogPage::OnInitDialog();
  SetUpPage(m_info.ids ? m_info.ids->mainBitmap : IDB_CONTOUR_MAIN, m_info.caption);
  CheckRadios();
  if (m_info.worker) ShowContourNames(*m_info.worker, *this, m_strContour);
  return TRUE;
}

void ShowContourNames(CWorkerClass& worker, CDialogItems& items, const CString& name, int comboId) {
  // The list is filled by adding, so without the reset a second call would show the names twice.
  items.ResetItemStrings(comboId);
  worker.FillContourList(items, comboId);
  // An empty name, or one that matches no entry, leaves the box blank with nothing selected.
  if (name.IsEmpty() || items.SelectItemStringPrefix(comboId, name) < 0) {
    items.SetItemSelection(comboId, -1);
    items.SetItemText(comboId, "");
  }
}

// The name is taken by reference on purpose. CContourDlg passes its m_strContour, which UpdateData
// refreshes from the combo box, so the editor opens the name just typed; a copy would still hold
// the earlier one.
void EditContourOfPage(CDialog& page, CWorkerClass& worker, const CString& name) {
  // A field that fails its check stops here, before the editor opens.
  if (!page.UpdateData(TRUE)) return;
  worker.EditContour(name);
  // The set of contours may have changed in the editor, so the list is read again and the name
  // selected anew.
  ShowContourNames(worker, page, name);
}

// Turns stored values into button positions: offset side -1, 1, 0 becomes 0, 1, 2 and direction 1,
// -1 becomes 0, 1. Another value gives -1, for no button. OnCommand holds the reverse mapping, so
// change the two together.
void CContourDlg::CheckRadios() {
  SetRadioIndex(Own(1028), m_values.offsetSide == -1 ? 0 : m_values.offsetSide == 1 ? 1 : m_values.offsetSide == 0 ? 2 : -1);
  SetRadioIndex(Own(1032), m_values.direction == 1 ? 0 : m_values.direction == -1 ? 1 : -1);
}

void CContourDlg::DoDataExchange(CDataExchange* pDX) {
  CSkinDialogPage::DoDataExchange(pDX);
  ExchangeMainFields(pDX, *this, m_values, m_info.ids ? m_info.ids->mainControls : std::span<const ControlIdPair>());
  // Reads the name on save only; showing it is left to ShowContourNames, which needs the list
  // filled first.
  if (m_info.worker && pDX->m_bSaveAndValidate) m_strContour = GetItemText(IDC_CONTOUR_NAME);
}

// The order of the calls is the order in which fields are read on save: check boxes, shape, shared
// milling fields, then corner radius.
void ExchangeMainFields(CDataExchange* pDX, CDialogItems& items, ContourMainValues& values,
                        std::span<const ControlIdPair> ids) {
  ExchangeMillingChecks(pDX, values, ids);
  for (const ShapeField& f : kShapeFields) ExchangeShape(items, pDX, f, values, ids);
  ExchangeMillingFields(pDX, values, ids);
  ExchangeShape(items, pDX, kRadiusField, values, ids);
}

// Expects a usual id and looks in the shape table, then the corner radius, then the shared fields.
// Callers take a negative result to mean that the control is not a number field.
int MainFieldReformat(int usualId) {
  for (const ShapeField& f : kShapeFields)
    if (f.id == usualId) return f.reformat;
  if (usualId == kRadiusField.id) return kRadiusField.reformat;
  return MillingFieldReformatKind(usualId);
}

BOOL CContourDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Mapped in reverse, from the plug-in's own id to the usual one, so the switch below serves
  // every numbering.
  const int id = m_info.ids ? MapControlId(m_info.ids->mainControls, LOWORD(wParam), true) : LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case 1028: m_values.offsetSide = -1; break;
      case 1030: m_values.offsetSide = 1; break;
      case 1031: m_values.offsetSide = 0; break;
      case 1032: m_values.direction = 1; break;
      case 1033: m_values.direction = -1; break;
      case IDC_EDIT_CONTOUR:
        if (m_info.worker) EditContourOfPage(*this, *m_info.worker, m_strContour);
        break;
      default: break;
    }
  } else if (HIWORD(wParam) == EN_KILLFOCUS) {
    // The kind is found by the usual id, but the field itself must be addressed by the id it has
    // in the window, hence LOWORD(wParam).
    if (const int kind = MainFieldReformat(id); kind >= 0) ReformatEditField(*this, LOWORD(wParam), kind);
  }
  // Reached for every command, handled above or not, so that the base class can serve the standard
  // page buttons.
  return CSkinDialogPage::OnCommand(wParam, lParam);
}

// ---- The options page ----

CContourOptionsDlg::CContourOptionsDlg(const ContourPageInfo& info, CWnd* pParent)
    : CSkinDialogPage(OptionsTemplate(info), pParent), m_info(info) {
  m_nOptionsId = Own(IDC_PAGE_OPTIONS);
  MapMessage(WM_DRAWITEM, [this](WPARAM wParam, LPARAM lParam) { return OnDrawItem(wParam, lParam); });
}

int CContourOptionsDlg::Own(int id) const { return OwnId(m_info, true, id); }

BOOL CContourOptionsDlg::OnInitDialog() {
  CSkinDialogPage::OnInitDialog();
  SetUpPage(m_info.ids ? m_info.ids->optionsBitmap : IDB_CONTOUR_OPTIONS, "Lead-in, Lead-out options");
  UpdateControls();
  return TRUE;
}

void CContourOptionsDlg::DoDataExchange(CDataExchange* pDX) {
  CSkinDialogPage::DoDataExchange(pDX);
  double* values[6] = {&m_values.inDistance, &m_values.inWidth, &m_values.inRadius,
                       &m_values.outDistance, &m_values.outWidth, &m_values.outRadius};
  // Pairs the two arrays by index, so both must keep the same order. Nothing is compared between
  // fields here; OnOK does that through CheckLeads.
  for (int i = 0; i < 6; ++i) DDX_Length(pDX, Own(kLeadFields[i]), values[i]);
}

// Brings radio buttons and fields in line with the kinds. Kind 1 disables all three fields of its
// side, kinds 2 to 4 enable the distance, and kind 5 enables width and radius as well. Disabled
// fields keep their values.
void CContourOptionsDlg::UpdateControls() {
  SetRadioIndex(Own(kLeadInRadios[0]), m_values.inKind >= 1 && m_values.inKind <= 5 ? m_values.inKind - 1 : -1);
  SetRadioIndex(Own(kLeadOutRadios[0]), m_values.outKind >= 1 && m_values.outKind <= 5 ? m_values.outKind - 1 : -1);
  const int kinds[2] = {m_values.inKind, m_values.outKind};
  for (int side = 0; side < 2; ++side) {
    EnableDlgItem(*this, Own(kLeadFields[3 * side]), kinds[side] >= 2 && kinds[side] <= 5);
    EnableDlgItem(*this, Own(kLeadFields[3 * side + 1]), kinds[side] == 5);
    EnableDlgItem(*this, Own(kLeadFields[3 * side + 2]), kinds[side] == 5);
  }
}

void CContourOptionsDlg::SetKind(int& member, int kind, int pictureId) {
  // Clicking the button already chosen changes nothing and avoids a needless repaint.
  if (member == kind) return;
  member = kind;
  UpdateControls();
  // The picture depends on the member just set, and invalidating the button makes it ask
  // OnDrawItem for the new one.
  if (CWnd* picture = GetDlgItem(Own(pictureId))) picture->Invalidate();
}

BOOL CContourOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = m_info.ids ? MapControlId(m_info.ids->optionsControls, LOWORD(wParam), true) : LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    for (int k = 0; k < 5; ++k) {
      if (id == kLeadInRadios[k]) SetKind(m_values.inKind, k + 1, kPictureIn);
      if (id == kLeadOutRadios[k]) SetKind(m_values.outKind, k + 1, kPictureOut);
    }
  } else if (HIWORD(wParam) == EN_KILLFOCUS) {
    for (int field : kLeadFields)
      if (field == id) ReformatEditField(*this, LOWORD(wParam), 0);
  }
  return CSkinDialogPage::OnCommand(wParam, lParam);
}

// Closes the page only when each field reads as a length and the values fit together. After a
// failed CheckLeads the page stays open with the focus on the field at fault, though m_values
// already holds what was typed.
void CContourOptionsDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  int focus = 0;
  if (const UINT message = CheckLeads(m_values, &focus)) {
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION, 0);
    FocusItem(Own(focus), true);
    return;
  }
  EndDialog(IDOK);
}

LRESULT CContourOptionsDlg::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  const int control = static_cast<int>(wParam);
  // FALSE leaves other controls to their normal drawing. Once the control is one of the two
  // pictures the answer is TRUE, even when there is nothing to paint.
  if (!dis || (control != Own(kPictureIn) && control != Own(kPictureOut))) return FALSE;
  const bool out = control == Own(kPictureOut);
  const UINT id = GetLeadBitmapId(out ? m_values.outKind : m_values.inKind, out, m_info.ids);
  if (id == 0) return TRUE;
  // Loaded afresh for each paint, so no picture has to be kept or swapped when the kind changes.
  CBitmap picture;
  if (!picture.LoadBitmap(id)) return TRUE;
  if (const QImage* image = GetBitmapImage(picture.GetSafeHandle()))
    DrawImage(dis->pDC, dis->rcItem.left, dis->rcItem.top, *image);
  return TRUE;
}

// The pages work on copies, so cancelling discards everything, including leads already confirmed
// with OK on the options page. contour may be null for plug-ins without a named contour.
int RunContourPages(const ContourPageInfo& info, ContourMainValues& main, ContourLeadValues& leads,
                    CString* contour) {
  CWizardManager wizard;
  CContourDlg mainPage(info);
  CContourOptionsDlg options(info);
  mainPage.m_values = main;
  if (contour) mainPage.m_strContour = *contour;
  options.m_values = leads;
  // The main page must be added first and the options page second. The wizard does not own them;
  // they live on this stack frame until DoWizard has returned.
  wizard.AddPage(&mainPage);
  wizard.AddPage(&options);
  const int result = wizard.DoWizard();
  if (result == IDOK) {
    main = mainPage.m_values;
    if (contour) *contour = mainPage.m_strContour;
    leads = options.m_values;
  }
  return result;
}

}  // namespace tessaly_plugin
