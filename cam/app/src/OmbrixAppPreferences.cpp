// The preferences sheet: the settings loaded into its pages and, after OK,
// written back in a fixed order.
#include <algorithm>

#include "camapp/DisplaySettings.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixShell.h"
#include "camapp/PreferenceForms.h"
#include "norvat/Folder.h"

namespace {

// Bits of the job option word and of the simulator's options.
enum : int {
  kSaveToolFile = 1,
  kReloadToolFile = 2,
  kSaveMachineSetup = 4,
  kReloadMachineSetup = 8,
  kShowNotes = 16,
  kExtendedTurningCycles = 32,
  kNoCentreLineCheck = 64,
};
enum : int { kKeepSimulatorData = 1, kSimulatorDebug = 2, kMillingToolImages = 16, kTurningToolImages = 32 };

int Bit(int word, int bit) { return (word & bit) != 0 ? 1 : 0; }

void LoadUnitPlaces(PreferenceUnitPlaces& v, int mmPlaces, const CString& mmText, int inchPlaces,
                    const CString& inchText) {
  v.mmPlaces = mmPlaces;
  v.mmDescriptor = mmText;
  v.inchPlaces = inchPlaces;
  v.inchDescriptor = inchText;
}

}  // namespace

bool COmbrixApp::DoPreferences() {
  RegisterPreferenceForms();
  DisplaySettings& display = TheDisplaySettings();
  CPreferencesFields f;
  f.pApp = this;
  f.pDisplay = &display;
  f.stackedTabs = GetStackedTabs() != 0;

  f.angles.places = GetAnglePlaces();
  f.angles.descriptor = GetAngleDescriptor();
  f.userName = GetUserName();
  f.company = GetUserCompany();
  f.showNotes = Bit(display.jobOptions, kShowNotes);
  f.unicode = GetUnicodeEnable() != 0;
  f.cutPasteMacros = GetCutPasteMacros() != 0;
  f.vistaDialogs = CFolder::GetVistaDialogs() ? 1 : 0;
  f.visualSetup = GetVisualStyleSetupEx() != 0;
  f.importFolder = GetImportFolder();
  f.programsFolder = GetProgramsFolder();
  f.outputFolder = GetOutputFolder();
  f.postProcessorsFolder = CFolder::GetAppDataFolder("Postprocessors");
  f.updateMode = GetDrawingsOptions();
  LoadUnitPlaces(f.distance, GetDecimalPlaces(0), GetUnitsDescriptor(0), GetDecimalPlaces(1), GetUnitsDescriptor(1));
  f.useFractions = GetUseFractions();
  LoadUnitPlaces(f.feedPerMin, GetFeedPerMinPlaces(0), GetFeedPerMinDescriptor(0), GetFeedPerMinPlaces(1),
                 GetFeedPerMinDescriptor(1));
  LoadUnitPlaces(f.feedPerRev, GetFeedPerRevPlaces(0), GetFeedPerRevDescriptor(0), GetFeedPerRevPlaces(1),
                 GetFeedPerRevDescriptor(1));
  std::copy(display.colors, display.colors + 11, f.colors);
  f.colors[11] = display.rulerBackground;
  f.colors[12] = display.rulerText;
  f.colors[13] = display.colors[11];
  f.drawRapidMoves = display.drawRapidMoves;
  f.screenFontName = display.screenFontName;
  f.screenFontSize = display.screenFontSize;
  f.screenFontFlags = display.screenFontFlags;
  f.printerFontName = display.printerFontName;
  f.printerFontSize = display.printerFontSize;
  f.printerFontFlags = display.printerFontFlags;
  f.spindle.places = GetSpindlePlaces(0);
  f.spindle.descriptor = GetSpindleDescriptor(0);
  f.turningLimits = GetShowCycleLimits(1) != 0;
  f.groovingLimits = GetShowCycleLimits(2) != 0;
  f.penWidth = GetGeometryThickness();
  f.deleteXmlToolData = GetDeleteXmlToolData() != 0;
  const int simulator = GetSimulatorOptions();
  f.keepSimulatorData = Bit(simulator, kKeepSimulatorData);
  f.simulatorDebug = Bit(simulator, kSimulatorDebug);
  f.millingToolImages = Bit(simulator, kMillingToolImages);
  f.turningToolImages = Bit(simulator, kTurningToolImages);
  f.saveToolFile = Bit(display.jobOptions, kSaveToolFile);
  f.reloadToolFile = Bit(display.jobOptions, kReloadToolFile);
  f.saveMachineSetup = Bit(display.jobOptions, kSaveMachineSetup);
  f.reloadMachineSetup = Bit(display.jobOptions, kReloadMachineSetup);
  f.extendedTurningCycles = Bit(display.jobOptions, kExtendedTurningCycles);
  f.noCentreLineCheck = Bit(display.jobOptions, kNoCentreLineCheck);
  f.approach = display.approach;

  if (RunNcDialog(nullptr, f) != NC_DIALOG_OK) return false;

  // 1-3: angles, the user, folders.
  SetAnglePlaces(f.angles.places);
  SetAngleDescriptor(f.angles.descriptor);
  SetUserName(f.userName);
  SetUserCompany(f.company);
  SetUnicodeEnable(f.unicode);
  SetCutPasteMacros(f.cutPasteMacros);
  CFolder::SetVistaDialogs(f.vistaDialogs != 0);
  SetVisualStyleSetupEx(f.visualSetup);
  SetImportFolder(f.importFolder);
  SetProgramsFolder(f.programsFolder);
  SetAppDataPath(f.postProcessorsFolder);
  SetOutputFolder(f.outputFolder);
  SetDrawingsOptions(f.updateMode);
  // 4: distances and feeds, millimetres then inches.
  struct UnitWrite {
    const PreferenceUnitPlaces& values;
    BOOL (COmbrixApp::*places)(int, int);
    BOOL (COmbrixApp::*text)(int, const char*);
  };
  const UnitWrite writes[] = {
      {f.distance, &COmbrixApp::SetDecimalPlaces, &COmbrixApp::SetUnitsDescriptor},
      {f.feedPerMin, &COmbrixApp::SetFeedPerMinPlaces, &COmbrixApp::SetFeedPerMinDescriptor},
      {f.feedPerRev, &COmbrixApp::SetFeedPerRevPlaces, &COmbrixApp::SetFeedPerRevDescriptor},
  };
  for (const UnitWrite& w : writes) {
    (this->*w.places)(0, w.values.mmPlaces);
    (this->*w.text)(0, w.values.mmDescriptor);
    (this->*w.places)(1, w.values.inchPlaces);
    (this->*w.text)(1, w.values.inchDescriptor);
    if (&w.values == &f.distance) SetUseFractions(f.useFractions);
  }
  // 5: colours; the rulers repaint in theirs.
  std::copy(f.colors, f.colors + 11, display.colors);
  display.rulerBackground = f.colors[11];
  display.rulerText = f.colors[12];
  display.colors[11] = f.colors[13];
  display.drawRapidMoves = f.drawRapidMoves;
  GetOmbrixShell().SendToDescendants(WM_RULER_COLOURS, display.rulerBackground, display.rulerText);
  // 6: fonts.
  display.screenFontName = f.screenFontName;
  display.screenFontSize = f.screenFontSize;
  display.screenFontFlags = f.screenFontFlags;
  display.printerFontName = f.printerFontName;
  display.printerFontSize = f.printerFontSize;
  display.printerFontFlags = f.printerFontFlags;
  BuildDisplayFonts(display);
  // 7-8: spindle, simulation; the simulator's word holds the four switches only.
  SetSpindlePlaces(0, f.spindle.places);
  SetSpindleDescriptor(0, f.spindle.descriptor);
  SetGeometryThickness(f.penWidth);
  SetDeleteXmlToolData(f.deleteXmlToolData);
  SetShowCycleLimits((f.turningLimits ? 1 : 0) | (f.groovingLimits ? 2 : 0));
  SetSimulatorOptions((f.keepSimulatorData ? kKeepSimulatorData : 0) | (f.simulatorDebug ? kSimulatorDebug : 0) |
                      (f.millingToolImages ? kMillingToolImages : 0) | (f.turningToolImages ? kTurningToolImages : 0));
  // 9: the job options from their switches.
  display.jobOptions = (f.saveToolFile ? kSaveToolFile : 0) | (f.reloadToolFile ? kReloadToolFile : 0) |
                       (f.saveMachineSetup ? kSaveMachineSetup : 0) |
                       (f.reloadMachineSetup ? kReloadMachineSetup : 0) | (f.showNotes ? kShowNotes : 0) |
                       (f.extendedTurningCycles ? kExtendedTurningCycles : 0) |
                       (f.noCentreLineCheck ? kNoCentreLineCheck : 0);
  display.approach = f.approach;
  // 10.
  SaveSettings();
  return true;
}
