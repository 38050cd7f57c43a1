// The tool dialogs as forms: the definition of a milling tool (template
// 329) and of a turning tool (332), both shown for the define-tool fields
// (ncops/NcToolOps.h, id 332: the milling form when bTurning is clear),
// the tool change of a milling machine (303) and of a lathe (304), and the
// choice of the tool-tip mode (330).
//
// The define-tool forms keep the edited tool in the fields struct and
// rebuild its outline after every change, so that a window can draw it;
// what they need of a window (the picture, the colour choice, the "Use
// Fractions" setting) they ask through CToolFormWindow.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/Types.h"
#include "forms/NcForm.h"
#include "ncops/NcToolOps.h"

enum : UINT {
  IDD_SELECT_MILLING_TOOL = 303,
  IDD_SELECT_TURNING_TOOL = 304,
  IDD_DEFINE_MILLING_TOOL = 329,
  IDD_TOOL_TIPS = 330,
  IDD_DEFINE_TURN_TOOL = 332,
  IDC_TOOL_PICTURE = 1072,
  IDC_TOOL_COLOUR = 1008,
  IDC_SWITCH_UNITS = 1016,
  IDS_TOOL_NO_TURRET = 33666,       // "No turret has been specified."
  IDS_TOOL_UNKNOWN_TURRET = 33685,  // "I do not know which turret tool no %1 is mounted on."
  IDS_TOOL_NO_HAND = 33737,
};

// Registers the templates, forms and texts of these dialogs; once per
// process (RegisterCamForms calls it).
void RegisterToolForms();

// The tool-tip mode dialog: its end code is the pressed button (1008 all
// tips, 1016 geometry names only, 1017 none) or IDCANCEL.
struct CToolTipsDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_TOOL_TIPS;
  CToolTipsDlgFields() : CNcDialogFields(kDialogId) {}
};
// The tool-tip mode of a button of that dialog (1, 2, 0); -1 for another
// end code.
int ToolTipModeFromButton(int endCode);

// What the define-tool forms ask of the window they run in; the headless
// defaults draw nothing and choose no colour.
class CToolFormWindow {
 public:
  virtual bool UseFractions() const { return false; }
  // The tool of the fields changed: draw it again.
  virtual void RedrawPicture() {}
  // The colour dialog over the colour; false when cancelled.
  virtual bool ChooseColour(COLORREF& /*colour*/) { return false; }
  // Shades the colour button in the tool's colour.
  virtual void ShowColour(COLORREF /*colour*/) {}

 protected:
  ~CToolFormWindow() = default;
};

// The description a milling tool gets from its kind and diameter:
// "%s (%s Dia)" with the kind's name and the diameter text (an inch
// fraction, a millimetre size or the field's text, see the form).
CString MillingToolDescription(int kind, double diameter, const CString& fieldText, bool useFractions);
// The inch fraction of a diameter in millimetres that is a whole number of
// 64ths of an inch: whole inches, ".n/d" when a fraction remains, then the
// inch mark; false when the diameter is no whole number of 64ths.
bool FormatInchFraction(double diameter, CString& out);
// Chamfer tools: the smallest diameter from the diameter, lead and angle
// (degrees), and the angle back from the smallest diameter.
double ChamferMinimumDiameter(double diameter, double lead, double angle);
double ChamferAngle(double diameter, double lead, double minimum);
// The approach code of a turning tool from its cutting side (1 front, 2
// rear) and hand (0 none, 1 left, 2 right); and the side back from a code
// (codes 1 and 5 keep the side given).
int ApproachFromSideAndHand(int side, int hand);
int SideFromApproach(int approach, int side);
// The names of the drawings ("*.dra") of the user's "Drawings" folder,
// without their extension, sorted.
std::vector<CString> ListToolDrawings();

// The base of both define-tool forms: the edited tool, the window and
// the tool number's spin.
class CDefineToolFormBase : public CNcForm {
 public:
  // numberId: the tool number's field, stepped by the spin 1093.
  CDefineToolFormBase(CDialogItems& items, CDefineToolFields& f, CNcDocument* pDoc, int numberId)
      : CNcForm(items, f, pDoc), m_f(f), m_numberId(numberId) {}
  // The colour button, the units switch and the drawing combo box.
  BOOL OnCommand(UINT id, UINT code) override;
  BOOL OnNotify(UINT id, int code, int value) override;
  void SetWindow(CToolFormWindow* window) { m_pWindow = window; }
  CToolFormWindow& Window() const;
  CDefineToolFields& ToolFields() { return m_f; }
  // The picture's view: 1 top, 2 side, 4 isometric.
  int GetView() const { return m_nView; }

 protected:
  // The drawing combo box 1035: an empty entry and the drawings, the
  // tool's drawing selected.
  void FillDrawings();
  // The colour button, then the picture.
  void ChooseColour();
  // Remembers the units the first time, reads the fields, toggles the
  // document's units and shows the fields again.
  void SwitchUnits();
  // Another drawing chosen in the combo box.
  virtual void ChooseDrawing() = 0;
  // The tool number (0..1024), then the turret when one is needed: else
  // the message (with the tool number as its insert) and the focus on the
  // turret's first button.
  void ExchangeNumberAndTurret(CDataExchange* pDX, bool needTurret, UINT message, int turretId);

  CDefineToolFields& m_f;
  int m_nView = 2;

 private:
  CToolFormWindow* m_pWindow = nullptr;
  int m_numberId;
};

class CDefineMillingToolForm : public CDefineToolFormBase {
 public:
  CDefineMillingToolForm(CDialogItems& items, CDefineToolFields& f, CNcDocument* pDoc);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* pDX) override;

  int GetKind() const { return m_nKind; }

 private:
  void ShowKind();
  void ChooseKind(int kind);
  // The values that follow the diameter for the kind (the table of the
  // kind choice); fromDiameter: the diameter field was left, not a kind
  // chosen.
  void ApplyKindRules(bool fromDiameter);
  void WriteDescription();
  void FieldLeft(int id);
  void ChooseDrawing() override;
  // The working values into the tool, its outline rebuilt, the picture
  // drawn again.
  void UpdateTool();
  // The working values from the tool, and into the fields.
  void TakeToolValues();
  void LoadFields();

  int m_nKind = 3;
  double m_dDiameter = 12.0;
  double m_dLead = 3.0;
  double m_dLength = 120.0;
  double m_dCutDepth = 60.0;
  double m_dSecond = 0.0;  // ball radius, smallest diameter, tip diameter
  double m_dAngle = 90.0;  // chamfer angle
  double m_dThread = 5.0;  // thread value of a thread mill
  CString m_strDescription;
};

class CDefineTurnToolForm : public CDefineToolFormBase {
 public:
  CDefineTurnToolForm(CDialogItems& items, CDefineToolFields& f, CNcDocument* pDoc);
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* pDX) override;

  int GetKind() const { return m_nKind; }
  int GetSide() const { return m_nSide; }

 private:
  void ChooseKind(int kind);
  void ChangeSide(int side);
  void ChangeHand(int hand);
  void TipRadiusLeft();
  void ChooseDrawing() override;
  void ShowValues();
  void EnableFields();
  void ReadFields();
  void UpdateTool();

  int m_nKind = 6;
  int m_nSide = 1;
};
