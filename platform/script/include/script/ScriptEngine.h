// The script engine: an automation object the programs drive by the fixed
// dispatch ids of the script control they host, running macros in the
// language of script/ScriptSyntax.h against the automation objects they add.
//
//   engine.Reset; engine.Language = "VBScript"; engine.AllowUI = TRUE
//   engine.AddObject "part.cnc", document, TRUE   ' members usable without the name
//   engine.AddCode text                           ' parses all, then runs the top level
//
// A failure of AddCode, Eval or ExecuteStatement fills the error object
// (Error), raises the Error event (3000) once on the event sink, and fails
// the call with an automation error carrying the description.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Automation.h"
#include "core/CmdTarget.h"
#include "script/ScriptSyntax.h"

namespace script {
class Interpreter;
}

// The error object: what the last failure was and where.
class CScriptEngineError : public CCmdTarget {
 public:
  void Set(const script::ScriptError& error, const CString& lineText);
  void Clear();
  DispatchMap GetDispatchMap() const override;

  LONG m_number = 0;
  CString m_source;  // "VBScript compilation error" or "VBScript runtime error"
  CString m_description;
  CString m_text;    // the text of the line
  LONG m_line = 0;   // from 1
  LONG m_column = 0; // from 0
};

class CScriptEngine : public CCmdTarget {
 public:
  // The events the engine raises on its sink, by dispatch id.
  static constexpr DISPID kErrorEvent = 3000;
  static constexpr DISPID kTimeoutEvent = 3001;  // declared; a run has no time limit

  CScriptEngine();
  ~CScriptEngine() override;

  // Dispatch members (ids in GetDispatchMap).
  CString GetLanguage() { return m_language; }
  void SetLanguage(const CString& language) { m_language = language; }
  void AddObject(const CString& name, IDispatch* object, BOOL addMembers);
  void Reset();
  void AddCode(const CString& code);
  COleVariant Eval(const CString& expression);
  void ExecuteStatement(const CString& statement);
  IDispatch* GetModules();  // a new collection with one reference
  IDispatch* GetError();    // the error object with a reference added

  // The container that receives the events (a reference is held); null for none.
  void SetEventSink(IDispatch* sink);
  // The names of the Subs known, in the order they were added.
  std::vector<std::string> ProcedureNames() const;

  DispatchMap GetDispatchMap() const override;

  CString m_language;
  BOOL m_allowUI = FALSE;

 private:
  [[noreturn]] void Raise(const script::ScriptError& error, const std::string& source);

  std::unique_ptr<script::Interpreter> m_run;
  CScriptEngineError* m_error;
  IDispatch* m_sink = nullptr;
};
