// The evaluator: walks the syntax tree of the parsed texts, holding the
// script's variables, Subs and named objects until the engine resets.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CmdTarget.h"
#include "script/ScriptSyntax.h"

namespace script {

class Interpreter {
 public:
  Interpreter() = default;
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;
  ~Interpreter();

  // False when the name is taken.
  bool AddObject(const std::string& name, IDispatch* object, bool addMembers);
  // Whether a name (lower case) is a named object or a global member.
  bool IsHostName(const std::string& key);
  bool Running() const { return m_depth > 0; }

  // Registers the program's Subs and variables, then runs its top-level
  // statements. On failure error and lineText say what and where.
  bool Run(std::unique_ptr<Program> program, ScriptError& error, std::string& lineText);
  bool Evaluate(const Program& holder, const Expr& expr, COleVariant& out, ScriptError& error,
                std::string& lineText);

  const std::vector<std::string>& ProcedureNames() const { return m_subOrder; }

 private:
  struct Frame {
    std::unordered_map<std::string, COleVariant>* locals;  // null at the top level
    const Program* program;
  };
  struct Resolved;
  struct Named {
    std::string name;
    IDispatch* object;
    bool addMembers;
  };
  struct SubEntry {
    const SubDef* sub;
    const Program* program;
  };
  struct MemberRef {
    IDispatch* object;  // null: no added object has the member
    DISPID id;
  };

  void Exec(const Stmt& st, Frame& f);
  COleVariant Eval(const Expr& e, Frame& f);
  COleVariant EvalPath(const std::vector<PathPart>& parts, size_t count, Frame& f, bool statement);
  void Assign(const Stmt& st, Frame& f);
  void CallSub(SubEntry sub);
  COleVariant CallBuiltin(int which, const PathPart& part, Frame& f);
  COleVariant CallMember(IDispatch* object, DISPID id, WORD flags, std::vector<COleVariant>& args,
                         const PathPart& part);
  void BuildArgs(const PathPart& part, Frame& f, std::vector<COleVariant>& out, std::vector<COleVariant>& temps);
  Resolved Resolve(const std::string& key, Frame& f);
  bool LendsMembers() const;  // an object added with its members global
  COleVariant& NewVariable(const std::string& key, Frame& f);
  [[noreturn]] void Fail(LONG number, const std::string& text, SourcePos pos);

  std::vector<std::unique_ptr<Program>> m_programs;
  std::unordered_map<std::string, COleVariant> m_globals;
  std::unordered_map<std::string, SubEntry> m_subs;
  std::vector<std::string> m_subOrder;
  std::vector<Named> m_objects;
  std::unordered_map<std::string, size_t> m_objectIndex;
  std::unordered_map<std::string, MemberRef> m_members;
  bool m_explicit = false;
  int m_depth = 0;      // runs and Sub calls in progress
  int m_evalDepth = 0;  // expression evaluations in progress
  const Program* m_where = nullptr;
};

}  // namespace script
