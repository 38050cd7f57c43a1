#include "gearsui/GearDialogs.h"

#include "core/DataExchange.h"
#include "forms/DialogHelpers.h"
#include "gearsdoc/GearFields.h"
#include "gui/CommonControls.h"

namespace zovor {

namespace {

constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kReadOnly = WS_VISIBLE | WS_TABSTOP | ES_READONLY;

DlgItemTemplate Item(DlgItemKind kind, int id, const char* text, RECT rect, DWORD style = kTab) {
  return DlgItemTemplate{kind, static_cast<UINT>(id), text, rect, style};
}

DlgItemTemplate Label(const char* text, RECT rect, int id = 0) {
  return Item(DlgItemKind::Static, id, text, rect, kShown);
}

// OK and Cancel at the right, one above the other.
void AddOkCancel(DlgTemplate& t, int top) {
  const int left = t.cx - 92;
  t.items.push_back(Item(DlgItemKind::DefButton, IDOK, "OK", RECT{left, top, left + 80, top + 26}));
  t.items.push_back(Item(DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{left, top + 32, left + 80, top + 58}));
}

DlgTemplate ValueTemplate() {
  DlgTemplate t{IDD_GEAR_VALUE, "", "", 380, 110, {}};
  t.items = {
      Label("", RECT{12, 14, 270, 50}, CDialog1::IDC_PROMPT),
      Item(DlgItemKind::Edit, CDialog1::IDC_VALUE, "", RECT{12, 56, 200, 80}),
  };
  AddOkCancel(t, 12);
  return t;
}

DlgTemplate PairTemplate() {
  DlgTemplate t{IDD_GEAR_PAIR, "", "", 420, 104, {}};
  t.items = {
      Label("", RECT{12, 16, 190, 36}, CDialog2::IDC_PROMPT1),
      Item(DlgItemKind::Edit, CDialog2::IDC_VALUE1, "", RECT{196, 14, 310, 38}),
      Label("", RECT{12, 56, 190, 76}, CDialog2::IDC_PROMPT2),
      Item(DlgItemKind::Edit, CDialog2::IDC_VALUE2, "", RECT{196, 54, 310, 78}),
  };
  AddOkCancel(t, 12);
  return t;
}

DlgTemplate SpanTemplate() {
  DlgTemplate t{IDD_GEAR_SPAN, "", "Dimension over teeth", 420, 110, {}};
  t.items = {
      Label("Liczba mierzonych zębów", RECT{12, 16, 190, 36}),
      Item(DlgItemKind::Edit, CDialog3::IDC_COUNT, "", RECT{196, 14, 310, 38}),
      Label("Observed measurement", RECT{12, 56, 190, 76}),
      Item(DlgItemKind::Edit, CDialog3::IDC_MEASUREMENT, "", RECT{196, 54, 310, 78}),
  };
  AddOkCancel(t, 12);
  return t;
}

DlgTemplate SegmentsTemplate() {
  DlgTemplate t{IDD_GEAR_SEGMENTS, "", "Tolerancja ewolwenty", 420, 150, {}};
  t.items = {
      Label("Dokładność profilu zęba zależy od liczby segmentów łuku użytych do symulacji krzywej ewolwenty.",
            RECT{12, 12, 310, 66}),
      Label("Wprowadź liczbę\nsegmentów łuku", RECT{12, 78, 150, 116}),
      Item(DlgItemKind::Edit, CDialog4::IDC_SEGMENTS, "", RECT{156, 84, 226, 108}),
      Item(DlgItemKind::Spin, CDialog4::IDC_SPIN, "", RECT{228, 84, 248, 108}, kShown),
  };
  AddOkCancel(t, 12);
  return t;
}

DlgTemplate AngleTemplate() {
  DlgTemplate t{IDD_GEAR_ANGLE, "", "Ząb pod kątem", 440, 130, {}};
  t.items = {
      Label("Określ dodatni kąt, przeciwny \ndo ruchu wskazówek zegara mierzony od 3 godziny do linii środkowej "
            "1-go zęba (lub wrębu)",
            RECT{12, 12, 330, 66}),
      Label("Kąt", RECT{12, 82, 60, 102}),
      Item(DlgItemKind::Edit, CAngleDlg::IDC_ANGLE, "", RECT{66, 80, 200, 104}),
  };
  AddOkCancel(t, 12);
  return t;
}

DlgTemplate UnitsTemplate() {
  DlgTemplate t{IDD_GEAR_UNITS, "", "Jednostki miary", 340, 110, {}};
  t.items = {
      Item(DlgItemKind::Group, 0, "Określ jednostki miary", RECT{12, 8, 230, 94}, kShown),
      Item(DlgItemKind::Radio, CUnitsDlg::IDC_MM, "Metryczne (mm).", RECT{24, 32, 220, 54}, kTab | WS_GROUP),
      Item(DlgItemKind::Radio, CUnitsDlg::IDC_INCH, "Imperialne (cale)", RECT{24, 60, 220, 82}),
  };
  AddOkCancel(t, 12);
  return t;
}

DlgTemplate FormatTemplate() {
  DlgTemplate t{IDD_GEAR_FORMAT, "", "Ekportuj jako ...", 520, 360, {}};
  // The headings first: the five radios must follow one another to be
  // one group.
  t.items = {
      Item(DlgItemKind::Group, 0, "Jakiego formatu chcesz użyć?", RECT{12, 8, 410, 348}, kShown),
      Label("Plik XML - eXtensible Markup Language\n\n(jest preferowanym formatem plików XML do importowania do "
            "innych plików, w tym plików CAD, CAM i EDM Tessaly)",
            RECT{24, 30, 400, 108}),
      Label("Skrypt VB programu CAD Tessaly", RECT{24, 148, 400, 168}),
      Label("Plik DXF programu AutoCAD", RECT{24, 240, 400, 260}),
      Item(DlgItemKind::Radio, 1011, "Rozszerzalny Język Znaczników (plik XML)", RECT{36, 110, 400, 132},
           kTab | WS_GROUP),
      Item(DlgItemKind::Radio, 1012, "Jako kontur (którego nie można edytować)", RECT{36, 172, 400, 194}),
      Item(DlgItemKind::Radio, 1013, "Jako część rysunku, który można edytować", RECT{36, 198, 400, 220}),
      Item(DlgItemKind::Radio, 1014, "Dane wyjściowe jako kompletny rysunek", RECT{36, 264, 400, 286}),
      Item(DlgItemKind::Radio, 1015, "Dane wyjściowe jako BLOCK", RECT{36, 290, 400, 312}),
  };
  AddOkCancel(t, 14);
  return t;
}

DlgTemplate PropertiesTemplate() {
  using P = CPropertiesDlg;
  DlgTemplate t{IDD_GEAR_PROPERTIES, "", "Właściwości", 460, 400, {}};
  t.items = {
      Label("Nazwa pliku", RECT{12, 16, 210, 36}),
      Item(DlgItemKind::Edit, P::IDC_FILE_NAME, "", RECT{216, 14, 448, 38}, kReadOnly),
      Label("Directory", RECT{12, 46, 210, 66}),
      Item(DlgItemKind::Edit, P::IDC_FOLDER, "", RECT{216, 44, 448, 68}, kReadOnly),
      Label("Notatka", RECT{12, 76, 170, 96}),
      Item(DlgItemKind::MultiEdit, P::IDC_NOTE, "", RECT{12, 98, 448, 190}),
      Label("Data pierwszgo utworzenia", RECT{12, 202, 210, 222}),
      Item(DlgItemKind::Edit, P::IDC_CREATED, "", RECT{216, 200, 448, 224}, kReadOnly),
      Label("Data modyfikacji", RECT{12, 232, 210, 252}),
      Item(DlgItemKind::Edit, P::IDC_MODIFIED_DATE, "", RECT{216, 230, 448, 254}, kReadOnly),
      Item(DlgItemKind::Group, 0, "Zmodyfikowano", RECT{12, 266, 240, 320}, kShown),
      Item(DlgItemKind::Check, P::IDC_MODIFIED, "Ten plik został zmodyfikowany", RECT{24, 288, 236, 310},
           kShown | WS_DISABLED),
      Item(DlgItemKind::Group, 0, "Jednostki miary", RECT{250, 266, 448, 320}, kShown),
      Item(DlgItemKind::Radio, P::IDC_INCH, "Cale", RECT{262, 288, 340, 310}, kShown | WS_GROUP),
      Item(DlgItemKind::Radio, P::IDC_MM, "mm", RECT{350, 288, 440, 310}, kShown),
      Item(DlgItemKind::DefButton, IDOK, "OK", RECT{280, 360, 360, 386}),
      Item(DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{368, 360, 448, 386}),
  };
  return t;
}

}  // namespace

void RegisterGearDialogs() {
  static const bool registered = [] {
    RegisterGearFieldMessages();
    for (const DlgTemplate& t : {ValueTemplate(), PairTemplate(), SpanTemplate(), SegmentsTemplate(), AngleTemplate(),
                                 UnitsTemplate(), FormatTemplate(), PropertiesTemplate()})
      RegisterDialogTemplate(t);
    return true;
  }();
  (void)registered;
}

// ---- CDialog1 ------------------------------------------------------------------

CDialog1::CDialog1(CWnd* pParent) : CDialog(IDD_GEAR_VALUE, pParent) {
  RegisterGearDialogs();
  MapNotify(IDC_VALUE, EN_KILLFOCUS, [this] { ReformatEditField(*this, IDC_VALUE, kGearLength); });
}

BOOL CDialog1::OnInitDialog() {
  SetDialogCaption(m_Title.GetString());
  return CDialog::OnInitDialog();
}

void CDialog1::DoDataExchange(CDataExchange* pDX) {
  DDX_Length(pDX, IDC_VALUE, m_Value);
  DDV_Length(pDX, m_Value, 0.0, 9999.0);
  if (m_Minimum != m_Maximum) DDV_Length(pDX, m_Value, m_Minimum, m_Maximum);
  DDX_Text(pDX, IDC_PROMPT, m_Prompt);
}

// ---- CDialog2 ------------------------------------------------------------------

CDialog2::CDialog2(CWnd* pParent) : CDialog(IDD_GEAR_PAIR, pParent) {
  RegisterGearDialogs();
  for (int id : {IDC_VALUE1, IDC_VALUE2})
    MapNotify(id, EN_KILLFOCUS, [this, id] { ReformatEditField(*this, id, kGearLength); });
}

BOOL CDialog2::OnInitDialog() {
  SetDialogCaption(m_Title.GetString());
  return CDialog::OnInitDialog();
}

void CDialog2::DoDataExchange(CDataExchange* pDX) {
  DDX_Length(pDX, IDC_VALUE1, m_Value1);
  DDV_Length(pDX, m_Value1, 0.0, 9999.0);
  if (m_Minimum1 != m_Maximum1) DDV_Length(pDX, m_Value1, m_Minimum1, m_Maximum1);
  DDX_Length(pDX, IDC_VALUE2, m_Value2);
  DDV_Length(pDX, m_Value2, 0.0, 9999.0);
  if (m_Minimum2 != m_Maximum2) DDV_Length(pDX, m_Value2, m_Minimum2, m_Maximum2);
  DDX_Text(pDX, IDC_PROMPT1, m_Prompt1);
  DDX_Text(pDX, IDC_PROMPT2, m_Prompt2);
}

// ---- CDialog3 ------------------------------------------------------------------

CDialog3::CDialog3(CWnd* pParent) : CDialog(IDD_GEAR_SPAN, pParent) {
  RegisterGearDialogs();
  MapNotify(IDC_MEASUREMENT, EN_KILLFOCUS, [this] { ReformatEditField(*this, IDC_MEASUREMENT, kGearLength); });
}

BOOL CDialog3::OnInitDialog() {
  SetDialogCaption(m_Title.GetString());
  return CDialog::OnInitDialog();
}

void CDialog3::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_COUNT, m_Count);
  if (m_MinCount != m_MaxCount) DDV_MinMaxInt(pDX, m_Count, m_MinCount, m_MaxCount);
  DDX_Length(pDX, IDC_MEASUREMENT, m_Measurement);
  if (m_MinMeasurement != m_MaxMeasurement) DDV_Length(pDX, m_Measurement, m_MinMeasurement, m_MaxMeasurement);
}

// ---- CDialog4 ------------------------------------------------------------------

CDialog4::CDialog4(CWnd* pParent) : CDialog(IDD_GEAR_SEGMENTS, pParent) {
  RegisterGearDialogs();
  MapMessage(WM_NOTIFY, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    const auto* nm = reinterpret_cast<const NMUPDOWN*>(lParam);
    if (static_cast<int>(wParam) == IDC_SPIN && nm && nm->hdr.code == UDN_DELTAPOS)
      SpinIntegerField(*this, IDC_SEGMENTS, SpinStep(nm->iDelta), 3, 200);
    return 0;
  });
}

void CDialog4::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SEGMENTS, m_Segments);
  DDV_MinMaxInt(pDX, m_Segments, 3, 150);
}

// ---- CAngleDlg -----------------------------------------------------------------

CAngleDlg::CAngleDlg(CWnd* pParent) : CDialog(IDD_GEAR_ANGLE, pParent) {
  RegisterGearDialogs();
  MapNotify(IDC_ANGLE, EN_KILLFOCUS, [this] { ReformatEditField(*this, IDC_ANGLE, kGearAngle); });
}

void CAngleDlg::DoDataExchange(CDataExchange* pDX) { DDX_Angle(pDX, IDC_ANGLE, m_Angle); }

// ---- CUnitsDlg -----------------------------------------------------------------

CUnitsDlg::CUnitsDlg(CWnd* pParent) : CDialog(IDD_GEAR_UNITS, pParent) {
  RegisterGearDialogs();
  MapCommand(IDC_MM, [this] { m_Units = 1; });
  MapCommand(IDC_INCH, [this] { m_Units = 2; });
}

BOOL CUnitsDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  CheckDlgButton(m_Units == 1 ? IDC_MM : IDC_INCH, 1);
  return result;
}

// ---- CFormatDlg ----------------------------------------------------------------

CFormatDlg::CFormatDlg(CWnd* pParent) : CDialog(IDD_GEAR_FORMAT, pParent) { RegisterGearDialogs(); }

BOOL CFormatDlg::OnInitDialog() {
  if (m_Choice == -1) m_Choice = 0;
  return CDialog::OnInitDialog();
}

void CFormatDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_FIRST, m_Choice); }

// ---- CPropertiesDlg ------------------------------------------------------------

CPropertiesDlg::CPropertiesDlg(CWnd* pParent) : CDialog(IDD_GEAR_PROPERTIES, pParent) {
  RegisterGearDialogs();
  MapNotify(IDC_NOTE, EN_CHANGE, [this] { m_NoteChanged = TRUE; });
}

BOOL CPropertiesDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  CheckDlgButton(IDC_INCH, m_Units == 2 ? 1 : 0);
  CheckDlgButton(IDC_MM, m_Units == 1 ? 1 : 0);
  // Filling the note was no edit.
  m_NoteChanged = FALSE;
  return result;
}

void CPropertiesDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_FILE_NAME, m_FileName);
  DDX_Text(pDX, IDC_FOLDER, m_Folder);
  DDX_Text(pDX, IDC_NOTE, m_Note);
  DDX_Text(pDX, IDC_CREATED, m_Created);
  DDX_Text(pDX, IDC_MODIFIED_DATE, m_ModifiedDate);
  DDX_Check(pDX, IDC_MODIFIED, m_Modified);
}

}  // namespace zovor
