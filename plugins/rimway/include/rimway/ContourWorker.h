// The contour plug-ins: a go-round command around a rectangle (given by its
// diagonal, by its centre or by its lower-left corner, each with a size, a
// rotation and a corner radius), around a circle or around an ellipse
// (fitted by the CAD program). One worker serves the five modules; a row per plug-in gives what differs: description, page
// caption and help topics, the shape fields and the outline it builds.
//
// One run: the two-page wizard, then the outline as a named contour of the
// document, an end mill (unless an existing tool is used), a tool selection
// and the go-round, all through the host's automation objects.
#pragma once

#include <vector>

#include "core/CString.h"
#include "plugin/ContourPages.h"
#include "plugin/MillingSteps.h"
#include "plugin/Worker.h"

namespace tessaly_plugin {

enum class ContourShape { Diagonal, Centre, LowerLeft, Circle, Ellipse };

// 17030 is the corner radius message of the rectangles and the stored
// version message of the ellipse.
enum : UINT { IDS_CORNER_RADIUS_TOO_BIG = 17030, IDS_OVAL_OTHER_VERSION = 17030 };

#define TESSALY_RIMWAY_TEXTS "17030 \"The corner radius is too big.\"\n"
#define TESSALY_RIMWAY_OVAL_TEXTS "17030 " TESSALY_PLUGIN_OTHER_VERSION_TEXT "\n"

struct ContourPluginRow {
  ContourShape shape;
  const char* name;  // the module's name
  const char* description;
  const char* caption;
  const char* helpTopic;
  const char* optionsHelpTopic;
  const ContourPageIds* ids;  // null: the pages' usual ids
};
const ContourPluginRow& ContourPlugin(ContourShape shape);

// The go-round's offset and direction values for an offset side (-1
// inside, 0 none, 1 outside) and a milling direction (1 climb, -1
// conventional).
void GoroundOffsetAndDirection(int side, int direction, short& offset, short& goDirection);

class CContourWorker : public CShapeWorker {
 public:
  CContourWorker(ContourShape shape, int callKind, int storedVersion);

  int CreateGeometry() override;
  int CreateCommands() override;

  ContourLeadValues m_leads;

 protected:
  std::vector<ParamRow> Parameters() override;
  void SetDefaults() override;
  int RunDialog() override;
  UINT OtherVersionMessage() const override;

 private:
  const ContourPluginRow& m_row;
  std::vector<ContourShapeField> m_fields;
};

}  // namespace tessaly_plugin
