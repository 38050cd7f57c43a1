/*
 * Turns the values of the wizard's pages into an outline in the document and a go-round command
 * along it, with one row of kPlugins deciding the texts, page numbers and fields of a shape.
 * m_main and m_leads are the shared state: Parameters ties them to stored parameter numbers,
 * RunDialog hands them to the pages, and the two Create methods read them. CreateGeometry has to
 * come before CreateCommands, because the go-round finds its outline by m_strContour, which a
 * circle may get only while it is drawn.
 */
#include "rimway/ContourWorker.h"

#include <cstring>
#include <iterator>

#include "core/MessageService.h"

namespace tessaly_plugin {

namespace {

// The ellipse's pages number their controls and pictures their own way.
const ControlIdPair kOvalMain[] = {
    {1006, 1016}, {1007, 1017}, {1008, 1018}, {1009, 1029}, {1010, 1003}, {1020, 1004}, {1021, 1005},
    {1022, 1006}, {1023, 1007}, {1039, 0},    {1024, 1008}, {1025, 1011}, {1026, 1012}, {1038, 1031},
    {1027, 1014}, {1011, 1015}, {1012, 1019}, {1013, 1020}, {1014, 1021}, {1015, 1023}, {1016, 1024},
    {1017, 1025}, {1018, 1027}, {1019, 1022}, {1028, 1009}, {1030, 1010}, {1031, 1013}, {1032, 1026},
    {1033, 1028}, {1003, 1002},
};
// Left is the number the contour pages share, right the ellipse's own. The two pages need separate
// lists: 1003 becomes 1002 on the main page but 0 here.
const ControlIdPair kOvalOptions[] = {
    {1010, 1003}, {1020, 1004}, {1021, 1005}, {1022, 1006}, {1023, 1007}, {1024, 1008}, {1028, 1009},
    {1030, 1010}, {1031, 1013}, {1032, 1026}, {1033, 1028}, {1034, 1011}, {1035, 1012}, {1036, 1029},
    {1037, 1014}, {1029, 1027}, {1004, 1030}, {1005, 1031}, {1003, 0},
};
// The lead pictures are listed by kind, 1 to 5, so the numbers are out of sequence: 17024 is
// lead-in kind 1 and 17015 lead-out kind 5. They must agree with the resource list of the
// ellipse's module.
const ContourPageIds kOvalIds = {kOvalMain,
                                 kOvalOptions,
                                 17013,
                                 17014,
                                 {17024, 17016, 17017, 17018, 17019},
                                 {17020, 17021, 17022, 17023, 17015}};

// Rows stand in the order of the ContourShape enumerators, because ContourPlugin uses the
// enumerator as the index. The name must also match the plugin text of the layout rows, or the
// page loses its fields.
const ContourPluginRow kPlugins[] = {
    {ContourShape::Diagonal, "RimwayBoxa", "Mill a rectangular shape", "Contour : Rectangle - diagonal",
     "Contour_rectangle2.htm", "Contour_ellipse_options.htm", nullptr},
    {ContourShape::Centre, "RimwayBoxb", "Mill a rectangular shape", "Contour : Rectangle - Center point",
     "Contour_rectangle3.htm", "Contour_ellipse_options.htm", nullptr},
    {ContourShape::LowerLeft, "RimwayBoxc", "Mill a rectangular shape", "Contour : Rectangle - Lowerleft",
     "Contour_rectangle1.htm", "Contour_ellipse_options.htm", nullptr},
    {ContourShape::Circle, "RimwayOrb", "Mill around a circle", "Contour : Circle", "Contour_circle.htm",
     "Contour_circle_options.htm", nullptr},
    {ContourShape::Ellipse, "RimwayOval", "Mill around a ellipse", "Contour : Ellipse", "Contour_ellipse.htm",
     "Contour_circle_options.htm", &kOvalIds},
};

// The unlabelled fields of every plug-in's main page, as the picture
// generator placed them.
const ContourShapeField kLayouts[] = {
#include "ContourLayouts.inc"
};

}  // namespace

const ContourPluginRow& ContourPlugin(ContourShape shape) { return kPlugins[static_cast<int>(shape)]; }

// Outside (1) with climb (1) gives offset -1 and direction 1; inside (-1) with climb gives -1 and
// 0. No offset gives 0 and 1 whatever the milling direction, and values outside the known ones
// leave both results at 0.
void GoroundOffsetAndDirection(int side, int direction, short& offset, short& goDirection) {
  offset = 0;
  goDirection = 0;
  if (side == 0) {
    goDirection = 1;
  } else if ((side == -1 || side == 1) && (direction == 1 || direction == -1)) {
    // The sign follows the milling direction alone; the side shows up only in goDirection.
    offset = direction == 1 ? -1 : 1;
    // Climb milling runs the outline one way inside and the other outside.
    goDirection = (side == 1) == (direction == 1) ? 1 : 0;
  }
}

CContourWorker::CContourWorker(ContourShape shape, int callKind, int storedVersion)
    : CShapeWorker(callKind, storedVersion), m_row(ContourPlugin(shape)) {
  m_strDescription = m_row.description;
  for (const ContourShapeField& f : kLayouts)
    if (std::strcmp(f.plugin, m_row.name) == 0) m_fields.push_back(f);
}

// The numbers are the storage format of saved commands, so changing one makes older data land in
// the wrong member. ShapeParameters adapts the list to the shape: a rectangle keeps its contour
// name at 33, a circle at 32.
std::vector<ParamRow> CContourWorker::Parameters() {
  const bool circle = m_row.shape == ContourShape::Circle;
  const bool ellipse = m_row.shape == ContourShape::Ellipse;
  ContourMainValues& m = m_main;
  ContourLeadValues& l = m_leads;
  std::vector<ShapeParamRow> rows = MainValueRows(m);
  const ShapeParamRow rest[] = {
      {23, ParamRow::kInt, &m.offsetSide, 1, 1, ShapeUse::All},
      {24, ParamRow::kInt, &m.direction, 1, 1, ShapeUse::All},
      {25, ParamRow::kReal, &l.inDistance, 0, 0, ShapeUse::All},
      {26, ParamRow::kReal, &l.inWidth, 0, 0, ShapeUse::All},
      {27, ParamRow::kReal, &l.inRadius, 0, 0, ShapeUse::All},
      {28, ParamRow::kReal, &l.outDistance, 0, 0, ShapeUse::All},
      {29, ParamRow::kReal, &l.outWidth, 0, 0, ShapeUse::All},
      {30, ParamRow::kReal, &l.outRadius, 0, 0, ShapeUse::All},
      {31, ParamRow::kInt, &l.inKind, 1, 1, ShapeUse::All},
      {32, ParamRow::kInt, &l.outKind, 1, 1, ShapeUse::All},
      {33, ParamRow::kText, &m_strContour, 0, 0, ShapeUse::All},
  };
  rows.insert(rows.end(), std::begin(rest), std::end(rest));
  return ShapeParameters(rows, circle, ellipse);
}

void CContourWorker::SetDefaults() {
  // The rectangles name their contour now, the circle when it first
  // builds the outline.
  CWorkerClass::SetDefaults();
  // The ellipse is named here as well, and CreateGeometry passes its name on without testing for
  // an empty one.
  if (m_row.shape != ContourShape::Circle) m_strContour = Host().GetUniqueName(2);
  m_main.toolNumber = Host().GetEmptyToolSlot();
}

int CContourWorker::RunDialog() {
  const ContourPageInfo info{m_row.caption, m_row.helpTopic, m_row.optionsHelpTopic, m_fields, m_row.ids};
  return RunContourPages(info, m_main, m_leads);
}

UINT CContourWorker::OtherVersionMessage() const {
  return m_row.shape == ContourShape::Ellipse ? UINT{IDS_OVAL_OTHER_VERSION} : UINT{IDS_PLUGIN_OTHER_VERSION};
}

int CContourWorker::CreateGeometry() {
  const ContourMainValues& m = m_main;
  ShapeHost h = Shapes();
  if (m_row.shape == ContourShape::Ellipse)
    return CreateEllipseContour(h, {m.shapeA, m.shapeB, m.refX, m.refY, m.angle}, m_strContour, m.workSurface,
                                m.depth);
  if (m_row.shape == ContourShape::Circle) {
    Host().DeleteGeometry();
    if (m_strContour.IsEmpty()) m_strContour = Host().GetUniqueName(2);
    DrawCircle(h, m.shapeA);
  } else {
    double w = m.shapeA, ht = m.shapeB;
    // For the diagonal, shapeA and shapeB are the opposite corner's coordinates, not sizes: (10,
    // 10) to (60, 35) unturned gives 50 by 25.
    if (m_row.shape == ContourShape::Diagonal) DiagonalRectangleSize(m.refX, m.refY, m.shapeA, m.shapeB, m.angle, w, ht);
    // Tested before DeleteGeometry, so a refusal leaves the existing outline in place. Twice the
    // radius equal to a side is already too big: 12.5 on a height of 25.
    if (CornerRadiusTooBig(w, ht, m.cornerRadius)) {
      AfxMessageBox(IDS_CORNER_RADIUS_TOO_BIG, MB_OK | MB_ICONEXCLAMATION, 0);
      return 2;
    }
    Host().DeleteGeometry();
    if (m_row.shape != ContourShape::Centre && m_strContour.IsEmpty()) m_strContour = Host().GetUniqueName(2);
    const bool centred = m_row.shape == ContourShape::Centre;
    // Drawn around the origin, so that the angle turns a centred rectangle about its centre and
    // the others about their lower-left corner; PlaceContour then brings it to the reference
    // point. A centred 50 by 25 starts at (-25, -12.5).
    DrawRectangle(h, centred ? -w / 2 : 0.0, centred ? -ht / 2 : 0.0, w, ht, m.cornerRadius, m.angle, false);
  }
  PlaceContour(h, m.refX, m.refY, m_strContour, m.workSurface, m.depth);
  return 1;
}

int CContourWorker::CreateCommands() {
  const ContourMainValues& m = m_main;
  StartCommands();

  short offset = 0, direction = 0;
  GoroundOffsetAndDirection(m.offsetSide, m.direction, offset, direction);
  using G = COmbrixOleGoroundDriver;
  // The driver writes into the operation that RouteCommand hands over at the end, so all values
  // have to be put before that call.
  G go(Operation());
  PutGoroundValues(go, m_strContour, m, m_leads, offset, direction);
  if (m_row.shape == ContourShape::Ellipse) {
    // The go-round starts and ends halfway along the fitted outline's ninth span.
    go.PutShort(G::knStartSpan, 9);
    go.PutShort(G::knEndSpan, 9);
    go.PutReal(G::kdblStartPos, 0.5);
    go.PutReal(G::kdblEndPos, 0.5);
    go.PutReal(G::kdblStartDist, 0);
    go.PutReal(G::kdblEndDist, 0);
  }
  PutGoroundFinish(go, m);
  Host().RouteCommand(Operation());
  return 1;
}

}  // namespace tessaly_plugin
