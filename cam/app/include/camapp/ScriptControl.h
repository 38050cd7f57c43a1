// The program's side of the script engine: the control and its error
// object called by their dispatch ids, and the run of a script file
// against a document.
//
//   CScriptControl control(engine);   // the control the main frame hosts
//   control.RunFile(doc, "macro.vbs");
//
// A run is Reset, the language "VBScript", AllowUI, the document added by
// its title with its members usable without the name, the file's text,
// and Reset again, so nothing of one run survives into the next. A script
// error is shown in a message box with its number, source, description,
// text, line and column; a file that cannot be read gets the file message.
#pragma once

#include "core/Automation.h"
#include "core/CString.h"

class CDocument;

class CScriptError : public COleDispatchDriver {
 public:
  // Takes over the reference (as GetError hands it).
  explicit CScriptError(IDispatch* error) : COleDispatchDriver(error) {}
  LONG GetNumber();
  CString GetSource();
  CString GetDescription();
  CString GetText();
  LONG GetLine();
  LONG GetColumn();
  void Clear();
  // The text of the error box.
  CString Report();
};

class CScriptControl : public COleDispatchDriver {
 public:
  // Calls the control without holding a reference of its own.
  explicit CScriptControl(IDispatch* control) : COleDispatchDriver(control, false) {}
  void SetLanguage(const char* language);
  void SetAllowUI(BOOL allow);
  void AddObject(const char* name, IDispatch* object, BOOL addMembers);
  void Reset();
  void AddCode(const char* code);
  // The error object with one reference for the caller.
  IDispatch* GetError();

  enum RunResult { kRan, kFileFailed, kScriptFailed, kNoEngine };
  // Runs the whole file against the document (a program document is added
  // as the script's object; any other runs the script alone). Failures are
  // reported to the user before the engine is reset.
  RunResult RunFile(CDocument* doc, const char* path);
  // Shows the error box of the control's error object when it holds an
  // error, and clears it.
  void ReportError();
};
