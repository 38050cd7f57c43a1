// The CAM program's application object as far as its settings go: every
// persistent setting is read and written through one accessor here, at
// the moment it is asked for (nothing is cached, so a value written by
// another program of the suite is seen at the next read). Settings of the
// suite's other programs are reached by switching the profile name for
// the one call and restoring it afterwards, also when the call throws.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "camapp/DisplaySettings.h"
#include "core/CString.h"
#include "core/DeviceContext.h"
#include "core/Document.h"
#include "core/Types.h"
#include "core/WinApp.h"
#include "postrun/PPErrorPlace.h"
#include "norvat/VersionText.h"
#include "quadrel/C3dPoint.h"

class CCommandLineInfoEx;
class CGeometry;
class COmbrixDoc;
class CSpawnData;
class IOperationSettings;
struct COffsetTuning;

class COmbrixApp : public CWinApp {
 public:
  // A stored integer of this value counts as missing.
  static constexpr int kMissingValue = 43981;

  COmbrixApp();
  ~COmbrixApp() override;

  // Puts the settings the machining operations read in force, answered
  // from this object's settings, until it is destroyed.
  void InstallOperationSettings();

  // ---- the plain settings (OmbrixSettings.def)
#define SETTING_INT_T int
#define SETTING_COLOR_T COLORREF
#define SETTING_REAL_T double
#define SETTING_TEXT_T CString
#define SETTING_INT_ARG int
#define SETTING_COLOR_ARG COLORREF
#define SETTING_REAL_ARG double
#define SETTING_TEXT_ARG const char*
#define SETTING_GET(profile, section, value, kind, def, getter) SETTING_##kind##_T getter() const;
#define SETTING_SET(profile, section, value, kind, setter) BOOL setter(SETTING_##kind##_ARG);
#define SETTING(profile, section, value, kind, def, getter, setter) \
  SETTING_GET(profile, section, value, kind, def, getter)           \
  SETTING_SET(profile, section, value, kind, setter)
#include "camapp/OmbrixSettings.def"
#undef SETTING
#undef SETTING_GET
#undef SETTING_SET

  // ---- folders (without a trailing separator)
  CString GetProgramsFolder() const;
  BOOL SetProgramsFolder(const char* path);
  CString GetScriptsFolder(int kind = 1) const;
  BOOL SetScriptsFolder(const char* folder);
  CString GetImportFolder() const;
  BOOL SetImportFolder(const char* folder);
  CString GetTemplatesFolder() const;
  CString GetTutorialFolder() const;
  CString GetAddinsFolder() const;
  CString GetVisualInterfaceFolder() const;
  CString GetExternalCommandsFolder() const;
  CString GetLastOpenPath() const;
  // One value read straight from the settings store: keyPath under
  // "Software", its last component the value's name; the value joined with
  // fileName. Empty when the key or the value is missing.
  static CString GetRegistryFolderPath(const char* keyPath, const char* fileName);

  // ---- values named by machine type (1 milling, 2 turning, 3 wire)
  CString GetMruPostProcessor(int machineType) const;
  BOOL SetMruPostProcessor(int machineType, const char* name);
  CString GetSimulatorMruPostProcessor(int machineType) const;
  BOOL SetSimulatorMruPostProcessor(int machineType, const char* name);
  CString GetToolFile(int machineType) const;
  BOOL SetToolFile(int machineType, const char* file);
  CString GetSetupFile(int machineType) const;
  BOOL SetSetupFile(int machineType, const char* file);

  // ---- post-processors
  CString GetPostProcessorString(const char* name) const;
  // Stores the extension for the post-processor and adds it to the
  // communications program's list unless the list already holds it.
  BOOL SetNcFileExtension(const char* name, const char* extension);
  bool GetPostProcessorPlugin(const char* name, CString& program, CString& extension, bool& flag) const;
  BOOL SetPostProcessorPlugin(const char* name, const char* program, const char* extension, bool flag);
  bool GetSimulatorPostProcessorPlugin(const char* name, CString& program, CString& extension, bool& flag) const;
  BOOL SetSimulatorPostProcessorPlugin(const char* name, const char* program, const char* extension, bool flag);
  BOOL SetSimulatorPostProcessorString(const char* name, const char* text);
  // The place of the rule error the post-processor program recorded in its
  // last run ("PPR"); flag 0 when there was none.
  PPErrorPlace GetPPErrorPlace() const;

  // ---- "Defaults" with more to them
  int GetEnablePlugContourTest();
  BOOL SetPortConfig(const char* path);
  int GetDefaultUnits() const;
  int GetDxfImport(int defaultValue) const;
  int GetVisualMenu() const;
  int GetShowCycleLimits(int mask) const;
  int GetShowTips() const;

  // ---- number display by unit code (0 mm, 1 inch, 2 user units)
  int GetDecimalPlaces(int units) const;
  BOOL SetDecimalPlaces(int units, int places);
  CString GetUnitsDescriptor(int units) const;
  BOOL SetUnitsDescriptor(int units, const char* text);
  int GetFeedPerRevPlaces(int units) const;
  BOOL SetFeedPerRevPlaces(int units, int places);
  CString GetFeedPerRevDescriptor(int units) const;
  BOOL SetFeedPerRevDescriptor(int units, const char* text);
  int GetFeedPerMinPlaces(int units) const;
  BOOL SetFeedPerMinPlaces(int units, int places);
  CString GetFeedPerMinDescriptor(int units) const;
  BOOL SetFeedPerMinDescriptor(int units, const char* text);
  int GetSpindlePlaces(int units) const;
  BOOL SetSpindlePlaces(int units, int places);
  CString GetSpindleDescriptor(int units) const;
  BOOL SetSpindleDescriptor(int units, const char* text);
  int GetSurfaceSpeedPlaces(int units) const;
  CString GetSurfaceSpeedDescriptor(int units) const;
  BOOL SetRadiusProgramming(int radius);

  // ---- "Settings": timers
  int GetSaveInterval();
  int GetWaitKeyInterval();
  int GetFeedrateInterval();
  int GetAutoSave() const;
  int GetWaitKey() const;
  int GetFeedrate() const;

  // ---- "Rulers", margins, tool change
  int GetGeometryThickness() const;
  BOOL SetGeometryThickness(int thickness);
  // Millimetres.
  void GetMargins(double& left, double& right, double& top, double& bottom) const;
  void SetMargins(double left, double right, double top, double bottom);
  // The print layout file "OmbrixPrntInfo.txt" in the user's Setup folder.
  static CString GetPrintInfoPath();
  void GetToolChangePositions(int machineType, C3dPoint& first, C3dPoint& second, double& clearPlane,
                              double& feedPlane) const;
  void SetToolChangePositions(int machineType, const C3dPoint& first, const C3dPoint& second, double clearPlane,
                              double feedPlane);

  // ---- screen colours and digitising keys
  COLORREF GetScreenColor(COLORREF defaultColor, int index) const;
  BOOL SetScreenColor(COLORREF color, int index);
  void GetCustomColors(COLORREF colors[16]) const;
  BOOL SetCustomColors(const COLORREF colors[16]);
  COLORREF GetRulerBgColor() const;
  COLORREF GetRulerFgColor() const;
  int GetDigitiseHitkeys(DWORD action, int defaultKey) const;
  BOOL SetDigitiseHitkeys(DWORD action, int key);

  // ---- "CAD" values with more to them
  int GetDxfInputUnits() const;
  bool GetDxfPolylineFormat() const;
  BOOL SetDxfPolylineFormat(bool expand);
  void GetEngraveFont(CString& face, int& kind, double& width, double& height, int& justify, BYTE& charset);
  BOOL SetEngraveFont(const char* face, int kind, double width, double height, int justify, int charset);
  BYTE GetEngraveFontCharset();
  BOOL SetEngraveFontCharset(int charset);

  // ---- "Common" values with more to them
  int GetUnicodeEnable();
  WORD GetLanguageId() const;
  void GetEditViewFont(LOGFONT& font) const;
  void SetEditViewFont(const LOGFONT& font);

  // ---- the settings held in memory
  void LoadSettings();
  void SaveSettings();
  void LoadDigitiseHitkeys();
  void SaveDigitiseHitkeys();

  // ---- offset tuning: read and validated at start, written at exit
  void GetTuningParameters();
  void SetTuningParameters();
  // Puts the six members in force for the offset routines at once.
  void ApplyTuningParameters();

  // ---- the preferences sheet (OmbrixAppPreferences.cpp): the settings
  // loaded into its pages, and after OK written back, the display settings
  // updated and saved. TRUE when the sheet ended with OK.
  bool DoPreferences();

  // ---- what the command line asks of the next new or opened program:
  // the start request (0 none; 2 linked drawing, 7 script, 8 geometry
  // file, ...) with its file and title file, consumed by the document; the
  // template program of new documents.
  int m_nStartRequest = 0;
  CString m_strStartFile;
  CString m_strStartTitleFile;
  CString m_strTemplateFile;
  BOOL m_bKeepScriptName = FALSE;

  // ---- drawing imports (OmbrixImport.cpp)
  // The request to the CAD program from the settings (and, for a DXF
  // drawing, from the DXF options dialog), then the exchange; the start
  // request is cleared afterwards. FALSE when the dialog was cancelled or
  // the exchange failed.
  BOOL RequestDrawingImport(COmbrixDoc* doc);
  // Starts the CAD program hidden on m_strStartFile with the request in a
  // private temporary file and waits for it; its geometry archive comes
  // into the document. FALSE after the message when nothing came.
  BOOL ImportDrawingGeometry(COmbrixDoc* doc, CSpawnData& request);
  // m_strStartFile through the CAD program, noted in the document.
  BOOL ImportCadV4Drawing(COmbrixDoc* doc);
  BOOL ImportDraDrawing(COmbrixDoc* doc);
  BOOL ImportDxfDrawing(COmbrixDoc* doc);
  // m_strStartFile read as one archived geometry; FALSE after the message.
  BOOL ImportGeometryArchive(COmbrixDoc* doc);

  // ---- start-up (OmbrixAppStartup.cpp)
  // The command line (the program's name first): when it asks for the
  // batch contour offset, runs it and gives TRUE (the process then ends
  // with m_nBatchExitCode); otherwise FALSE.
  BOOL ProcessBatchCommandLine(const std::vector<std::string>& args);
  // What the parsed command line asks of the first document: the start
  // request, its files, the template, the machine and the DXF import
  // settings; in mode 6 the XML export command goes to the main window.
  void ApplyStartMode(const CCommandLineInfoEx& info);
  // The batch contour offset: every contour and profile of the XML geometry
  // file offset in place. TRUE when the file was written.
  BOOL RunOffsetBatch(const char* path, double offset, int options);
  // The windowed start (OmbrixAppInit.cpp): the batch offset first (then
  // FALSE: the process ends), the language, the program template, the
  // automation server, the command line, the splash, the main frame
  // (hidden for automation: TRUE there, nothing more), the desktop and
  // class registrations ("register" ends there with FALSE), the settings,
  // the start mode, the shell command (new, open, print) and the main
  // window shown. FALSE ends the process.
  BOOL InitInstance(const std::vector<std::string>& args);
  // Saves the settings and the tuning unless the batch job ran or the
  // program served automation; unloads the language. The exit code.
  int ExitInstance();
  // The program document's template (resource 130), once InitInstance
  // registered it.
  CDocTemplate* GetProgramTemplate() const;
  // The framework's new document of the program template; null when the
  // document refused.
  CDocument* OnFileNew();
  // The settings-store entries that make the program and its creatable
  // classes known to other programs ("register").
  BOOL RegisterServerClasses();
  BOOL OffsetGeometry(CGeometry& geometry, double offset, int options);

  // ---- opening programs, version texts (OmbrixAppOpen.cpp)
  // Opens a program, first asking about its backup: a backup file opened
  // by itself is saved under a name the user gives; a newer backup may be
  // opened in the program's place (else it is deleted). Without a user
  // (hidden, automated or batch) nothing is asked and no backup deleted.
  CDocument* OpenDocumentFile(const char* path);
  // Whether someone can answer a question.
  bool HasUser() const { return m_bInteractive && !m_bBatchRun && m_nCmdShow != kShowHidden; }
  // "V" and the file version of this build.
  static CString GetVersionString();
  // The product version's first two fields: major << 16 | minor.
  static BOOL GetVersionNumber(DWORD& number);
  // The legal notice in two lines (up to its last digit, then the rest).
  static CString GetSplashText();
  // The 1-based number of the pattern among the filter's patterns
  // ("Name|*.a|Name|*.b||"), case ignored; 0 when none matches.
  static int FindFilterIndex(const CString& filter, const CString& pattern);

  // ---- help, about box, the file dialog (OmbrixAppHelp.cpp)
  // Command 32929: the help file (found again beside the program in
  // "Programs", else the user is offered to locate it) opened by the
  // desktop, whether or not it was found.
  void OnHelpTopics();
  // "ExternalCmd/Quickaid.chm" and "VBScript.chm" of the program's folder;
  // 33564 with the path when missing. TRUE when handed to the desktop.
  BOOL ShowExternalCommandHelp();
  BOOL ShowVBScriptHelp();
  // Command 57664.
  void OnAppAbout();
  // The file dialog over the template's filter (every template's when
  // null); a save dialog adds all files. TRUE on OK with the chosen path.
  BOOL PromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate* docTemplate);
  // Commands 57601 and 32908: a program chosen in the programs folder, or
  // among the examples, opened.
  void OnFileOpen();
  void OnOpenExamples();
  // The pick cursors 176 to 182, loaded once each; null for other ids.
  const void* GetCursor(int id);
  // The main frame's active child frame and its document; null without.
  void* GetActiveFrame() const;
  CDocument* GetActiveDocument() const;
  // The help file; the program's path with the extension "chm" until set.
  CString m_strHelpFilePath;

  // ---- language (OmbrixAppLanguage.cpp)
  // Puts the language module "Ombrix_%.3d.dll" (a message-text file named
  // by the id's low byte) of the program's folder in front of the
  // program's messages and tells the suite's services the language. US
  // English without a module keeps the texts in use. A module that cannot
  // be read shows why and changes nothing.
  bool LoadLanguageResources(WORD languageId);
  // Back to the built-in texts; the id of no language (0xFFFF).
  WORD UnloadLanguageResources();
  static constexpr WORD kNoLanguage = 0xFFFF;
  WORD m_languageId = kNoLanguage;
  // The program file's path, as the process was started.
  CString m_strProgramPath;

  // ---- services (OmbrixAppServices.cpp); the status services do nothing
  // without a main window
  void SetStatusText(const char* text);
  void SetStatusTextId(UINT id);
  void SetInsertModeIndicator(BOOL insert);
  // Pending window messages and the idle work, once.
  void PumpMessages();
  // Pumps; while the run is paused shows the pause prompt and pumps until
  // the start control clears the pause, then empties the prompt.
  void WaitWhilePaused();
  // Each open document in turn may refuse (the save question); a refusal
  // stops the walk. FALSE when one refused.
  BOOL CloseDocuments(BOOL firstOnly);
  int CountDocuments() const;
  // The script documents come with the script editor; none until then.
  CDocument* FindScriptDocument() const { return nullptr; }
  void UpdateAllDocuments(LPARAM hint, CObject* object);
  // The automatic backup of every open program; FALSE at the first failure.
  BOOL SaveAllBackups();

  BOOL m_bShowStartDialog = FALSE;
  BOOL m_bInteractive = TRUE;
  BOOL m_bBatchRun = FALSE;
  int m_nBatchExitCode = 0;

  double m_gapTolerance = 0.005;
  double m_zero = 0.00001;
  double m_minSpanLength = 0.0005;
  double m_pointCoincident = 0.005;
  double m_offsetTolerance = 0.00001;
  int m_autoCorrect = 1;

 private:
  COffsetTuning TuningOfMembers() const;
  static constexpr int kFirstCursor = 176;
  static constexpr int kCursorCount = 7;
  const void* m_cursors[kCursorCount] = {};
  // The file dialog's start in the folder, then the chosen program opened.
  void OpenFromFolder(const CString& folder, bool rememberFolder);
  std::unique_ptr<IOperationSettings> m_operationSettings;
  IOperationSettings* m_previousOperationSettings = nullptr;
  bool IsHidden() const { return m_nCmdShow == kShowHidden; }
  int ReadInterval(const char* entry, int builtIn, BOOL (COmbrixApp::*setter)(int));
  int ReadHiddenSwitch(const char* entry) const;
  int ReadUnitInt(const char* const (&names)[3], int units, const int (&defaults)[3]) const;
  CString ReadUnitText(const char* const (&names)[3], int units, const char* const (&defaults)[3]) const;
  BOOL WriteUnitInt(const char* const (&names)[3], int units, int value);
  BOOL WriteUnitText(const char* const (&names)[3], int units, const char* text);
};


// Tells the suite's services which language is in use and where the
// program's language modules are; installed by the window layer.
using LanguageNotifier = BOOL (*)(WORD languageId, const char* folder);
LanguageNotifier SetLanguageNotifier(LanguageNotifier notifier);

// The measurement system of the user's locale as the older platform's
// locale item gives it: "0" metric, "1" US units.
CString GetLocaleMeasurement();
