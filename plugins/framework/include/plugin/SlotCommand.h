// The slot plug-ins: a slot of constant width milled as one slot command
// of the CAM program. Arc slots (round ends, along an arc given by centre,
// start point and included angle; by centre, radius, start angle and
// included angle; or by start point, end point and radius), straight slots
// (round ends, from a start point with a length and an angle, between two
// points, or about a middle point) and through slots (square ends, the
// same three ways).
//
// One dialog, CSlotDlg, and one worker, CSlotWorker, serve the nine
// modules; a row per plug-in gives what differs: description, dialog title
// and help topic, the geometry group with its exchange order, the width
// field, the slot type and the stored layout. The worker always stores the
// start, centre (or middle) and end points and derives each plug-in's own
// inputs from them when the dialog opens.
//
// One run: the dialog, then the outline as a named contour of the
// document, an end mill (unless an existing tool is used), a tool
// selection and the slot command, all through the host's automation
// objects.
#pragma once

#include <span>
#include <vector>

#include "core/CString.h"
#include "plugin/MillingFields.h"
#include "plugin/Wizard.h"
#include "plugin/Worker.h"

namespace tessaly_plugin {

enum class SlotPlugin { Bend1, Bend2, Bend3, Line1, Line2, Line3, Thru1, Thru2, Thru3 };
enum class SlotFamily { Arc, Straight, Through };

enum : UINT {
  IDD_SLOT = 5000,
  IDB_SLOT = 5002,
  IDS_SLOT_TOOL_TOO_BIG = 17025,
  IDS_SLOT_TOO_WIDE = 17026,
  IDS_SLOT_NO_WIDTH = 17027,
  IDS_SLOT_ALLOWANCE_TOO_BIG = 17028,
  IDS_SLOT_SAME_ENDS = 17029,
  IDS_SLOT_SAME_CENTRE = 17030,
  IDS_SLOT_NO_RADIUS = 17033,
  IDS_SLOT_TOO_SMALL = 17034,  // the radius or the included angle, by plug-in
};

// The slot plug-ins' checks; 17034 is the plug-in's own (below).
#define TESSALY_SLOT_TEXTS                                                                           \
  "17025 \"Narzędzie jest za duże dla tego rowka\"\n"                                                \
  "17026 \"Szerokość rowka musi być mniejsza niż dwa razy większa średnica narzędzia.\"\n"           \
  "17027 \"Szerokość rowka musi być większa od zera.\"\n"                                            \
  "17028 \"Naddatek pod obróbkę wykańczającą jest zbyt duży.\"\n"                                    \
  "17029 \"Punkty początkowy i końcowy są wspólne\"\n"                                               \
  "17030 \"Punkty początkowy i środkowy są wspólne\"\n"                                              \
  "17033 \"Promień rowka musi być większy od zera\"\n"
#define TESSALY_SLOT_RADIUS_TEXT                                                                      \
  "17034 \"Promień rowka musi być większy lub równy odległości pomiędzy punktami początkowym i "     \
  "końcowym.\"\n"
#define TESSALY_SLOT_ANGLE_TEXT "17034 \"Kąt rozwarcia rowka musi być większy od zera\"\n"

// A number of the geometry group: its control, kind and range.
struct SlotField {
  enum Kind { kLength, kAngle, kAngle0To360, kAngleMinus180To360 };
  int id;  // 0 ends the group
  Kind kind;
};

struct SlotPluginRow {
  SlotPlugin plugin;
  const char* name;  // the module's name
  SlotFamily family;
  int variant;  // 1, 2 or 3: how the slot is given
  const char* description;
  const char* title;
  const char* helpTopic;
  // The geometry group in exchange order; 5000 stands for the cutter
  // compensation check, which goes with the group.
  int order[8];
  SlotField fields[6];
  bool geometryFirst;  // the group before the common fields
  int widthId;
  int lengthId, angleId;  // straight and through slots given by a length
  short slotType;         // the slot command's nIDtype
};
const SlotPluginRow& SlotPluginOf(SlotPlugin plugin);

// A field of the geometry group drawn on the dialog's picture: its place,
// and a label for the few that carry one (written by the picture
// generator).
struct SlotLayoutField {
  const char* plugin;
  int id;
  int x, y, cx, cy;
  const char* label;
};

// The values the dialog edits: the shared fields, compensation, climb,
// the arc direction and the geometry group.
struct SlotDialogValues : MillingValues {
  int useCRC = 0;
  int climb = TRUE;
  int arcDirection = 0;  // 1 clockwise, 2 anticlockwise
  // The geometry group by control: 1010, 1020, 1021, 1022, 1023, 1039.
  double geometry[6] = {};
  double& Geometry(int id);
  double Geometry(int id) const;
};

// The plug-in's checks once every field was read: the first failing
// message (0 when all pass) and the control that takes the focus.
UINT CheckSlotValues(const SlotPluginRow& row, const SlotDialogValues& v, int* focusId);

class CSlotDlg : public CSkinDialogPage {
 public:
  CSlotDlg(const SlotPluginRow& row, std::span<const SlotLayoutField> layout, CWnd* pParent = nullptr);
  SlotDialogValues m_values;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  const char* HelpTopic() const override { return m_row.helpTopic; }

 private:
  void ExchangeGeometry(CDataExchange* pDX);
  const SlotPluginRow& m_row;
};

// Drives the host's slot command object; properties by their positions.
class COmbrixOleSlotDriver : public CHostDriver {
 public:
  enum : DISPID {
    kdblWsurf = 1, kdblDepth = 2, kdblRplane = 3, kdblXYfinish = 4, kdblZfinish = 5, knPeck = 6, kbClimb = 7,
    kbUseCRC = 8, kdblXstart = 9, kdblYstart = 10, kdblXcen = 11, kdblYcen = 12, kdblXend = 13, kdblYend = 14,
    kdblWidth = 15, knIDtype = 16, knIDdir = 17, kbFinish = 18, kbFinishOnly = 19, kbFinishReverse = 20,
    kbFinishIgnoreCutdepth = 21
  };
  static const std::span<const DriverMember> kMembers;
  using CHostDriver::CHostDriver;
  void PutReal(DISPID id, double value);
  void PutShort(DISPID id, short value);
  void PutBool(DISPID id, BOOL value);
};

// The degrees of a radian value and back, by asin(1).
double SlotDegrees(double radians);
double SlotRadians(double degrees);

class CSlotWorker : public CWorkerClass {
 public:
  // The layout: the picture places of the geometry groups (the rows of
  // this plug-in are taken).
  CSlotWorker(SlotPlugin plugin, std::span<const SlotLayoutField> layout, int callKind, int storedVersion);

  // Outline, tool and commands: 1, or 2 when the host refused the tool (a
  // new command then loses the outline just made).
  int RouteCommands() override;
  int CreateGeometry();
  int DefineTools();
  int CreateCommands();
  // The slot command's properties in the program's order: the centre and
  // direction for arc slots only, the finish flags only for a finish pass
  // with an allowance left, the finish-only flag never.
  void PutSlotProperties(IDispatch* slot);

  // The dialog's view of the stored values, and the stored values of the
  // dialog's (the three points always all set).
  void ToDialog(SlotDialogValues& v) const;
  void FromDialog(const SlotDialogValues& v);

  int m_bFinish = 0, m_bFinishReverse = 0, m_bFinishIgnoreCutdepth = 0, m_bExistingTool = 0;
  double m_dStartX = 0, m_dStartY = 0;
  // The centre of an arc or the middle of a slot (Kerfline1: its angle and
  // length).
  double m_dCentreX = 0, m_dCentreY = 0;
  double m_dEndX = 0, m_dEndY = 0;
  // The radius (Kerfbend3), the included angle (Kerfbend1, Kerfbend2) or
  // the angle in degrees.
  double m_dTenth = 0;
  double m_dWidth = 0, m_dWorkSurface = 0, m_dDepth = 0, m_dRplane = 0;
  int m_nPasses = 1;
  double m_dXYAllowance = 0, m_dZAllowance = 0, m_dToolCutDepth = 0, m_dToolDiameter = 0, m_dToolLength = 0;
  int m_nToolNumber = 0;
  double m_dSpindleSpeed = 0, m_dFeed = 0, m_dZFeed = 0;
  int m_bClimb = 1, m_bUseCRC = 0;
  int m_nArcDirection = 1;  // arc slots; a through slot keeps a 1 in its place
  CString m_strContour;

 protected:
  std::vector<ParamRow> Parameters() override;
  void SetDefaults() override;
  int RunDialog() override;

 private:
  const SlotPluginRow& m_row;
  std::vector<SlotLayoutField> m_layout;  // this plug-in's rows
};

}  // namespace tessaly_plugin
