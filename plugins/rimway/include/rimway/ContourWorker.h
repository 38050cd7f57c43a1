// The contour plug-ins: a go-round command around a rectangle (given by its
// diagonal, by its centre or by its lower-left corner, each with a size, a
// rotation and a corner radius) or around a circle. One worker serves the
// four modules; a row per plug-in gives what differs: description, page
// caption and help topics, the shape fields and the outline it builds.
//
// One run: the two-page wizard, then the outline as a named contour of the
// document, an end mill (unless an existing tool is used), a tool selection
// and the go-round, all through the host's automation objects.
#pragma once

#include <vector>

#include "core/CString.h"
#include "plugin/ContourPages.h"
#include "plugin/Worker.h"

namespace tessaly_plugin {

enum class ContourShape { Diagonal, Centre, LowerLeft, Circle };

enum : UINT { IDS_CORNER_RADIUS_TOO_BIG = 17030 };

#define TESSALY_RIMWAY_TEXTS "17030 \"The corner radius is too big.\"\n"

struct ContourPluginRow {
  ContourShape shape;
  const char* name;  // the module's name
  const char* description;
  const char* caption;
  const char* helpTopic;
  const char* optionsHelpTopic;
};
const ContourPluginRow& ContourPlugin(ContourShape shape);

// The go-round's offset and direction values for an offset side (-1
// inside, 0 none, 1 outside) and a milling direction (1 climb, -1
// conventional).
void GoroundOffsetAndDirection(int side, int direction, short& offset, short& goDirection);
// The width and height of the rectangle from its lower-left corner L, its
// upper-right corner U and its rotation in degrees: W from L to the corner
// K that follows L in the direction of the rotation, H from K to U.
void DiagonalRectangleSize(double lx, double ly, double ux, double uy, double degrees, double& width,
                           double& height);

class CContourWorker : public CWorkerClass {
 public:
  CContourWorker(ContourShape shape, int callKind, int storedVersion);

  // The outline, the tools and the commands of the wizard's values: 1, or
  // 2 when a step refused.
  int RouteCommands() override;
  int CreateGeometry();
  int DefineTools();
  int CreateCommands();

  ContourMainValues m_main;
  ContourLeadValues m_leads;
  CString m_strContour;

 protected:
  std::vector<ParamRow> Parameters() override;
  void SetDefaults() override;
  int RunDialog() override;

 private:
  const ContourPluginRow& m_row;
  std::vector<ContourShapeField> m_fields;
};

}  // namespace tessaly_plugin
