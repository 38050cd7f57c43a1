/*
 * Turns a set of drilling cycles and a hole pattern into host tools and machining commands, for
 * free points, a grid or a pitch circle. Parameters() maps the members to numbered stored values,
 * and RunDialog() lets the user edit them through one page per cycle. RouteCommands() then
 * generates the pattern where the layout calls for one, defines the tools and routes the cycles,
 * going on only while a stage returns 1. The stages share m_cycles, whose entries run parallel to
 * m_row.cycles, and the pattern name, by which the cycles refer to the holes.
 */
#include "plugin/DrillWorker.h"

#include <cmath>

#include "core/DialogItems.h"
#include "core/MessageService.h"

namespace tessaly_plugin {

namespace {

using CC = COmbrixOleCannedCycleDriver;
constexpr DriverMember kCannedCycle[] = {
    {"Type", CC::kType}, {"Zplane", CC::kZplane}, {"Depth", CC::kDepth}, {"Npeck", CC::kNpeck},
    {"Dwell", CC::kDwell}, {"Reverse", CC::kReverse}, {"TraverseAtInitialZ", CC::kTraverseAtInitialZ},
    {"StrName", CC::kStrName}, {"Reset", CC::kReset}};
using PK = CCounterBorePocketDriver;
constexpr DriverMember kPocket[] = {
    {"dblWsurf", PK::kdblWsurf}, {"dblDepth", PK::kdblDepth}, {"dblXYfinish", PK::kdblXYfinish},
    {"dblZfinish", PK::kdblZfinish}, {"dblSwathe", PK::kdblSwathe}, {"nNpeck", PK::knNpeck},
    {"bClimb", PK::kbClimb}, {"bUseCRC", PK::kbUseCRC}, {"strContourName", PK::kstrContourName},
    {"dblRplane", PK::kdblRplane}, {"SetCounterBore", PK::kSetCounterBore}};

// The defaults of a cycle, millimetres and inch mode; T + the cycle's
// position is its tool.
struct CycleDefault {
  DrillCycleKind kind;
  bool on;
  // Index 0 serves millimetre mode and index 1 inch mode. The inch column is also written in
  // millimetres, for example 6.35 for a quarter inch.
  double depth[2], diameter[2], lead[2], length[2], cutDepth[2], spindle, feed[2];
};
// DefaultCycle indexes this table by the numeric value of the kind, so the rows must stay in the
// order of the enumerators.
const CycleDefault kCycleDefaults[] = {
    {DrillCycleKind::CentreDrill, true, {0, 0}, {6.3, 6.35}, {0.625, 1.190625}, {31.5, 31.75}, {6.3, 6.35}, 750,
     {0.3, 0.3175}},
    {DrillCycleKind::PreDrill, false, {25, 25.4}, {8, 7.9375}, {8.0 / 3, 7.9375 / 3}, {102, 107.15625},
     {20.4, 21.43125}, 750, {0.3, 0.3175}},
    {DrillCycleKind::Drill, true, {25, 25.4}, {10.2, 10.715625}, {3.4, 3.571875}, {102, 107.15625},
     {20.4, 21.43125}, 750, {0.3, 0.3175}},
    {DrillCycleKind::Ream, false, {25, 25.4}, {10.2, 10.715625}, {0, 0}, {102, 107.15625}, {20.4, 21.43125}, 750,
     {0.3, 0.3175}},
    {DrillCycleKind::Bore, false, {8, 25.4 / 3}, {25, 25.4}, {3.4, 3.571875}, {102, 107.15625}, {14, 15.875}, 750,
     {0.3, 0.3175}},
    {DrillCycleKind::BoreEx, false, {8, 25.4 / 3}, {12, 12.7}, {3.4, 3.571875}, {102, 107.15625}, {14, 15.875}, 750,
     {0.3, 0.3175}},
    {DrillCycleKind::Tap, false, {25, 25.4}, {12, 12.7}, {0, 0}, {102, 107.15625}, {20.4, 21.43125}, 250,
     {1.75, 25.4 / 13}},
};

// Tools are numbered upwards from firstTool by position: with a first tool of 5, the cycle at
// position 2 gets tool 7. A cycle that is off by default gets neither the enable nor the coolant
// flag.
DrillCycleData DefaultCycle(DrillLayout layout, DrillCycleKind kind, int position, int firstTool) {
  const CycleDefault& d = kCycleDefaults[static_cast<int>(kind)];
  // Display unit 1 selects the inch column; any other value selects millimetres.
  const int u = GetDisplayUnits() == 1 ? 1 : 0;
  // The grid and the pitch circle tap by default.
  const bool on = d.on || (kind == DrillCycleKind::Tap && layout != DrillLayout::Points);
  DrillCycleData c;
  c.nTool = firstTool + position;
  c.nFlags = (on ? DCF_ENABLE | DCF_COOLANT : 0) | (1 << 16);
  c.dblDepth = d.depth[u];
  c.dblDiameter = d.diameter[u];
  c.dblLead = d.lead[u];
  c.dblLength = d.length[u];
  c.dblCutDepth = d.cutDepth[u];
  c.dblSpindle = d.spindle;
  c.dblFeedPerRev = d.feed[u];
  return c;
}

double ByUnits(double mm, double inch) { return GetDisplayUnits() == 1 ? inch : mm; }

}  // namespace

const std::span<const DriverMember> COmbrixOleCannedCycleDriver::kMembers = kCannedCycle;
const std::span<const DriverMember> CCounterBorePocketDriver::kMembers = kPocket;

// The VTS_R8 entries describe the arguments that follow, so their number and order must match the
// three doubles.
void CCounterBorePocketDriver::SetCounterBore(double x, double y, double diameter) {
  InvokeHelper(kSetCounterBore, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8, x, y, diameter);
}

// Centre drilling falls through to the plain drill cycle. A bore becomes "Drill" when its
// drill-cycle flag is set. RouteCycles handles BoreEx before it gets here.
const char* CannedCycleType(DrillCycleKind kind, int flags) {
  switch (kind) {
    case DrillCycleKind::PreDrill:
    case DrillCycleKind::Drill: return (flags & DCF_PECK) ? "PeckDrill" : "Drill";
    case DrillCycleKind::Ream: return "Ream";
    case DrillCycleKind::Bore: return (flags & DCF_DRILL_CYCLE) ? "Drill" : "Bore";
    case DrillCycleKind::Tap: return "Tap";
    default: return "Drill";
  }
}

// Rounds down and adds one: depth 30 with a cut of 14 gives 3 passes, depth 8 gives 1. An exact
// multiple also gets the extra pass, so 28 with 14 gives 3.
short CounterBorePasses(double depth, double cutDepth) {
  // A cut depth of 0 (the page allows it) cuts the whole depth at once.
  if (!(cutDepth > 0)) return 1;
  const double passes = std::floor(depth / cutDepth) + 1;
  // The driver takes a short, so the count is capped before the cast, which could not hold a
  // larger value.
  return passes > 32767 ? short{32767} : static_cast<short>(passes);
}

CDrillWorker::CDrillWorker(DrillLayout layout, int callKind, int storedVersion)
    : CWorkerClass(callKind, storedVersion), m_row(DrillPlugin(layout)) {
  m_strDescription = m_row.description;
  m_nParamVersion = m_row.paramVersion;
  // One data entry per cycle of the layout; the loops below use the same index for both lists.
  m_cycles.resize(m_row.cycles.size());
  // A free-points command of the first version is read in its own layout
  // and stored in the current one.
  if (layout == DrillLayout::Points && storedVersion == 1) {
    m_bVersionOneRead = true;
    // The flag alone now remembers that the old layout has to be read.
    m_nStoredVersion = m_nParamVersion;
  }
}

int CDrillWorker::CycleIndex(DrillCycleKind kind) const {
  for (size_t i = 0; i < m_row.cycles.size(); ++i)
    if (m_row.cycles[i] == kind) return static_cast<int>(i);
  return -1;
}

// The rows hold pointers into this object, including into m_cycles, so that vector must not be
// resized while they are in use. The indexes identify the stored values, so changing the order of
// rows changes how existing data is read.
std::vector<ParamRow> CDrillWorker::Parameters() {
  std::vector<ParamRow> rows;
  const DrillLayout layout = m_row.layout;
  if (layout == DrillLayout::Points) rows.push_back({0, ParamRow::kText, &m_strPattern});
  rows.push_back({1, ParamRow::kReal, &m_dblWorkSurface, 0, 0});
  rows.push_back({2, ParamRow::kReal, &m_dblFeedPlane, 3, 3.175});
  rows.push_back({3, ParamRow::kReal, &m_dblTotalDepth, 25, 25.4});
  // A version-1 set holds no second counter bore: it keeps its defaults.
  const bool versionOne = m_bVersionOneRead;
  if (versionOne) {
    const int bore = CycleIndex(DrillCycleKind::BoreEx);
    // No row is listed for this cycle in a version-1 set, so its values have to be filled in here.
    m_cycles[bore] = DefaultCycle(layout, DrillCycleKind::BoreEx, bore, Host().GetEmptyToolSlot());
    m_dblCounterBore = ByUnits(25, 25.4);
  }
  short index = 4;
  for (size_t i = 0; i < m_cycles.size(); ++i) {
    // Skipping the cycle leaves no gap: the rows that follow it have indexes nine lower than in
    // the current layout.
    if (versionOne && m_row.cycles[i] == DrillCycleKind::BoreEx) continue;
    DrillCycleData& c = m_cycles[i];
    const DrillCycleData d = DefaultCycle(layout, m_row.cycles[i], static_cast<int>(i), 0);
    const double unitsTool = 0;  // the tool's default comes from the host
    rows.push_back({index++, ParamRow::kInt, &c.nTool, unitsTool, unitsTool});
    rows.push_back({index++, ParamRow::kInt, &c.nFlags, double(d.nFlags), double(d.nFlags)});
    // Tool, flags and these seven reals make nine rows per cycle. Their order in this list sets
    // the index of each value.
    for (double* v : {&c.dblDepth, &c.dblDiameter, &c.dblLead, &c.dblLength, &c.dblCutDepth, &c.dblSpindle,
                      &c.dblFeedPerRev}) {
      // The offset from dblDepth finds the matching default in d, so these reals must stay
      // together, in the same order, in DrillCycleData.
      const double* dv = &d.dblDepth + (v - &c.dblDepth);
      rows.push_back({index++, ParamRow::kReal, v, *dv, *dv});
    }
  }
  DrillLayoutValues& l = m_layout;
  switch (layout) {
    case DrillLayout::Points:
      // The first reserved real defaults to 100 or 101.6 and the other three to 0. Together with
      // the reserved integer they take five indexes before the counter bore diameter.
      for (int i = 0; i < 4; ++i) rows.push_back({index++, ParamRow::kReal, &m_dblReserved[i], i ? 0.0 : 100.0, i ? 0.0 : 101.6});
      rows.push_back({index++, ParamRow::kInt, &m_nReserved, 8, 8});
      if (!versionOne) rows.push_back({index++, ParamRow::kReal, &m_dblCounterBore, 25, 25.4});
      break;
    case DrillLayout::Grid:
      // The layout values start at a fixed 58, which leaves room for six cycles: 4 + 6 * 9 = 58. A
      // seventh cycle in this layout would collide with them.
      rows.push_back({58, ParamRow::kReal, &l.firstX, 0, 0});
      rows.push_back({59, ParamRow::kReal, &l.firstY, 0, 0});
      rows.push_back({60, ParamRow::kReal, &l.pitch1, 25, 25.4});
      rows.push_back({61, ParamRow::kReal, &l.pitch2, 25, 25.4});
      rows.push_back({62, ParamRow::kReal, &l.angle, 0, 0});
      rows.push_back({63, ParamRow::kReal, &l.skew, 90, 90});
      rows.push_back({64, ParamRow::kInt, &l.holes1, 3, 3});
      rows.push_back({65, ParamRow::kInt, &l.holes2, 2, 2});
      rows.push_back({66, ParamRow::kText, &m_strPattern});
      break;
    case DrillLayout::Ring:
      // Uses the same start at 58 as the grid, and so has the same limit of six cycles.
      rows.push_back({58, ParamRow::kReal, &l.diameter, 100, 101.6});
      rows.push_back({59, ParamRow::kReal, &l.centreX, 0, 0});
      rows.push_back({60, ParamRow::kReal, &l.centreY, 0, 0});
      rows.push_back({61, ParamRow::kReal, &l.firstAngle, 0, 0});
      rows.push_back({62, ParamRow::kInt, &l.holes, 8, 8});
      rows.push_back({63, ParamRow::kText, &m_strPattern});
      break;
  }
  return rows;
}

void CDrillWorker::SetDefaults() {
  // Cleared first so that Parameters() lists the current layout, second counter bore included.
  m_bVersionOneRead = false;
  CWorkerClass::SetDefaults();
  // The rows carry 0 as tool default, so the cycles are filled again after the base call with
  // numbers counted from the host's empty slot.
  const int first = Host().GetEmptyToolSlot();
  for (size_t i = 0; i < m_cycles.size(); ++i)
    m_cycles[i] = DefaultCycle(m_row.layout, m_row.cycles[i], static_cast<int>(i), first);
  m_strPattern = Host().GetUniqueName(1);
}

// Edits copies held by the dialog and its pages. Any result other than IDOK returns before the
// copy back, leaving the parameters as they were.
int CDrillWorker::RunDialog() {
  // What was read is stored in the current layout from now on.
  m_bVersionOneRead = false;
  CDataDlg dlg(m_row, this);
  // Held by pointer so that a page keeps its address while the vector grows; the dialog's tabs
  // refer to the pages until DoModal returns.
  std::vector<std::unique_ptr<CDrillCyclePage>> pages;
  // The dialog has a single traverse setting for the whole command. It is taken from the first
  // cycle and handed to every cycle on OK.
  const BOOL traverse = (m_cycles[0].nFlags & DCF_TRAVERSE_CLEAR) ? TRUE : FALSE;
  for (size_t i = 0; i < m_cycles.size(); ++i) {
    pages.push_back(MakeDrillPage(m_row.cycles[i]));
    CDrillCyclePage& page = *pages.back();
    page.SetEnterAsTab(m_row.layout != DrillLayout::Points);
    page.SetCycle(m_cycles[i]);
    page.m_dblCounterBore = m_dblCounterBore;
    dlg.m_tabs.AddPage(&page, DrillCycle(m_row.cycles[i]).templateId);
  }
  dlg.m_strPattern = m_strPattern;
  dlg.m_dblWorkSurface = m_dblWorkSurface;
  dlg.m_dblFeedPlane = m_dblFeedPlane;
  dlg.m_dblTotalDepth = m_dblTotalDepth;
  dlg.m_bTraverse = traverse;
  dlg.m_layout = m_layout;
  const int result = dlg.DoModal();
  if (result != IDOK) return result;
  m_strPattern = dlg.m_strPattern;
  m_dblWorkSurface = dlg.m_dblWorkSurface;
  m_dblFeedPlane = dlg.m_dblFeedPlane;
  m_dblTotalDepth = dlg.m_dblTotalDepth;
  m_layout = dlg.m_layout;
  for (size_t i = 0; i < m_cycles.size(); ++i) {
    pages[i]->GetCycle(m_cycles[i], dlg.m_bTraverse);
    // Every page was given the diameter, but only the BoreEx page's value is taken back.
    if (m_row.cycles[i] == DrillCycleKind::BoreEx) m_dblCounterBore = pages[i]->m_dblCounterBore;
  }
  return result;
}

// The order matters: the cycles name the pattern and select the tools set up before them. A result
// of 1 means success, and the first stage to return something else stops the rest.
int CDrillWorker::RouteCommands() {
  ExchangeParameters(TRUE);
  int result = 1;
  // Free points use the pattern already named in m_strPattern, so none is generated.
  if (m_row.layout == DrillLayout::Points) Host().SetPrivateGeometry(0);
  else result = GeneratePattern();
  if (result == 1) result = DefineTools();
  if (result == 1) result = RouteCycles();
  // Geometry is removed after a failure only while the command is being created, not when an
  // existing one is run again.
  if (result != 1 && IsCreating()) Host().DeleteGeometry();
  return result;
}

// One MoveTo per hole builds the pattern. The same point object is then reused for the origin, so
// the origin must be set after the last hole and just before the host call.
short CDrillWorker::CreatePattern(const std::vector<HolePoint>& points, double originX, double originY,
                                  const char* name) {
  for (const HolePoint& p : points) {
    m_pPoint->SetX(p.x);
    m_pPoint->SetY(p.y);
    m_pSpans->MoveTo(m_pObjects[2]);
  }
  m_pPoint->SetX(originX);
  m_pPoint->SetY(originY);
  return Host().CreatePattern(m_pObjects[2], m_pObjects[3], name, m_dblWorkSurface, m_dblTotalDepth);
}

// The hole positions are computed without an offset; the grid's first hole or the circle's centre
// goes to the host separately as the origin.
int CDrillWorker::GeneratePattern() {
  Host().DeleteGeometry();
  if (m_strPattern.IsEmpty()) m_strPattern = Host().GetUniqueName(1);
  const DrillLayoutValues& l = m_layout;
  const bool grid = m_row.layout == DrillLayout::Grid;
  const std::vector<HolePoint> holes = grid ? GridHoles(l.holes1, l.holes2, l.pitch1, l.pitch2, l.angle, l.skew)
                                            : PitchCircleHoles(l.holes, l.diameter, l.firstAngle);
  const short made = CreatePattern(holes, grid ? l.firstX : l.centreX, grid ? l.firstY : l.centreY, m_strPattern);
  // Drilling a pattern the host did not make would drill nothing.
  return made == 0 ? 1 : 2;
}

// Old tools are deleted first. Disabled cycles are skipped, as are select-only ones, whose tool is
// used in RouteCycles without being defined here. The first tool the host refuses ends the loop
// and gives 2.
int CDrillWorker::DefineTools() {
  Host().DeleteTools();
  short refused = 0;
  for (size_t i = 0; i < m_cycles.size() && refused == 0; ++i) {
    DrillCycleData& c = m_cycles[i];
    if (!(c.nFlags & DCF_ENABLE) || (c.nFlags & DCF_SELECT_ONLY)) continue;
    const DrillCycleRow& row = DrillCycle(m_row.cycles[i]);
    double fourth = 0;
    if (row.kind == DrillCycleKind::CentreDrill) {
      // For a centre drill both values follow from the diameter: 6.3 gives 2.52 here and a lead of
      // 1.26, which replaces the lead held in the cycle.
      fourth = 0.4 * c.dblDiameter;
      c.dblLead = 0.5 * fourth;
    }
    COmbrixOleToolDriver& tool = *m_pTool;
    // A nonzero result means the first tool type was not accepted, so the same dimensions are
    // tried with the row's other type.
    if (tool.CreateMill(row.toolType, c.dblDiameter, c.dblLength, c.dblLead, fourth) != 0)
      tool.CreateMill(row.programToolType, c.dblDiameter, c.dblLength, c.dblLead, fourth);
    tool.SetCutdepth(c.dblCutDepth);
    tool.SetDescribe(row.describe);
    tool.SetColor(0xFF8080);
    refused = Host().DefineTool(static_cast<short>(c.nTool), m_pObjects[5]);
    // The driver is shared by all cycles, so it is cleared before the next tool is described.
    tool.Reset();
  }
  return refused != 0 ? 2 : 1;
}

// For each enabled cycle the tool is selected first and the cycle routed after it, in the order of
// the layout.
int CDrillWorker::RouteCycles() {
  Host().DeleteCommands();
  COmbrixOleCannedCycleDriver cycle(Operation());
  using CC = COmbrixOleCannedCycleDriver;
  for (size_t i = 0; i < m_cycles.size(); ++i) {
    const DrillCycleData& c = m_cycles[i];
    if (!(c.nFlags & DCF_ENABLE)) continue;
    COmbrixOleSelectToolDriver& selection = *m_pSelectTool;
    selection.Reset();
    selection.SetSpindleSpeed(c.dblSpindle);
    selection.SetSpindleDir("clw");
    selection.SetFeedPerRev(c.dblFeedPerRev);
    selection.SetProperty(kSelectToolCoolant, VT_BOOL, (c.nFlags & DCF_COOLANT) ? TRUE : FALSE);
    const auto tool = static_cast<short>(c.nTool);
    Host().SelectTool(tool, tool, tool, m_pObjects[4]);
    const DrillCycleKind kind = m_row.cycles[i];
    // The second counter bore is milled as a pocket at each hole, not run as a canned cycle, but
    // it needs the tool selection above.
    if (kind == DrillCycleKind::BoreEx) {
      RouteCounterBore(static_cast<int>(i));
      continue;
    }
    // Dwell and peck count are written below only when their flags are set, so each cycle starts
    // from a reset driver and not from the values of the one before.
    cycle.Call(CC::kReset);
    cycle.PutText(CC::kType, CannedCycleType(kind, c.nFlags));
    cycle.PutText(CC::kStrName, m_strPattern);
    cycle.PutReal(CC::kZplane, m_dblWorkSurface);
    cycle.PutReal(CC::kDepth, c.dblDepth);
    if (c.nFlags & DCF_DWELL) cycle.PutReal(CC::kDwell, DwellTimeOf(c.nFlags));
    if (c.nFlags & DCF_PECK) cycle.PutShort(CC::kNpeck, static_cast<short>(PeckCountOf(c.nFlags)));
    cycle.PutBool(CC::kTraverseAtInitialZ, (c.nFlags & DCF_TRAVERSE_CLEAR) ? TRUE : FALSE);
    // The host reads Reverse FALSE as a tap that does not reverse.
    const BOOL reverse = kind == DrillCycleKind::Tap && !(c.nFlags & DCF_NO_REVERSE);
    cycle.PutBool(CC::kReverse, reverse);
    Host().RouteCommand(Operation());
  }
  // Added once after the last cycle, even when no cycle was enabled.
  COmbrixOleGotoDriver go(m_pObjects[7]);
  go.Gohome();
  Host().RouteCommand(m_pObjects[7]);
  return 1;
}

// The settings common to all holes are put once; then each hole sets its own position and routes
// its own command. The holes are read back from the host by pattern name, so this works for
// generated and existing patterns alike. If the host has no such spans, nothing is routed.
void CDrillWorker::RouteCounterBore(int index) {
  const DrillCycleData& c = m_cycles[static_cast<size_t>(index)];
  using PK = CCounterBorePocketDriver;
  PK pocket(m_pObjects[8]);
  pocket.PutReal(PK::kdblWsurf, m_dblWorkSurface);
  pocket.PutReal(PK::kdblDepth, c.dblDepth);
  pocket.PutReal(PK::kdblXYfinish, 0);
  pocket.PutReal(PK::kdblZfinish, 0);
  pocket.PutReal(PK::kdblSwathe, 0.75);
  // With the millimetre defaults, depth 8 and cut depth 14, this is one pass.
  pocket.PutShort(PK::knNpeck, CounterBorePasses(c.dblDepth, c.dblCutDepth));
  pocket.PutBool(PK::kbClimb, (c.nFlags & DCF_CLIMB) ? TRUE : FALSE);
  pocket.PutBool(PK::kbUseCRC, FALSE);
  pocket.PutText(PK::kstrContourName, m_strPattern);
  pocket.PutReal(PK::kdblRplane, m_dblFeedPlane);
  std::vector<HolePoint> points;
  if (!PatternPoints(m_strPattern, points)) return;
  for (const HolePoint& p : points) {
    pocket.SetCounterBore(p.x, p.y, m_dblCounterBore);
    Host().RouteCommand(m_pObjects[8]);
  }
}

void CDrillWorker::FillPatternNames(CDialogItems& items, int comboId) {
  // The next-name call takes no argument and continues the host's own enumeration, which an empty
  // name ends.
  for (CString name = Host().GetFirstGeometryName(1); !name.IsEmpty(); name = Host().GetNextGeometryName())
    items.AddItemString(comboId, name);
}

// Clears the output even when it then returns false. Takes the third coordinate pair of each span
// as a hole, in the host's order.
bool CDrillWorker::PatternPoints(const char* name, std::vector<HolePoint>& out) {
  out.clear();
  if (Host().EnumSpans(name, 1) == 0) return false;
  short type = 0, direction = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  while (Host().GetSpan(&type, &x1, &y1, &x2, &y2, &x3, &y3, &direction)) out.push_back({x3, y3});
  return true;
}

}  // namespace tessaly_plugin
