// The steps the shape plug-ins (contours and pockets) share: the outline
// of a rectangle, a circle or an ellipse drawn into the host's span data,
// and the worker that runs them with the end mill and tool selection of
// CWorkerClass. Each step calls the host objects of the plug-in's block
// through its drivers.
#pragma once

#include <span>
#include <vector>

#include "core/CString.h"
#include "plugin/ContourPages.h"
#include "plugin/HostDrivers.h"
#include "plugin/Worker.h"

namespace tessaly_plugin {

// A shape plug-in's parameter, by the rectangles' index: the circle has no
// second size, angle or corner radius, the ellipse no corner radius, and
// both number the parameters from 10 on one lower.
enum class ShapeUse { All, NotCircle, Rectangle };
struct ShapeParamRow {
  short index;
  ParamRow::Kind kind;
  void* member;
  double mm, inch;
  ShapeUse use;
};
std::vector<ParamRow> ShapeParameters(std::span<const ShapeParamRow> rows, bool circle, bool ellipse);
// The rows 0 to 22 the contour and pocket plug-ins share: finish options,
// shape, levels, passes, allowances, tool, speed and feeds.
std::vector<ShapeParamRow> MainValueRows(ContourMainValues& m);

// The rows of the free-shape plug-ins: finish options and the tool's use
// 0 to 3, then levels, passes, allowances, tool, speed and feeds 9 to 21.
std::vector<ParamRow> FreeShapeParameters(ContourMainValues& m);

// A finish pass is routed when asked for and there is an allowance to take
// off; each of several passes takes its share of the depth (0: one pass).
BOOL FinishPassRouted(const MillingValues& m);
double DepthOfEachPass(const MillingValues& m);

// A go-round's values in the host's order: the contour, levels, passes,
// allowances, offset and direction as given, and the leads (kinds 1 to 5
// routed as 0 to 4).
void PutGoroundValues(COmbrixOleGoroundDriver& go, const CString& contour, const ContourMainValues& m,
                      const ContourLeadValues& leads, short offset, short direction);
// Then its finish pass (only with an allowance to take off) and the depth
// of each pass (0 for one pass).
void PutGoroundFinish(COmbrixOleGoroundDriver& go, const ContourMainValues& m);

// The width and height of the rectangle from its lower-left corner L, its
// upper-right corner U and its rotation in degrees: W from L to the corner
// K that follows L in the direction of the rotation, H from K to U.
void DiagonalRectangleSize(double lx, double ly, double ux, double uy, double degrees, double& width,
                           double& height);
// A corner radius r that leaves no straight side: r not 0 and 2r at least
// the width or the height.
bool CornerRadiusTooBig(double width, double height, double radius);

// The host objects of a plug-in's block the steps use.
struct ShapeHost {
  CExternalCmdDriver& host;
  COmbrixOlePointDriver& point;
  COmbrixOleSpanDataDriver& spans;
  IDispatch* pointObject;
  IDispatch* spansObject;
};

// The outline of a width x height rectangle, anticlockwise, its lower-left
// corner at (x0, y0), from the middle of the top side (sharp corners from
// the upper-right corner when sharpFromCorner); then turned about the
// local origin by the angle in degrees when that is not 0.
void DrawRectangle(ShapeHost& h, double x0, double y0, double width, double height, double radius,
                   double degrees, bool sharpFromCorner);
// Two anticlockwise half circles about the origin from the top.
void DrawCircle(ShapeHost& h, double diameter);
// The named contour from the spans, the local origin placed on (x, y).
void PlaceContour(ShapeHost& h, double x, double y, const CString& name, double workSurface, double depth);

// The CAD program's automation classes the ellipse is fitted with.
inline constexpr const char* kVelderPointClassId = "{D7AC29B8-F601-4147-B285-4BBA30FE9D4B}";
inline constexpr const char* kVelderCurveDataClassId = "{293BFBE4-28BF-4D68-AD1A-3920D6F9B31A}";
inline constexpr const char* kVelderCurveFitClassId = "{4C2E6D53-B772-4532-9018-F60E331BB074}";
inline constexpr const char* kVelderSpanClassId = "{BE07EBC0-87B0-4D1F-94C6-999FED03E49C}";
inline constexpr int kEllipsePoints = 33;

struct EllipseShape {
  double major = 0, minor = 0;  // full axis lengths
  double x = 0, y = 0;          // the centre
  double degrees = 0;           // the major axis's direction
};
// Point i (0 to 32) of the ellipse relative to its centre: the first (and
// the last) is the end of the major axis in its direction, the rest follow
// anticlockwise at equal steps of the parameter.
void EllipsePoint(const EllipseShape& e, int i, double& x, double& y);
// The ellipse's contour: the old one deleted, a name given when there is
// none, the 33 points fitted with lines and arcs by the CAD program's
// curve fit and its spans copied into the host's span data, the contour
// placed on the centre. 1, or 2 (after the automation error's message)
// when a CAD class cannot be made; then the span data is left alone.
int CreateEllipseContour(ShapeHost& h, const EllipseShape& e, CString& name, double workSurface, double depth);

// The worker of a shape plug-in: the outline, the tool and the commands of
// the dialog's values, each step only when the one before returned 1.
class CShapeWorker : public CWorkerClass {
 public:
  using CWorkerClass::CWorkerClass;

  // 1, or 2 when a step refused; a first run that could not finish leaves
  // no contour behind.
  int RouteCommands() override;
  virtual int CreateGeometry() = 0;
  // The end mill of the values (none for an existing tool).
  virtual int DefineTools();
  virtual int CreateCommands() = 0;

  ContourMainValues m_main;
  CString m_strContour;

 protected:
  ShapeHost Shapes();
  // Deletes the macro's commands and routes the selection of the values'
  // tool.
  void StartCommands();
};

// The worker of a plug-in on a contour of the document (picked, or made in
// the program's geometry editor from the main page): it records no
// geometry of its own and tells the host so before the tool step, so that
// no clean-up ever deletes the user's contour. Its parameters 0 to 3 and
// 9 to 21 are the shared milling values, 4 the contour's name.
class CFreeShapeWorker : public CShapeWorker {
 public:
  CFreeShapeWorker(const char* description, int callKind, int storedVersion);
  int CreateGeometry() override;

  // The tool's three fields beside its marks on the free-shape pages'
  // picture.
  static const std::span<const ContourShapeField> kToolFields;

 protected:
  std::vector<ParamRow> Parameters() override;
  void SetDefaults() override;
};

}  // namespace tessaly_plugin
