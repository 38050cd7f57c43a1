#include "plugin/MillingSteps.h"

#include <cmath>

#include "core/Automation.h"
#include "core/MessageService.h"
#include "plugin/LightGeometry.h"

namespace tessaly_plugin {

std::vector<ParamRow> ShapeParameters(std::span<const ShapeParamRow> rows, bool circle, bool ellipse) {
  std::vector<ParamRow> out;
  for (const ShapeParamRow& r : rows) {
    if ((circle && r.use != ShapeUse::All) || (ellipse && r.use == ShapeUse::Rectangle)) continue;
    const short index = (circle || ellipse) && r.index >= 10 ? static_cast<short>(r.index - 1) : r.index;
    out.push_back({index, r.kind, r.member, r.mm, r.inch, ""});
  }
  return out;
}

std::vector<ShapeParamRow> MainValueRows(ContourMainValues& m) {
  using K = ParamRow::Kind;
  const ShapeUse all = ShapeUse::All, notCircle = ShapeUse::NotCircle;
  return {
      {0, K::kInt, &m.finishPass, 0, 0, all},
      {1, K::kInt, &m.reverseFinish, 0, 0, all},
      {2, K::kInt, &m.ignoreCutDepth, 1, 1, all},
      {3, K::kInt, &m.useExistingTool, 0, 0, all},
      {4, K::kReal, &m.shapeA, 50, 50.8, all},
      {5, K::kReal, &m.shapeB, 25, 25.4, notCircle},
      {6, K::kReal, &m.refX, 0, 0, all},
      {7, K::kReal, &m.refY, 0, 0, all},
      {8, K::kReal, &m.angle, 0, 0, notCircle},
      {9, K::kReal, &m.cornerRadius, 0, 0, ShapeUse::Rectangle},
      {10, K::kReal, &m.workSurface, 0, 0, all},
      {11, K::kReal, &m.depth, 12.5, 12.7, all},
      {12, K::kReal, &m.rplane, 3.0, 3.175, all},
      {13, K::kInt, &m.passes, 1, 1, all},
      {14, K::kReal, &m.xyAllowance, 0, 0, all},
      {15, K::kReal, &m.zAllowance, 0, 0, all},
      {16, K::kReal, &m.toolCutLength, 20, 19.05, all},
      {17, K::kReal, &m.toolDiameter, 12, 12.7, all},
      {18, K::kReal, &m.toolLength, 50, 50.8, all},
      {19, K::kInt, &m.toolNumber, 0, 0, all},
      {20, K::kReal, &m.spindleSpeed, 500, 500, all},
      {21, K::kReal, &m.feed, 125, 127, all},
      {22, K::kReal, &m.zFeed, 31.25, 31.75, all},
  };
}

std::vector<ParamRow> FreeShapeParameters(ContourMainValues& m) {
  std::vector<ParamRow> out;
  for (const ShapeParamRow& r : MainValueRows(m)) {
    if (r.index > 3 && r.index < 10) continue;
    out.push_back({static_cast<short>(r.index >= 10 ? r.index - 1 : r.index), r.kind, r.member, r.mm, r.inch, ""});
  }
  return out;
}

void PutGoroundValues(COmbrixOleGoroundDriver& go, const CString& contour, const ContourMainValues& m,
                      const ContourLeadValues& leads, short offset, short direction) {
  using G = COmbrixOleGoroundDriver;
  go.PutText(G::kstrContourName, contour);
  go.PutReal(G::kdblWorkSurface, m.workSurface);
  go.PutReal(G::kdblDepth, m.depth);
  go.PutReal(G::kdblRplane, m.rplane);
  go.PutShort(G::knPeck, static_cast<short>(m.passes));
  go.PutReal(G::kdblXYfinish, m.xyAllowance);
  go.PutReal(G::kdblZfinish, m.zAllowance);
  go.PutShort(G::knOffset, offset);
  go.PutShort(G::knDirection, direction);
  go.PutReal(G::kdblLeadinDist, leads.inDistance);
  go.PutReal(G::kdblLeadinWidth, leads.inWidth);
  go.PutReal(G::kdblLeadinRad, leads.inRadius);
  go.PutReal(G::kdblLeadoutDist, leads.outDistance);
  go.PutReal(G::kdblLeadoutWidth, leads.outWidth);
  go.PutReal(G::kdblLeadoutRad, leads.outRadius);
  go.PutShort(G::knApproach, static_cast<short>(leads.inKind - 1));
  go.PutShort(G::knRunoff, static_cast<short>(leads.outKind - 1));
}

BOOL FinishPassRouted(const MillingValues& m) {
  return m.finishPass && (m.xyAllowance > 0 || m.zAllowance > 0) ? TRUE : FALSE;
}

double DepthOfEachPass(const MillingValues& m) { return m.passes >= 2 ? m.depth / m.passes : 0.0; }

void PutGoroundFinish(COmbrixOleGoroundDriver& go, const ContourMainValues& m) {
  using G = COmbrixOleGoroundDriver;
  go.PutBool(G::kbFinishCut, FinishPassRouted(m));
  go.PutBool(G::kbFinishReverse, m.reverseFinish ? TRUE : FALSE);
  go.PutBool(G::kbFinishIgnoreCutdepth, m.ignoreCutDepth ? TRUE : FALSE);
  go.PutReal(G::kdblCutDepth, DepthOfEachPass(m));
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

bool CornerRadiusTooBig(double width, double height, double radius) {
  return radius != 0 && (2 * radius >= width || 2 * radius >= height);
}

void DrawRectangle(ShapeHost& h, double x0, double y0, double width, double height, double r, double degrees,
                   bool sharpFromCorner) {
  COmbrixOleSpanDataDriver& spans = h.spans;
  const double x1 = x0 + width, y1 = y0 + height, xm = x0 + width / 2;
  if (r == 0) {
    const double start = sharpFromCorner ? x1 : xm;
    spans.MoveToEx(start, y1);
    spans.LineToEx(x0, y1);
    spans.LineToEx(x0, y0);
    spans.LineToEx(x1, y0);
    spans.LineToEx(x1, y1);
    if (!sharpFromCorner) spans.LineToEx(xm, y1);
  } else {
    spans.MoveToEx(xm, y1);
    spans.LineToEx(x0 + r, y1);
    spans.ArcToEx(x0 + r, y1 - r, x0, y1 - r, "A");
    spans.LineToEx(x0, y0 + r);
    spans.ArcToEx(x0 + r, y0 + r, x0 + r, y0, "A");
    spans.LineToEx(x1 - r, y0);
    spans.ArcToEx(x1 - r, y0 + r, x1, y0 + r, "A");
    spans.LineToEx(x1, y1 - r);
    spans.ArcToEx(x1 - r, y1 - r, x1 - r, y1, "A");
    spans.LineToEx(xm, y1);
  }
  if (degrees != 0) {
    h.point.SetX(0);
    h.point.SetY(0);
    spans.Rotate(h.pointObject, degrees);
  }
}

void DrawCircle(ShapeHost& h, double diameter) {
  const double r = diameter / 2;
  h.spans.MoveToEx(0, r);
  h.spans.ArcToEx(0, 0, 0, -r, "A");
  h.spans.ArcToEx(0, 0, 0, r, "A");
}

void PlaceContour(ShapeHost& h, double x, double y, const CString& name, double workSurface, double depth) {
  h.point.SetX(x);
  h.point.SetY(y);
  h.host.CreateContour(h.pointObject, h.spansObject, name, workSurface, depth);
}

// ---- The ellipse ----

void EllipsePoint(const EllipseShape& e, int i, double& x, double& y) {
  const double pi = 2 * std::asin(1.0);
  const double alpha = pi * e.degrees / 180;
  const double theta = i * (1.0 / 32) * 2 * pi;
  const double u = std::cos(theta) * e.major * 0.5;
  const double v = std::sin(theta) * e.minor * 0.5;
  x = u * std::cos(alpha) - v * std::sin(alpha);
  y = u * std::sin(alpha) + v * std::cos(alpha);
}

namespace {

// The members of the CAD program's classes, by their dispatch ids.
enum : DISPID {
  kPointX = 1, kPointY = 2,
  kDataAddPoint = 1, kDataInitialise = 3,
  kFitCreateCurve = 2, kFitFirstSpan = 4, kFitNextSpan = 5,
  kSpanType = 1, kSpanClw = 2, kSpanXc = 3, kSpanYc = 4, kSpanXe = 5, kSpanYe = 6,
};

void SetPoint(COleDispatchDriver& point, double x, double y) {
  point.SetProperty(kPointX, VT_R8, x);
  point.SetProperty(kPointY, VT_R8, y);
}

double RealOf(COleDispatchDriver& object, DISPID id) {
  double value = 0;
  object.GetProperty(id, VT_R8, &value);
  return value;
}

}  // namespace

int CreateEllipseContour(ShapeHost& h, const EllipseShape& e, CString& name, double workSurface, double depth) {
  h.host.DeleteGeometry();
  if (name.IsEmpty()) name = h.host.GetUniqueName(2);
  // The drivers release their objects when they go out of scope.
  COleDispatchDriver point, data, fit, span;
  COleException error;
  const auto refuse = [&] {
    AfxMessageBox(error.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
    if (data.m_lpDispatch) data.InvokeHelper(kDataInitialise, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    return 2;
  };
  if (!point.CreateDispatch(kVelderPointClassId, &error)) return refuse();
  if (!data.CreateDispatch(kVelderCurveDataClassId, &error)) return refuse();
  data.InvokeHelper(kDataInitialise, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
  for (int i = 0; i < kEllipsePoints; ++i) {
    double x = 0, y = 0;
    EllipsePoint(e, i, x, y);
    SetPoint(point, x, y);
    BOOL added = FALSE;
    data.InvokeHelper(kDataAddPoint, DISPATCH_METHOD, VT_BOOL, &added, VTS_DISPATCH, point.m_lpDispatch);
  }
  if (!fit.CreateDispatch(kVelderCurveFitClassId, &error)) return refuse();
  SetPoint(point, 0, 0);
  BOOL fitted = FALSE;
  fit.InvokeHelper(kFitCreateCurve, DISPATCH_METHOD, VT_BOOL, &fitted, VTS_DISPATCH VTS_DISPATCH, point.m_lpDispatch,
                   data.m_lpDispatch);
  if (!span.CreateDispatch(kVelderSpanClassId, &error)) return refuse();
  BOOL more = FALSE;
  fit.InvokeHelper(kFitFirstSpan, DISPATCH_METHOD, VT_BOOL, &more, VTS_DISPATCH, span.m_lpDispatch);
  while (more) {
    const double xe = RealOf(span, kSpanXe), ye = RealOf(span, kSpanYe);
    SHORT type = -1;
    span.GetProperty(kSpanType, VT_I2, &type);
    if (type == 0) {
      h.spans.MoveToEx(xe, ye);
    } else if (type == 1) {
      h.spans.LineToEx(xe, ye);
    } else if (type == 2) {
      BOOL clockwise = FALSE;
      span.GetProperty(kSpanClw, VT_BOOL, &clockwise);
      h.spans.ArcToEx(RealOf(span, kSpanXc), RealOf(span, kSpanYc), xe, ye, clockwise ? "C" : "A");
    }
    fit.InvokeHelper(kFitNextSpan, DISPATCH_METHOD, VT_BOOL, &more, VTS_DISPATCH, span.m_lpDispatch);
  }
  PlaceContour(h, e.x, e.y, name, workSurface, depth);
  return 1;
}

// ---- The worker ----

int CShapeWorker::RouteCommands() {
  int result = CreateGeometry();
  if (result != 1) return result;
  result = DefineTools();
  if (result == 1) result = CreateCommands();
  if (result != 1 && IsCreating()) Host().DeleteGeometry();
  return result;
}

int CShapeWorker::DefineTools() {
  return DefineEndMill(m_main.useExistingTool, m_main.toolNumber, m_main.toolDiameter, m_main.toolLength,
                       m_main.toolCutLength);
}

ShapeHost CShapeWorker::Shapes() { return {Host(), *m_pPoint, *m_pSpans, m_pObjects[2], m_pObjects[3]}; }

void CShapeWorker::StartCommands() {
  Host().DeleteCommands();
  SelectMillingTool(m_main.toolNumber, m_main.spindleSpeed, m_main.feed, m_main.zFeed);
}

// ---- The free-shape worker ----

namespace {

const ContourShapeField kFreeToolFields[] = {
    {"", 1012, 599, 196, 76, 22, ""},
    {"", 1013, 508, 281, 76, 22, ""},
    {"", 1014, 419, 152, 76, 22, ""},
};

}  // namespace

const std::span<const ContourShapeField> CFreeShapeWorker::kToolFields = kFreeToolFields;

CFreeShapeWorker::CFreeShapeWorker(const char* description, int callKind, int storedVersion)
    : CShapeWorker(callKind, storedVersion) {
  m_strDescription = description;
}

int CFreeShapeWorker::CreateGeometry() {
  Host().SetPrivateGeometry(0);
  return 1;
}

std::vector<ParamRow> CFreeShapeWorker::Parameters() {
  std::vector<ParamRow> rows = FreeShapeParameters(m_main);
  rows.insert(rows.begin() + 4, ParamRow{4, ParamRow::kText, &m_strContour, 0, 0, "Un-named"});
  return rows;
}

void CFreeShapeWorker::SetDefaults() {
  CWorkerClass::SetDefaults();
  m_main.toolNumber = Host().GetEmptyToolSlot();
}

}  // namespace tessaly_plugin
