/*
 * Holds the nine slot plugins: a table of their layouts, the dialog, the value checks and the
 * worker that draws the slot and issues its command. The dialog's geometry fields share six
 * control ids whose meaning changes with the plugin, so ToDialog and FromDialog translate between
 * them and the worker's start, centre and end points. FromDialog derives the points that were not
 * entered, and the geometry and command steps work from the stored values. RouteCommands runs
 * geometry, tool and command in that order and stops at the first step that does not return 1.
 */
#include "plugin/SlotCommand.h"

#include <cmath>
#include <cstring>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "gui/CommonControls.h"
#include "plugin/LightGeometry.h"
#include "plugin/NumberFields.h"

namespace tessaly_plugin {

namespace {

// The position here is the index into SlotDialogValues::geometry, so this order and the size of
// that array belong together.
constexpr int kGeometryIds[6] = {1010, 1020, 1021, 1022, 1023, 1039};
constexpr int kCheckCRC = 5000;
constexpr int kRadioClockwise = 5001;
constexpr int kRadioAnticlockwise = 5002;
constexpr int kLabelFirst = 1100;

using F = SlotField;
using SP = SlotPlugin;
using SF = SlotFamily;
// clang-format off
const SlotPluginRow kPlugins[] = {
    {SP::Bend1, "Kerfbend1", SF::Arc, 1, "Round end slot", "Round end slot", "Kerfbend1.htm",
     {5000, 1010, 1020, 1021, 1022, 1023, 1039},
     {{1010, F::kLength}, {1020, F::kLength}, {1021, F::kLength}, {1022, F::kLength}, {1023, F::kAngle0To360},
      {1039, F::kLength}}, false, 1039, 0, 0, 2},
    {SP::Bend2, "Kerfbend2", SF::Arc, 2, "Round end slot", "Round end slot", "Kerfbend2.htm",
     {5000, 1010, 1020, 1023, 1039, 1021, 1022},
     {{1010, F::kLength}, {1020, F::kLength}, {1021, F::kLength}, {1022, F::kAngle}, {1023, F::kAngle0To360},
      {1039, F::kLength}}, false, 1039, 0, 0, 2},
    {SP::Bend3, "Kerfbend3", SF::Arc, 3, "Round end slot", "Round end slot", "Kerfbend3.htm",
     {5000, 1021, 1022, 1039, 1010, 1020, 1023},
     {{1010, F::kLength}, {1020, F::kLength}, {1021, F::kLength}, {1022, F::kLength}, {1023, F::kLength},
      {1039, F::kLength}}, false, 1039, 0, 0, 2},
    {SP::Line1, "Kerfline1", SF::Straight, 1, "Normal round end slot", "Round end slot", "Kerfline1.htm",
     {1010, 1020, 1023, 5000, 1021, 1022},
     {{1010, F::kLength}, {1020, F::kLength}, {1021, F::kLength}, {1022, F::kAngleMinus180To360},
      {1023, F::kLength}}, false, 1023, 1021, 1022, 1},
    {SP::Line2, "Kerfline2", SF::Straight, 2, "Normal round end slot", "Normal Round end slot", "Kerfline2.htm",
     {5000, 1010, 1020, 1021, 1022, 1023},
     {{1010, F::kLength}, {1020, F::kLength}, {1021, F::kLength}, {1022, F::kLength}, {1023, F::kLength}},
     true, 1023, 0, 0, 1},
    {SP::Line3, "Kerfline3", SF::Straight, 3, "Normal round end slot", "Round end slot", "Kerfline3.htm",
     {1010, 1020, 1023, 5000, 1021, 1022},
     {{1010, F::kLength}, {1020, F::kLength}, {1021, F::kLength}, {1022, F::kAngleMinus180To360},
      {1023, F::kLength}}, false, 1023, 1021, 1022, 1},
    {SP::Thru1, "Kerfthru1", SF::Through, 1, "Through slot", "Through slot", "Kerfthru1.htm",
     {5000, 1010, 1020, 1021, 1022, 1023},
     {{1010, F::kLength}, {1020, F::kLength}, {1021, F::kLength}, {1022, F::kLength}, {1023, F::kAngle}},
     true, 1021, 1022, 1023, 3},
    {SP::Thru2, "Kerfthru2", SF::Through, 2, "Through slot", "Through slot", "Kerfthru2.htm",
     {1023, 5000, 1010, 1020, 1021, 1022},
     {{1010, F::kLength}, {1020, F::kLength}, {1021, F::kLength}, {1022, F::kLength}, {1023, F::kLength}},
     false, 1023, 0, 0, 3},
    {SP::Thru3, "Kerfthru3", SF::Through, 3, "Through slot", "Through slot", "Kerfthru3.htm",
     {5000, 1010, 1020, 1021, 1022, 1023},
     {{1010, F::kLength}, {1020, F::kLength}, {1021, F::kLength}, {1022, F::kLength}, {1023, F::kAngle}},
     true, 1021, 1022, 1023, 3},
};
// clang-format on

int GeometryIndex(int id) {
  for (int i = 0; i < 6; ++i)
    if (kGeometryIds[i] == id) return i;
  return -1;
}

const SlotField* FieldOf(const SlotPluginRow& row, int id) {
  // Null means the control is not one of this plugin's geometry fields, which OnCommand uses to
  // pass over other controls.
  for (const SlotField& f : row.fields)
    if (f.id == id) return &f;
  return nullptr;
}


// The dialog on its 500 x 490 picture: the title band, the slot sketch
// with the geometry group on it (left) and the end mill with its three
// dimensions (right), the common fields below, the buttons at the foot.
// The arc slots' direction group holds a second row of radios.
DlgTemplate SlotTemplate(const SlotPluginRow& row, std::span<const SlotLayoutField> layout) {
  DlgTemplate t;
  t.id = IDD_SLOT;
  t.caption = row.title;
  t.cx = 500;
  t.cy = 490;
  auto& items = t.items;
  int label = kLabelFirst;
  for (const SlotLayoutField& f : layout) {
    // A label sits 36 to the left of its field and 18 above it: a field at 100, 60 gets one at 64,
    // 42. A null or empty label adds no item and uses up no id.
    if (f.label && *f.label)
      items.push_back(DlgItem(DlgItemKind::Static, label++, f.label, f.x - 36, f.y - 18, 130, 16));
    items.push_back(DlgItem(DlgItemKind::Edit, f.id, "", f.x, f.y, f.cx, f.cy));
  }
  AddMillingFieldItems(items, label, {222, 25, 10, 132, 142, 84, 232, 164, 398, 94});
  struct Row {
    int id;
    const char* text;
  };
  const Row checks[] = {{1006, "Utwórz przejście wykańczające"}, {1007, "Odwróć kierunek"},
                        {1008, "Ignoruj głębokość skrawania"}, {1009, "Użyj istniejącego narzędzia"}};
  for (int i = 0; i < 4; ++i)
    items.push_back(DlgItem(DlgItemKind::Check, checks[i].id, checks[i].text, 12, 350 + 21 * i, 232, 20,
                            i == 0 ? kGroupStart : WS_VISIBLE | WS_TABSTOP));
  items.push_back(DlgItem(DlgItemKind::Check, kCheckCRC, "Użyj kompensacji promienia freza", 246, 350, 246, 20,
                          kGroupStart));
  // The second row of radios ends at 434, so the arc group is 68 high and reaches 440. With one
  // row ending at 410 a height of 44, down to 416, is enough.
  const bool arc = row.family == SlotFamily::Arc;
  items.push_back(DlgItem(DlgItemKind::Group, label++, "Kierunek", 246, 372, 244, arc ? 68 : 44));
  items.push_back(DlgItem(DlgItemKind::Radio, 1032, "Współbieżnie", 254, 388, 112, 22, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Radio, 1033, "Przeciwbieżnie", 368, 388, 118, 22));
  if (arc) {
    items.push_back(DlgItem(DlgItemKind::Radio, kRadioClockwise, "CLW arc", 254, 412, 112, 22, kGroupStart));
    items.push_back(DlgItem(DlgItemKind::Radio, kRadioAnticlockwise, "ACLW arc", 368, 412, 118, 22));
  }
  items.push_back(DlgItem(DlgItemKind::Button, IDC_PAGE_HELP, "Pomoc", 12, 454, 96, 24, kGroupStart));
  items.push_back(DlgItem(DlgItemKind::Button, IDC_PAGE_OPTIONS, "Opcje", 112, 454, 96, 24));
  items.push_back(DlgItem(DlgItemKind::DefButton, IDOK, "OK", 290, 454, 96, 24));
  items.push_back(DlgItem(DlgItemKind::Button, IDCANCEL, "Anuluj", 394, 454, 96, 24));
  return t;
}

double Dist(double x1, double y1, double x2, double y2) { return PointDistance(x1, y1, x2, y2); }

}  // namespace

// The enum value is the row index, so the rows must stay in SlotPlugin order. A row also says
// which control holds the width, and for some plugins the length and angle, so the code asks the
// row instead of fixing those ids.
const SlotPluginRow& SlotPluginOf(SlotPlugin plugin) { return kPlugins[static_cast<int>(plugin)]; }

// The id must be one of the six in kGeometryIds. An unknown id gives index -1, outside the array,
// and is not checked here.
double& SlotDialogValues::Geometry(int id) { return geometry[GeometryIndex(id)]; }
double SlotDialogValues::Geometry(int id) const { return geometry[GeometryIndex(id)]; }

// asin(1) is a quarter turn in radians, so the factor is 180 over pi: a quarter turn comes out as
// 90. SlotRadians is the inverse.
double SlotDegrees(double radians) { return radians * 90.0 / std::asin(1.0); }
double SlotRadians(double degrees) { return degrees * std::asin(1.0) / 90.0; }

// Returns 0 when the values pass, otherwise the message id, with the control to go back to in
// focusId, which may be null. The first failing test decides, so the order of the tests settles
// which message is shown.
UINT CheckSlotValues(const SlotPluginRow& row, const SlotDialogValues& v, int* focusId) {
  auto fail = [focusId](UINT id, int focus) {
    if (focusId) *focusId = focus;
    return id;
  };
  const bool arc = row.family == SlotFamily::Arc, through = row.family == SlotFamily::Through;
  const double width = v.Geometry(row.widthId), tool = v.toolDiameter;
  // A slot exactly as wide as the tool passes, such as 12 with a 12 tool.
  if (width < tool) return fail(IDS_SLOT_TOOL_TOO_BIG, row.widthId);
  // A through slot may be at most twice the tool's diameter: a 12 tool allows 24 and refuses 25.
  if (through && width > 2 * tool) return fail(IDS_SLOT_TOO_WIDE, row.widthId);
  // This is reached only when the tool diameter is itself zero or less; with a real tool the first
  // test has already caught such a width.
  if ((arc || through) && width <= 0) return fail(IDS_SLOT_NO_WIDTH, row.widthId);
  // The allowance is left on both walls, hence twice. Width 14 with a 12 tool passes at 0.5,
  // leaving 13, and fails at 1.5, leaving 11. The focus goes to control 1027, not to the width.
  if ((arc || through) && width - 2 * v.xyAllowance < tool) return fail(IDS_SLOT_ALLOWANCE_TOO_BIG, 1027);
  switch (row.plugin) {
    case SlotPlugin::Bend3: {
      const double radius = v.Geometry(1023);
      const double chord = Dist(v.Geometry(1021), v.Geometry(1022), v.Geometry(1010), v.Geometry(1020));
      if (radius <= 0) return fail(IDS_SLOT_NO_RADIUS, 1023);
      if (chord <= 0) return fail(IDS_SLOT_SAME_ENDS, 1023);
      // The radius must be at least the full distance between the ends: ends 50 apart with a
      // radius of 40 are refused. The shorter arc between them therefore spans 60 degrees at most.
      if (std::fabs(radius) < chord) return fail(IDS_SLOT_TOO_SMALL, 1010);
      break;
    }
    case SlotPlugin::Bend2:
      // For this plugin 1021 is the radius and 1023 the included angle; with either at zero there
      // is no arc to cut.
      if (v.Geometry(1021) <= 0) return fail(IDS_SLOT_NO_RADIUS, 1021);
      if (v.Geometry(1023) <= 0) return fail(IDS_SLOT_TOO_SMALL, 1023);
      break;
    case SlotPlugin::Bend1:
      // The radius is the distance from centre to start, so the two points must not coincide.
      if (Dist(v.Geometry(1010), v.Geometry(1020), v.Geometry(1021), v.Geometry(1022)) <= 0)
        return fail(IDS_SLOT_SAME_CENTRE, 1010);
      if (v.Geometry(1023) <= 0) return fail(IDS_SLOT_TOO_SMALL, 1023);
      break;
    default:
      break;
  }
  return 0;
}

// ---- The dialog ----

CSlotDlg::CSlotDlg(const SlotPluginRow& row, std::span<const SlotLayoutField> layout, CWnd* pParent)
    : CSkinDialogPage(SlotTemplate(row, layout), pParent), m_row(row) {
  m_bHelpShown = TRUE;
  MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) { return OnPassesSpin(*this, lParam); });
}

BOOL CSlotDlg::OnInitDialog() {
  CSkinDialogPage::OnInitDialog();
  SetUpPage(IDB_SLOT, m_row.title);
  // The radio pairs are not part of DoDataExchange. They are set here, and OnCommand writes clicks
  // straight into m_values. An arc direction other than 1 shows as anticlockwise.
  if (m_row.family == SlotFamily::Arc) SetRadioIndex(kRadioClockwise, m_values.arcDirection == 1 ? 0 : 1);
  SetRadioIndex(1032, m_values.climb ? 0 : 1);
  return TRUE;
}

void CSlotDlg::ExchangeGeometry(CDataExchange* pDX) {
  // The row's order is the order in which the fields are read and checked, so it decides which of
  // several bad fields is met first.
  for (int id : m_row.order) {
    // Lists shorter than the array end in a zero, as those of the straight slots with their six
    // entries do.
    if (id == 0) break;
    // The check box stands in the order list but has no SlotField. It must be dealt with before
    // the lookup, whose result is used without a null test.
    if (id == kCheckCRC) {
      DDX_Check(pDX, kCheckCRC, m_values.useCRC);
      continue;
    }
    const SlotField* field = FieldOf(m_row, id);
    double* value = &m_values.Geometry(id);
    if (field->kind == SlotField::kLength) {
      DDX_Length(pDX, id, value);
      continue;
    }
    DDX_Angle(pDX, id, value);
    // The range check follows the exchange of the same field, so it tests the new value. Fields of
    // kind kAngle get no range.
    if (field->kind == SlotField::kAngle0To360) DDV_MinMaxAngle(pDX, value, 0, 360);
    if (field->kind == SlotField::kAngleMinus180To360) DDV_MinMaxAngle(pDX, value, -180, 360);
  }
}

void CSlotDlg::DoDataExchange(CDataExchange* pDX) {
  CSkinDialogPage::DoDataExchange(pDX);
  ExchangeMillingChecks(pDX, m_values);
  // The row decides whether geometry or milling fields go first, which changes only the order of
  // reading and complaint, not the values.
  if (m_row.geometryFirst) ExchangeGeometry(pDX);
  ExchangeMillingFields(pDX, m_values);
  if (!m_row.geometryFirst) ExchangeGeometry(pDX);
  // The checks below compare fields with each other, so they wait until all of them have been
  // read, and they do not run when the dialog is being filled.
  if (!pDX->m_bSaveAndValidate) return;
  int focus = 0;
  if (const UINT message = CheckSlotValues(m_row, m_values, &focus)) {
    AfxMessageBox(message, MB_OK, 0);
    // The control to return to has to be named before Fail, because Fail ends the exchange.
    pDX->PrepareEditCtrl(focus);
    pDX->Fail();
  }
}

BOOL CSlotDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case 1032: m_values.climb = TRUE; break;
      case 1033: m_values.climb = FALSE; break;
      case kRadioClockwise: m_values.arcDirection = 1; break;
      case kRadioAnticlockwise: m_values.arcDirection = 2; break;
      default: break;
    }
  } else if (HIWORD(wParam) == EN_KILLFOCUS) {
    // Control ids are tried against the milling fields and then against the plugin's geometry; a
    // negative kind or a null field means nothing to reformat there.
    if (const int kind = MillingFieldReformatKind(id); kind >= 0) ReformatEditField(*this, id, kind);
    if (const SlotField* field = FieldOf(m_row, id))
      ReformatEditField(*this, id, field->kind == SlotField::kLength ? 0 : 3);
  }
  return CSkinDialogPage::OnCommand(wParam, lParam);
}

// ---- The slot command's driver ----

namespace {

using SD = COmbrixOleSlotDriver;
constexpr DriverMember kSlot[] = {
    {"dblWsurf", SD::kdblWsurf},       {"dblDepth", SD::kdblDepth},
    {"dblRplane", SD::kdblRplane},     {"dblXYfinish", SD::kdblXYfinish},
    {"dblZfinish", SD::kdblZfinish},   {"nPeck", SD::knPeck},
    {"bClimb", SD::kbClimb},           {"bUseCRC", SD::kbUseCRC},
    {"dblXstart", SD::kdblXstart},     {"dblYstart", SD::kdblYstart},
    {"dblXcen", SD::kdblXcen},         {"dblYcen", SD::kdblYcen},
    {"dblXend", SD::kdblXend},         {"dblYend", SD::kdblYend},
    {"dblWidth", SD::kdblWidth},       {"nIDtype", SD::knIDtype},
    {"nIDdir", SD::knIDdir},           {"bFinish", SD::kbFinish},
    {"bFinishOnly", SD::kbFinishOnly}, {"bFinishReverse", SD::kbFinishReverse},
    {"bFinishIgnoreCutdepth", SD::kbFinishIgnoreCutdepth},
};

}  // namespace

const std::span<const DriverMember> COmbrixOleSlotDriver::kMembers = kSlot;
// Each setter fixes the variant type sent for its property, so the number's type is settled here
// and not at the call.
void COmbrixOleSlotDriver::PutReal(DISPID id, double value) { SetProperty(id, VT_R8, value); }
void COmbrixOleSlotDriver::PutShort(DISPID id, short value) { SetProperty(id, VT_I2, SHORT{value}); }
void COmbrixOleSlotDriver::PutBool(DISPID id, BOOL value) { SetProperty(id, VT_BOOL, value); }

// ---- The worker ----

CSlotWorker::CSlotWorker(SlotPlugin plugin, std::span<const SlotLayoutField> layout, int callKind,
                         int storedVersion)
    : CWorkerClass(callKind, storedVersion), m_row(SlotPluginOf(plugin)) {
  m_strDescription = m_row.description;
  // The layout table can cover several plugins; only the fields under this row's name go to the
  // dialog.
  for (const SlotLayoutField& f : layout)
    if (std::strcmp(f.plugin, m_row.name) == 0) m_layout.push_back(f);
}

std::vector<ParamRow> CSlotWorker::Parameters() {
  using P = ParamRow;
  // The first number is a value's fixed place in the saved data, so a row must keep its number.
  // The rows point at members and are usable only while the worker lives. For Line1, rows 6 and 7
  // carry an angle and a length instead of a centre.
  std::vector<ParamRow> rows = {
      {0, P::kInt, &m_bFinish, 0, 0},
      {1, P::kInt, &m_bFinishReverse, 0, 0},
      {2, P::kInt, &m_bFinishIgnoreCutdepth, 1, 1},
      {3, P::kInt, &m_bExistingTool, 0, 0},
      {4, P::kReal, &m_dStartX, 0, 0},
      {5, P::kReal, &m_dStartY, 0, 0},
      {6, P::kReal, &m_dCentreX, 0, 0},
      {7, P::kReal, &m_dCentreY, 0, 0},
      {8, P::kReal, &m_dEndX, 0, 0},
      {9, P::kReal, &m_dEndY, 0, 0},
      {10, P::kReal, &m_dTenth, 0, 0},
      {11, P::kReal, &m_dWidth, 0, 0},
      {12, P::kReal, &m_dWorkSurface, 0, 0},
      {13, P::kReal, &m_dDepth, 12.5, 12.7},
      {14, P::kReal, &m_dRplane, 3.0, 3.175},
      {15, P::kInt, &m_nPasses, 1, 1},
      {16, P::kReal, &m_dXYAllowance, 0, 0},
      {17, P::kReal, &m_dZAllowance, 0, 0},
      {18, P::kReal, &m_dToolCutDepth, 20, 19.05},
      {19, P::kReal, &m_dToolDiameter, 12, 12.7},
      {20, P::kReal, &m_dToolLength, 50, 50.8},
      {21, P::kInt, &m_nToolNumber, 0, 0},
      {22, P::kReal, &m_dSpindleSpeed, 500, 500},
      {23, P::kReal, &m_dFeed, 125, 127},
      {24, P::kReal, &m_dZFeed, 31.25, 31.75},
      {25, P::kInt, &m_bClimb, 1, 1},
      {26, P::kInt, &m_bUseCRC, 0, 0},
  };
  // A straight slot keeps its contour's name at 27; the others keep the
  // arc direction (a through slot: a 1) there and the name at 28.
  if (m_row.family == SlotFamily::Straight) {
    rows.push_back({27, P::kText, &m_strContour});
  } else {
    rows.push_back({27, P::kInt, &m_nArcDirection, 1, 1});
    rows.push_back({28, P::kText, &m_strContour});
  }
  return rows;
}

void CSlotWorker::SetDefaults() {
  // The base defaults go first, so that the free tool slot and the fresh contour name replace what
  // they set.
  CWorkerClass::SetDefaults();
  m_nToolNumber = Host().GetEmptyToolSlot();
  m_strContour = Host().GetUniqueName(2);
}

// FromDialog is the inverse, and the two must agree on each control's meaning. m_dTenth changes
// meaning with the plugin: the included angle for Bend1 and Bend2, the radius for Bend3, the
// slot's angle for Line3 and the through slots. Line1 and Line2 do not use it here.
void CSlotWorker::ToDialog(SlotDialogValues& v) const {
  v.finishPass = m_bFinish;
  v.reverseFinish = m_bFinishReverse;
  v.ignoreCutDepth = m_bFinishIgnoreCutdepth;
  v.useExistingTool = m_bExistingTool;
  v.workSurface = m_dWorkSurface;
  v.depth = m_dDepth;
  v.rplane = m_dRplane;
  v.passes = m_nPasses;
  v.useCRC = m_bUseCRC;
  v.climb = m_bClimb;
  v.xyAllowance = m_dXYAllowance;
  v.zAllowance = m_dZAllowance;
  v.toolCutLength = m_dToolCutDepth;
  v.toolDiameter = m_dToolDiameter;
  v.toolLength = m_dToolLength;
  v.toolNumber = m_nToolNumber;
  v.spindleSpeed = m_dSpindleSpeed;
  v.feed = m_dFeed;
  v.zFeed = m_dZFeed;
  v.arcDirection = m_nArcDirection;
  v.Geometry(m_row.widthId) = m_dWidth;
  const double chord = PointDistance(m_dStartX, m_dStartY, m_dEndX, m_dEndY);
  switch (m_row.plugin) {
    case SlotPlugin::Bend1:
      v.Geometry(1010) = m_dCentreX;
      v.Geometry(1020) = m_dCentreY;
      v.Geometry(1021) = m_dStartX;
      v.Geometry(1022) = m_dStartY;
      v.Geometry(1023) = m_dTenth;
      return;
    case SlotPlugin::Bend2:
      v.Geometry(1010) = m_dCentreX;
      v.Geometry(1020) = m_dCentreY;
      // Radius and start angle are not stored but worked out from the points: centre 0, 0 and
      // start 0, 25 show as 25 and 90 degrees.
      v.Geometry(1021) = PointDistance(m_dCentreX, m_dCentreY, m_dStartX, m_dStartY);
      v.Geometry(1022) = SlotDegrees(PointAngle(m_dCentreX, m_dCentreY, m_dStartX, m_dStartY));
      v.Geometry(1023) = m_dTenth;
      return;
    case SlotPlugin::Bend3:
      // Here the start is in 1021 and 1022 and the end in 1010 and 1020. The centre is not shown,
      // since FromDialog computes it from the radius.
      v.Geometry(1021) = m_dStartX;
      v.Geometry(1022) = m_dStartY;
      v.Geometry(1010) = m_dEndX;
      v.Geometry(1020) = m_dEndY;
      v.Geometry(1023) = m_dTenth;
      return;
    default:
      break;
  }
  // Straight and through slots: the first point is the start (the middle
  // for the third way), then either the end point or a length and angle.
  const bool middle = m_row.variant == 3;
  v.Geometry(1010) = middle ? m_dCentreX : m_dStartX;
  v.Geometry(1020) = middle ? m_dCentreY : m_dStartY;
  if (m_row.variant == 2) {
    v.Geometry(1021) = m_dEndX;
    v.Geometry(1022) = m_dEndY;
  } else if (m_row.plugin == SlotPlugin::Line1) {
    // A straight slot has no centre, so Line1 keeps its entered length in m_dCentreY and its angle
    // in m_dCentreX. The user gets back the figures entered, not ones worked out from the end
    // points.
    v.Geometry(m_row.lengthId) = m_dCentreY;
    v.Geometry(m_row.angleId) = m_dCentreX;
  } else {
    // This serves Line3, Thru1 and Thru3: the length is the distance between the ends and the
    // angle is the stored one.
    v.Geometry(m_row.lengthId) = chord;
    v.Geometry(m_row.angleId) = m_dTenth;
  }
}

void CSlotWorker::FromDialog(const SlotDialogValues& v) {
  m_bFinish = v.finishPass;
  m_bFinishReverse = v.reverseFinish;
  m_bFinishIgnoreCutdepth = v.ignoreCutDepth;
  m_bExistingTool = v.useExistingTool;
  m_dWorkSurface = v.workSurface;
  m_dDepth = v.depth;
  m_dRplane = v.rplane;
  m_nPasses = v.passes;
  m_bUseCRC = v.useCRC;
  m_bClimb = v.climb;
  m_dXYAllowance = v.xyAllowance;
  m_dZAllowance = v.zAllowance;
  m_dToolCutDepth = v.toolCutLength;
  m_dToolDiameter = v.toolDiameter;
  m_dToolLength = v.toolLength;
  m_nToolNumber = v.toolNumber;
  m_dSpindleSpeed = v.spindleSpeed;
  m_dFeed = v.feed;
  m_dZFeed = v.zFeed;
  // Other families leave the stored direction alone, so a through slot saves the number it already
  // had.
  if (m_row.family == SlotFamily::Arc) m_nArcDirection = v.arcDirection;
  m_dWidth = v.Geometry(m_row.widthId);
  // The included angle runs clockwise from the start for direction 1.
  auto endOfArc = [this](double radius, double startAngle) {
    // Needs m_dTenth, the centre and the direction to be set already. With centre 0, 0, radius 10,
    // start angle 90 and included angle 90, direction 1 gives 0 degrees and the end 10, 0; the
    // other direction gives 180 and -10, 0.
    const double included = SlotRadians(m_dTenth);
    const double e = m_nArcDirection == 1 ? startAngle - included : startAngle + included;
    m_dEndX = m_dCentreX + radius * std::cos(e);
    m_dEndY = m_dCentreY + radius * std::sin(e);
  };
  switch (m_row.plugin) {
    case SlotPlugin::Bend1: {
      m_dCentreX = v.Geometry(1010);
      m_dCentreY = v.Geometry(1020);
      m_dStartX = v.Geometry(1021);
      m_dStartY = v.Geometry(1022);
      m_dTenth = v.Geometry(1023);
      // The arc's radius is not a field of this plugin, so it is measured from centre to start,
      // and both points must be stored before this call.
      endOfArc(PointDistance(m_dCentreX, m_dCentreY, m_dStartX, m_dStartY),
               PointAngle(m_dCentreX, m_dCentreY, m_dStartX, m_dStartY));
      return;
    }
    case SlotPlugin::Bend2: {
      m_dCentreX = v.Geometry(1010);
      m_dCentreY = v.Geometry(1020);
      m_dTenth = v.Geometry(1023);
      const double radius = v.Geometry(1021), a = SlotRadians(v.Geometry(1022));
      // The start point is found from radius and start angle: radius 25 at 90 degrees lies 25
      // above the centre. The same radians then serve for the end.
      m_dStartX = m_dCentreX + radius * std::cos(a);
      m_dStartY = m_dCentreY + radius * std::sin(a);
      endOfArc(radius, a);
      return;
    }
    case SlotPlugin::Bend3: {
      m_dStartX = v.Geometry(1021);
      m_dStartY = v.Geometry(1022);
      m_dEndX = v.Geometry(1010);
      m_dEndY = v.Geometry(1020);
      m_dTenth = v.Geometry(1023);
      const C3dPoint start(m_dStartX, m_dStartY, 0), end(m_dEndX, m_dEndY, 0);
      // Two ends and a radius leave the centre open, so it is taken from the arc object, which is
      // also given the direction. The direction, set further up, must be the new one by now.
      const C3dArc arc(m_nArcDirection, start, end, m_dTenth);
      m_dCentreX = arc.m_ptCentre.x;
      m_dCentreY = arc.m_ptCentre.y;
      return;
    }
    default:
      break;
  }
  if (m_row.variant == 2) {
    m_dStartX = v.Geometry(1010);
    m_dStartY = v.Geometry(1020);
    m_dEndX = v.Geometry(1021);
    m_dEndY = v.Geometry(1022);
    // CreateGeometry turns a through slot by m_dTenth, so the angle must be stored here. Line2
    // works its angle out from the end points there and needs no copy.
    if (m_row.family == SlotFamily::Through) m_dTenth = SlotDegrees(PointAngle(m_dStartX, m_dStartY, m_dEndX, m_dEndY));
    return;
  }
  const double length = v.Geometry(m_row.lengthId), degrees = v.Geometry(m_row.angleId);
  const double a = SlotRadians(degrees);
  // The slot runs from its start point: length 100 at 90 degrees from 0, 0 ends at 0, 100.
  if (m_row.variant == 1) {
    m_dStartX = v.Geometry(1010);
    m_dStartY = v.Geometry(1020);
    m_dEndX = m_dStartX + length * std::cos(a);
    m_dEndY = m_dStartY + length * std::sin(a);
    if (m_row.plugin == SlotPlugin::Line1) {
      // ToDialog and CreateGeometry read Line1's angle and length from these two members, so the
      // three places must change together.
      m_dCentreX = degrees;
      m_dCentreY = length;
    } else {
      m_dTenth = degrees;
    }
    return;
  }
  m_dCentreX = v.Geometry(1010);
  m_dCentreY = v.Geometry(1020);
  m_dTenth = degrees;
  // The entered point is the middle, so half the length goes each way: middle 50, 0 with length 80
  // at 0 degrees runs from 10, 0 to 90, 0.
  m_dStartX = m_dCentreX - length / 2 * std::cos(a);
  m_dStartY = m_dCentreY - length / 2 * std::sin(a);
  m_dEndX = m_dCentreX + length / 2 * std::cos(a);
  m_dEndY = m_dCentreY + length / 2 * std::sin(a);
}

int CSlotWorker::RunDialog() {
  CSlotDlg dialog(m_row, m_layout);
  ToDialog(dialog.m_values);
  const int result = dialog.DoModal();
  // The dialog works on its own values, so leaving it any other way keeps the worker's as they
  // were.
  if (result == IDOK) FromDialog(dialog.m_values);
  return result;
}

int CSlotWorker::RouteCommands() {
  int result = CreateGeometry();
  // The value 1 means go on. Another value skips the remaining steps and is returned as it is.
  if (result == 1) result = DefineTools();
  if (result == 1) result = CreateCommands();
  // A first run that could not finish leaves no contour behind.
  if (result != 1 && IsCreating()) Host().DeleteGeometry();
  return result;
}

int CSlotWorker::CreateGeometry() {
  // The old geometry goes first, so a rerun replaces the contour and does not add a second one.
  Host().DeleteGeometry();
  if (m_strContour.IsEmpty()) m_strContour = Host().GetUniqueName(2);
  COmbrixOleSpanDataDriver& spans = *m_pSpans;
  double x = 0, y = 0;
  if (m_row.family == SlotFamily::Arc) {
    // Round ends about the start and end points, the outer arc in the
    // slot's direction and the inner one back, in absolute coordinates.
    const double cx = m_dCentreX, cy = m_dCentreY;
    const double a1 = PointAngle(cx, cy, m_dStartX, m_dStartY), a2 = PointAngle(cx, cy, m_dEndX, m_dEndY);
    const double r = PointDistance(cx, cy, m_dStartX, m_dStartY);
    // The walls lie half a width to each side of the centre line: radius 50 and width 10 give 55
    // and 45.
    const double outer = r + m_dWidth / 2, inner = r - m_dWidth / 2;
    const char* d = m_nArcDirection == 1 ? "C" : "A";
    const char* back = m_nArcDirection == 1 ? "A" : "C";
    // The outline starts on the outer wall at the start angle, and the last arc must come back to
    // this same point to close it.
    spans.MoveToEx(cx + outer * std::cos(a1), cy + outer * std::sin(a1));
    spans.ArcToEx(cx, cy, cx + outer * std::cos(a2), cy + outer * std::sin(a2), d);
    // The round ends turn the same way as the outer wall, about the end and start points. Only the
    // inner wall runs against them, since it is travelled back towards the start.
    spans.ArcToEx(m_dEndX, m_dEndY, cx + inner * std::cos(a2), cy + inner * std::sin(a2), d);
    spans.ArcToEx(cx, cy, cx + inner * std::cos(a1), cy + inner * std::sin(a1), back);
    spans.ArcToEx(m_dStartX, m_dStartY, cx + outer * std::cos(a1), cy + outer * std::sin(a1), d);
  } else {
    // Along the X axis from the origin, turned and placed at the start.
    double length = PointDistance(m_dStartX, m_dStartY, m_dEndX, m_dEndY), degrees = m_dTenth;
    if (m_row.plugin == SlotPlugin::Line1) {
      length = m_dCentreY;
      degrees = m_dCentreX;
    } else if (m_row.plugin == SlotPlugin::Line2) {
      degrees = SlotDegrees(PointAngle(m_dStartX, m_dStartY, m_dEndX, m_dEndY));
    }
    const double h = m_dWidth / 2;
    if (m_row.family == SlotFamily::Straight) {
      // With length 100 and width 10 the path goes 0, 5 to 100, 5, half round 100, 0 to 100, -5,
      // back to 0, -5 and half round the origin to its beginning. It runs clockwise, so both caps
      // are "C".
      spans.MoveToEx(0, h);
      spans.LineToEx(length, h);
      spans.ArcToEx(length, 0, length, -h, "C");
      spans.LineToEx(0, -h);
      spans.ArcToEx(0, 0, 0, h, "C");
    } else {
      // A through slot has square ends, so it is a plain rectangle, closed by a last line to the
      // first corner.
      spans.MoveToEx(0, -h);
      spans.LineToEx(length, -h);
      spans.LineToEx(length, h);
      spans.LineToEx(0, h);
      spans.LineToEx(0, -h);
    }
    if (degrees != 0) {
      // The shared point is put at the origin before the turn and gets the slot's place only
      // further down. Turning has to come before placing, while the start still lies at 0, 0.
      m_pPoint->SetX(0);
      m_pPoint->SetY(0);
      spans.Rotate(m_pObjects[2], degrees);
    }
    // Only the straight outlines need moving. The arc outline is already in absolute coordinates
    // and keeps 0, 0.
    x = m_dStartX;
    y = m_dStartY;
  }
  m_pPoint->SetX(x);
  m_pPoint->SetY(y);
  Host().CreateContour(m_pObjects[2], m_pObjects[3], m_strContour, m_dWorkSurface, m_dDepth);
  return 1;
}

int CSlotWorker::DefineTools() {
  return DefineEndMill(m_bExistingTool, m_nToolNumber, m_dToolDiameter, m_dToolLength, m_dToolCutDepth);
}

int CSlotWorker::CreateCommands() {
  // Earlier commands are removed first, so a rerun does not cut the slot twice. The tool is
  // selected before the slot command is routed.
  Host().DeleteCommands();
  SelectMillingTool(m_nToolNumber, m_dSpindleSpeed, m_dFeed, m_dZFeed);
  PutSlotProperties(Operation());
  Host().RouteCommand(Operation());
  return 1;
}

void CSlotWorker::PutSlotProperties(IDispatch* object) {
  using S = COmbrixOleSlotDriver;
  S slot(object);
  const bool arc = m_row.family == SlotFamily::Arc;
  slot.PutReal(S::kdblXstart, m_dStartX);
  slot.PutReal(S::kdblYstart, m_dStartY);
  // The centre is sent for arcs only. In a Line1 slot these members hold an angle and a length,
  // which would be wrong as a point.
  if (arc) {
    slot.PutReal(S::kdblXcen, m_dCentreX);
    slot.PutReal(S::kdblYcen, m_dCentreY);
  }
  slot.PutReal(S::kdblXend, m_dEndX);
  slot.PutReal(S::kdblYend, m_dEndY);
  slot.PutReal(S::kdblWidth, m_dWidth);
  slot.PutShort(S::knIDtype, m_row.slotType);
  if (arc) slot.PutShort(S::knIDdir, static_cast<short>(m_nArcDirection));
  slot.PutReal(S::kdblWsurf, m_dWorkSurface);
  slot.PutReal(S::kdblDepth, m_dDepth);
  slot.PutReal(S::kdblXYfinish, m_dXYAllowance);
  slot.PutReal(S::kdblZfinish, m_dZAllowance);
  slot.PutShort(S::knPeck, static_cast<short>(m_nPasses));
  // The flags are stored as integers, so a nonzero value is brought to TRUE before it is sent.
  slot.PutBool(S::kbUseCRC, m_bUseCRC ? TRUE : FALSE);
  slot.PutBool(S::kbClimb, m_bClimb ? TRUE : FALSE);
  slot.PutReal(S::kdblRplane, m_dRplane);
  // The finish pass needs both the tick and something left to remove: with both allowances at 0
  // the tick is ignored and none of the three finish properties is written.
  if ((m_dXYAllowance > 0 || m_dZAllowance > 0) && m_bFinish) {
    slot.PutBool(S::kbFinish, TRUE);
    slot.PutBool(S::kbFinishIgnoreCutdepth, m_bFinishIgnoreCutdepth ? TRUE : FALSE);
    slot.PutBool(S::kbFinishReverse, m_bFinishReverse ? TRUE : FALSE);
  }
}

}  // namespace tessaly_plugin
