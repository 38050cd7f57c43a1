// Face milling: one face-mill command that skims the work from an initial
// to a final Z surface in a number of cuts, over a contour of the document
// or over an XY rectangle typed in the dialog (then built as the command's
// own contour, as deep as the skim).
#include <algorithm>
#include <iterator>
#include <vector>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "gui/CommonControls.h"
#include "plugin/ContourPages.h"
#include "plugin/HostDrivers.h"
#include "plugin/MillingFields.h"
#include "plugin/MillingSteps.h"
#include "plugin/NumberFields.h"
#include "plugin/Wizard.h"
#include "plugin/Worker.h"

namespace {

using namespace tessaly_plugin;

enum : UINT { IDD_SKIMCUT = 5000, IDB_SKIMCUT = 5002, IDS_SKIMCUT_HELP_MISSING = 17024 };
// IDC_SWATHE takes 1027, a number the shared milling fields also use; the 1027 row in kSkimcutIds
// maps that shared field to 0 so the two do not fight over one edit box.
enum : int {
  IDC_ALONG_X = 5001,
  IDC_ALONG_Y = 5002,
  IDC_BOUNDARY_CONTOUR = 5003,
  IDC_ONE_WAY = 5004,
  IDC_BY_RECTANGLE = 5005,
  IDC_BY_CONTOUR = 1033,
  IDC_TWO_WAY = 1032,
  IDC_SWATHE = 1027,
};
// The order is a contract: entry i belongs to SkimcutValues::limits[i] and to limitNames[i], so
// all three must be reordered together. CreateGeometry and CreateCommands index the limits in this
// order too.
constexpr int kLimitFields[4] = {1010, 1020, 1021, 1022};  // X min, Y min, X max, Y max

// One text table joined from adjacent literals. The number inside the last entry must equal
// IDS_SKIMCUT_HELP_MISSING, which OnHelp passes as the message for a missing topic.
constexpr char kStrings[] = TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS "17024 \"Nie można odnaleźć %1\"\n";
const TessalyModuleResource kResources[] = {{kResourceBitmap, IDB_SKIMCUT, "Skimcut5002.png"}};

// The face mill's values: the shared milling values (the pass count is the
// number of cuts, the work surface and depth fields the initial and final
// Z surfaces), the limits, the swathe and the three choices.
struct SkimcutValues {
  // For a face mill, mill.depth holds the absolute final Z and not a distance; CreateGeometry
  // subtracts it from workSurface to get the height of the skim.
  MillingValues mill;
  double limits[4] = {0, 0, 200, 100};
  int swathe = 75;
  // Choices are ints, 0 or 1, because the parameter table stores them through int pointers.
  int useContour = 0, alongX = 1, twoWay = 1;
};

// The shared fields this dialog has not: no allowances.
const ControlIdPair kSkimcutIds[] = {{1027, 0}, {1011, 0}};

// Builds the dialog in code, in tab order. The ids given here are the ones DoDataExchange,
// OnCommand and the shared milling fields look up, so a changed id must change there too.
DlgTemplate SkimcutTemplate() {
  DlgTemplate t;
  t.id = IDD_SKIMCUT;
  t.caption = "Face Mill";
  t.cx = 780;
  t.cy = 640;
  // WS_GROUP starts a new radio group, and the radios after it without the style belong to the
  // same group. Dropping it from the first radio of a pair would merge that pair with the one
  // before.
  constexpr DWORD group = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
  auto add = [&t](DlgItemKind kind, int id, const char* text, int x, int y, int cx, int cy,
                  DWORD style = WS_VISIBLE | WS_TABSTOP) {
    t.items.push_back(DlgItem(kind, id, text, x, y, cx, cy, style));
  };
  // Labels and group frames take running ids from 1100, clear of the 10xx and 50xx ids of the
  // working controls.
  int label = 1100;
  add(DlgItemKind::Radio, IDC_BY_CONTOUR, "Użyj tych konturów do zdefiniowania granic operacji planowania", 20, 52,
      420, 24, group);
  add(DlgItemKind::ComboEdit, IDC_BOUNDARY_CONTOUR, "", 44, 80, 240, 24);
  add(DlgItemKind::Radio, IDC_BY_RECTANGLE, "Użyj tych współrzędnych XY \ndo zdefiniowania granic operacji", 20, 114,
      420, 40);
  const char* limitNames[4] = {"X min.", "Y min.", "X maks.", "Y maks."};
  for (int i = 0; i < 4; ++i) {
    // The first two limits fill the left column and the last two the right: i = 1 gives (44, 190)
    // for Y min, i = 2 gives (254, 162) for X max.
    const int x = i < 2 ? 44 : 254, y = 162 + 28 * (i % 2);
    add(DlgItemKind::Static, label++, limitNames[i], x, y + 2, 80, 20, WS_VISIBLE);
    add(DlgItemKind::Edit, kLimitFields[i], "", x + 84, y, 110, 22);
  }
  struct Row {
    int id;
    const char* text;
  };
  const Row left[] = {{1024, "Początkowa powierzchnia Z"}, {1025, "Końcowa powierzchnia Z"},
                      {1019, "Płaszczyzna zmiany posuwu"}, {1026, "Liczba przejść"}, {IDC_SWATHE, "Swathe %"}};
  for (int i = 0; i < 5; ++i) {
    const int y = 236 + 28 * i;
    add(DlgItemKind::Static, label++, left[i].text, 20, y + 2, 220, 20, WS_VISIBLE);
    // The pass count gives up 20 units of its edit box to the spin button, which starts at 244 +
    // 100 = 344, so the row still ends level with the others.
    const bool spin = left[i].id == 1026;
    add(DlgItemKind::Edit, left[i].id, "", 244, y, spin ? 100 : 120, 22);
    if (spin) add(DlgItemKind::Spin, 1038, "", 344, y, 20, 22);
  }
  add(DlgItemKind::Group, label++, "Kierunek", 20, 388, 170, 84);
  add(DlgItemKind::Radio, IDC_ALONG_X, "oś X", 32, 410, 140, 24, group);
  add(DlgItemKind::Radio, IDC_ALONG_Y, "oś Y", 32, 436, 140, 24);
  add(DlgItemKind::Group, label++, "", 204, 388, 190, 84);
  // One way comes first in its group, so it is index 0 and two way index 1; UpdateRadioButtons
  // relies on that order.
  add(DlgItemKind::Radio, IDC_ONE_WAY, "Uni-direcional", 216, 410, 170, 24, group);
  add(DlgItemKind::Radio, IDC_TWO_WAY, "Bi-directional", 216, 436, 170, 24);
  // The tool's sizes beside their marks on the picture, its number,
  // speed and feeds below it.
  add(DlgItemKind::Edit, 1014, "", 404, 140, 76, 22);
  add(DlgItemKind::Edit, 1012, "", 684, 208, 76, 22);
  add(DlgItemKind::Edit, 1013, "", 542, 266, 76, 22);
  add(DlgItemKind::Check, 1009, "Użyj istniejącego narzędzia", 440, 346, 320, 24, group);
  const Row right[] = {{1015, "Numer narzędzia"}, {1016, "Obroty wrzeciona"}, {1017, "Posuw"}, {1018, "Posuw oś Z"}};
  for (int i = 0; i < 4; ++i) {
    const int y = 376 + 28 * i;
    add(DlgItemKind::Static, label++, right[i].text, 440, y + 2, 190, 20, WS_VISIBLE);
    add(DlgItemKind::Edit, right[i].id, "", 640, y, 120, 22);
  }
  add(DlgItemKind::Button, IDC_PAGE_HELP, "Pomoc", 20, 590, 110, 32, group);
  add(DlgItemKind::Button, IDC_PAGE_OPTIONS, "Opcje", 140, 590, 110, 32);
  add(DlgItemKind::DefButton, IDOK, "OK", 530, 590, 110, 32);
  add(DlgItemKind::Button, IDCANCEL, "Anuluj", 650, 590, 110, 32);
  return t;
}

// The dialog works on its own copy of the values. The worker fills m_values and m_strContour
// before DoModal and reads them back after OK. Radio clicks are written to the values at once in
// OnCommand, while edit fields arrive through DoDataExchange.
class CSkimcutDlg : public CSkinDialogPage {
 public:
  explicit CSkimcutDlg(CWorkerClass& worker) : CSkinDialogPage(SkimcutTemplate()), m_worker(worker) {
    // The spin button reports through WM_NOTIFY, and OnPassesSpin then works on this dialog's pass
    // count.
    MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) { return OnPassesSpin(*this, lParam); });
  }

  SkimcutValues m_values;
  CString m_strContour;  // the bounding contour chosen

  // The index counts from the first radio of the group, hence the opposite tests: alongX = 1 is
  // index 0, but twoWay = 1 is index 1. The boundary pair is set one radio at a time, with
  // complementary conditions so that exactly one is on.
  void UpdateRadioButtons() {
    SetRadioIndex(IDC_ALONG_X, m_values.alongX ? 0 : 1);
    SetRadioIndex(IDC_ONE_WAY, m_values.twoWay ? 1 : 0);
    CheckRadioButton(IDC_BY_CONTOUR, m_values.useContour != 0);
    CheckRadioButton(IDC_BY_RECTANGLE, m_values.useContour == 0);
  }
  // The contour list and the four limit fields exclude each other: useContour decides which side
  // can be edited. Call it after any change of that choice.
  void UpdateBoundaryControls() {
    EnableDlgItem(*this, IDC_BOUNDARY_CONTOUR, m_values.useContour != 0);
    for (int id : kLimitFields) EnableDlgItem(*this, id, m_values.useContour == 0);
  }

 protected:
  BOOL OnInitDialog() override {
    CSkinDialogPage::OnInitDialog();
    SetHelpButton(TRUE, IDS_PLUGIN_HELP);
    SetOptionsButton(FALSE, 0);
    SetUpPage(IDB_SKIMCUT, "Face Mill");
    UpdateRadioButtons();
    UpdateBoundaryControls();
    // Needs the list control to exist, so it follows the base class's initialisation; the name
    // passed in is the contour chosen earlier.
    ShowContourNames(m_worker, *this, m_strContour, IDC_BOUNDARY_CONTOUR);
    return TRUE;
  }

  void DoDataExchange(CDataExchange* pDX) override {
    CSkinDialogPage::DoDataExchange(pDX);
    MillingValues& m = m_values.mill;
    DDX_Check(pDX, 1009, m.useExistingTool);
    // Uses the pairing of field and limit by index, in both directions of the exchange.
    for (int i = 0; i < 4; ++i) DDX_Length(pDX, kLimitFields[i], &m_values.limits[i]);
    ExchangeMillingFields(pDX, m, kSkimcutIds);
    // A per cent of the tool's diameter, as the program's own face-mill
    // page holds it.
    DDX_Text(pDX, IDC_SWATHE, m_values.swathe);
    // Checks the swathe straight after its own exchange; 1 and 100 are accepted, 0 and 101 are
    // not.
    DDV_MinMaxInt(pDX, m_values.swathe, 1, 100);
    // Runs when values are read from the controls. Without a selected entry the earlier contour
    // name stays as it was.
    if (pDX->m_bSaveAndValidate) {
      // Only a chosen entry names the boundary; typed text does not.
      if (const int sel = GetItemSelection(IDC_BOUNDARY_CONTOUR); sel >= 0)
        m_strContour = GetItemString(IDC_BOUNDARY_CONTOUR, sel);
    }
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
      switch (id) {
        case IDC_ALONG_X: m_values.alongX = 1; break;
        case IDC_ALONG_Y: m_values.alongX = 0; break;
        case IDC_TWO_WAY: m_values.twoWay = 1; break;
        case IDC_ONE_WAY: m_values.twoWay = 0; break;
        case IDC_BY_CONTOUR:
        case IDC_BY_RECTANGLE:
          // The two boundary radios share this branch. Besides storing the choice it must refresh
          // the checks and switch the enabled fields, which the direction radios do not need.
          m_values.useContour = id == IDC_BY_CONTOUR ? 1 : 0;
          UpdateRadioButtons();
          UpdateBoundaryControls();
          break;
        default: break;
      }
    } else if (HIWORD(wParam) == EN_KILLFOCUS) {
      const bool limit = std::find(std::begin(kLimitFields), std::end(kLimitFields), id) != std::end(kLimitFields);
      // Picks the number format used when a field loses focus: a limit such as 1010 takes kind 0,
      // 1018 takes kind 4, and other ids ask the shared table, where a negative answer means no
      // reformatting.
      const int kind = limit ? 0 : id == 1018 ? 4 : MillingFieldReformatKind(id);
      // The swathe, the pass count and the tool number are whole numbers, so they are left as
      // typed.
      if (kind >= 0 && id != IDC_SWATHE && id != 1026 && id != 1015) ReformatEditField(*this, id, kind);
    }
    // The base class still gets every command, including OK, Cancel and the help button.
    return CSkinDialogPage::OnCommand(wParam, lParam);
  }

  const char* HelpTopic() const override { return "Skimcut.htm"; }
  void OnHelp() override { ShowHelpTopic(HelpTopic(), IDS_SKIMCUT_HELP_MISSING); }

 private:
  // Sets a single radio and leaves its partner alone, so callers must clear the other one
  // themselves.
  void CheckRadioButton(int id, bool on) { SetItemCheck(id, on ? 1 : 0); }
  CWorkerClass& m_worker;
};

// Keeps two contour names apart: the base's m_strContour names the rectangle this command builds,
// m_strChosen the document contour picked in the dialog. useContour decides whether the rectangle
// is built.
class CSkimcutWorker : public CShapeWorker {
 public:
  CSkimcutWorker(int callKind, int storedVersion) : CShapeWorker(callKind, storedVersion) {
    m_strDescription = "Face mill";
  }

  // The values are stored before the steps run, so a step that fails
  // leaves them stored.
  int RouteCommands() override {
    ExchangeParameters(TRUE);
    return CShapeWorker::RouteCommands();
  }

  int CreateGeometry() override {
    // The command's old geometry goes first in either mode, so a switch from rectangle to contour
    // does not leave the old rectangle behind.
    Host().DeleteGeometry();
    if (m_values.useContour) return 1;
    // A name is requested when none is held, so a rebuilt rectangle keeps the name it had. An
    // absent stored name loads as empty and ends up here too.
    if (m_strContour.IsEmpty()) m_strContour = Host().GetUniqueName(2);
    const double* l = m_values.limits;
    ShapeHost h = Shapes();
    // Walks the rectangle from its minimum corner and back to it, which closes the contour. With
    // the default limits: (0,0), (200,0), (200,100), (0,100), (0,0).
    h.spans.MoveToEx(l[0], l[1]);
    h.spans.LineToEx(l[2], l[1]);
    h.spans.LineToEx(l[2], l[3]);
    h.spans.LineToEx(l[0], l[3]);
    h.spans.LineToEx(l[0], l[1]);
    const MillingValues& m = m_values.mill;
    // The last argument is the height of the skim: an initial Z of 6 and a final Z of 0 give 6.
    PlaceContour(h, 0, 0, m_strContour, m.workSurface, m.workSurface - m.depth);
    return 1;
  }

  int CreateCommands() override {
    // Copies just the MillingValues part into the base's m_main, ahead of StartCommands, so the
    // shared steps work from the same numbers as this command.
    static_cast<MillingValues&>(m_main) = m_values.mill;
    StartCommands();
    const MillingValues& m = m_values.mill;
    using S = COmbrixOleSkimcutDriver;
    // Fills the operation through its automation driver. The limits and the contour name are both
    // put whichever boundary is in use, and kbUseContour says which one counts.
    S skim(Operation());
    skim.PutReal(S::kdInitialWorkSurface, m.workSurface);
    skim.PutReal(S::kdFinalWorkSurface, m.depth);
    skim.PutShort(S::knCuts, static_cast<short>(m.passes));
    skim.PutReal(S::kdRplane, m.rplane);
    skim.PutReal(S::kdXmin, m_values.limits[0]);
    skim.PutReal(S::kdYmin, m_values.limits[1]);
    skim.PutReal(S::kdXmax, m_values.limits[2]);
    skim.PutReal(S::kdYmax, m_values.limits[3]);
    skim.PutShort(S::knSwathe, static_cast<short>(m_values.swathe));
    skim.PutText(S::kstrContourName, m_strChosen);
    skim.PutBool(S::kbUseContour, m_values.useContour ? TRUE : FALSE);
    skim.PutBool(S::kbCutXaxis, m_values.alongX ? TRUE : FALSE);
    skim.PutBool(S::kbBiDirectional, m_values.twoWay ? TRUE : FALSE);
    // Routing comes last, once the operation holds its values.
    Host().RouteCommand(Operation());
    return 1;
  }

  int DefineTools() override {
    const MillingValues& m = m_values.mill;
    // The face mill is set up through the shared end-mill step, with diameter, length and cutting
    // length from the dialog.
    return DefineEndMill(m.useExistingTool, m.toolNumber, m.toolDiameter, m.toolLength, m.toolCutLength);
  }

 protected:
  short MinimumHostVersion() const override { return 259; }

  // The first number in a row is the slot under which the value is stored with the command.
  // Renumbering a slot or giving it another meaning would misread commands already saved.
  std::vector<ParamRow> Parameters() override {
    MillingValues& m = m_values.mill;
    using K = ParamRow::Kind;
    // Rows point straight at the members, so the same table serves both loading and storing.
    return {
        {0, K::kInt, &m.passes, 1, 1},
        {1, K::kInt, &m.toolNumber, 0, 0},
        {2, K::kInt, &m.useExistingTool, 0, 0},
        {3, K::kInt, &m_values.useContour, 0, 0},
        {4, K::kInt, &m_values.alongX, 1, 1},
        {5, K::kInt, &m_values.twoWay, 1, 1},
        {6, K::kReal, &m.workSurface, 6.0, 6.35},
        {7, K::kReal, &m.depth, 0, 0},
        {8, K::kReal, &m.toolCutLength, 3.0, 3.175},
        {9, K::kReal, &m.toolDiameter, 50, 50.8},
        {10, K::kReal, &m.toolLength, 25, 25.4},
        {11, K::kReal, &m.spindleSpeed, 500, 500},
        {12, K::kReal, &m.feed, 125, 127},
        {13, K::kReal, &m.zFeed, 31.25, 31.75},
        {14, K::kReal, &m.rplane, 3.0, 3.175},
        {15, K::kReal, &m_values.limits[0], 0, 0},
        {16, K::kReal, &m_values.limits[1], 0, 0},
        {17, K::kReal, &m_values.limits[2], 200, 200},
        {18, K::kReal, &m_values.limits[3], 100, 100},
        {19, K::kInt, &m_values.swathe, 75, 75},
        {20, K::kText, &m_strChosen, 0, 0, "UnNamed"},
        {21, K::kText, &m_strContour, 0, 0, ""},
    };
  }

  // The base runs first, then the name and the tool number are replaced: both depend on what the
  // host already holds, so the constants in the table, an empty name and 0, cannot supply them.
  void SetDefaults() override {
    CWorkerClass::SetDefaults();
    m_strContour = Host().GetUniqueName(2);
    m_values.mill.toolNumber = Host().GetEmptyToolSlot();
  }

  // Cancel discards the dialog's copy, so the worker's values change on OK alone. The dialog's
  // m_strContour is the chosen contour and is therefore exchanged with m_strChosen, not with the
  // member of the same name here.
  int RunDialog() override {
    CSkimcutDlg dialog(*this);
    dialog.m_values = m_values;
    dialog.m_strContour = m_strChosen;
    const int result = static_cast<int>(dialog.DoModal());
    if (result == IDOK) {
      m_values = dialog.m_values;
      m_strChosen = dialog.m_strContour;
    }
    return result;
  }

 private:
  SkimcutValues m_values;
  CString m_strChosen;  // the bounding contour chosen; m_strContour is the rectangle's
};

}  // namespace

TESSALY_MODULE_INFO(kStrings, kResources, 1)
TESSALY_PLUGIN_EXPORTS(CSkimcutWorker)
