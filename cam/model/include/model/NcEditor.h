// How an operation's Edit reaches its parameter dialog without a window
// library: the operation fills the fields of its dialog (a CNcDialogFields
// subclass named after the dialog) and asks the edit host to run them. The
// window layer installs a host that shows the real dialogs; until then the
// headless host answers every dialog with cancel (2), so an operation is
// complete and testable without a window.
//
// Dialog results: 1 OK, 2 cancel, 4 OK with an on-screen pick to start
// (the pick code in nPickCode).
#pragma once

#include "core/CString.h"
#include "core/Types.h"
#include "model/NcEditDocument.h"
#include "quadrel/C3dPoint.h"

enum : int {
  NC_DIALOG_OK = 1,
  NC_DIALOG_CANCEL = 2,
  NC_DIALOG_PICK = 4,
};

// The fields of one dialog; the dialog's fields struct adds its own.
struct CNcDialogFields {
  explicit CNcDialogFields(UINT dialogId) : nDialogId(dialogId) {}
  virtual ~CNcDialogFields() = default;

  const UINT nDialogId;  // the dialog template
  int nPickCode = 0;     // set by the dialog with result 4
};

// The character-set dialog (203): the character set (a font
// character-set code), set before the dialog runs and read after OK.
struct CCharsetDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = 203;
  CCharsetDlgFields() : CNcDialogFields(kDialogId) {}
  BYTE nCharSet = 0;
};

class CNcEditHost {
 public:
  virtual ~CNcEditHost() = default;
  // Shows the dialog of fields.nDialogId over the fields and returns its
  // result; the fields hold what the user entered unless it was cancelled.
  virtual int RunDialog(INcEditDocument* pDoc, CNcDialogFields& fields) = 0;
};

// The current host (a headless one until another is installed). The setter
// returns the replaced host; nullptr restores the headless one.
CNcEditHost& GetNcEditHost();
CNcEditHost* SetNcEditHost(CNcEditHost* host);
int RunNcDialog(INcEditDocument* pDoc, CNcDialogFields& fields);

// Installs a host for a scope.
class CScopedNcEditHost {
 public:
  explicit CScopedNcEditHost(CNcEditHost& host) : m_previous(SetNcEditHost(&host)) {}
  ~CScopedNcEditHost() { SetNcEditHost(m_previous); }
  CScopedNcEditHost(const CScopedNcEditHost&) = delete;
  CScopedNcEditHost& operator=(const CScopedNcEditHost&) = delete;

 private:
  CNcEditHost* m_previous;
};

// The document's last on-screen pick, as the operations' Edit reads it.
// A document implements it beside INcEditDocument; an operation finds it
// with dynamic_cast, and a document without it has no pick result.
class CNcPickSource {
 public:
  // The pick state word: the kind of the pick in the high 16 bits (1 a
  // point).
  virtual DWORD GetPickState() const = 0;
  virtual C3dPoint GetPickPoint() const = 0;
  // Empty when nothing was picked.
  virtual CString GetPickText() const = 0;
  virtual void SetPickSnapMode(int mode) = 0;

 protected:
  ~CNcPickSource() = default;
};

CNcPickSource* GetNcPickSource(INcEditDocument* pDoc);
