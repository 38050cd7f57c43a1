// CGearsShell: what the gear document needs of the program around it -- a
// message shown to the user, a command posted to the main window, the save
// dialog and the program's settings. The windowed program and the batch
// tool fill it in; the defaults show through the suite's message helpers
// and answer as a program without windows would.
#pragma once

#include "core/CString.h"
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
