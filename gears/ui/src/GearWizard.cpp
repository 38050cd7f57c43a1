#include "gearsui/GearWizard.h"

#include <cmath>

#include "core/DataExchange.h"
#include "forms/DialogHelpers.h"
#include "gears/GearDesigner.h"
#include "gearsdoc/GearFields.h"

namespace zovor {

namespace {

constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;

DlgItemTemplate Item(DlgItemKind kind, int id, const char* text, RECT rect, DWORD style = kTab) {
  return DlgItemTemplate{kind, static_cast<UINT>(id), text, rect, style};
}

DlgItemTemplate Label(const char* text, RECT rect) { return Item(DlgItemKind::Static, 0, text, rect, kShown); }

// The method radios of page 1 and the codes they set, in their order.
struct Method {
  int id;
  const char* text;
  int code;
};
constexpr Method kMethods[] = {
    {1011, "Określ Moduł (m) i liczbę zębów", kGivenModule | kGivenTeeth},
    {1012, "Określ Diametral Pitch i liczbę zębów", kGivenDiametralPitch | kGivenTeeth},
    {1013, "Określ Moduł (m) i Średnicę podziałową", kGivenModule | kGivenPitchDiameter},
    {1014, "Określ liczbę zębów i Średnicę podziałową", kGivenTeeth | kGivenPitchDiameter},
    {1017, "Określ Diametral Pitch i średnicę podziałową okręgu", kGivenDiametralPitch | kGivenPitchDiameter},
    {1018, "Określ Circular Pitch i liczbę zębów", kGivenCircularPitch | kGivenTeeth},
    {1019, "Określ Circular Pitch i średnicę podziałową okręgu", kGivenCircularPitch | kGivenPitchDiameter},
};

DlgTemplate MethodTemplate() {
  DlgTemplate t{IDD_GEAR_WIZARD_METHOD, "", "Metoda", 480, 360, {}};
  t.items = {
      Label("Nowy profil koła zębatego: wybierz jednostki miary i parę wartości, od których zacznie się "
            "konstrukcja. Pozostałe wartości zostaną z nich wyliczone.",
            RECT{12, 8, 468, 50}),
      Item(DlgItemKind::Group, 0, "Jednostki miary", RECT{12, 56, 468, 108}, kShown),
      Item(DlgItemKind::Radio, CToothDesignPage1::IDC_MM, "Metryczne - mm", RECT{28, 78, 220, 100}, kTab | WS_GROUP),
      Item(DlgItemKind::Radio, CToothDesignPage1::IDC_INCH, "Cale", RECT{240, 78, 440, 100}),
      Item(DlgItemKind::Group, 0, "Określ, w jaki sposób zdefiniujesz podstawowe dane", RECT{12, 118, 468, 350},
           kShown),
  };
  int top = 142;
  bool first = true;
  for (const Method& m : kMethods) {
    t.items.push_back(Item(DlgItemKind::Radio, m.id, m.text, RECT{28, top, 460, top + 24}, first ? kTab | WS_GROUP : kTab));
    first = false;
    top += 29;
  }
  return t;
}

DlgTemplate DesignTemplate() {
  using P = CToothDesignPage2;
  DlgTemplate t{IDD_GEAR_WIZARD_DESIGN, "", "Konstrukcja podstawowa", 480, 320, {}};
  const struct {
    int id;
    const char* label;
  } fields[] = {{P::IDC_PRESSURE_ANGLE, "Kąt przyporu"},    {P::IDC_MODULE, "Moduł nominalny"},
                {P::IDC_DIAMETRAL_PITCH, "Diametral Pitch"}, {P::IDC_CIRCULAR_PITCH, "Circular Pitch"},
                {P::IDC_TEETH, "Liczba zębów"},              {P::IDC_PITCH_DIAMETER, "Średnica podziałowa"}};
  int top = 12;
  for (const auto& f : fields) {
    t.items.push_back(Label(f.label, RECT{12, top + 3, 170, top + 23}));
    t.items.push_back(Item(DlgItemKind::Edit, f.id, "", RECT{176, top, 316, top + 24}));
    top += 34;
  }
  const struct {
    const char* group;
    int width, first, second;
    const char* one;
    const char* two;
  } groups[] = {{"Typ przekładni", 130, P::IDC_GEAR, P::IDC_RACK, "Koło", "Listwa"},
                {"Wewnętrzna lub Zewnętrzna", 200, P::IDC_INTERNAL, P::IDC_EXTERNAL, "Wewnętrzna", "Zewnętrzna"},
                {"Wyświetl", 118, P::IDC_TOOTH, P::IDC_GAP, "Ząb", "Wrąb"}};
  top = 222;
  int left = 12;
  for (const auto& g : groups) {
    const int right = left + g.width;
    t.items.push_back(Item(DlgItemKind::Group, 0, g.group, RECT{left, top, right, top + 86}, kShown));
    t.items.push_back(
        Item(DlgItemKind::Radio, g.first, g.one, RECT{left + 12, top + 24, right - 8, top + 46}, kTab | WS_GROUP));
    t.items.push_back(Item(DlgItemKind::Radio, g.second, g.two, RECT{left + 12, top + 52, right - 8, top + 74}));
    left = right + 8;
  }
  return t;
}

void RegisterWizardPages() {
  static const bool registered = [] {
    RegisterGearFieldMessages();
    RegisterDialogTemplate(MethodTemplate());
    RegisterDialogTemplate(DesignTemplate());
    return true;
  }();
  (void)registered;
}

// Which edits of page 2 a code enables: module, teeth, diametral pitch,
// pitch diameter, circular pitch.
struct PairEdits {
  bool module, teeth, diametralPitch, pitchDiameter, circularPitch;
};

PairEdits EditsForCode(int code) {
  const bool circular = (code & kGivenCircularPitch) != 0;
  return PairEdits{(code & kGivenModule) != 0, (code & kGivenTeeth) != 0, (code & kGivenDiametralPitch) != 0,
                   (code & kGivenPitchDiameter) != 0, circular};
}

// The edit of the pitch the user typed: a module refused after resolving
// is its fault.
int TypedPitchControl(int code) {
  if (code & kGivenDiametralPitch) return CToothDesignPage2::IDC_DIAMETRAL_PITCH;
  if (code & kGivenCircularPitch) return CToothDesignPage2::IDC_CIRCULAR_PITCH;
  if (code & kGivenModule) return CToothDesignPage2::IDC_MODULE;
  return CToothDesignPage2::IDC_PITCH_DIAMETER;
}

}  // namespace

int MethodRadioForCode(int code) {
  if (code & kGivenCircularPitch) return 0;
  for (const Method& m : kMethods)
    if (m.code == code) return m.id;
  return 0;
}

// ---- page 1 ----------------------------------------------------------------------

CToothDesignPage1::CToothDesignPage1(CGearsPropertySheet& sheet)
    : CPropertyPage(IDD_GEAR_WIZARD_METHOD), m_Sheet(sheet) {
  RegisterWizardPages();
  for (const int units : {1, 2}) {
    MapCommand(units == 1 ? IDC_MM : IDC_INCH, [this, units] {
      m_Sheet.m_Values.units = units;
      SetGearDisplayFormat(units);
    });
  }
  for (const Method& m : kMethods) {
    const int code = m.code;
    MapCommand(m.id, [this, code] { m_Sheet.m_Values.code = code; });
  }
}

BOOL CToothDesignPage1::OnSetActive() {
  CPropertyPage::OnSetActive();
  m_Sheet.SetWizardButtons(PSWIZB_NEXT);
  const int units = m_Sheet.m_Values.units == 2 ? 2 : 1;
  CheckDlgButton(IDC_MM, units == 1 ? 1 : 0);
  CheckDlgButton(IDC_INCH, units == 2 ? 1 : 0);
  SetGearDisplayFormat(units);
  const int checked = MethodRadioForCode(m_Sheet.m_Values.code);
  for (const Method& m : kMethods) CheckDlgButton(m.id, m.id == checked ? 1 : 0);
  return TRUE;
}

// ---- page 2 ----------------------------------------------------------------------

CToothDesignPage2::CToothDesignPage2(CGearsPropertySheet& sheet)
    : CPropertyPage(IDD_GEAR_WIZARD_DESIGN), m_Sheet(sheet) {
  RegisterWizardPages();
  for (int id : {IDC_MODULE, IDC_TEETH, IDC_DIAMETRAL_PITCH, IDC_PITCH_DIAMETER})
    MapNotify(id, EN_KILLFOCUS, [this] { OnLeaveNumber(); });
  GearWizardValues& v = m_Sheet.m_Values;
  MapCommand(IDC_GEAR, [&v] { v.gearFlag = 1; });
  MapCommand(IDC_RACK, [&v] { v.gearFlag = 0; });
  MapCommand(IDC_INTERNAL, [&v] { v.externalFlag = 0; });
  MapCommand(IDC_EXTERNAL, [&v] { v.externalFlag = 1; });
  MapCommand(IDC_TOOTH, [&v] { v.toothFlag = 1; });
  MapCommand(IDC_GAP, [&v] { v.toothFlag = 0; });
}

BOOL CToothDesignPage2::OnSetActive() {
  CPropertyPage::OnSetActive();
  m_Sheet.SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  const PairEdits on = EditsForCode(m_Sheet.m_Values.code);
  EnableDlgItem(*this, IDC_MODULE, on.module);
  EnableDlgItem(*this, IDC_TEETH, on.teeth);
  EnableDlgItem(*this, IDC_DIAMETRAL_PITCH, on.diametralPitch);
  EnableDlgItem(*this, IDC_PITCH_DIAMETER, on.pitchDiameter);
  EnableDlgItem(*this, IDC_CIRCULAR_PITCH, on.circularPitch);
  ShowFlags();
  return TRUE;
}

void CToothDesignPage2::ShowFlags() {
  const GearWizardValues& v = m_Sheet.m_Values;
  CheckDlgButton(IDC_GEAR, v.gearFlag ? 1 : 0);
  CheckDlgButton(IDC_RACK, v.gearFlag ? 0 : 1);
  CheckDlgButton(IDC_INTERNAL, v.externalFlag ? 0 : 1);
  CheckDlgButton(IDC_EXTERNAL, v.externalFlag ? 1 : 0);
  CheckDlgButton(IDC_TOOTH, v.toothFlag ? 1 : 0);
  CheckDlgButton(IDC_GAP, v.toothFlag ? 0 : 1);
}

BOOL CToothDesignPage2::OnWizardFinish() { return UpdateData(TRUE); }

void CToothDesignPage2::DoDataExchange(CDataExchange* pDX) {
  GearWizardValues& v = m_Sheet.m_Values;
  if (!pDX->m_bSaveAndValidate) {
    m_PressureAngle = v.pressureAngle;
    m_Module = v.module;
    m_DiametralPitch = v.diametralPitch;
    m_CircularPitch = v.circularPitch;
    m_PitchDiameter = v.pitchDiameter;
    m_Teeth = v.teeth;
  }
  DDX_Angle(pDX, IDC_PRESSURE_ANGLE, m_PressureAngle);
  DDV_Angle(pDX, m_PressureAngle, 5.0, 45.0);
  DDX_Module(pDX, IDC_MODULE, m_Module);
  DDV_Module(pDX, m_Module, 0.1, 125.0);
  DDX_Text(pDX, IDC_TEETH, m_Teeth);
  DDV_MinMaxInt(pDX, m_Teeth, 3, 9999);
  DDX_Pitch(pDX, IDC_DIAMETRAL_PITCH, m_DiametralPitch);
  DDX_Length(pDX, IDC_PITCH_DIAMETER, m_PitchDiameter);
  DDV_Length(pDX, m_PitchDiameter, 0.0, 125000.0);
  DDX_Length(pDX, IDC_CIRCULAR_PITCH, m_CircularPitch);
  if (!pDX->m_bSaveAndValidate) return;

  double module = m_Module, diametralPitch = m_DiametralPitch, circularPitch = m_CircularPitch;
  double pitchDiameter = m_PitchDiameter;
  int32_t teeth = m_Teeth;
  ResolvePitch(v.code, module, diametralPitch, circularPitch, pitchDiameter, teeth);
  // A pair that cannot make a gear (a pitch diameter or a pitch of 0)
  // derives no tooth count or no module: refused where it was typed.
  if (teeth < 3 || teeth > 9999) {
    pDX->PrepareEditCtrl(IDC_PITCH_DIAMETER);
    FailExchange(pDX, IDS_GEAR_VALUE_RANGE, "3", "9999");
  }
  if (!std::isfinite(module) || !(module > 0.0)) {
    pDX->PrepareEditCtrl(TypedPitchControl(v.code));
    FailExchange(pDX, IDS_GEAR_BAD_LENGTH);
  }
  m_Module = v.module = module;
  m_DiametralPitch = v.diametralPitch = diametralPitch;
  m_CircularPitch = v.circularPitch = circularPitch;
  m_PitchDiameter = v.pitchDiameter = pitchDiameter;
  m_Teeth = v.teeth = teeth;
  v.pressureAngle = m_PressureAngle;
}

void CToothDesignPage2::OnLeaveNumber() {
  // The message box of a refused value takes the focus too; a page going
  // out of sight (Back, the end of the wizard) reads nothing.
  if (m_bLeaving || !IsWindow() || !IsWindowVisible()) return;
  m_bLeaving = true;
  const int next = GetFocusItem();
  if (UpdateData(TRUE)) {
    GearWizardValues& v = m_Sheet.m_Values;
    ResolvePitch(v.code, v.module, v.diametralPitch, v.circularPitch, v.pitchDiameter, v.teeth);
    UpdateData(FALSE);
    if (next != 0) FocusItem(next, false);
  }
  m_bLeaving = false;
}

// ---- the sheet ---------------------------------------------------------------------

CGearsPropertySheet::CGearsPropertySheet(CWnd* pParent)
    : CPropertySheet("Gear Design", pParent), m_Page1(*this), m_Page2(*this) {
  m_psh.dwFlags &= ~PSH_HASHELP;
  m_Page1.m_psp.dwFlags &= ~PSP_HASHELP;
  m_Page2.m_psp.dwFlags &= ~PSP_HASHELP;
  SetWizardMode();
  AddPage(&m_Page1);
  AddPage(&m_Page2);
}

}  // namespace zovor
