// The pocket plug-ins: a pocket cycle (roughing, and a finish pass when
// asked) in a rectangle (given by two corners, by its centre or by its
// lower-left corner, each with a size, a rotation and a corner radius), a
// circle or an ellipse (fitted by the CAD program). One worker serves the
// five modules; a row per plug-in gives what differs: description, title,
// help topic, the swathe's control and label, the roughing pocket's cutter
// compensation and the outline it builds.
//
// One run: the pocket dialog, then the outline as a named contour of the
// document, an end mill (unless an existing tool is used), a tool selection
// and the pockets, all through the host's automation objects.
#pragma once

#include <span>
#include <vector>

#include "core/CString.h"
#include "plugin/HostDrivers.h"
#include "plugin/MillingSteps.h"
#include "plugin/PocketDlg.h"
#include "plugin/Worker.h"

namespace tessaly_plugin {

enum class PocketShape { Diagonal, Centre, LowerLeft, Circle, Ellipse };

enum : UINT { IDS_POCKET_CORNER_RADIUS_TOO_BIG = 17025 };

#define TESSALY_POCKET_TEXTS                  \
  "17024 \"Nie można odnaleźć %1\"\n"         \
  "17025 \"Corner radius is too big\"\n"

struct PocketPluginRow {
  PocketShape shape;
  const char* name;  // the module's name
  const char* description;
  const char* title;
  const char* helpTopic;
  int swatheId;
  const char* swatheLabel;
  BOOL roughingCRC;  // cutter compensation of the roughing pocket
  bool placeTitle;
};
const PocketPluginRow& PocketPlugin(PocketShape shape);

// The host's pocket command: properties put by their positions.
class COmbrixOlePocketDriver : public CCommandPropertyDriver {
 public:
  enum : DISPID {
    kdblWsurf = 1, kdblDepth = 2, kdblXYfinish = 3, kdblZfinish = 4, kdblSwathe = 5, knNpeck = 6, kbClimb = 7,
    kbUseCRC = 8, kstrContourName = 9, kdblRplane = 10, kReset = 11
  };
  static const std::span<const DriverMember> kMembers;
  using CCommandPropertyDriver::CCommandPropertyDriver;
  void Reset();
};

class CPocketWorker : public CShapeWorker {
 public:
  // layouts: the dialog's unlabelled fields, the rows of this plug-in
  // (by its name) taken.
  CPocketWorker(PocketShape shape, std::span<const ContourShapeField> layouts, int callKind, int storedVersion);

  int CreateGeometry() override;
  int CreateCommands() override;

  double m_dSwathe = 0.75;  // the offset side of the main values is not used

 protected:
  std::vector<ParamRow> Parameters() override;
  void SetDefaults() override;
  int RunDialog() override;

 private:
  const PocketPluginRow& m_row;
  std::vector<ContourShapeField> m_fields;
};

}  // namespace tessaly_plugin
