// The user-interface seam for modal dialogs run without a user: a test (or
// a recorded session) installs a script, and every modal dialog, once its
// own initialisation is done, is handed to the script instead of waiting
// for input. The script reads and changes the dialog's controls and presses
// its buttons; the dialog's handlers and checks run as for a user. A dialog
// the script leaves open ends as -1.
#pragma once

#include "core/CString.h"
#include "core/Types.h"
#include "core/UiSeams.h"

class CDialogItems;

class CModalDialogRun {
 public:
  virtual ~CModalDialogRun() = default;
  virtual CDialogItems& Items() = 0;
  // The dialog's template id and the file of the module it comes from
  // (empty for the program's own dialogs).
  virtual UINT TemplateId() const = 0;
  virtual CString ModulePath() const = 0;
  // A click on a button, check box or radio button, handled by the dialog.
  virtual void PressButton(int id) = 0;
  virtual bool IsEnded() const = 0;
  // The end code (IDOK, IDCANCEL, ...) once ended.
  virtual int Result() const = 0;
};

class CModalDialogScript {
 public:
  virtual ~CModalDialogScript() = default;
  virtual void Run(CModalDialogRun& dialog) = 0;
};

// The installed script, null when none (modal dialogs then wait for a user).
CModalDialogScript* GetModalDialogScript();
CModalDialogScript* SetModalDialogScript(CModalDialogScript* script);
using CScopedModalDialogScript = CScopedSeam<CModalDialogScript, SetModalDialogScript>;
