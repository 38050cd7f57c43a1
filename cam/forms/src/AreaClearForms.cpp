// The seven pages of the area clearance sheet: outer contour, islands,
// From point, ramped entry, options, Z axis and pre-drilling.
#include <algorithm>
#include <vector>

#include "core/DataExchange.h"
#include "core/MessageHelpers.h"
#include "forms/CamForms.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/NcForm.h"
#include "forms/NumberFields.h"
#include "forms/RecordedPages.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/AreaClear.h"
#include "operations/OperationDocument.h"

namespace millforms {

namespace {

using AclearFields = CAreaClearSheetFields;

enum : int {
  kPickContours = 0x10020,
  kPickIslands = 0x30020,
  kPickFrom = 0x70010,
  kPreDrillPage = 6,  // its recorded index in the sheet
};

// ---- "Kontur zewnętrzny" (186) ---------------------------------------------------

class CAclearContourForm : public CNcForm {
 public:
  CAclearContourForm(CDialogItems& items, AclearFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    m_bTyped = false;
    m_f.contourPick = 0;
    FillGeometryNames(Items(), 1035, GetDocument(), kContours);
    SelectOrSetText(Items(), 1035, m_f.contour);
    return CNcForm::OnInitDialog();
  }

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    EnableFinishPassControls(Items(), m_f.finishPasses);
    m_f.contourPick = 0;
    Items().SetItemImage(1008, IDB_PICK);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED &&
        ClickFinishBox(Items(), id, m_f.finishPasses, m_f.finishReverse, m_f.finishFullDepth)) {
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1016) Reset();
    if (code == BN_CLICKED && id == 1008) PickOnScreen(*this, m_f.contourPick, kPickContours);
    if (id == 1035) {
      if (code == EN_CHANGE) m_bTyped = true;
      if (code == CBN_SELCHANGE || (code == EN_KILLFOCUS && m_bTyped)) Reset();
      if (code == EN_KILLFOCUS) m_bTyped = false;
      return TRUE;
    }
    ReformatOnLeave(Items(), id, code, {1042, 1053, 1054, 1055, 1056});
    if (code == EN_KILLFOCUS && (id == 1055 || id == 1056)) EnableFinishPassControls(Items(), m_f.finishPasses);
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.feedPlane);
    DDX_Length(pDX, 1053, m_f.workSurface);
    DDX_Length(pDX, 1054, m_f.depth);
    DDX_Length(pDX, 1055, m_f.finishXY);
    DDX_Length(pDX, 1056, m_f.finishZ);
    DDX_Check(pDX, 1024, m_f.finishPasses);
    DDX_Check(pDX, 1027, m_f.finishReverse);
    DDX_Check(pDX, 1028, m_f.finishFullDepth);
    // No allowance, no finishing pass.
    if (pDX->m_bSaveAndValidate && !(m_f.finishXY > 0) && !(m_f.finishZ > 0)) {
      m_f.finishPasses = m_f.finishReverse = m_f.finishFullDepth = 0;
    }
  }

  BOOL OnKillActive() override {
    m_f.contour = Items().GetItemText(1035);
    return CNcForm::OnKillActive();
  }

  // Every name must be a contour; the first that is not is named.
  BOOL OnApply() override {
    CString text = Items().GetItemText(1035);
    text.Trim();
    m_f.contour = text;
    const int count = CountNames(text);
    for (int i = 0; i < std::max(count, 1); ++i) {
      const CString name = count < 2 ? text : GetNameAt(text, i);
      if (!IsGeometry(GetDocument(), name, kContours)) {
        ShowErrorMessage(IDS_CONTOUR_MISSING, name.GetString());
        return FALSE;
      }
    }
    return TRUE;
  }

 private:
  // The levels of the named contour; a list keeps only its first name.
  void Reset() {
    CString names = Items().GetItemText(1035);
    if (CountNames(names) > 1) {
      names = GetNameAt(names, 0);
      Items().SetItemText(1035, names.GetString());
    }
    m_f.contour = names;
    if (!LoadContourLevels(Items(), GetDocument(), names)) ShowErrorMessage(IDS_CONTOUR_NAME, names.GetString());
  }

  AclearFields& m_f;
  bool m_bTyped = false;
};

// ---- "Liniowe zagłębianie skośne" (187) ------------------------------------------

// The last three styles have no use yet: their buttons stay disabled, yet a
// stored one is shown.
constexpr RadioValues kRampStyles = {{1075, 0}, {1083, 3}, {1084, 2}, {1085, 1}, {1086, 4}, {1087, 5}};

class CAclearRampForm : public CNcForm {
 public:
  CAclearRampForm(CDialogItems& items, AclearFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    CheckRadioValue(Items(), kRampStyles, m_f.rampMode);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kRampStyles, static_cast<int>(id), m_f.rampMode)) return TRUE;
    ReformatOnLeave(Items(), id, code, {1053, 1054}, {1042});
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Angle(pDX, 1042, m_f.rampAngle);
    DDV_Angle(pDX, &m_f.rampAngle, 0, 90);
    DDX_Length(pDX, 1053, m_f.helixRadius);
    DDX_Length(pDX, 1054, m_f.helixPitch);
  }

 private:
  AclearFields& m_f;
};

// ---- "Wyspy" (188) ------------------------------------------------------------------

class CAclearIslandsForm : public CNcForm {
 public:
  CAclearIslandsForm(CDialogItems& items, AclearFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    m_f.islandsPick = 0;
    FillGeometryNames(Items(), 1066, GetDocument(), kContours);
    return CNcForm::OnInitDialog();
  }

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    m_f.islandsPick = 0;
    Items().SetItemImage(1008, IDB_PICK);
    return TRUE;
  }

  // The selected names in list order, whatever the order of the clicks.
  BOOL OnNotify(UINT id, int code, int /*value*/) override {
    if (id != 1066 || code != NM_CLICK) return FALSE;
    CString text;
    for (int i = 0; i < Items().GetItemStringCount(1066); ++i) {
      if (!Items().IsItemStringSelected(1066, i)) continue;
      if (!text.IsEmpty()) text += ", ";
      text += Items().GetItemString(1066, i).Left(127);
    }
    Items().SetItemText(1042, text.GetString());
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && id == 1008) {
      PickOnScreen(*this, m_f.islandsPick, kPickIslands);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1042, m_f.islands); }

  BOOL OnApply() override {
    m_f.islands = Items().GetItemText(1042);
    return TRUE;
  }

 private:
  AclearFields& m_f;
};

// ---- "Opcje" (189) -----------------------------------------------------------------

constexpr RadioValues kClearStyles = {{1075, 3}, {1083, 1}, {1084, 2}};
constexpr RadioValues kClimb = {{1085, 1}, {1086, 0}};

class CAclearOptionsForm : public CNcForm {
 public:
  CAclearOptionsForm(CDialogItems& items, AclearFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    ApplyStyle();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && ClickRadioValue(Items(), kClearStyles, n, m_f.style)) {
      ApplyStyle();
      return TRUE;
    }
    if (code == BN_CLICKED && ClickRadioValue(Items(), kClimb, n, m_f.cutDirection)) return TRUE;
    if (code == BN_CLICKED && id == 1032) {
      m_f.preDrill = Items().GetItemCheck(1032);
      if (!m_f.preDrill) {
        SendToSheet(WM_SHEET_HIDEPAGE, kPreDrillPage);
      } else {
        SendToSheet(WM_SHEET_SHOWPAGE, kPreDrillPage);
        SendToSheet(WM_SHEET_ACTIVATEPAGE, kPreDrillPage);
      }
      return TRUE;
    }
    ReformatOnLeave(Items(), id, code, {}, {1053});
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.swathe);
    DDV_MinMaxInt(pDX, m_f.swathe, 1, 100);
    DDX_Angle(pDX, 1053, m_f.clearAngle);
    DDV_Angle(pDX, &m_f.clearAngle, 0, 360);
    DDX_Check(pDX, 1024, m_f.retract);
    DDX_Check(pDX, 1027, m_f.centreOut);
    DDX_Check(pDX, 1028, m_f.rollCorners);
    DDX_Check(pDX, 1029, m_f.sameGroup);
    DDX_Check(pDX, 1030, m_f.ignoreFlute);
    DDX_Check(pDX, 1031, m_f.initialGoround);
    DDX_Check(pDX, 1032, m_f.preDrill);
    DDX_Check(pDX, 1033, m_f.traverseAtClearPlane);
    DDX_Check(pDX, 1034, m_f.avoidRetracts);
    DDX_Check(pDX, 1025, m_f.mergeSpans);
    DDX_Check(pDX, 1026, m_f.goroundOnly);
  }

 private:
  // Linear passes may start with a goround; only contour-parallel passes
  // pre-drill, and only then is the pre-drill page in the sheet.
  void ApplyStyle() {
    const int style = m_f.style;
    const bool known = style == 1 || style == 2 || style == 3;
    if (style == 1 || style == 2) SendToSheet(WM_SHEET_HIDEPAGE, kPreDrillPage);
    if (style == 3) {
      m_f.preDrill = Items().GetItemCheck(1032);
      if (m_f.preDrill) SendToSheet(WM_SHEET_SHOWPAGE, kPreDrillPage);
    }
    EnableDlgItem(Items(), 1031, style == 1 || style == 2);
    EnableDlgItem(Items(), 1026, style == 1 || style == 2);
    EnableDlgItem(Items(), 1034, style == 2);
    EnableDlgItem(Items(), 1032, style == 3);
    CheckRadioValue(Items(), kClearStyles, known ? style : -1);
    CheckRadioValue(Items(), kClimb, m_f.cutDirection ? 1 : 0);
  }

  AclearFields& m_f;
};

// ---- "Oś Z" (190) --------------------------------------------------------------------

constexpr RadioValues kZStyles = {{1075, 1}, {1083, 2}};

class CAclearZForm : public CNcForm {
 public:
  CAclearZForm(CDialogItems& items, AclearFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnSetActive() override {
    CNcForm::OnSetActive();
    ApplyStyle();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kZStyles, static_cast<int>(id), m_f.profileMode)) {
      ApplyStyle();
      return TRUE;
    }
    ReformatOnLeave(Items(), id, code, {1042, 1054}, {1053});
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, 1042, m_f.vectorTol);
    DDX_Angle(pDX, 1053, m_f.taperAngle);
    DDV_Angle(pDX, &m_f.taperAngle, 0, 75);
    DDX_Length(pDX, 1054, m_f.cutDepth);
    DDX_Check(pDX, 1024, m_f.threeAxisFinish);
    DDX_Check(pDX, 1027, m_f.finishOnly);
  }

 private:
  void ApplyStyle() {
    if (m_f.profileMode != 1 && m_f.profileMode != 2) m_f.profileMode = 1;
    CheckRadioValue(Items(), kZStyles, m_f.profileMode);
    if (m_f.threeAxisFinish) Items().SetItemCheck(1024, 1);
    const BOOL taper = m_f.profileMode == 2;
    for (int id : {1042, 1053, 1024, 1027}) EnableDlgItem(Items(), id, taper);
    EnableDlgItem(Items(), 1054, TRUE);
  }

  AclearFields& m_f;
};

// ---- "Wstępne wiercenie" (191) ------------------------------------------------------

constexpr RadioValues kDrillCycles = {{1075, 0}, {1084, 1}, {1083, 2}};

class CAclearPreDrillForm : public CNcForm {
 public:
  CAclearPreDrillForm(CDialogItems& items, AclearFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    ShowTool();
    CheckRadioValue(Items(), kDrillCycles, m_f.preDrillCycle);
    return CNcForm::OnInitDialog();
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kDrillCycles, static_cast<int>(id), m_f.preDrillCycle)) {
      return TRUE;
    }
    if (code == BN_CLICKED && id == 1008) {
      // The tool change's own dialog, through the same edit host.
      int pick = 0, prompt = 0;
      if (m_f.preDrillTool.Edit(GetDocument(), pick, prompt, FALSE) == NC_DIALOG_OK) ShowTool();
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  BOOL OnNotify(UINT id, int code, int value) override {
    if (id != 1093 || code != UDN_DELTAPOS) return FALSE;
    IncrementEditIntFromZero(Items(), 1042, SpinStep(value));
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.drillAtClearPlane);
    DDX_Check(pDX, 1027, m_f.dwellBeforeRetract);
    DDX_Check(pDX, 1028, m_f.rapidDeepDrill);
    DDX_Text(pDX, 1053, m_f.preDrillDwell);
    DDX_Text(pDX, 1042, m_f.pecks);
  }

 private:
  void ShowTool() {
    CString text;
    CNcOperationDocument* doc = GetNcOperationDocument(GetDocument());
    if (CMachineTool* tool = doc ? doc->GetMachineTool() : nullptr) {
      tool->GetToolLabel(m_f.preDrillTool.GetToolNumber(), text);
    }
    Items().SetItemText(1054, text.GetString());
  }

  AclearFields& m_f;
};

// ---- templates ----------------------------------------------------------------------

std::vector<DlgTemplate> AreaClearTemplates() {
  constexpr DWORD kOff = WS_DISABLED;
  return {
      PageTemplate(186, "Kontur zewnętrzny",
                   {Frame("Nazwa(y) konturu", 10, 6, 450, 60), Control(DlgItemKind::ComboEdit, 1035, "", 22, 28, 370, 26),
                    PickButton(1008, 410, 24), Text("Płaszczyzna zmiany posuwu", 14, 78, 210), Field(1042, 230, 76),
                    Text("Powierzchnia robocza", 14, 110, 210), Field(1053, 230, 108),
                    Text("Głębokość konturu", 14, 142, 210), Field(1054, 230, 140), Push(1016, "Resetuj", 360, 108, 90),
                    Frame("Obróbka wykańczająca", 10, 176, 450, 150), Text("XY", 24, 200, 30), Field(1055, 60, 198),
                    Text("Z", 200, 200, 20), Field(1056, 226, 198), Box(1024, "Utwórz przejście(a) wykańczające", 24, 232, 420),
                    Box(1027, "Odwróć kierunek", 24, 258, 420),
                    Box(1028, "Zignoruj ustawienie długości ostrza narzędzia", 24, 284, 420)}),
      PageTemplate(187, "Liniowe zagłębianie skośne",
                   {Option(1075, "Brak", 20, 14, 200, true), Option(1083, "Kąt", 20, 40, 200),
                    Option(1084, "Wierszowanie", 20, 66, 200), Option(1085, "Approach move(s)", 20, 92, 200, false, kOff),
                    Option(1086, "(+) 1-szy segment", 20, 118, 200, false, kOff),
                    Option(1087, "(+) Cały kontur", 20, 144, 200, false, kOff),
                    Text("Kąt zagłębiania skośnego", 230, 40, 220), Field(1042, 230, 64),
                    Frame("Wiercenie interpolacją śrubową", 10, 184, 450, 100), Text("Promień spirali", 24, 210, 180),
                    Field(1053, 220, 208), Text("Skok spirali", 24, 244, 180), Field(1054, 220, 242)}),
      PageTemplate(188, "Wyspy",
                   {Control(DlgItemKind::ListBox, 1066, "", 10, 10, 450, 200, LBS_MULTIPLESEL),
                    Text("Nazwa(y) konturu", 10, 222, 160), Field(1042, 10, 246, 400), PickButton(1008, 420, 240)}),
      PageTemplate(192, "From",
                   {Box(1024, "Use from point ?", 14, 14, 300), Text("From X", 14, 52, 80), Field(1053, 100, 50),
                    Text("Y", 230, 52, 20), Field(1054, 256, 50), PickButton(1008, 380, 44),
                    Text("Punkt, w którym narzędzie zagłębia się przed przejściem do punktu startu.", 14, 100, 440, 40),
                    Text("Tylko przy obróbce konturu lub gdy w Opcjach wybrano wstępne przejście dookoła.", 14, 144,
                         440, 40)}),
      PageTemplate(189, "Opcje",
                   {Frame("Swathe", 10, 4, 200, 56), Text("Szerokość frezowania (%)", 18, 26, 120, 26),
                    Field(1042, 140, 26, 60), Frame("Style", 220, 4, 240, 116),
                    Option(1075, "Użyj obróbki konturu", 230, 22, 220, true),
                    Option(1083, "Użyj obróbki jednokierunkowej", 230, 46, 220),
                    Option(1084, "Użyj obróbki dwukierunkowej", 230, 70, 220), Text("Kąt obróbki", 230, 94, 100),
                    Field(1053, 340, 94, 100), Option(1085, "Współbieżnie", 18, 68, 180, true),
                    Option(1086, "Przeciwbieżnie", 18, 92, 180),
                    Box(1031, "Use initial goround (if linear machining)", 10, 126, 450),
                    Box(1026, "Do Goround only (if linear machining)", 10, 148, 450),
                    Box(1024, "Wycofaj narzędzie na końcu", 10, 170, 220),
                    Box(1027, "Obrabiaj od środka na zewnątrz", 236, 170, 224),
                    Box(1033, "Przemieszczaj na Płaszczyźnie wycofania (odznacz, \naby przemieszczać na płaszczyźnie "
                              "zmiany posuwu)", 10, 192, 450, 34),
                    Box(1028, "Roll sharp corners", 10, 228, 146),
                    Box(1029, "Obrabiaj wszystkie kontury o tym samym numerze grupy", 10, 250, 450),
                    Box(1030, "Zignoruj ustawienie Długości ostrza dla bieżącego narzędzia", 10, 272, 450),
                    Box(1032, "Pre-Drill before area clear (Contour machining only)", 10, 294, 450),
                    Box(1034, "Unikaj wycofywania narzędzia, gdy tylko jest to możliwe", 10, 316, 450),
                    Box(1025, "Merge spans on output whenever possible", 160, 228, 300)}),
      PageTemplate(190, "Oś Z",
                   {Option(1075, "Brak profilu w osi Z (pionowe boki)", 14, 12, 300, true),
                    Option(1083, "Stały kąt zbieżności", 14, 40, 200), Field(1053, 220, 38),
                    Box(1027, "Tylko wykańczająca", 40, 70, 200), Box(1024, "Użyj wykańczajacej w 3 osiach", 40, 94, 300),
                    Frame("Tolerancja wektora", 10, 128, 450, 90), Field(1042, 24, 150),
                    Text("Mniejsze wartości to mniej wykańczania i dłuższy czas obróbki.", 150, 150, 300, 40),
                    Frame("Głębokość skrawania", 10, 226, 450, 90), Field(1054, 24, 248),
                    Text("Wartość zastępuje maksymalną długość ostrza bieżącego narzędzia.", 150, 248, 300, 40)}),
      PageTemplate(191, "Wstępne wiercenie",
                   {Frame("Narzędzie do wstępnego wiercenia", 10, 4, 450, 60), Field(1054, 22, 28, 320, 24, ES_READONLY),
                    Push(1008, "Edytuj", 356, 27, 90), Frame("Cykle stałe", 10, 72, 220, 100),
                    Option(1075, "Wiercenie", 20, 92, 200, true), Option(1084, "Wiercenie z wycofaniem", 20, 116, 200),
                    Option(1083, "Wiercenie głębokich otworów", 20, 140, 200),
                    Box(1024, "Przemieszczaj na Płaszczyźnie wycofania (wyczyść to pole, aby przemieszczać \nna "
                              "płaszczyźnie zmiany posuwu)", 10, 180, 450, 52),
                    Box(1027, "Przerwa czasowa przed wycofaniem", 10, 236, 450),
                    Box(1028, "Szybki posuw przy głębokim wierceniu", 10, 260, 450),
                    Text("Przerwa czasowa (sekundy)", 240, 80, 210), Field(1053, 240, 104),
                    Text("No. of Pecks", 240, 134, 100), Field(1042, 340, 132, 80),
                    Control(DlgItemKind::Spin, 1093, "", 420, 132, 20, 24)}),
  };
}

}  // namespace

void RegisterAreaClearForms() {
  for (const DlgTemplate& t : AreaClearTemplates()) RegisterDialogTemplate(t);
  RegisterNcFormClass<CAclearContourForm, AclearFields>(186);
  RegisterNcFormClass<CAclearRampForm, AclearFields>(187);
  RegisterNcFormClass<CAclearIslandsForm, AclearFields>(188);
  RegisterNcFormClass<CAclearOptionsForm, AclearFields>(189);
  RegisterNcFormClass<CAclearZForm, AclearFields>(190);
  RegisterNcFormClass<CAclearPreDrillForm, AclearFields>(191);
  RegisterNcFormClass<CFromPageForm<AclearFields, kPickFrom>, AclearFields>(192);
  CNcSheetInfo info{IDS_ACLEAR_NAME, {std::begin(AclearFields::kPages), std::end(AclearFields::kPages)}, {}};
  // The pre-drill page waits, hidden, until pre-drilling is chosen.
  info.pageShown = [](const CNcDialogFields& fields, UINT page) {
    const auto* f = dynamic_cast<const AclearFields*>(&fields);
    return page != 191 || !f || f->preDrillPage;
  };
  RegisterNcSheet(AclearFields::kDialogId, std::move(info));
}

}  // namespace millforms
