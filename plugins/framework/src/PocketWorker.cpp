/*
 * Drives the pocket plugins: one table row describes a shape's names, help topic, swathe control
 * and flags, and one worker class serves all the shapes. The worker keeps its values in m_main,
 * m_dSwathe and m_strContour, which the parameter list, the dialog, the geometry and the commands
 * share. CreateGeometry draws the outline as a contour named m_strContour, and CreateCommands then
 * refers to it by that name, so the geometry has to come first. The same driver object is filled
 * and routed once for roughing and, if wanted, once more for finishing.
 */
#include "plugin/PocketWorker.h"

#include <cstring>
#include <iterator>

#include "core/MessageService.h"
#include "plugin/MillingSteps.h"

namespace tessaly_plugin {

namespace {

const PocketPluginRow kPlugins[] = {
    {PocketShape::Diagonal, "HollowBoxa", "Rectangular Pocket", "Pocket : Rectangle", "HollowBoxa.htm", 1040,
     "Swathe (0 - 1)", FALSE, true},
    {PocketShape::Centre, "HollowBoxb", "Rectangular Pocket", "Pocket : Rectangle", "HollowBoxb.htm", 1040, "Swathe",
     TRUE, true},
    {PocketShape::LowerLeft, "HollowBoxc", "Rectangular Pocket", "Pocket : Rectangle", "HollowBoxc.htm", 1040,
     "Swathe", FALSE, true},
    {PocketShape::Circle, "HollowOrb", "Rectangular Pocket", "Pocket : Circular", "HollowOrb.htm", 1020, "Swathe",
     FALSE, true},
    // The ellipse's title stays where the skin starts it.
    {PocketShape::Ellipse, "HollowOval", "Machine an ellipse", "Pocket : Ellipse", "HollowOval.htm", 1039, "Swathe",
     FALSE, false},
};

using PK = COmbrixOlePocketDriver;
constexpr DriverMember kPocketMembers[] = {
    {"dblWsurf", PK::kdblWsurf},     {"dblDepth", PK::kdblDepth},   {"dblXYfinish", PK::kdblXYfinish},
    {"dblZfinish", PK::kdblZfinish}, {"dblSwathe", PK::kdblSwathe}, {"nNpeck", PK::knNpeck},
    {"bClimb", PK::kbClimb},         {"bUseCRC", PK::kbUseCRC},     {"strContourName", PK::kstrContourName},
    {"dblRplane", PK::kdblRplane},   {"Reset", PK::kReset},
};

}  // namespace

// The enum value is used directly as the row index, so the table's rows must stay in the order of
// PocketShape.
const PocketPluginRow& PocketPlugin(PocketShape shape) { return kPlugins[static_cast<int>(shape)]; }

// ---- The pocket command ----

const std::span<const DriverMember> COmbrixOlePocketDriver::kMembers = kPocketMembers;

void COmbrixOlePocketDriver::Reset() { Call(kReset); }

// ---- The worker ----

CPocketWorker::CPocketWorker(PocketShape shape, std::span<const ContourShapeField> layouts, int callKind,
                             int storedVersion)
    : CShapeWorker(callKind, storedVersion), m_row(PocketPlugin(shape)) {
  m_strDescription = m_row.description;
  // The layouts may hold fields of several plugins; only those bearing this row's name are kept
  // for the dialog.
  for (const ContourShapeField& f : layouts)
    if (std::strcmp(f.plugin, m_row.name) == 0) m_fields.push_back(f);
}

std::vector<ParamRow> CPocketWorker::Parameters() {
  // The rows hold addresses of this object's members, so they are usable only while the worker
  // lives. Numbers 23 to 25 belong to the pocket's own values and must not clash with those of the
  // main rows.
  std::vector<ShapeParamRow> rows = MainValueRows(m_main);
  const ShapeParamRow rest[] = {
      {23, ParamRow::kReal, &m_dSwathe, 0.75, 0.75, ShapeUse::All},
      {24, ParamRow::kInt, &m_main.direction, 1, 1, ShapeUse::All},
      {25, ParamRow::kText, &m_strContour, 0, 0, ShapeUse::All},
  };
  rows.insert(rows.end(), std::begin(rest), std::end(rest));
  return ShapeParameters(rows, m_row.shape == PocketShape::Circle, m_row.shape == PocketShape::Ellipse);
}

void CPocketWorker::SetDefaults() {
  CWorkerClass::SetDefaults();
  // The name and the tool slot come from the host after the base defaults, so they stand over
  // whatever the base has set.
  m_strContour = Host().GetUniqueName(2);
  m_main.toolNumber = Host().GetEmptyToolSlot();
}

int CPocketWorker::RunDialog() {
  const PocketDlgInfo info{m_row.title, m_row.helpTopic, m_row.swatheId, m_row.swatheLabel, m_row.placeTitle,
                           m_fields};
  // The dialog edits copies. A result other than IDOK leaves the worker's values as they were.
  CPocketDlg dialog(info);
  dialog.m_values = m_main;
  dialog.m_dSwathe = m_dSwathe;
  const int result = static_cast<int>(dialog.DoModal());
  if (result == IDOK) {
    m_main = dialog.m_values;
    m_dSwathe = dialog.m_dSwathe;
  }
  return result;
}

// Returns 1 when the contour stands and 2 when the corner radius is refused. The circle and the
// rectangles are drawn about the origin and moved to the reference point by PlaceContour; the
// ellipse is handed over with its position and returns at once.
int CPocketWorker::CreateGeometry() {
  const ContourMainValues& m = m_main;
  ShapeHost h = Shapes();
  switch (m_row.shape) {
    case PocketShape::Ellipse:
      return CreateEllipseContour(h, {m.shapeA, m.shapeB, m.refX, m.refY, m.angle}, m_strContour, m.workSurface,
                                  m.depth);
    case PocketShape::Circle:
      Host().DeleteGeometry();
      if (m_strContour.IsEmpty()) m_strContour = Host().GetUniqueName(2);
      DrawCircle(h, m.shapeA);
      break;
    default: {
      double w = m.shapeA, ht = m.shapeB;
      // For this shape, width and height are worked out from the reference point, shapeA, shapeB
      // and the angle. The other rectangles take shapeA and shapeB as the size itself.
      if (m_row.shape == PocketShape::Diagonal)
        DiagonalRectangleSize(m.refX, m.refY, m.shapeA, m.shapeB, m.angle, w, ht);
      // Refused before anything in the host changes.
      if (CornerRadiusTooBig(w, ht, m.cornerRadius)) {
        AfxMessageBox(IDS_POCKET_CORNER_RADIUS_TOO_BIG, MB_OK | MB_ICONEXCLAMATION, 0);
        return 2;
      }
      Host().DeleteGeometry();
      if (m_strContour.IsEmpty()) m_strContour = Host().GetUniqueName(2);
      const bool centred = m_row.shape == PocketShape::Centre;
      // A centred 40 by 20 rectangle starts at -20, -10, which puts the reference point in its
      // middle. Otherwise it starts at 0, 0 and the reference point is that corner.
      DrawRectangle(h, centred ? -w / 2 : 0.0, centred ? -ht / 2 : 0.0, w, ht, m.cornerRadius, m.angle, true);
      break;
    }
  }
  PlaceContour(h, m.refX, m.refY, m_strContour, m.workSurface, m.depth);
  return 1;
}

int CPocketWorker::CreateCommands() {
  const ContourMainValues& m = m_main;
  StartCommands();
  using P = COmbrixOlePocketDriver;
  P pocket(Operation());
  // Writes the full set of properties and routes the command, so a second call relies on nothing
  // left over from the first.
  const auto put = [&](double xyFinish, double zFinish, int passes, BOOL climb, BOOL crc) {
    pocket.PutReal(P::kdblWsurf, m.workSurface);
    pocket.PutReal(P::kdblDepth, m.depth);
    pocket.PutReal(P::kdblXYfinish, xyFinish);
    pocket.PutReal(P::kdblZfinish, zFinish);
    pocket.PutReal(P::kdblSwathe, m_dSwathe);
    pocket.PutShort(P::knNpeck, static_cast<short>(passes));
    pocket.PutBool(P::kbClimb, climb);
    pocket.PutBool(P::kbUseCRC, crc);
    pocket.PutText(P::kstrContourName, m_strContour);
    pocket.PutReal(P::kdblRplane, m.rplane);
    Host().RouteCommand(Operation());
  };
  const BOOL climb = m.direction == 1 ? TRUE : FALSE;
  put(m.xyAllowance, m.zAllowance, m.passes, climb, m_row.roughingCRC);
  // With both allowances at 0 roughing has already reached size, and the finish tick adds nothing.
  // An XY allowance of 0.5 alone is enough for the pass.
  if (m.finishPass && (m.xyAllowance > 0 || m.zAllowance > 0)) {
    // The finish pass: no allowances, one pass, compensated, climb turned
    // round when asked.
    pocket.Reset();
    put(0, 0, 1, m.reverseFinish ? !climb : climb, TRUE);
  }
  return 1;
}

}  // namespace tessaly_plugin
