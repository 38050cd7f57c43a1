// The job's further dialogs as forms: the billets of a turning and of a
// milling job, the simulation and DXF import options, the display options,
// a geometry's new direction, and the small prompts (distance to an end
// point, geometry group, operation state, Yes / No / Yes to all, backup
// name, NC program file, tool data, tool-bar customising, Z plane and Z
// value). Each dialog has a fields struct named after it; its caller fills
// the struct, runs it through the edit host (RunNcDialog) and reads it back
// on OK. The forms are registered by template id with the other CAM forms.
#pragma once

#include <functional>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"
#include "model/ExprString.h"
#include "model/NcEditor.h"

enum : UINT {
  IDD_BACKUP_NAME = 194,
  IDD_BILLET_MILL = 196,
  IDD_BILLET = 197,
  IDD_CUSTOMISE = 206,
  IDD_DISTANCE = 211,
  IDD_SHOW_HIDE = 212,
  IDD_DIRECTION = 220,
  IDD_DISPLAY = 221,
  IDD_DXF_OPTIONS = 223,
  IDD_NC_INDEX = 256,
  IDD_SIMULATION = 315,
  IDD_STATE = 321,
  IDD_YES_NO_ALL = 340,
  IDD_ZPLANE = 341,
  IDD_ZVALUE = 347,
  IDD_EDIT_TOOLDATA = 401,

  IDI_QUESTION = 349,          // the picture beside the Yes / No / Yes to all text
  ID_YES_TO_ALL = 33248,       // "Tak dla wszystkich"
  IDS_DXF_LAYER = 33472,       // "TESSALY"
  IDS_DISPLAY_NO_PLANE = 33703,
  IDS_BACKUP_NAME = 33732,
  IDS_NC_FILES = 34040,
  IDS_BILLET_RESET = 34485,
  IDS_SIMULATOR_DATA = 34548,
  IDS_ZPLANE_SURFACE = 34422,  // "Wprowadź nową wartość powierzchni roboczej"
  IDS_ZPLANE_DEPTH = 34423,    // "Wprowadź nową wartość głębokości"

  // The main window's tool-bar commands the customising dialog sends.
  ID_TOOLBAR_LARGE_ICONS = 33211,
  ID_TOOLBAR_TEXT_OFF = 33213,
  ID_TOOLBAR_SMALL_ICONS = 33214,
  ID_TOOLBAR_TEXT_ON = 33215,
};

// Geometry kinds of the combo boxes.
enum : int { kJobContours = 2, kJobProfiles = 4 };

// Registers the templates, forms and texts of these dialogs; once per
// process (later calls do nothing).
void RegisterJobForms();

// ---- billets ------------------------------------------------------------------

// A turning billet: typed in (mode 0) or taken from a profile (mode 1). In
// expression mode the four values are edited as expressions.
struct CBilletDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_BILLET;
  CBilletDlgFields() : CNcDialogFields(kDialogId) {}
  int nMode = 0;
  CString strProfile;
  double dDiameter = 0.0;
  double dLength = 0.0;
  double dBore = 0.0;
  double dZPosition = 0.0;
  CExprString exprDiameter{0};
  CExprString exprLength{0};
  CExprString exprBore{0};
  CExprString exprZPosition{0};
  int bExpressions = 0;
};

// A milling billet: round a contour (mode 1) or by its corners (mode 0).
struct CBilletMillDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_BILLET_MILL;
  CBilletMillDlgFields() : CNcDialogFields(kDialogId) {}
  int nMode = 1;
  CString strContour;
  double dMargin = 0.0;
  double dLow[3] = {0.0, 0.0, 0.0};
  double dHigh[3] = {0.0, 0.0, 0.0};
};

// ---- options --------------------------------------------------------------------

struct CSimulationDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_SIMULATION;
  CSimulationDlgFields() : CNcDialogFields(kDialogId) {}
  CString strSimulator;
  CString strDataFile;
  double dArcTolerance = 0.001;
  int bUseLocalMachine = 0;
  int bDebugInfo = 0;
  int nMachineType = 1;  // 1 milling, 2 turning
  CString strFolder;     // where the simulators were listed from
  CString strFullPath;   // folder + data file on OK
};

// The distributor's simulator file-pattern text: one field of
// comma-separated patterns for each machine type, separated by '|'. The
// program installs the suite services' source; without one the text is
// empty and no simulator is listed.
using SimulatorPatternSource = std::function<CString()>;
// Returns the replaced source.
SimulatorPatternSource SetSimulatorPatternSource(SimulatorPatternSource source);
// The simulator files of the folder for the machine type (1 the first
// field, 2 the second, else none), pattern by pattern in order; with an
// extension, each pattern takes it (the post-processors' compiled files).
std::vector<CString> ListSimulators(const char* patterns, int machineType, const char* folder,
                                    const char* extension = nullptr);

struct CDxfOptionDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_DXF_OPTIONS;
  CDxfOptionDlgFields() : CNcDialogFields(kDialogId) {}
  int bLayerOnly = 0;
  CString strLayer;
  int bExplodeBlocks = 0;
  int nUnits = -1;     // 0 mm, 1 inch
  int nMethod = 0;     // 1 to 3
  int nImportAs = -1;  // 0 contours, 1 profiles
  double dGapTolerance = 0.0;
  // The stored gap tolerance the dialog opens with.
  double dStoredGapTolerance = 0.001;
};

// The tool-drawing bits of the display flags word.
enum : DWORD { kDrawCentreLine = 0x20, kDrawToolEnvelope = 0x40, kDrawToolAnimated = 0x80 };

struct CDisplayDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_DISPLAY;
  CDisplayDlgFields() : CNcDialogFields(kDialogId) {}
  int bWorkSurface = 1;
  int bDepthPlane = 0;
  int bNames = 0;
  int bSpanNumbers = 0;
  int bSpanDirections = 0;
  int bEnhanceProfiles = 0;
  int bIdentify = 0;
  DWORD dwFlags = kDrawCentreLine;
  int nView = 1;  // 1 top, 4 isometric, 2 ZX, 3 ZY
  int bMilling = 1;
};

// ---- small prompts ------------------------------------------------------------

struct CDirectionDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_DIRECTION;
  CDirectionDlgFields() : CNcDialogFields(kDialogId) {}
  CString strName;
  CString strText;
  int nDirection = -1;  // 0 clockwise, 1 anticlockwise, 2 unspecified
};

struct CDistanceDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_DISTANCE;
  CDistanceDlgFields() : CNcDialogFields(kDialogId) {}
  double dDistance = 0.0;
};

struct CShowHideGeometryFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_SHOW_HIDE;
  CShowHideGeometryFields() : CNcDialogFields(kDialogId) {}
  int nGroup = -1;  // -1 all groups
  int bOnlyGroup = 0;
};

// Dialogs of buttons only: the end code is the answer (state: 1 on, 0 off,
// -1 cancel; Yes / No / Yes to all: 6, 7, 33248; tool data: 4, 6, 2).
struct CStateDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_STATE;
  CStateDlgFields() : CNcDialogFields(kDialogId) {}
  int nState = -1;  // the answer: 1 on, 0 off, -1 cancelled
};

struct CYesNoAllDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_YES_NO_ALL;
  CYesNoAllDlgFields() : CNcDialogFields(kDialogId) {}
  CString strMessage;
};

struct CBackupNameDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_BACKUP_NAME;
  CBackupNameDlgFields() : CNcDialogFields(kDialogId) {}
  CString strName;
};

struct CNcIndexDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_NC_INDEX;
  CNcIndexDlgFields() : CNcDialogFields(kDialogId) {}
  int nFiles = 0;
  int nIndex = 1;  // 1-based
  CString strFile;
};

struct CEditTooldataDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_EDIT_TOOLDATA;
  CEditTooldataDlgFields() : CNcDialogFields(kDialogId) {}
  CString strText;
};

// The main window's tool bars as the customising dialog sees them.
class CToolBarSet {
 public:
  virtual int GetToolBarCount() const = 0;
  virtual CString GetToolBarText(int index) const = 0;
  // Opens the bar's own customisation.
  virtual void Customize(int index) = 0;
  // The bars' icon option (1 large) and text option (2 no labels).
  virtual int GetIconOption() const = 0;
  virtual int GetTextOption() const = 0;
  // Sends the main window a command.
  virtual void SendCommand(UINT id) = 0;

 protected:
  ~CToolBarSet() = default;
};

struct CCustomiseDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_CUSTOMISE;
  // The flags follow the bars' options.
  explicit CCustomiseDlgFields(CToolBarSet* bars = nullptr);
  CToolBarSet* pToolBars;
  int bLargeIcons = 0;
  int bTextLabels = 1;
};

struct CZplaneDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_ZPLANE;
  CZplaneDlgFields() : CNcDialogFields(kDialogId) {}
  double dValue = 0.0;
  CString strPrompt;
  int nScope = -1;  // 0 all geometries, 1 the highlighted ones
};

struct CZvalueDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_ZVALUE;
  CZvalueDlgFields() : CNcDialogFields(kDialogId) {}
  double dValue = 0.0;
  CString strCaption = "New Z value";
};
