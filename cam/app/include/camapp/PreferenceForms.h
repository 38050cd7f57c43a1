// The user's preferences: the sheet of fifteen pages that COmbrixApp::
// DoPreferences shows, and the tuning dialog of the offset routines that
// the turning page opens. Each page is a form over the one fields struct
// CPreferencesFields (filled before the sheet opens and read back after
// OK); the retract, turning, tabs and Z-plane pages read and write their
// own settings through the application object instead.
//
// What a page needs of a window (the colour, font and folder dialogs, the
// shaded colour buttons and their tips) it asks of CPreferencePrompts: the
// window page answers for itself; without one the process's prompts answer
// (by default: every dialog cancelled, nothing drawn).
#pragma once

#include <memory>

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "core/Types.h"
#include "forms/NcForm.h"
#include "model/NcEditor.h"

class COmbrixApp;
struct DisplaySettings;

enum : UINT {
  // Templates of the pages, the tuning dialog.
  IDD_PREF_ANGLES = 267,       // CPrefPage1 "Kąty"
  IDD_PREF_SIMULATION = 268,   // CPrefPage10 "Symulacja"
  IDD_PREF_TURNING = 269,      // CPrefPage11 "Toczenie"
  IDD_PREF_RETRACT = 270,      // CPrefPage12 "Wycofaj"
  IDD_PREF_TABS = 271,         // CPrefPage13 "Karty"
  IDD_PREF_ZPLANES = 272,      // CPrefPage14 "Płaszczyzny Z"
  IDD_PREF_OPTIONS = 273,      // CPrefPage15 "Opcje"
  IDD_PREF_USER = 274,         // CPrefPage2 "Nazwa użytkownika"
  IDD_PREF_FOLDERS = 275,      // CPrefPage3 "Foldery"
  IDD_PREF_DISTANCE = 276,     // CPrefPage4 "Odległość"
  IDD_PREF_FEED_MIN = 277,     // CPrefPage5 "Posuw na min."
  IDD_PREF_FEED_REV = 278,     // CPrefPage6 "Posuw na obr."
  IDD_PREF_COLOURS = 279,      // CPrefPage7 "Kolory"
  IDD_PREF_FONTS = 280,        // CPrefPage8 "Czcionki"
  IDD_PREF_SPINDLE = 281,      // CPrefPage9 "Obroty"
  IDD_TUNING = 331,            // CTuningDlg
  IDB_STACKED_TABS = 170,      // the tabs page's pictures
  IDB_SCROLLING_TABS = 171,

  IDS_PREFERENCES = 34007,          // "Preferencje użytkownika"
  IDS_TUNING_QUESTION = 34456,      // "Czy na pewno chcesz zmienić wartości ..."
  IDS_FOLDER_CREATE = 34457,        // "Folder "%1" : does not exist ! ..."
  IDS_FOLDER_FILE_EXISTS = 33577,   // "The folder cannot be created, a file ..."
  IDS_FOLDER_INVALID_PATH = 33578,  // "The folder cannot be created. The path is invalid."
  IDS_BROWSE_IMPORT = 33824,
  IDS_BROWSE_PROGRAMS = 33825,
  IDS_BROWSE_OUTPUT = 33826,
  IDS_BROWSE_POSTPROCESSORS = 33827,
  IDS_COLOURS_DEFAULTS = 34439,     // "Czy na pewno chcesz zresetować wszystkie kolory ..."
  IDS_COLOURS_RESET = 34440,        // "Cofnij wszystkie zmiany wprowadzone w kolorach."
  IDS_STYLE_BOLD = 33840,
  IDS_STYLE_ITALIC = 33841,
  IDS_STYLE_NORMAL = 33842,
  IDS_STYLE_STRIKEOUT = 33843,
  IDS_STYLE_UNDERLINE = 33844,

  // To every window of the main frame: the rulers' colours changed
  // (wParam background, lParam text).
  WM_RULER_COLOURS = 0x7815,
};

// ---- what the pages ask of a window -----------------------------------------

class CPreferencePrompts {
 public:
  virtual ~CPreferencePrompts() = default;
  // The colour dialog over the colour and the sixteen custom colours (both
  // written only on OK); true on OK.
  virtual bool ChooseColour(COLORREF& /*colour*/, COLORREF* /*customColors*/) { return false; }
  // The font dialog of screen fonts over the record; true on OK, with the
  // chosen size in tenths of a point.
  virtual bool ChooseFont(LOGFONT& /*font*/, int& /*pointSizeTenths*/) { return false; }
  // The folder browser with its title, the folder selected at first; true
  // when a folder with a path was chosen.
  virtual bool BrowseForFolder(const CString& /*title*/, CString& /*folder*/) { return false; }
  // Shades the push button (the shaded button's style, granularity,
  // highlight, colouring and colour) and repaints it.
  virtual void ShadeButton(int /*id*/, int /*style*/, int /*granularity*/, int /*highlight*/, int /*colouring*/,
                           COLORREF /*colour*/) {}
  virtual void SetButtonTip(int /*id*/, const char* /*text*/) {}
};

// The process's prompts (the base class's answers until others are set);
// returns the replaced ones, nullptr restores the default.
CPreferencePrompts& GetPreferencePrompts();
CPreferencePrompts* SetPreferencePrompts(CPreferencePrompts* prompts);

// ---- the fields ---------------------------------------------------------------

// A decimal-place count and the unit text (angles, spindle speeds).
struct PreferencePlaces {
  int places = 0;
  CString descriptor;
};

// Millimetre and inch counts and texts (distance, feed per minute and per
// revolution).
struct PreferenceUnitPlaces {
  int mmPlaces = 0;
  CString mmDescriptor;
  CString inchDescriptor;
  int inchPlaces = 0;
};

struct CPreferencesFields : CNcDialogFields {
  // The sheet is known by its first tab's template.
  static constexpr UINT kDialogId = IDD_PREF_USER;
  static constexpr int kColourCount = 14;
  CPreferencesFields() : CNcDialogFields(kDialogId) {}

  COmbrixApp* pApp = nullptr;            // the retract, turning, tabs and Z-plane pages
  DisplaySettings* pDisplay = nullptr;   // the colours page's apply, the custom colours
  BOOL stackedTabs = TRUE;               // the sheet's tabs

  PreferencePlaces angles;               // CPrefPage1
  // CPrefPage2
  CString userName;
  CString company;
  int showNotes = 0;
  int cutPasteMacros = 0;
  int unicode = 0;
  int vistaDialogs = 0;
  int visualSetup = 0;
  // CPrefPage3
  CString importFolder;
  CString programsFolder;
  CString outputFolder;
  CString postProcessorsFolder;
  int updateMode = 0;
  // CPrefPage4, 5, 6
  PreferenceUnitPlaces distance;
  int useFractions = 0;
  PreferenceUnitPlaces feedPerMin;
  PreferenceUnitPlaces feedPerRev;
  // CPrefPage7: view colours 0 to 10, ruler background, ruler text, view
  // colour 11.
  COLORREF colors[kColourCount] = {};
  int drawRapidMoves = 0;
  // CPrefPage8
  CString screenFontName;
  CString printerFontName;
  int screenFontSize = 0;
  int printerFontSize = 0;
  CString screenStyleText;
  CString printerStyleText;
  int screenFontFlags = 0;
  int printerFontFlags = 0;
  PreferencePlaces spindle;              // CPrefPage9
  // CPrefPage10
  int turningLimits = 0;
  int groovingLimits = 0;
  int keepSimulatorData = 0;
  int simulatorDebug = 0;
  int millingToolImages = 0;
  int turningToolImages = 0;
  int deleteXmlToolData = 0;
  int penWidth = 0;
  // CPrefPage15
  int saveToolFile = 0;
  int reloadToolFile = 0;
  int saveMachineSetup = 0;
  int reloadMachineSetup = 0;
  int extendedTurningCycles = 0;
  int noCentreLineCheck = 0;
  int approach = 0;
};

// The tuning dialog's values (lengths in millimetres).
struct CTuningFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_TUNING;
  CTuningFields() : CNcDialogFields(kDialogId) {}
  double gapTolerance = 0.0;
  double minSpanLength = 0.0;
  double pointCoincident = 0.0;
  double zero = 0.0;
  int autoCorrect = 0;
  double offsetTolerance = 0.0;
};

// ---- shared routines ----------------------------------------------------------

// The decimal-place edit's number (0 when it holds none) plus the step;
// outside 1 to 7 only the information beep, else written back with "%d".
void StepDecimalPlaces(CDialogItems& items, int controlId, int step);
// "Normalne" for no style bits, else the set ones joined with "+" in the
// order bold (2), italic (1), underline (4), strike-out (8).
CString FontStyleText(int flags);

// ---- the pages ----------------------------------------------------------------

// A page over the preferences' fields, with the prompts it asks.
class CPreferencePageForm : public CNcForm {
 public:
  CPreferencePageForm(CDialogItems& items, CPreferencesFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f) {}
  void SetPrompts(CPreferencePrompts* prompts) { m_pPrompts = prompts; }
  CPreferencePrompts& Prompts() const { return m_pPrompts ? *m_pPrompts : GetPreferencePrompts(); }

 protected:
  CPreferencesFields& m_f;

 private:
  CPreferencePrompts* m_pPrompts = nullptr;
};

// The pages of a count and unit text with up-down arrows: 1093 steps 1042,
// 1094 steps 1054.
class CPlacesPageForm : public CPreferencePageForm {
 public:
  using CPreferencePageForm::CPreferencePageForm;
  BOOL OnNotify(UINT id, int code, int value) override;
};

class CPrefPage1 : public CPlacesPageForm {
 public:
  using CPlacesPageForm::CPlacesPageForm;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CPrefPage9 : public CPlacesPageForm {
 public:
  using CPlacesPageForm::CPlacesPageForm;
  void DoDataExchange(CDataExchange* pDX) override;
};

// Distance, feed per minute and per revolution: the same controls, each
// page with its own range checks.
class CUnitPlacesPageForm : public CPlacesPageForm {
 public:
  CUnitPlacesPageForm(CDialogItems& items, CPreferencesFields& f, CNcDocument* pDoc, PreferenceUnitPlaces& values,
                      bool checkMm, bool checkInch)
      : CPlacesPageForm(items, f, pDoc), m_values(values), m_bCheckMm(checkMm), m_bCheckInch(checkInch) {}
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  PreferenceUnitPlaces& m_values;
  bool m_bCheckMm;
  bool m_bCheckInch;
};

class CPrefPage4 : public CUnitPlacesPageForm {
 public:
  CPrefPage4(CDialogItems& items, CPreferencesFields& f, CNcDocument* pDoc)
      : CUnitPlacesPageForm(items, f, pDoc, f.distance, false, true) {}
  void DoDataExchange(CDataExchange* pDX) override;
};

class CPrefPage5 : public CUnitPlacesPageForm {
 public:
  CPrefPage5(CDialogItems& items, CPreferencesFields& f, CNcDocument* pDoc)
      : CUnitPlacesPageForm(items, f, pDoc, f.feedPerMin, true, true) {}
};

class CPrefPage6 : public CUnitPlacesPageForm {
 public:
  CPrefPage6(CDialogItems& items, CPreferencesFields& f, CNcDocument* pDoc)
      : CUnitPlacesPageForm(items, f, pDoc, f.feedPerRev, false, false) {}
};

class CPrefPage2 : public CPreferencePageForm {
 public:
  using CPreferencePageForm::CPreferencePageForm;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CPrefPage3 : public CPreferencePageForm {
 public:
  using CPreferencePageForm::CPreferencePageForm;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnApply() override;

  // Whether the folder typed into the control may stand; a folder that
  // does not exist is offered for creation. previous goes back into the
  // control when the user declines.
  BOOL ValidateFolderField(int controlId, const CString& previous);
  void BrowseForFolderField(int controlId);
};

class CPrefPage7 : public CPreferencePageForm {
 public:
  static constexpr int kButtons[CPreferencesFields::kColourCount] = {1008, 1016, 1017, 1018, 1019, 1020, 1021,
                                                                      1022, 1023, 1009, 1012, 1013, 1014, 1015};
  using CPreferencePageForm::CPreferencePageForm;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;

  void UpdateColourButtons();
  // The colour dialog over the colour; true (and the page changed) on OK.
  bool ChooseColour(COLORREF& colour);
  const COLORREF* GetSavedColors() const { return m_savedColors; }

 private:
  COLORREF m_savedColors[CPreferencesFields::kColourCount] = {};
};

class CPrefPage8 : public CPreferencePageForm {
 public:
  using CPreferencePageForm::CPreferencePageForm;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnSetActive() override;
  void OnModifyScreenFont();
  void OnModifyPrinterFont();

 private:
  void ModifyFont(CString& name, int& size, int& flags, CString& styleText, int nameId, int sizeId, int styleId);
};

class CPrefPage10 : public CPreferencePageForm {
 public:
  using CPreferencePageForm::CPreferencePageForm;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CPrefPage11 : public CPreferencePageForm {
 public:
  using CPreferencePageForm::CPreferencePageForm;
  BOOL OnCommand(UINT id, UINT code) override;
  // The tuning dialog with lengths at eight decimals; its values are taken
  // only when the user confirms the question after OK.
  void OnEditParameters();
};

class CPrefPage12 : public CPreferencePageForm {
 public:
  using CPreferencePageForm::CPreferencePageForm;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnPageOK() override;
  int m_retractToClearPlane = 0;
};

class CPrefPage13 : public CPreferencePageForm {
 public:
  using CPreferencePageForm::CPreferencePageForm;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* /*pDX*/) override {}
  void OnPageOK() override;
  int m_stackedTabs = 0;
};

class CPrefPage14 : public CPreferencePageForm {
 public:
  using CPreferencePageForm::CPreferencePageForm;
  BOOL OnInitDialog() override;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  int m_negativeZ = 0;
};

class CPrefPage15 : public CPreferencePageForm {
 public:
  using CPreferencePageForm::CPreferencePageForm;
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnSetActive() override;
  void UpdateControls();
};

// The tuning dialog: the lengths, the zero threshold and the auto-correct
// switch, with "Resetuj" writing the defaults into the controls.
class CTuningDlg : public CNcForm {
 public:
  CTuningDlg(CDialogItems& items, CTuningFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}
  BOOL OnCommand(UINT id, UINT code) override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnReset();

 private:
  CTuningFields& m_f;
};

// The templates, forms, sheet and texts; once per process (later calls do
// nothing). DoPreferences calls it.
void RegisterPreferenceForms();
