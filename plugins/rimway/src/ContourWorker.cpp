#include "rimway/ContourWorker.h"

#include <cmath>
#include <cstring>

#include "core/MessageService.h"
#include "plugin/LightGeometry.h"

namespace tessaly_plugin {

namespace {

const ContourPluginRow kPlugins[] = {
    {ContourShape::Diagonal, "RimwayBoxa", "Mill a rectangular shape", "Contour : Rectangle - diagonal",
     "Contour_rectangle2.htm", "Contour_ellipse_options.htm"},
    {ContourShape::Centre, "RimwayBoxb", "Mill a rectangular shape", "Contour : Rectangle - Center point",
     "Contour_rectangle3.htm", "Contour_ellipse_options.htm"},
    {ContourShape::LowerLeft, "RimwayBoxc", "Mill a rectangular shape", "Contour : Rectangle - Lowerleft",
     "Contour_rectangle1.htm", "Contour_ellipse_options.htm"},
    {ContourShape::Circle, "RimwayOrb", "Mill around a circle", "Contour : Circle", "Contour_circle.htm",
     "Contour_circle_options.htm"},
};

// The unlabelled fields of every plug-in's main page, as the picture
// generator placed them.
const ContourShapeField kLayouts[] = {
#include "ContourLayouts.inc"
};

}  // namespace

const ContourPluginRow& ContourPlugin(ContourShape shape) { return kPlugins[static_cast<int>(shape)]; }

void GoroundOffsetAndDirection(int side, int direction, short& offset, short& goDirection) {
  offset = 0;
  goDirection = 0;
  if (side == 0) {
    goDirection = 1;
  } else if ((side == -1 || side == 1) && (direction == 1 || direction == -1)) {
    offset = direction == 1 ? -1 : 1;
    // Climb milling runs the outline one way inside and the other outside.
    goDirection = (side == 1) == (direction == 1) ? 1 : 0;
  }
}

void DiagonalRectangleSize(double lx, double ly, double ux, double uy, double degrees, double& width,
                           double& height) {
  const C3dPoint lower(lx, ly, 0), upper(ux, uy, 0);
  const C3dLine along(lower, degrees), across(upper, degrees + 90.0);
  C3dPoint corner = lower;
  along.LntoLn(&across, &corner);
  width = lower.Distance(corner);
  height = upper.Distance(corner);
}

CContourWorker::CContourWorker(ContourShape shape, int callKind, int storedVersion)
    : CWorkerClass(callKind, storedVersion), m_row(ContourPlugin(shape)) {
  m_strDescription = m_row.description;
  for (const ContourShapeField& f : kLayouts)
    if (std::strcmp(f.plugin, m_row.name) == 0) m_fields.push_back(f);
}

std::vector<ParamRow> CContourWorker::Parameters() {
  const bool circle = m_row.shape == ContourShape::Circle;
  ContourMainValues& m = m_main;
  ContourLeadValues& l = m_leads;
  // Rows by the rectangles' indices; the circle has no second shape value,
  // angle or corner radius and numbers the rest one lower from 10 on.
  struct Row {
    short index;
    ParamRow::Kind kind;
    void* member;
    double mm, inch;
    bool rectangleOnly;
  };
  const Row rows[] = {
      {0, ParamRow::kInt, &m.finishPass, 0, 0, false},
      {1, ParamRow::kInt, &m.reverseFinish, 0, 0, false},
      {2, ParamRow::kInt, &m.ignoreCutDepth, 1, 1, false},
      {3, ParamRow::kInt, &m.useExistingTool, 0, 0, false},
      {4, ParamRow::kReal, &m.shapeA, 50, 50.8, false},
      {5, ParamRow::kReal, &m.shapeB, 25, 25.4, true},
      {6, ParamRow::kReal, &m.refX, 0, 0, false},
      {7, ParamRow::kReal, &m.refY, 0, 0, false},
      {8, ParamRow::kReal, &m.angle, 0, 0, true},
      {9, ParamRow::kReal, &m.cornerRadius, 0, 0, true},
      {10, ParamRow::kReal, &m.workSurface, 0, 0, false},
      {11, ParamRow::kReal, &m.depth, 12.5, 12.7, false},
      {12, ParamRow::kReal, &m.rplane, 3.0, 3.175, false},
      {13, ParamRow::kInt, &m.passes, 1, 1, false},
      {14, ParamRow::kReal, &m.xyAllowance, 0, 0, false},
      {15, ParamRow::kReal, &m.zAllowance, 0, 0, false},
      {16, ParamRow::kReal, &m.toolCutLength, 20, 19.05, false},
      {17, ParamRow::kReal, &m.toolDiameter, 12, 12.7, false},
      {18, ParamRow::kReal, &m.toolLength, 50, 50.8, false},
      {19, ParamRow::kInt, &m.toolNumber, 0, 0, false},
      {20, ParamRow::kReal, &m.spindleSpeed, 500, 500, false},
      {21, ParamRow::kReal, &m.feed, 125, 127, false},
      {22, ParamRow::kReal, &m.zFeed, 31.25, 31.75, false},
      {23, ParamRow::kInt, &m.offsetSide, 1, 1, false},
      {24, ParamRow::kInt, &m.direction, 1, 1, false},
      {25, ParamRow::kReal, &l.inDistance, 0, 0, false},
      {26, ParamRow::kReal, &l.inWidth, 0, 0, false},
      {27, ParamRow::kReal, &l.inRadius, 0, 0, false},
      {28, ParamRow::kReal, &l.outDistance, 0, 0, false},
      {29, ParamRow::kReal, &l.outWidth, 0, 0, false},
      {30, ParamRow::kReal, &l.outRadius, 0, 0, false},
      {31, ParamRow::kInt, &l.inKind, 1, 1, false},
      {32, ParamRow::kInt, &l.outKind, 1, 1, false},
      {33, ParamRow::kText, &m_strContour, 0, 0, false},
  };
  std::vector<ParamRow> out;
  for (const Row& r : rows) {
    if (circle && r.rectangleOnly) continue;
    const short index = circle && r.index >= 10 ? static_cast<short>(r.index - 1) : r.index;
    out.push_back({index, r.kind, r.member, r.mm, r.inch, ""});
  }
  return out;
}

void CContourWorker::SetDefaults() {
  // The rectangles name their contour now, the circle when it first
  // builds the outline.
  CWorkerClass::SetDefaults();
  if (m_row.shape != ContourShape::Circle) m_strContour = Host().GetUniqueName(2);
  m_main.toolNumber = Host().GetEmptyToolSlot();
}

int CContourWorker::RunDialog() {
  const ContourPageInfo info{m_row.caption, m_row.helpTopic, m_row.optionsHelpTopic, m_fields};
  CWizardManager wizard;
  CContourDlg main(info);
  CContourOptionsDlg options(info);
  main.m_values = m_main;
  options.m_values = m_leads;
  wizard.AddPage(&main);
  wizard.AddPage(&options);
  const int result = wizard.DoWizard();
  if (result == IDOK) {
    m_main = main.m_values;
    m_leads = options.m_values;
  }
  return result;
}

int CContourWorker::RouteCommands() {
  int result = CreateGeometry();
  if (result != 1) return result;
  result = DefineTools();
  if (result == 1) result = CreateCommands();
  // A first run that could not finish leaves no contour behind.
  if (result != 1 && IsCreating()) Host().DeleteGeometry();
  return result;
}

int CContourWorker::CreateGeometry() {
  const ContourMainValues& m = m_main;
  COmbrixOleSpanDataDriver& spans = *m_pSpans;
  if (m_row.shape == ContourShape::Circle) {
    Host().DeleteGeometry();
    if (m_strContour.IsEmpty()) m_strContour = Host().GetUniqueName(2);
    const double r = m.shapeA / 2;
    spans.MoveToEx(0, r);
    spans.ArcToEx(0, 0, 0, -r, "A");
    spans.ArcToEx(0, 0, 0, r, "A");
  } else {
    double w = m.shapeA, h = m.shapeB;
    if (m_row.shape == ContourShape::Diagonal) DiagonalRectangleSize(m.refX, m.refY, m.shapeA, m.shapeB, m.angle, w, h);
    const double r = m.cornerRadius;
    if (r != 0 && (2 * r >= w || 2 * r >= h)) {
      AfxMessageBox(IDS_CORNER_RADIUS_TOO_BIG, MB_OK | MB_ICONEXCLAMATION, 0);
      return 2;
    }
    Host().DeleteGeometry();
    if (m_row.shape != ContourShape::Centre && m_strContour.IsEmpty()) m_strContour = Host().GetUniqueName(2);
    const double x0 = m_row.shape == ContourShape::Centre ? -w / 2 : 0.0;
    const double y0 = m_row.shape == ContourShape::Centre ? -h / 2 : 0.0;
    const double x1 = x0 + w, y1 = y0 + h, xm = x0 + w / 2;
    spans.MoveToEx(xm, y1);
    if (r == 0) {
      spans.LineToEx(x0, y1);
      spans.LineToEx(x0, y0);
      spans.LineToEx(x1, y0);
      spans.LineToEx(x1, y1);
    } else {
      spans.LineToEx(x0 + r, y1);
      spans.ArcToEx(x0 + r, y1 - r, x0, y1 - r, "A");
      spans.LineToEx(x0, y0 + r);
      spans.ArcToEx(x0 + r, y0 + r, x0 + r, y0, "A");
      spans.LineToEx(x1 - r, y0);
      spans.ArcToEx(x1 - r, y0 + r, x1, y0 + r, "A");
      spans.LineToEx(x1, y1 - r);
      spans.ArcToEx(x1 - r, y1 - r, x1 - r, y1, "A");
    }
    spans.LineToEx(xm, y1);
    if (m.angle != 0) {
      m_pPoint->SetX(0);
      m_pPoint->SetY(0);
      spans.Rotate(m_pObjects[2], m.angle);
    }
  }
  m_pPoint->SetX(m.refX);
  m_pPoint->SetY(m.refY);
  Host().CreateContour(m_pObjects[2], m_pObjects[3], m_strContour, m.workSurface, m.depth);
  return 1;
}

int CContourWorker::DefineTools() {
  return DefineEndMill(m_main.useExistingTool, m_main.toolNumber, m_main.toolDiameter, m_main.toolLength,
                       m_main.toolCutLength);
}

int CContourWorker::CreateCommands() {
  const ContourMainValues& m = m_main;
  Host().DeleteCommands();
  SelectMillingTool(m.toolNumber, m.spindleSpeed, m.feed, m.zFeed);

  short offset = 0, direction = 0;
  GoroundOffsetAndDirection(m.offsetSide, m.direction, offset, direction);
  using G = COmbrixOleGoroundDriver;
  G go(Operation());
  go.PutText(G::kstrContourName, m_strContour);
  go.PutReal(G::kdblWorkSurface, m.workSurface);
  go.PutReal(G::kdblDepth, m.depth);
  go.PutReal(G::kdblRplane, m.rplane);
  go.PutShort(G::knPeck, static_cast<short>(m.passes));
  go.PutReal(G::kdblXYfinish, m.xyAllowance);
  go.PutReal(G::kdblZfinish, m.zAllowance);
  go.PutShort(G::knOffset, offset);
  go.PutShort(G::knDirection, direction);
  go.PutReal(G::kdblLeadinDist, m_leads.inDistance);
  go.PutReal(G::kdblLeadinWidth, m_leads.inWidth);
  go.PutReal(G::kdblLeadinRad, m_leads.inRadius);
  go.PutReal(G::kdblLeadoutDist, m_leads.outDistance);
  go.PutReal(G::kdblLeadoutWidth, m_leads.outWidth);
  go.PutReal(G::kdblLeadoutRad, m_leads.outRadius);
  go.PutShort(G::knApproach, static_cast<short>(m_leads.inKind - 1));
  go.PutShort(G::knRunoff, static_cast<short>(m_leads.outKind - 1));
  go.PutBool(G::kbFinishCut, m.finishPass && (m.xyAllowance > 0 || m.zAllowance > 0) ? TRUE : FALSE);
  go.PutBool(G::kbFinishReverse, m.reverseFinish ? TRUE : FALSE);
  go.PutBool(G::kbFinishIgnoreCutdepth, m.ignoreCutDepth ? TRUE : FALSE);
  go.PutReal(G::kdblCutDepth, m.passes >= 2 ? m.depth / m.passes : 0.0);
  Host().RouteCommand(Operation());
  return 1;
}

}  // namespace tessaly_plugin
