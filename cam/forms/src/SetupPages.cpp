#include "forms/SetupPages.h"

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/NcForm.h"
#include "forms/NumberFields.h"
#include "forms/RecordedPages.h"
#include "model/UnitFormat.h"

namespace {

using millforms::Box;
using millforms::Control;
using millforms::Field;
using millforms::Frame;
using millforms::Option;
using millforms::PageTemplate;
using millforms::PickButton;
using millforms::Text;

constexpr RadioValues kMachineRadios = {{1075, 1}, {1083, 2}};
constexpr RadioValues kUnitRadios = {{1085, 1}, {1086, 0}};
constexpr RadioValues kRadiusRadios = {{1087, 1}, {1088, 0}};
// The turning-only controls of the machine page.
constexpr int kTurningControls[] = {1063, 1087, 1088, 1102, 1035};

void RegisterSetupMessages() {
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
      "34004 \"Konfiguracja maszyny\"\n"
      "33490 \"Przepraszamy, ta wersja Tessaly obsługuje tylko Frezowanie i Toczenie\"\n"
      "33645 \"The Toolchange Z value, Safe position Z value, and the Clearance plane height \\nshould all be "
      "greater than zero.\\n\\n(If you need to program negative values, open View/Preferences and goto the Z "
      "planes tab)\"\n"
      "33655 \"The feed change plane must be greater than zero\"\n"
      "34463 \"The Tool change Z position should normally be greater than the Clearance plane Z position\\nand "
      "greater than the Feed change plane Z position.\\n\\nYou should check that your post-processor produces "
      "acceptable output with these values.\\n\\nDo you want to continue with these values ?\"\n");
}

DlgItemTemplate Label(UINT id, const char* text, int x, int y, int w) {
  DlgItemTemplate t = Text(text, x, y, w);
  t.id = id;
  return t;
}

std::vector<DlgTemplate> SetupTemplates() {
  DlgItemTemplate extra = Control(DlgItemKind::MultiEdit, 1042, "", 14, 14, 440, 300);
  return {
      PageTemplate(IDD_SETUP_MACHINE, "Rodzaj obrabiarki",
                   {Frame("Wybierz obrabiarkę", 10, 6, 450, 86), Option(1075, "Frezarka", 24, 30, 400, true),
                    Option(1083, "Tokarka dwie lub cztery osie", 24, 58, 400),
                    Frame("Jednostki miary", 10, 100, 450, 86), Option(1085, "Cale", 24, 124, 400, true),
                    Option(1086, "Milimetry", 24, 152, 400), Frame("Tylko toczenie", 10, 194, 450, 124),
                    Option(1087, "Użyj do programowania Promienia", 24, 218, 400, true),
                    Option(1088, "Użyj do programowania Średnicy", 24, 246, 400),
                    Label(1102, "Rysunek konika", 24, 282, 140),
                    Control(DlgItemKind::ComboEdit, 1035, "", 170, 280, 270, 26)}),
      PageTemplate(IDD_SETUP_TOOLCHANGE, "Wymiana narzędzia",
                   {Box(1024, "Zatrzymaj wrzeciono przed zmianą narzędzia", 14, 8, 440),
                    Box(1027, "Wyłącz chłodziwo przed zmianą narzędzia", 14, 34, 440),
                    Frame("Pozycja wymiany narzędzia", 10, 62, 220, 120), Text("X", 20, 86, 30), Field(1042, 60, 84),
                    Text("Y", 20, 118, 30), Field(1053, 60, 116), Text("Z", 20, 150, 30), Field(1054, 60, 148),
                    Frame("Bezpieczna pozycja (Wyjściowa)", 240, 62, 220, 120), Text("X", 250, 86, 30),
                    Field(1055, 290, 84), Text("Y", 250, 118, 30), Field(1056, 290, 116), Text("Z", 250, 150, 30),
                    Field(1057, 290, 148), Frame("Płaszczyzna wycofania", 10, 190, 220, 60), Field(1058, 60, 214),
                    Frame("Płaszczyzna zmiany posuwu", 240, 190, 220, 60), Field(1059, 290, 214),
                    Box(1029, "Obniż do Płaszczyzny wycofania po zmianie narzędzia.", 14, 262, 440),
                    Box(1028, "Wycofaj do Płaszczyzny wycofania przed zmianą narzędzia", 14, 288, 440),
                    Box(1030, "Zignoruj pozycję zmiany narzędzia XY", 14, 314, 440)}),
      PageTemplate(IDD_SETUP_TURRETS, "Wymiana narzędzia",
                   {Box(1024, "Zatrzymaj wrzeciono przed zmianą narzędzia", 14, 8, 440),
                    Box(1027, "Wyłącz chłodziwo przed zmianą narzędzia", 14, 34, 440),
                    Frame("Rear Turret Tool change / Safe (Home) position", 10, 62, 450, 60), Text("Z", 20, 86, 30),
                    Field(1042, 50, 84), Text("X", 240, 86, 30), Field(1053, 270, 84),
                    Frame("Front Turret Tool change / Safe (Home) position", 10, 130, 450, 60),
                    Text("Z", 20, 154, 30), Field(1055, 50, 152), Text("X", 240, 154, 30), Field(1056, 270, 152),
                    Frame("Odległość wycofania w cyklach stałych", 10, 198, 450, 60), Field(1059, 20, 222),
                    Frame("Obroty wrzeciona", 10, 266, 450, 60), Field(1054, 20, 290)}),
      PageTemplate(IDD_SETUP_PROGRAM, "Identyfikator Programu",
                   {Text("Wprowadź numer części lub Identyfikator", 14, 14, 440), Field(1042, 14, 40, 440),
                    Text("Wprowadź numer programu NC", 14, 84, 440), Field(1053, 14, 110, 180),
                    Control(DlgItemKind::Spin, 1093, "", 194, 110, 18, 24)}),
      PageTemplate(IDD_SETUP_ORIGIN, "Początek",
                   {Frame("Punkt początkowy NC ", 10, 6, 300, 106), Label(1002, "X", 20, 28, 30), Field(1042, 56, 26),
                    Label(1003, "Y", 20, 56, 30), Field(1053, 56, 54), Label(1004, "Z", 20, 84, 30),
                    Field(1054, 56, 82), PickButton(1008, 200, 26), Text("Work Offset Register", 14, 124, 200),
                    Field(1055, 220, 122, 70), Control(DlgItemKind::Spin, 1093, "", 290, 122, 18, 24),
                    Box(1024,
                        "Wyrównaj punkt początkowy geometrii \nz nowym punktem początkowym NC \ni zresetuj punkt "
                        "początkowy NC do 0, 0, 0",
                        14, 152, 440, 56),
                    Frame("Fixture aligment", 10, 212, 450, 100),
                    Box(1027, "Apply fixture axis rotation", 20, 236, 240), Field(1056, 300, 234),
                    Box(1028, "Apply fixture axis translation", 20, 272, 240), Field(1057, 270, 270, 90),
                    Field(1058, 364, 270, 90)}),
      PageTemplate(IDD_SETUP_EXTRA, "Informacje dodatkowe", {extra}),
      PageTemplate(IDD_SETUP_TOLERANCE, "Tolerancja wektora",
                   {Text("Tolerancja wektora", 14, 16, 200), Field(1042, 220, 14)}),
  };
}

// ---- machine type and units -------------------------------------------------------

class CSetupPage0 : public CNcForm {
 public:
  CSetupPage0(CDialogItems& items, CSetupSheetFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    Items().ResetItemStrings(1035);
    Items().AddItemString(1035, "");
    for (const CString& name : m_f.tailstockDrawings) Items().AddItemString(1035, name.GetString());
    int selection = 0;
    if (!m_f.strTailstockDrawing.IsEmpty()) {
      const int found = Items().FindItemStringPrefix(1035, 0, m_f.strTailstockDrawing.GetString());
      if (found > 0) selection = found;
    }
    Items().SetItemSelection(1035, selection);
    if (m_f.nMachineType == 0) m_f.nMachineType = 1;
    return CNcForm::OnInitDialog();
  }

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    MarkRadios();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && (id == 1075 || id == 1083)) {
      const int type = id == 1075 ? 1 : 2;
      if (m_f.nMachineType != type) {
        const bool milling = type == 1;
        SendToSheet(milling ? WM_SHEET_SHOWPAGE : WM_SHEET_HIDEPAGE, static_cast<uintptr_t>(m_f.nMillingPage));
        SendToSheet(milling ? WM_SHEET_HIDEPAGE : WM_SHEET_SHOWPAGE, static_cast<uintptr_t>(m_f.nTurningPage));
        for (int control : kTurningControls) EnableAndShowDlgItem(Items(), control, milling ? FALSE : TRUE);
        m_f.bMillingShown = milling ? 1 : 0;
        m_f.nMachineType = type;
        SetModified();
      }
      MarkRadios();
      return TRUE;
    }
    if (code == BN_CLICKED && (id == 1085 || id == 1086)) {
      m_f.nUnits = id == 1085 ? 1 : 0;
      MarkRadios();
      if (m_f.onUnits) m_f.onUnits(m_f.nUnits);
      return TRUE;
    }
    if (code == BN_CLICKED && (id == 1087 || id == 1088)) {
      m_f.nRadiusProgramming = id == 1087 ? 1 : 0;
      MarkRadios();
      if (m_f.onRadiusProgramming) m_f.onRadiusProgramming(m_f.nRadiusProgramming);
      return TRUE;
    }
    if (id == 1035 && code == CBN_SELCHANGE) {
      const int selection = Items().GetItemSelection(1035);
      m_f.strTailstockDrawing = selection >= 0 ? Items().GetItemString(1035, selection) : Items().GetItemText(1035);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnKillActive() override { return CheckType() && CNcForm::OnKillActive(); }
  BOOL OnApply() override {
    if (!CheckType()) return FALSE;
    SetModified(false);
    return TRUE;
  }

 private:
  bool CheckType() {
    if (m_f.nMachineType == 1 || m_f.nMachineType == 2) return true;
    ShowErrorMessage(IDS_SETUP_MILL_TURN_ONLY);
    return false;
  }
  void MarkRadios() {
    CheckRadioValue(Items(), kMachineRadios, m_f.nMachineType);
    CheckRadioValue(Items(), kUnitRadios, m_f.nUnits);
    CheckRadioValue(Items(), kRadiusRadios, m_f.nRadiusProgramming ? 1 : 0);
  }
  CSetupSheetFields& m_f;
};

// ---- tool change of a milling machine ----------------------------------------------

class CSetupPage1 : public CNcForm {
 public:
  CSetupPage1(CDialogItems& items, CSetupSheetFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == EN_KILLFOCUS) {
      // The safe position follows the tool-change position.
      switch (id) {
        case 1042: case 1053: case 1054:
          ReformatEditField(Items(), static_cast<int>(id), kKindLength);
          CopyEditField(Items(), static_cast<int>(id), id == 1042 ? 1055 : static_cast<int>(id) + 3, kKindLength);
          return TRUE;
        case 1055: case 1056: case 1057: case 1058: case 1059:
          ReformatEditField(Items(), static_cast<int>(id), kKindLength);
          return TRUE;
        default:
          break;
      }
    }
    if (code == EN_CHANGE) {
      if (id == 1054 || id == 1057 || id == 1058) m_f.bZEdited = 1;
      if ((id >= 1053 && id <= 1059) || id == 1042) SetModified();
    }
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnApply() override {
    double changeZ = 0.0, safeZ = 0.0, retract = 0.0, feed = 0.0;
    GetLengthField(Items(), 1054, changeZ);
    GetLengthField(Items(), 1057, safeZ);
    GetLengthField(Items(), 1058, retract);
    GetLengthField(Items(), 1059, feed);
    if (!m_f.bNegativeZplane && (retract < 0.0 || changeZ < 0.0 || safeZ < 0.0)) {
      ShowErrorMessage(IDS_SETUP_Z_POSITIVE);
      return FALSE;
    }
    if (feed <= 0.0) {
      ShowErrorMessage(IDS_SETUP_FEED_PLANE);
      return FALSE;
    }
    if (retract >= changeZ && m_f.bZEdited) {
      m_f.bZEdited = 0;
      if (AskQuestion(IDS_SETUP_TOOLCHANGE_Z, MB_YESNO) != IDYES) return FALSE;
    }
    return UpdateData(TRUE);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.bStopSpindle);
    DDX_Check(pDX, 1027, m_f.bCoolantOff);
    DDX_Length(pDX, 1042, m_f.toolChange.x);
    DDX_Length(pDX, 1053, m_f.toolChange.y);
    DDX_Length(pDX, 1054, m_f.toolChange.z);
    DDX_Length(pDX, 1055, m_f.safe.x);
    DDX_Length(pDX, 1056, m_f.safe.y);
    DDX_Length(pDX, 1057, m_f.safe.z);
    DDX_Length(pDX, 1058, m_f.dRetractPlane);
    DDX_Length(pDX, 1059, m_f.dFeedPlane);
    DDX_Check(pDX, 1029, m_f.bLowerAfter);
    DDX_Check(pDX, 1028, m_f.bRetractBefore);
    DDX_Check(pDX, 1030, m_f.bIgnoreXY);
  }

 private:
  CSetupSheetFields& m_f;
};

// ---- turrets of a lathe --------------------------------------------------------------

class CSetupPage1T : public CNcForm {
 public:
  CSetupPage1T(CDialogItems& items, CSetupSheetFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == EN_KILLFOCUS) {
      // The front turret follows the rear one.
      switch (id) {
        case 1042:
          ReformatEditField(Items(), 1042, kKindLength);
          CopyEditField(Items(), 1042, 1055, kKindLength);
          return TRUE;
        case 1053:
          ReformatEditField(Items(), 1053, kKindXValue);
          CopyEditField(Items(), 1053, 1056, kKindXValue);
          return TRUE;
        case 1055: case 1059:
          ReformatEditField(Items(), static_cast<int>(id), kKindLength);
          return TRUE;
        case 1056:
          ReformatEditField(Items(), 1056, kKindXValue);
          return TRUE;
        case 1054:
          ReformatEditField(Items(), 1054, kKindSpindleSpeed);
          return TRUE;
        default:
          break;
      }
    }
    if (code == EN_CHANGE && (id == 1042 || (id >= 1053 && id <= 1056) || id == 1059)) SetModified();
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnApply() override {
    double retract = 0.0;
    GetLengthField(Items(), 1059, retract);
    if (retract < 0.0) {
      ShowErrorMessage(IDS_SETUP_Z_POSITIVE);
      return FALSE;
    }
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.bStopSpindle);
    DDX_Check(pDX, 1027, m_f.bCoolantOff);
    DDX_Length(pDX, 1059, m_f.dRetractDistance);
    DDV_Length(pDX, &m_f.dRetractDistance, 0.0, 100.0);
    DDX_Length(pDX, 1042, m_f.dRearZ);
    DDX_Length(pDX, 1055, m_f.dFrontZ);
    DDX_Diameter(pDX, 1056, m_f.dFrontX);
    DDX_Diameter(pDX, 1053, m_f.dRearX);
    DDX_Spindle(pDX, 1054, m_f.dMaxSpindle);
    DDV_Spindle(pDX, &m_f.dMaxSpindle, 0.0, 25000.0);
  }

 private:
  CSetupSheetFields& m_f;
};

// ---- program identifier ----------------------------------------------------------------

class CSetupPage3 : public CNcForm {
 public:
  CSetupPage3(CDialogItems& items, CSetupSheetFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnNotify(UINT id, int code, int value) override {
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    IncrementEditIntFromZero(Items(), 1053, SpinStep(value));
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.strPartId);
    DDX_Text(pDX, 1053, m_f.nProgramNumber);
    DDV_MinMaxUInt(pDX, m_f.nProgramNumber, 0u, 4294967295u);
  }

 private:
  CSetupSheetFields& m_f;
};

// ---- origin and fixture alignment --------------------------------------------------------

class CSetupPage4 : public CNcForm {
 public:
  CSetupPage4(CDialogItems& items, CSetupSheetFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    const BOOL milling = m_f.bMillingShown ? TRUE : FALSE;
    EnableAndShowDlgItem(Items(), 1004, milling);
    EnableAndShowDlgItem(Items(), 1054, milling);
    if (!milling) {
      // Lathe coordinates: Z along the axis, X across it.
      Items().SetItemText(1002, "Z");
      Items().SetItemText(1003, "X");
    }
    Items().SetItemImage(1008, IDB_PICK);
    ShowFixtureFields();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && id == 1027) {
      m_f.bRotate = !m_f.bRotate;
      ShowFixtureFields();
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1028) {
      m_f.bTranslate = !m_f.bTranslate;
      ShowFixtureFields();
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1008) {
      millforms::PickOnScreen(*this, m_f.nPickCode, kSetupOriginPick);
      return TRUE;
    }
    millforms::ReformatOnLeave(Items(), id, code, {1042, 1053, 1054, 1057, 1058}, {1056});
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    IncrementEditIntFromZero(Items(), 1055, -value);
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.start.x);
    DDX_Length(pDX, 1053, m_f.start.y);
    DDX_Length(pDX, 1054, m_f.start.z);
    DDX_Text(pDX, 1055, m_f.nWorkOffset);
    DDV_MinMaxInt(pDX, m_f.nWorkOffset, 0, 10);
    DDX_Check(pDX, 1024, m_f.bAlign);
    DDX_Check(pDX, 1027, m_f.bRotate);
    DDX_Angle(pDX, 1056, m_f.dAngle);
    DDX_Check(pDX, 1028, m_f.bTranslate);
    DDX_Length(pDX, 1057, m_f.dTranslateX);
    DDX_Length(pDX, 1058, m_f.dTranslateY);
  }

 private:
  void ShowFixtureFields() {
    EnableAndShowDlgItem(Items(), 1056, m_f.bRotate ? TRUE : FALSE);
    EnableAndShowDlgItem(Items(), 1057, m_f.bTranslate ? TRUE : FALSE);
    EnableAndShowDlgItem(Items(), 1058, m_f.bTranslate ? TRUE : FALSE);
  }
  CSetupSheetFields& m_f;
};

// ---- extra blocks and vector tolerance -------------------------------------------------

class CSetupPage5 : public CNcForm {
 public:
  CSetupPage5(CDialogItems& items, CSetupSheetFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1042, m_f.strExtraBlocks); }

 private:
  CSetupSheetFields& m_f;
};

class CSetupPage7 : public CNcForm {
 public:
  CSetupPage7(CDialogItems& items, CSetupSheetFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnCommand(UINT id, UINT code) override {
    millforms::ReformatOnLeave(Items(), id, code, {1042});
    return CNcForm::OnCommand(id, code);
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.dVectorTolerance);
    DDV_Length(pDX, &m_f.dVectorTolerance, 0.001, 10.0);
  }

 private:
  CSetupSheetFields& m_f;
};

}  // namespace

void RegisterSetupForms() {
  static const bool done = [] {
    RegisterSetupMessages();
    EnsureNumberFieldStrings();
    for (const DlgTemplate& t : SetupTemplates()) RegisterDialogTemplate(t);
    using F = CSetupSheetFields;
    RegisterNcFormClass<CSetupPage0, F>(IDD_SETUP_MACHINE);
    RegisterNcFormClass<CSetupPage1, F>(IDD_SETUP_TOOLCHANGE);
    RegisterNcFormClass<CSetupPage1T, F>(IDD_SETUP_TURRETS);
    RegisterNcFormClass<CSetupPage3, F>(IDD_SETUP_PROGRAM);
    RegisterNcFormClass<CSetupPage4, F>(IDD_SETUP_ORIGIN);
    RegisterNcFormClass<CSetupPage5, F>(IDD_SETUP_EXTRA);
    RegisterNcFormClass<CSetupPage7, F>(IDD_SETUP_TOLERANCE);
    CNcSheetInfo sheet{IDS_SETUP_SHEET, {std::begin(F::kPages), std::end(F::kPages)}};
    // One tool-change page: the milling one or the turrets of a lathe.
    sheet.pageShown = [](const CNcDialogFields& fields, UINT page) {
      const auto* f = dynamic_cast<const F*>(&fields);
      const bool milling = !f || f->bMillingShown;
      if (page == IDD_SETUP_TOOLCHANGE) return milling;
      if (page == IDD_SETUP_TURRETS) return !milling;
      return true;
    };
    sheet.startPage = [](const CNcDialogFields& fields) -> UINT {
      const auto* f = dynamic_cast<const F*>(&fields);
      return f && f->nStartPage > 0 && f->nStartPage < static_cast<int>(std::size(F::kPages)) ? F::kPages[f->nStartPage]
                                                                                            : 0;
    };
    RegisterNcSheet(F::kDialogId, std::move(sheet));
    return true;
  }();
  (void)done;
}
