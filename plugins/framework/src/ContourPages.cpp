#include "plugin/ContourPages.h"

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
constexpr double kNoRange = -1.0;
using V = ContourMainValues;
const ShapeField kShapeFields[] = {
    {1010, false, &V::shapeA, 0, kNoRange, 0},  {1020, false, &V::shapeB, 0, kNoRange, 0},
    {1021, false, &V::refX, 0, kNoRange, 0},    {1022, false, &V::refY, 0, kNoRange, 0},
    {1023, true, &V::angle, 0, kNoRange, 3},
};
const ShapeField kRadiusField = {1039, false, &V::cornerRadius, 0, 9999, 0};

// The options page's fields: lead-in distance, width, radius, then the
// lead-out ones; and the radio buttons of the kinds 1 to 5.
const int kLeadFields[6] = {1010, 1020, 1021, 1022, 1023, 1024};
const int kLeadInRadios[5] = {1028, 1030, 1031, 1032, 1033};
const int kLeadOutRadios[5] = {1034, 1035, 1036, 1037, 1029};


constexpr DWORD kGroupStart = WS_VISIBLE | WS_TABSTOP | WS_GROUP;

DlgTemplate MainTemplate(const ContourPageInfo& info) {
  DlgTemplate t;
  t.id = IDD_CONTOUR_MAIN;
  t.caption = info.caption;
  t.cx = 680;
  t.cy = 620;
  auto& items = t.items;
  int label = kLabelFirst;
  for (const ContourShapeField& f : info.fields) {
    if (f.label && *f.label)
      items.push_back(DlgItem(DlgItemKind::Static, label++, f.label, f.x, f.y - 38, f.cx, 36));
    items.push_back(DlgItem(DlgItemKind::Edit, f.id, "", f.x, f.y, f.cx, f.cy));
  }
  AddMillingFieldItems(items, label, {322, 26, 20, 170, 195, 120, 345, 190, 540, 120});
  struct Row {
    int id;
    const char* text;
  };
  items.push_back(DlgItem(DlgItemKind::Group, label++, "Offset ...", 20, 456, 150, 104));
  items.push_back(DlgItem(DlgItemKind::Radio, 1028, "Inside", 32, 476, 130, 24, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Radio, 1030, "Outside", 32, 500, 130, 24));
  items.push_back(DlgItem(DlgItemKind::Radio, 1031, "Brak", 32, 524, 130, 24));
  items.push_back(DlgItem(DlgItemKind::Group, label++, "Kierunek", 182, 456, 158, 104));
  items.push_back(DlgItem(DlgItemKind::Radio, 1032, "Współbieżnie", 194, 476, 140, 24, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Radio, 1033, "Przeciwbieżnie", 194, 500, 140, 24));
  const Row checks[] = {{1006, "Utwórz przejście wykańczające"}, {1007, "Odwróć kierunek"},
                        {1008, "Ignoruj głębokość skrawania"}, {1009, "Użyj istniejącego narzędzia"}};
  for (int i = 0; i < 4; ++i)
    items.push_back(DlgItem(DlgItemKind::Check, checks[i].id, checks[i].text, 356, 462 + 24 * i, 310, 24,
                         i == 0 ? kGroupStart : WS_VISIBLE | WS_TABSTOP));
  items.push_back(DlgItem(DlgItemKind::Button, IDC_PAGE_HELP, "Pomoc", 20, 574, 110, 32, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Button, IDC_PAGE_OPTIONS, "Opcje", 140, 574, 110, 32));
  items.push_back(DlgItem(DlgItemKind::DefButton, IDOK, "OK", 430, 574, 110, 32));
  items.push_back(DlgItem(DlgItemKind::Button, IDCANCEL, "Anuluj", 550, 574, 110, 32));
  return t;
}

DlgTemplate OptionsTemplate(const ContourPageInfo& info) {
  DlgTemplate t;
  t.id = IDD_CONTOUR_OPTIONS;
  t.caption = "Lead-in, Lead-out options";
  t.cx = 600;
  t.cy = 520;
  (void)info;
  auto& items = t.items;
  int label = kLabelFirst;
  const char* inKinds[5] = {"Brak", "Liniowe", "Łuk", "Równoległe", "Prostopadłe"};
  const char* outKinds[5] = {"Brak", "Liniowe", "Łuk", "Rónoległe", "Prostopadłe"};
  const char* fieldNames[3] = {"Odległość", "Szerokość", "Promień"};
  for (int side = 0; side < 2; ++side) {
    const int x = side == 0 ? 12 : 306;
    items.push_back(DlgItem(DlgItemKind::Group, label++, side == 0 ? "Opcje wejścia w materiał" : "Opcje wyjścia z materiału",
                         x, 50, 282, 404));
    for (int k = 0; k < 5; ++k)
      items.push_back(DlgItem(DlgItemKind::Radio, side == 0 ? kLeadInRadios[k] : kLeadOutRadios[k],
                           side == 0 ? inKinds[k] : outKinds[k], x + 16, 72 + 24 * k, 250, 24,
                           k == 0 ? kGroupStart : WS_VISIBLE | WS_TABSTOP));
    items.push_back(DlgItem(DlgItemKind::Button, side == 0 ? kPictureIn : kPictureOut, "", x + 40, 198, 200, 150,
                         WS_VISIBLE | BS_OWNERDRAW));
    for (int f = 0; f < 3; ++f) {
      const int y = 360 + 28 * f;
      items.push_back(DlgItem(DlgItemKind::Static, label++, fieldNames[f], x + 16, y + 2, 110, 20));
      items.push_back(DlgItem(DlgItemKind::Edit, kLeadFields[3 * side + f], "", x + 140, y, 126, 22));
    }
  }
  items.push_back(DlgItem(DlgItemKind::Button, IDC_PAGE_HELP, "Pomoc", 20, 470, 110, 32, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::DefButton, IDOK, "OK", 360, 470, 110, 32));
  items.push_back(DlgItem(DlgItemKind::Button, IDCANCEL, "Anuluj", 480, 470, 110, 32));
  return t;
}

void ExchangeShape(CDialogItems& items, CDataExchange* pDX, const ShapeField& f, ContourMainValues& values) {
  if (!items.HasItem(f.id)) return;
  double* v = &(values.*f.member);
  if (f.angle) DDX_Angle(pDX, f.id, v);
  else DDX_Length(pDX, f.id, v);
  if (f.maxVal >= f.minVal) DDV_MinMaxLength(pDX, v, f.minVal, f.maxVal);
}

}  // namespace

UINT CheckLeads(const ContourLeadValues& l, int* focusId) {
  auto fail = [focusId](UINT id, int focus) {
    if (focusId) *focusId = focus;
    return id;
  };
  if (l.inKind >= 2 && l.inKind <= 4 && l.inDistance <= 0) return fail(IDS_LEADIN_DISTANCE, 1010);
  if (l.inKind == 5) {
    if (l.inWidth <= 0) return fail(IDS_LEADIN_WIDTH, 1020);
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

UINT GetLeadBitmapId(int kind, bool leadOut) {
  if (kind < 1 || kind > 5) return 0;
  return (leadOut ? IDB_LEADOUT_FIRST : IDB_LEADIN_FIRST) + static_cast<UINT>(kind - 1);
}

// ---- The main page ----

CContourDlg::CContourDlg(const ContourPageInfo& info, CWnd* pParent)
    : CSkinDialogPage(MainTemplate(info), pParent), m_info(info) {
  MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) { return OnPassesSpin(*this, lParam); });
}

BOOL CContourDlg::OnInitDialog() {
  CSkinDialogPage::OnInitDialog();
  SetUpPage(IDB_CONTOUR_MAIN, m_info.caption);
  CheckRadios();
  return TRUE;
}

void CContourDlg::CheckRadios() {
  SetRadioIndex(1028, m_values.offsetSide == -1 ? 0 : m_values.offsetSide == 1 ? 1 : m_values.offsetSide == 0 ? 2 : -1);
  SetRadioIndex(1032, m_values.direction == 1 ? 0 : m_values.direction == -1 ? 1 : -1);
}

void CContourDlg::DoDataExchange(CDataExchange* pDX) {
  CSkinDialogPage::DoDataExchange(pDX);
  ExchangeMillingChecks(pDX, m_values);
  for (const ShapeField& f : kShapeFields) ExchangeShape(*this, pDX, f, m_values);
  ExchangeMillingFields(pDX, m_values);
  ExchangeShape(*this, pDX, kRadiusField, m_values);
}

BOOL CContourDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case 1028: m_values.offsetSide = -1; break;
      case 1030: m_values.offsetSide = 1; break;
      case 1031: m_values.offsetSide = 0; break;
      case 1032: m_values.direction = 1; break;
      case 1033: m_values.direction = -1; break;
      default: break;
    }
  } else if (HIWORD(wParam) == EN_KILLFOCUS) {
    if (const int kind = MillingFieldReformatKind(id); kind >= 0) ReformatEditField(*this, id, kind);
    for (const ShapeField& f : kShapeFields)
      if (f.id == id) ReformatEditField(*this, id, f.reformat);
    if (id == kRadiusField.id) ReformatEditField(*this, id, kRadiusField.reformat);
  }
  return CSkinDialogPage::OnCommand(wParam, lParam);
}

// ---- The options page ----

CContourOptionsDlg::CContourOptionsDlg(const ContourPageInfo& info, CWnd* pParent)
    : CSkinDialogPage(OptionsTemplate(info), pParent), m_info(info) {
  MapMessage(WM_DRAWITEM, [this](WPARAM wParam, LPARAM lParam) { return OnDrawItem(wParam, lParam); });
}

BOOL CContourOptionsDlg::OnInitDialog() {
  CSkinDialogPage::OnInitDialog();
  SetUpPage(IDB_CONTOUR_OPTIONS, "Lead-in, Lead-out options");
  UpdateControls();
  return TRUE;
}

void CContourOptionsDlg::DoDataExchange(CDataExchange* pDX) {
  CSkinDialogPage::DoDataExchange(pDX);
  double* values[6] = {&m_values.inDistance, &m_values.inWidth, &m_values.inRadius,
                       &m_values.outDistance, &m_values.outWidth, &m_values.outRadius};
  for (int i = 0; i < 6; ++i) DDX_Length(pDX, kLeadFields[i], values[i]);
}

void CContourOptionsDlg::UpdateControls() {
  SetRadioIndex(kLeadInRadios[0], m_values.inKind >= 1 && m_values.inKind <= 5 ? m_values.inKind - 1 : -1);
  SetRadioIndex(kLeadOutRadios[0], m_values.outKind >= 1 && m_values.outKind <= 5 ? m_values.outKind - 1 : -1);
  const int kinds[2] = {m_values.inKind, m_values.outKind};
  for (int side = 0; side < 2; ++side) {
    EnableDlgItem(*this, kLeadFields[3 * side], kinds[side] >= 2 && kinds[side] <= 5);
    EnableDlgItem(*this, kLeadFields[3 * side + 1], kinds[side] == 5);
    EnableDlgItem(*this, kLeadFields[3 * side + 2], kinds[side] == 5);
  }
}

void CContourOptionsDlg::SetKind(int& member, int kind, int pictureId) {
  if (member == kind) return;
  member = kind;
  UpdateControls();
  if (CWnd* picture = GetDlgItem(pictureId)) picture->Invalidate();
}

BOOL CContourOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    for (int k = 0; k < 5; ++k) {
      if (id == kLeadInRadios[k]) SetKind(m_values.inKind, k + 1, kPictureIn);
      if (id == kLeadOutRadios[k]) SetKind(m_values.outKind, k + 1, kPictureOut);
    }
  } else if (HIWORD(wParam) == EN_KILLFOCUS) {
    for (int field : kLeadFields)
      if (field == id) ReformatEditField(*this, id, 0);
  }
  return CSkinDialogPage::OnCommand(wParam, lParam);
}

void CContourOptionsDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  int focus = 0;
  if (const UINT message = CheckLeads(m_values, &focus)) {
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION, 0);
    FocusItem(focus, true);
    return;
  }
  EndDialog(IDOK);
}

LRESULT CContourOptionsDlg::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (!dis || (wParam != kPictureIn && wParam != kPictureOut)) return FALSE;
  const bool out = wParam == kPictureOut;
  const UINT id = GetLeadBitmapId(out ? m_values.outKind : m_values.inKind, out);
  if (id == 0) return TRUE;
  CBitmap picture;
  if (!picture.LoadBitmap(id)) return TRUE;
  if (const QImage* image = GetBitmapImage(picture.GetSafeHandle()))
    DrawImage(dis->pDC, dis->rcItem.left, dis->rcItem.top, *image);
  return TRUE;
}

}  // namespace tessaly_plugin
