#include "ScriptInterpreter.h"

#include <climits>

#include "core/Automation.h"
#include "core/ClassRegistry.h"
#include "core/CodePage.h"

namespace script {

namespace {

// Sub calls and nested runs deeper than this fail with "Out of stack space".
constexpr int kMaxDepth = 256;
constexpr int kMaxEvalDepth = 4096;

struct RuntimeFailure {
  ScriptError error;
  const Program* where;
};

enum Builtin { kNone, kRgb, kChr, kCreateObject };

Builtin BuiltinOf(const std::string& key) {
  if (key == "rgb") return kRgb;
  if (key == "chr") return kChr;
  if (key == "createobject") return kCreateObject;
  return kNone;
}

std::string Quoted(const std::string& name) { return ": '" + name + "'"; }

// Keeps the count of runs and calls in progress.
struct DepthGuard {
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
  int& depth;
};

}  // namespace

struct Interpreter::Resolved {
  enum Kind { kLocal, kGlobal, kSub, kObject, kBuiltin, kMember, kUnknown };
  Kind kind = kUnknown;
  COleVariant* var = nullptr;
  const SubEntry* sub = nullptr;
  IDispatch* object = nullptr;
  DISPID id = 0;
  Builtin builtin = kNone;
};

Interpreter::~Interpreter() {
  m_globals.clear();  // variables may hold objects
  for (Named& n : m_objects) n.object->Release();
}

bool Interpreter::AddObject(const std::string& name, IDispatch* object, bool addMembers) {
  const std::string key = LowerName(name);
  if (m_objectIndex.count(key)) return false;
  object->AddRef();
  m_objectIndex.emplace(key, m_objects.size());
  m_objects.push_back({name, object, addMembers});
  m_members.clear();
  return true;
}

bool Interpreter::IsHostName(const std::string& key) {
  Frame top{nullptr, nullptr};
  const Resolved r = Resolve(key, top);
  return r.kind == Resolved::kObject || r.kind == Resolved::kMember;
}

void Interpreter::Fail(LONG number, const std::string& text, SourcePos pos) {
  throw RuntimeFailure{{number, CString(text), pos, false}, m_where};
}

bool Interpreter::LendsMembers() const {
  for (const Named& n : m_objects)
    if (n.addMembers) return true;
  return false;
}

Interpreter::Resolved Interpreter::Resolve(const std::string& key, Frame& f) {
  Resolved r;
  if (f.locals) {
    auto it = f.locals->find(key);
    if (it != f.locals->end()) {
      r.kind = Resolved::kLocal;
      r.var = &it->second;
      return r;
    }
  }
  if (auto it = m_globals.find(key); it != m_globals.end()) {
    r.kind = Resolved::kGlobal;
    r.var = &it->second;
    return r;
  }
  if (auto it = m_subs.find(key); it != m_subs.end()) {
    r.kind = Resolved::kSub;
    r.sub = &it->second;
    return r;
  }
  if (auto it = m_objectIndex.find(key); it != m_objectIndex.end()) {
    r.kind = Resolved::kObject;
    r.object = m_objects[it->second].object;
    return r;
  }
  if ((r.builtin = BuiltinOf(key)) != kNone) {
    r.kind = Resolved::kBuiltin;
    return r;
  }
  auto it = m_members.find(key);
  if (it == m_members.end()) {
    MemberRef ref{nullptr, 0};
    for (const Named& n : m_objects) {
      DISPID id = 0;
      if (n.addMembers && SUCCEEDED(n.object->GetIDOfName(key, id))) {
        ref = {n.object, id};
        break;
      }
    }
    it = m_members.emplace(key, ref).first;
  }
  if (it->second.object) {
    r.kind = Resolved::kMember;
    r.object = it->second.object;
    r.id = it->second.id;
  }
  return r;
}

COleVariant& Interpreter::NewVariable(const std::string& key, Frame& f) {
  return f.locals ? (*f.locals)[key] : m_globals[key];
}

bool Interpreter::Run(std::unique_ptr<Program> program, ScriptError& error, std::string& lineText) {
  for (const auto& sub : program->subs) {
    if (m_subs.count(sub->key) || m_globals.count(sub->key)) {
      error = {1041, CString("Name redefined: '" + sub->name + "'"), sub->pos, true};
      lineText = program->LineText(sub->pos.line);
      return false;
    }
  }
  const Program* p = program.get();
  m_programs.push_back(std::move(program));
  if (p->optionExplicit) m_explicit = true;
  for (const auto& sub : p->subs) {
    m_subs.emplace(sub->key, SubEntry{sub.get(), p});
    m_subOrder.push_back(sub->name);
  }
  for (const std::string& name : p->globals) m_globals.try_emplace(name);
  if (!p->subs.empty() || !p->globals.empty()) m_members.clear();

  const Program* saved = m_where;
  m_where = p;
  try {
    if (m_depth >= kMaxDepth) Fail(28, "Out of stack space", {1, 0});
    DepthGuard depth(m_depth);
    Frame top{nullptr, p};
    for (const Stmt& st : p->statements) Exec(st, top);
  } catch (const RuntimeFailure& failure) {
    m_where = saved;
    error = failure.error;
    lineText = failure.where ? failure.where->LineText(error.pos.line) : std::string();
    return false;
  }
  m_where = saved;
  return true;
}

bool Interpreter::Evaluate(const Program& holder, const Expr& expr, COleVariant& out, ScriptError& error,
                           std::string& lineText) {
  const Program* saved = m_where;
  m_where = &holder;
  try {
    if (m_depth >= kMaxDepth) Fail(28, "Out of stack space", {1, 0});
    DepthGuard depth(m_depth);
    Frame top{nullptr, &holder};
    out = Eval(expr, top);
  } catch (const RuntimeFailure& failure) {
    m_where = saved;
    error = failure.error;
    lineText = failure.where ? failure.where->LineText(error.pos.line) : std::string();
    return false;
  }
  m_where = saved;
  return true;
}

// ---- Statements ---------------------------------------------------------------------

void Interpreter::Exec(const Stmt& st, Frame& f) {
  switch (st.kind) {
    case Stmt::dim: return;  // declared when the program or Sub starts
    case Stmt::call: EvalPath(st.target, st.target.size(), f, true); return;
    case Stmt::assign:
    case Stmt::set: Assign(st, f); return;
  }
}

void Interpreter::Assign(const Stmt& st, Frame& f) {
  COleVariant value = Eval(*st.value, f);
  const PathPart& last = st.target.back();
  const bool isObject = value.GetType() == VT_DISPATCH;
  if (st.kind == Stmt::set && !isObject) Fail(424, "Object required" + Quoted(last.name), st.value->pos);
  if (st.kind == Stmt::assign && isObject)
    Fail(438, "Object doesn't support this property or method" + Quoted(last.name), st.value->pos);
  if (last.hasParens) Fail(13, "Type mismatch" + Quoted(last.name), last.pos);

  if (st.target.size() == 1) {
    const Resolved r = Resolve(last.key, f);
    switch (r.kind) {
      case Resolved::kLocal:
      case Resolved::kGlobal: *r.var = std::move(value); return;
      case Resolved::kMember: {
        std::vector<COleVariant> args(1, std::move(value));
        CallMember(r.object, r.id, DISPATCH_PROPERTYPUT, args, last);
        return;
      }
      case Resolved::kUnknown:
        if (m_explicit) Fail(500, "Variable is undefined" + Quoted(last.name), last.pos);
        NewVariable(last.key, f) = std::move(value);
        return;
      default: Fail(501, "Illegal assignment" + Quoted(last.name), last.pos);
    }
  }
  const COleVariant holder = EvalPath(st.target, st.target.size() - 1, f, false);
  IDispatch* object = holder.GetDispatch();
  if (!object) Fail(424, "Object required" + Quoted(st.target[st.target.size() - 2].name), last.pos);
  DISPID id = 0;
  if (FAILED(object->GetIDOfName(last.name, id)))
    Fail(438, "Object doesn't support this property or method" + Quoted(last.name), last.pos);
  std::vector<COleVariant> args(1, std::move(value));
  CallMember(object, id, DISPATCH_PROPERTYPUT, args, last);
}

void Interpreter::CallSub(const SubEntry entry) {  // a copy: the Sub table may grow meanwhile
  if (m_depth >= kMaxDepth) Fail(28, "Out of stack space" + Quoted(entry.sub->name), entry.sub->pos);
  DepthGuard depth(m_depth);
  std::unordered_map<std::string, COleVariant> locals;
  for (const std::string& name : entry.sub->locals) locals.try_emplace(name);
  const Program* saved = m_where;
  m_where = entry.program;
  Frame frame{&locals, entry.program};
  for (const Stmt& st : entry.sub->body) Exec(st, frame);
  m_where = saved;
}

// ---- Expressions ------------------------------------------------------------------------

COleVariant Interpreter::Eval(const Expr& e, Frame& f) {
  // Sub calls inside nested parentheses inside recursive Subs: the stack
  // has room for this many evaluations in progress.
  if (m_evalDepth >= kMaxEvalDepth) Fail(28, "Out of stack space", e.pos);
  DepthGuard depth(m_evalDepth);
  switch (e.kind) {
    case Expr::literal: return e.value;
    case Expr::nothing: return COleVariant(static_cast<IDispatch*>(nullptr));
    case Expr::paren: return Eval(e.Operands()[0], f);
    case Expr::path: return EvalPath(e.Parts(), e.Parts().size(), f, false);
    case Expr::negate: {
      const COleVariant v = Eval(e.Operands()[0], f);
      switch (v.GetType()) {
        case VT_EMPTY: return COleVariant(static_cast<LONG>(0));
        case VT_I2:
        case VT_I4:
        case VT_BOOL: {
          const LONG n = v.GetType() == VT_I2 ? v.GetShort() : v.GetLong();
          if (n == LONG_MIN) return COleVariant(-static_cast<double>(n));
          return COleVariant(static_cast<LONG>(-n));
        }
        case VT_R4: return COleVariant(-v.GetFloat());
        default: {
          COleVariant d;
          if (v.GetType() == VT_DISPATCH || FAILED(v.ChangeType(VT_R8, d)))
            Fail(13, "Type mismatch", e.Operands()[0].pos);
          return COleVariant(-d.GetDouble());
        }
      }
    }
    case Expr::concat: {
      CString text;
      for (const Expr& operand : e.Operands()) {
        const COleVariant v = Eval(operand, f);
        COleVariant s;
        if (v.GetType() == VT_DISPATCH || FAILED(v.ChangeType(VT_BSTR, s)))
          Fail(13, "Type mismatch", operand.pos);
        text += s.GetStringRef();
      }
      return COleVariant(text);
    }
  }
  return COleVariant();
}

void Interpreter::BuildArgs(const PathPart& part, Frame& f, std::vector<COleVariant>& out,
                            std::vector<COleVariant>& temps) {
  // Every argument goes by reference, so that a member's out argument
  // reaches a variable; the value of an expression goes to a temporary.
  out.reserve(part.args.size());
  temps.reserve(part.args.size());
  for (const Expr& arg : part.args) {
    if (arg.kind == Expr::path && arg.Parts().size() == 1 && !arg.Parts()[0].hasParens) {
      const PathPart& name = arg.Parts()[0];
      const Resolved r = Resolve(name.key, f);
      if (r.kind == Resolved::kLocal || r.kind == Resolved::kGlobal) {
        out.push_back(COleVariant::ByRef(r.var));
        continue;
      }
      if (r.kind == Resolved::kUnknown) {
        if (m_explicit) Fail(500, "Variable is undefined" + Quoted(name.name), name.pos);
        out.push_back(COleVariant::ByRef(&NewVariable(name.key, f)));
        continue;
      }
    }
    temps.push_back(Eval(arg, f));
    out.push_back(COleVariant::ByRef(&temps.back()));
  }
}

COleVariant Interpreter::EvalPath(const std::vector<PathPart>& parts, size_t count, Frame& f, bool statement) {
  const PathPart& first = parts[0];
  const bool alone = count == 1;
  const WORD flags = statement && alone ? DISPATCH_METHOD : DISPATCH_METHOD | DISPATCH_PROPERTYGET;
  COleVariant cur;
  const Resolved r = Resolve(first.key, f);
  switch (r.kind) {
    case Resolved::kLocal:
    case Resolved::kGlobal:
      if (!first.args.empty() || (statement && alone)) Fail(13, "Type mismatch" + Quoted(first.name), first.pos);
      cur = *r.var;
      break;
    case Resolved::kSub:
      if (!first.args.empty()) Fail(450, "Wrong number of arguments or invalid property assignment" + Quoted(first.name), first.pos);
      CallSub(*r.sub);
      break;
    case Resolved::kObject:
      if (!first.args.empty() || (statement && alone))
        Fail(438, "Object doesn't support this property or method" + Quoted(first.name), first.pos);
      cur = COleVariant(r.object);
      break;
    case Resolved::kBuiltin: cur = CallBuiltin(r.builtin, first, f); break;
    case Resolved::kMember: {
      std::vector<COleVariant> args, temps;
      BuildArgs(first, f, args, temps);
      cur = CallMember(r.object, r.id, flags, args, first);
      break;
    }
    case Resolved::kUnknown:
      // A call of an unknown name while an object lends the script its
      // members is a call of that object's method, which it does not have.
      if ((statement || first.hasParens || !first.args.empty()) && LendsMembers())
        Fail(438, "Object doesn't support this property or method" + Quoted(first.name), first.pos);
      if (m_explicit) Fail(500, "Variable is undefined" + Quoted(first.name), first.pos);
      if (statement || first.hasParens) Fail(13, "Type mismatch" + Quoted(first.name), first.pos);
      break;
  }
  for (size_t i = 1; i < count; ++i) {
    const PathPart& part = parts[i];
    const COleVariant holder = std::move(cur);  // keeps the object alive through the call
    IDispatch* object = holder.GetDispatch();
    if (!object) Fail(424, "Object required" + Quoted(parts[i - 1].name), parts[i - 1].pos);
    DISPID id = 0;
    if (FAILED(object->GetIDOfName(part.name, id)))
      Fail(438, "Object doesn't support this property or method" + Quoted(part.name), part.pos);
    std::vector<COleVariant> args, temps;
    BuildArgs(part, f, args, temps);
    cur = CallMember(object, id, statement && i + 1 == count ? DISPATCH_METHOD : DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                     args, part);
  }
  return cur;
}

COleVariant Interpreter::CallMember(IDispatch* object, DISPID id, WORD flags, std::vector<COleVariant>& args,
                                    const PathPart& part) {
  COleVariant result;
  EXCEPINFO info;
  const HRESULT hr = object->Invoke(id, flags, args, &result, &info);
  if (SUCCEEDED(hr)) return result;
  switch (hr) {
    case DISP_E_EXCEPTION:
      Fail(info.wCode ? info.wCode : (info.scode ? info.scode : E_FAIL), std::string(info.description.str()), part.pos);
    case DISP_E_MEMBERNOTFOUND:
    case DISP_E_UNKNOWNNAME:
      Fail(438, "Object doesn't support this property or method" + Quoted(part.name), part.pos);
    case DISP_E_BADPARAMCOUNT:
      Fail(450, "Wrong number of arguments or invalid property assignment" + Quoted(part.name), part.pos);
    case DISP_E_TYPEMISMATCH: Fail(13, "Type mismatch" + Quoted(part.name), part.pos);
    case DISP_E_OVERFLOW: Fail(6, "Overflow" + Quoted(part.name), part.pos);
    default: Fail(hr, std::string(COleException::MessageFor(hr).str()), part.pos);
  }
}

COleVariant Interpreter::CallBuiltin(int which, const PathPart& part, Frame& f) {
  const size_t arity = which == kRgb ? 3 : 1;
  if (part.args.size() != arity)
    Fail(450, "Wrong number of arguments or invalid property assignment" + Quoted(part.name), part.pos);
  std::vector<COleVariant> values;
  for (const Expr& arg : part.args) values.push_back(Eval(arg, f));
  const auto number = [&](size_t i) {
    COleVariant n;
    if (values[i].GetType() == VT_DISPATCH || FAILED(values[i].ChangeType(VT_I4, n)))
      Fail(13, "Type mismatch" + Quoted(part.name), part.args[i].pos);
    if (n.GetLong() < 0) Fail(5, "Invalid procedure call or argument" + Quoted(part.name), part.args[i].pos);
    return n.GetLong();
  };
  switch (which) {
    case kRgb: {
      LONG c = 0;
      for (size_t i = 0; i < 3; ++i) c |= std::min<LONG>(number(i), 255) << (8 * i);
      return COleVariant(c);
    }
    case kChr: {
      const LONG n = number(0);
      if (n > 255) Fail(5, "Invalid procedure call or argument" + Quoted(part.name), part.args[0].pos);
      return COleVariant(CString(codepage::FromAnsi(std::string(1, static_cast<char>(n)))));
    }
    default: {
      COleVariant progId;
      if (FAILED(values[0].ChangeType(VT_BSTR, progId))) Fail(13, "Type mismatch" + Quoted(part.name), part.args[0].pos);
      IDispatch* object = nullptr;
      if (FAILED(COleObjectFactory::CreateInstance(progId.GetStringRef().str(), &object)) || !object)
        Fail(429, "ActiveX component can't create object: '" + progId.GetStringRef().str() + "'", part.pos);
      return COleVariant::AttachDispatch(object);
    }
  }
}

}  // namespace script
