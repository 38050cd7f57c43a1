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
  virtual int DefaultUnits() const { return 1; }
  // The remembered drawing folder (empty: the working folder).
  virtual CString DrawingFolder() const { return CString(); }
  virtual void SetDrawingFolder(const char* folder) {}
};

// The shell in use; the default one until a program sets its own. Setting
// null restores the default.
CGearsShell& GearsShell();
void SetGearsShell(CGearsShell* shell);

}  // namespace zovor
