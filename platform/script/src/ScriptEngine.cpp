/*
 * Runs macro text in an interpreter the engine owns and turns its failures into automation errors.
 * Text is first parsed whole, with the interpreter answering which names belong to host objects,
 * and only then run or evaluated. Parse and run-time failures meet in Raise, which fills the
 * shared error object, notifies the sink and throws, so code after a call to it is not reached.
 * Reset swaps in a new interpreter, after which a host has to add its objects and code again. The
 * module and procedure collections are built on request from copies of the names.
 */
#include "script/ScriptEngine.h"

#include "ScriptInterpreter.h"

namespace {

constexpr const char* kCompileSource = "VBScript compilation error";
constexpr const char* kRuntimeSource = "VBScript runtime error";

// A read-only collection of names: the modules (one, "Global") and the
// procedures of a module. Items are 1-based.
class CScriptNameList : public CCmdTarget {
 public:
  // procedures: the Subs; otherwise the module list with its one module.
  CScriptNameList(std::vector<std::string> names, bool modules)
      : m_names(std::move(names)), m_modules(modules) {}
  // A module list has one entry even when there are no Subs; its m_names then holds the procedures
  // of that module, not module names.
  LONG Count() { return m_modules ? 1 : static_cast<LONG>(m_names.size()); }
  IDispatch* Item(LONG index);
  DispatchMap GetDispatchMap() const override {
    // Id 0 is the default member in automation, so list(1) means the same as list.Item(1).
    static const CDispatchEntry kMap[] = {
        DispId(1, DispMethod<&CScriptNameList::Count>("Count", VT_I4, VTS_NONE)),
        DispId(0, DispMethod<&CScriptNameList::Item>("Item", VT_DISPATCH, VTS_I4)),
    };
    return kMap;
  }

 private:
  std::vector<std::string> m_names;
  bool m_modules;
};

// A module or procedure: its name, and for the module its procedures.
class CScriptNamed : public CCmdTarget {
 public:
  CScriptNamed(CString name, std::vector<std::string> procedures)
      : m_name(std::move(name)), m_procedures(std::move(procedures)) {}
  CString Name() { return m_name; }
  // The new list is handed over with the reference it was created with, so none is added here and
  // the caller has to release it.
  IDispatch* Procedures() { return (new CScriptNameList(m_procedures, false))->GetIDispatch(false); }
  DispatchMap GetDispatchMap() const override {
    static const CDispatchEntry kMap[] = {
        DispId(0, DispMethod<&CScriptNamed::Name>("Name", VT_BSTR, VTS_NONE)),
        DispId(1001, DispMethod<&CScriptNamed::Procedures>("Procedures", VT_DISPATCH, VTS_NONE)),
    };
    return kMap;
  }

 private:
  CString m_name;
  std::vector<std::string> m_procedures;
};

// Defined after CScriptNamed because it creates one and needs the complete type.
IDispatch* CScriptNameList::Item(LONG index) {
  // The check comes before the subtraction below, which would turn index 0 into a huge size_t.
  // With three Subs, 1 to 3 pass, while 0 and 4 throw.
  if (index < 1 || index > Count()) AfxThrowOleDispatchException(9, "Subscript out of range");
  // The module takes all the names as its procedures. A procedure takes its own name and an empty
  // list: Item(2) reads m_names[1].
  CScriptNamed* item = m_modules ? new CScriptNamed("Global", m_names)
                                 : new CScriptNamed(CString(m_names[static_cast<size_t>(index) - 1]), {});
  return item->GetIDispatch(false);
}

}  // namespace

// ---- The error object ----------------------------------------------------------------

void CScriptEngineError::Set(const script::ScriptError& error, const CString& lineText) {
  // Everything is copied, so the object can still be read after the failing program is gone.
  m_number = error.number;
  m_source = error.compile ? kCompileSource : kRuntimeSource;
  m_description = error.description;
  m_text = lineText;
  m_line = error.pos.line;
  m_column = error.pos.column;
}

// Called by Reset and also open to clients as a dispatch method, so the fields can become empty at
// any time between failures.
void CScriptEngineError::Clear() {
  m_number = 0;
  m_source.Empty();
  m_description.Empty();
  m_text.Empty();
  m_line = 0;
  m_column = 0;
}

DispatchMap CScriptEngineError::GetDispatchMap() const {
  static const CDispatchEntry kMap[] = {
      DispId(201, DispProperty<&CScriptEngineError::m_number>("Number", VT_I4)),
      DispId(202, DispProperty<&CScriptEngineError::m_source>("Source", VT_BSTR)),
      DispId(203, DispProperty<&CScriptEngineError::m_description>("Description", VT_BSTR)),
      DispId(-517, DispProperty<&CScriptEngineError::m_text>("Text", VT_BSTR)),
      DispId(206, DispProperty<&CScriptEngineError::m_line>("Line", VT_I4)),
      DispId(-529, DispProperty<&CScriptEngineError::m_column>("Column", VT_I4)),
      DispId(208, DispMethod<&CScriptEngineError::Clear>("Clear", VT_EMPTY, VTS_NONE)),
  };
  return kMap;
}

// ---- The engine ----------------------------------------------------------------------------

CScriptEngine::CScriptEngine() : m_run(std::make_unique<script::Interpreter>()), m_error(new CScriptEngineError) {}

// The error object is released and not deleted, since a client that got it from GetError may still
// hold a reference. The interpreter goes first, while the error object and the sink still exist.
CScriptEngine::~CScriptEngine() {
  m_run.reset();
  m_error->Release();
  if (m_sink) m_sink->Release();
}

void CScriptEngine::SetEventSink(IDispatch* sink) {
  // The new sink gets its reference before the old one loses its own. If the same sink is set
  // again and the engine holds its last reference, the other order would destroy it.
  if (sink) sink->AddRef();
  if (m_sink) m_sink->Release();
  m_sink = sink;
}

void CScriptEngine::Raise(const script::ScriptError& error, const std::string& lineText) {
  // The error object is filled before the event, so a sink that reads Error in its handler finds
  // this failure and not the one before.
  m_error->Set(error, CString(lineText));
  if (m_sink) {
    IDispatch* sink = m_sink;
    // An extra reference keeps the sink alive during the call, as its handler may call
    // SetEventSink and drop the engine's own.
    sink->AddRef();
    // The sink's result and exception details are dropped, so a failing handler does not replace
    // the script's error.
    EXCEPINFO ignored;
    (void)sink->Invoke(kErrorEvent, DISPATCH_METHOD, {}, nullptr, &ignored);
    sink->Release();
  }
  // The exception carries only the low 16 bits of the number: 65537 would arrive as 1. The error
  // object keeps the full value.
  throw COleDispatchException(error.description, static_cast<WORD>(error.number), E_FAIL);
}

void CScriptEngine::AddObject(const CString& name, IDispatch* object, BOOL addMembers) {
  if (!object) AfxThrowOleException(E_INVALIDARG);
  // A refusal by the interpreter is reported as a name already in use.
  if (!m_run->AddObject(name.str(), object, addMembers != FALSE))
    AfxThrowOleDispatchException(457, "This key is already associated with an element of this collection");
}

void CScriptEngine::Reset() {
  // A member may call back while the script runs; what it runs must stay.
  if (m_run->Running()) AfxThrowOleDispatchException(0, "The script is running and cannot be reset");
  // Added objects and Subs go with the old interpreter, while the language, AllowUI and the event
  // sink stay as they were.
  m_run = std::make_unique<script::Interpreter>();
  m_error->Clear();
}

void CScriptEngine::AddCode(const CString& code) {
  // On the heap because the interpreter takes the program over: the Subs in it must outlive this
  // call to be callable from later code.
  auto program = std::make_unique<script::Program>();
  script::ScriptError error;
  std::string lineText;
  const auto isHostName = [this](const std::string& key) { return m_run->IsHostName(key); };
  // The program keeps its source even when parsing fails, so the faulty line can still be quoted.
  // Nothing of the text has run at this point.
  if (!script::ParseProgram(code.str(), *program, error, isHostName)) Raise(error, program->LineText(error.pos.line));
  // The program has been moved away by the time a run fails, so the text of the line comes back
  // through lineText.
  if (!m_run->Run(std::move(program), error, lineText)) Raise(error, lineText);
}

void CScriptEngine::ExecuteStatement(const CString& statement) { AddCode(statement); }

COleVariant CScriptEngine::Eval(const CString& expression) {
  // Stays local, unlike the program in AddCode: an expression defines no Subs, and the holder is
  // needed only for the source text until Evaluate returns.
  script::Program holder;
  script::ExprPtr expr;
  script::ScriptError error;
  std::string lineText;
  const auto isHostName = [this](const std::string& key) { return m_run->IsHostName(key); };
  if (!script::ParseExpression(expression.str(), holder, expr, error, isHostName))
    Raise(error, holder.LineText(error.pos.line));
  COleVariant result;
  if (!m_run->Evaluate(holder, *expr, result, error, lineText)) Raise(error, lineText);
  return result;
}

IDispatch* CScriptEngine::GetModules() {
  // The names are copied at this moment, so Subs added later appear only in a newly requested
  // collection.
  return (new CScriptNameList(m_run->ProcedureNames(), true))->GetIDispatch(false);
}

// Passes true, since the engine keeps its own reference to the error object and the caller needs
// another. The same object is refilled by later failures.
IDispatch* CScriptEngine::GetError() { return m_error->GetIDispatch(true); }

std::vector<std::string> CScriptEngine::ProcedureNames() const { return m_run->ProcedureNames(); }

DispatchMap CScriptEngine::GetDispatchMap() const {
  static const CDispatchEntry kMap[] = {
      DispId(1500, DispPropertyEx<&CScriptEngine::GetLanguage, &CScriptEngine::SetLanguage>("Language", VT_BSTR)),
      DispId(1504, DispProperty<&CScriptEngine::m_allowUI>("AllowUI", VT_BOOL)),
      DispId(1506, DispMethod<&CScriptEngine::GetModules>("Modules", VT_DISPATCH, VTS_NONE)),
      DispId(1507, DispMethod<&CScriptEngine::GetError>("Error", VT_DISPATCH, VTS_NONE)),
      DispId(2000, DispMethod<&CScriptEngine::AddCode>("AddCode", VT_EMPTY, VTS_BSTR)),
      DispId(2001, DispMethod<&CScriptEngine::Eval>("Eval", VT_VARIANT, VTS_BSTR)),
      DispId(2002, DispMethod<&CScriptEngine::ExecuteStatement>("ExecuteStatement", VT_EMPTY, VTS_BSTR)),
      DispId(2500, DispMethod<&CScriptEngine::AddObject>("AddObject", VT_EMPTY, VTS_BSTR VTS_DISPATCH VTS_BOOL)),
      DispId(2501, DispMethod<&CScriptEngine::Reset>("Reset", VT_EMPTY, VTS_NONE)),
  };
  return kMap;
}
