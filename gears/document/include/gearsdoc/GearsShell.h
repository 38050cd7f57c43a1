// CGearsShell: what the gear document needs of the program around it -- a
// message shown to the user, a command posted to the main window, the save
// dialog and the program's settings. The windowed program and the batch
// tool fill it in; the defaults show through the suite's message helpers
// and answer as a program without windows would.
#pragma once

#include <utility>

#include "core/CString.h"
#include "core/Document.h"
#include "core/Types.h"

namespace zovor {

class CGearsShell {
 public:
  virtual ~CGearsShell() = default;

  // An error by string-table id with the insert (a file name).
  virtual void ShowError(UINT id, const char* insert);
  // Posts a command to the main window; nothing to post to without one.
  virtual void PostCommand(UINT id) {}
  // The save dialog: the proposed path in, the chosen path out. False when
  // cancelled (and always without a window).
  virtual bool PromptSavePath(CString& path, bool replace) { return false; }
  // 1 millimetres, 2 inches.
  virtual int DefaultUnits() const;
  // The remembered drawing folder (empty: the working folder).
  virtual CString DrawingFolder() const;
  virtual void SetDrawingFolder(const char* folder);

  // The settings the outputs read; the defaults ask the program's
  // CGearsApp when there is one, else give the settings' own defaults.
  virtual int GeometryThickness() const;
  virtual bool UseVelderLineTypes() const;
  virtual bool UseRadius() const;
  virtual CString ScriptsFolder() const;
  virtual CString VersionText() const;
  // An information message; an empty text shows nothing.
  virtual void ShowInfo(const char* text);
  // The properties dialog: the fields in, the note out; true on OK.
  virtual bool EditProperties(struct GearProperties& properties) { return false; }
  // Shows the frames of the document's views (the automation's ShowWindow).
  virtual void ShowViewFrames(class CGearsDoc& document) {}

  // The design commands' questions, one for each dialog: the fields in,
  // the answer out, true on OK. Without a window every one is cancelled.
  virtual bool AskValue(struct GearValueRequest& request) { return false; }
  virtual bool AskPair(struct GearPairRequest& request) { return false; }
  virtual bool AskSpan(struct GearSpanRequest& request) { return false; }
  virtual bool AskArcSegments(int& segments) { return false; }
  virtual bool AskFirstAngle(double& degrees) { return false; }
  virtual bool AskUnits(int& units) { return false; }
  // The new-gear wizard: true when it ended with Finish.
  virtual bool RunNewGearWizard(struct GearWizardValues& values) { return false; }
  // The two program settings the view menu turns over; the defaults write
  // them through the program's CGearsApp when there is one.
  virtual void SetUseRadius(bool radius);
  virtual void SetUseVelderLineTypes(bool use);

  // ---- The program's windows. Without them there is no main window, the
  // template is the plain one and every dialog is cancelled.
  virtual bool CreateMainFrame() { return false; }
  virtual CDocTemplate* MakeDocTemplate(UINT nIDResource, const char* docString, CDocTemplate::Factory factory) {
    return new CDocTemplate(nIDResource, docString, std::move(factory));
  }
  virtual void ShowMainWindow() {}
  // The .gear type and the program made known to the desktop.
  virtual void RegisterShellFileTypes(const char* programPath) {}
  virtual void DestroyMainWindow() {}
  virtual void SetUpSplash(bool show, const char* text) {}
  virtual void ShowAboutBox(const char* appName, DWORD versionNumber, const char* versionText) {}
  // A file dialog; true on OK with the chosen path in the request.
  virtual bool ShowFileDialog(struct GearFileRequest& request) { return false; }
  // The export's format question (0 ... 4 in and out); true on OK.
  virtual bool AskExportFormat(int& choice) { return false; }
  // The drawing of the document's gear view written as an enhanced
  // metafile; false when there is no view or the file cannot be written.
  virtual bool ExportMetafile(class CGearsDoc& document, const char* path) { return false; }
  // The cursor picture registered under the id; null without windows.
  virtual const void* LoadCursor(UINT id) { return nullptr; }
  // The suite's services told the language in use and the folder of the
  // program's language modules.
  virtual void NotifyLanguage(WORD languageId, const char* folder) {}
  // A system colour (kButtonFace, kButtonText) for the rulers' defaults.
  enum : int { kButtonFace = 15, kButtonText = 18 };
  virtual COLORREF GetSysColor(int index) const { return index == kButtonFace ? 0xF0F0F0 : 0x000000; }
};

// What a file dialog shows: open or save, the title, the filter
// ("Name|*.ext|...|"), the default extension without its dot, and the
// start file (its folder is where the dialog starts); the chosen path
// comes back in file.
struct GearFileRequest {
  bool open = true;
  CString title;
  CString filter;
  CString defaultExtension;
  CString file;
  DWORD flags = 0;
};

// One value with its prompt; a limit pair of equal values sets no limit
// (beside the dialog's own 0 ... 9999).
struct GearValueRequest {
  CString title;
  CString prompt;
  double value = 0.0;  // millimetres
  double minimum = 0.0;
  double maximum = 0.0;
};

// Two values, each with its prompt and limit pair.
struct GearPairRequest {
  CString title;
  CString prompt1;
  CString prompt2;
  double value1 = 0.0;
  double value2 = 0.0;
  double minimum1 = 0.0;
  double maximum1 = 0.0;
  double minimum2 = 0.0;
  double maximum2 = 0.0;
};

// The dimension over teeth: the teeth spanned and the measurement.
struct GearSpanRequest {
  CString title;
  int count = 0;
  double measurement = 0.0;
  int minCount = 0;
  int maxCount = 0;
  double minMeasurement = 0.0;
  double maxMeasurement = 0.0;
};

// What the new-gear wizard shows and defines: the pitch-relation code
// (which two of the pitch values are given), the five pitch values, the
// pressure angle in degrees, gear (1) or rack (0), external (1) or
// internal (0), tooth (1) or gap (0) shown, units 1 mm or 2 inches.
struct GearWizardValues {
  int code = 9;
  double module = 0.0;
  double diametralPitch = 0.0;
  double circularPitch = 0.0;
  double pitchDiameter = 0.0;
  double pressureAngle = 20.0;
  int teeth = 0;
  int gearFlag = 1;
  int externalFlag = 1;
  int toothFlag = 1;
  int units = 1;
};

// What the properties dialog shows of a document.
struct GearProperties {
  CString fileName;  // the title
  CString folder;    // the folder of the path
  CString note;
  CString created;   // "%#c" dates of the file, empty without one
  CString modified;
  int units = 1;
  bool isModified = false;
};

// Shows a non-empty text as information through the shell.
void ShowInfoText(const char* text);

// The shell in use; the default one until a program sets its own. Setting
// null restores the default.
CGearsShell& GearsShell();
void SetGearsShell(CGearsShell* shell);

}  // namespace zovor
