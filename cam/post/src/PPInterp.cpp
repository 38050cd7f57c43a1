#include "post/PPInterp.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "core/AbortFlag.h"
#include "core/CTime.h"
#include "core/CodePage.h"
#include "post/PPArith.h"
#include "post/PPGrammarTokens.h"
#include "post/PPGrammarTree.h"

namespace {

constexpr int kBlockVariable = 7;  // BLOCK
// A PP string padded wider than this would only exhaust memory.
constexpr int kMaxPadWidth = 4096;
constexpr double kUndefinedImage = 1e32;

// A double truncated toward zero and kept within int; NaN gives 0.
int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

bool IsBinaryOperator(const CPPNode* node) {
  if (!node || node->kind != PPN_OPERATOR) return false;
  switch (node->type) {
    case '+': case '-': case '*': case '/':
    case _LT: case _GT: case _GE: case _LE: case _NE: case _EQ: case _AND: case _OR:
      return true;
    default:
      return false;
  }
}

// Gives a walk the part of the node stack above where it began, and drops
// that part when the walk ends, however it ends.
class StackTop {
 public:
  explicit StackTop(std::vector<const CPPNode*>& stack) : m_stack(stack), m_base(stack.size()) {}
  ~StackTop() { m_stack.resize(m_base); }
  StackTop(const StackTop&) = delete;
  StackTop& operator=(const StackTop&) = delete;
  size_t Base() const { return m_base; }

 private:
  std::vector<const CPPNode*>& m_stack;
  size_t m_base;
};

// The arithmetic of a two-operand operator token, -1 for none.
int ArithmeticOf(int token) {
  static constexpr struct { int token; PPArithOp op; } kOps[] = {
      {'+', PPArithOp::Add}, {'-', PPArithOp::Sub}, {'*', PPArithOp::Mul}, {'/', PPArithOp::Div},
      {_AND, PPArithOp::And}, {_OR, PPArithOp::Or}, {_GT, PPArithOp::Gt},  {_GE, PPArithOp::Ge},
      {_LT, PPArithOp::Lt},  {_LE, PPArithOp::Le}, {_EQ, PPArithOp::Eq},  {_NE, PPArithOp::Ne}};
  for (const auto& row : kOps)
    if (row.token == token) return static_cast<int>(row.op);
  return -1;
}

}  // namespace

// One step of a statement's flat form. Every node's code leaves one value
// on the stack, as its evaluation returns one; nodes the flat form does not
// take apart are evaluated as trees (kTree), and a tree that runs EXIT ends
// the statement, as the walk then evaluates nothing more.
struct CPPInterpreter::FlatOp {
  enum Code : int {
    kNumber,       // push value
    kVariable,     // push the variable of node
    kFlag,         // push the flag of node
    kBinary,       // the two values on top: their result by arithmetic arg (-1:
                   // node's operator is none, a failure)
    kUnary,        // the value on top: its function arg
    kWord,         // the value on top: output by the word of node, then 0
    kTree,         // push the tree node's value
    kPop,
    kJumpIfZero,   // pop; to arg when 0
    kJump,         // to arg
    kSetBegin,     // node's variable (or flag) unknown: failed, push 0, to arg
    kSetEnd,       // pop into node's variable (or flag), push 0
    kKeepLast,     // the value on top is the last expression's value
    kChoice,       // node's flag picks one of arg choices: a jump of the
                   // table that follows, or past the table when none
    // Pairs that most rules are made of, in one step each.
    kBinaryNumber,    // the value on top and value: their result as kBinary's
    kVariableWord,    // the variable of `read` output by the word of node, push 0
    kJumpIfZeroPushZero,  // pop; when 0, push 0 and to arg (IF without ELSE)
    kEnd,             // the end of a statement's code, where its jumps may lead
    // Statements that every block has, without the tree walk's dispatch.
    kGroupCode,       // node's group code into the block, push 0
    kEndOfBlock,      // EOB, push 0
    // An IF without ELSE on a comparison with a number: the value on top
    // and value by arithmetic arg, then as kJumpIfZeroPushZero to `jump`.
    kBinaryNumberJumpIfZeroPushZero,
  };
  Code code;
  int arg = 0;
  const CPPNode* node = nullptr;
  double value = 0.0;
  const CPPNode* read = nullptr;
  int jump = 0;
};

// A rule's statements as the parser completed them, with the scanner's
// place at each (a statement that fails reports it), and the macros the
// text included with the texts they had.
struct CPPInterpreter::KeptRule {
  struct Statement {
    const CPPNode* node;
    CPostScanPlace place;
    size_t flatBegin = 0;  // its code in `flat`
    size_t flatCount = 0;
    size_t flatDepth = 0;  // the most values its code can hold on the stack
  };
  CString text;
  int bufferSize = 0;
  bool usable = false;  // false: the text does not parse without running; it runs as it is read
  uint64_t checkedUnder = 0;  // the definition stamp it was last found current under
  std::vector<std::pair<CString, CString>> macros;
  CPPTree tree;
  std::vector<Statement> statements;
  std::vector<FlatOp> flat;
  size_t flatDepth = 0;  // the most any statement's code holds
  // The statements that do something (an included macro leaves an empty
  // one in its place), as the flat form runs them.
  struct FlatStatement {
    const FlatOp* code;  // its first step
    const FlatOp* end;   // its last, kEnd
    const CPostScanPlace* place;
  };
  std::vector<FlatStatement> flatStatements;
};

// Parses a rule without running it: every statement is kept with the place
// the scanner stood at, and macros are included silently (a missing or
// self-including macro makes the text unusable, and the rule then runs as
// it is read, where the failure is shown).
class CPPInterpreter::RuleRecorder : public CPPStatementRunner {
 public:
  RuleRecorder(CPPInterpHost& host, CPostScan& scanner, KeptRule& rule)
      : m_host(host), m_scanner(scanner), m_rule(rule) {}

  bool RunStatement(const CPPNode* statement) override {
    m_rule.statements.push_back({statement, m_scanner.GetPlace()});
    return false;
  }
  bool IncludeMacroByName(const CString& name) override {
    CString text;
    if (!m_host.FindMacro(name, text)) return Refuse();
    const CString bare = name.GetLength() > 0 && name[0] == '#' ? name.Mid(1) : name;
    if (!m_scanner.IncludeMacro(text, bare)) return Refuse();
    m_rule.macros.emplace_back(name, text);
    return true;
  }
  bool Refused() const { return m_bRefused; }

 private:
  bool Refuse() {
    m_bRefused = true;
    return false;
  }
  CPPInterpHost& m_host;
  CPostScan& m_scanner;
  KeptRule& m_rule;
  bool m_bRefused = false;
};

CPPInterpreter::CPPInterpreter(CPPInterpHost& host) : m_host(host) { m_symbols.Prepare(); }

CPPInterpreter::~CPPInterpreter() = default;

void CPPInterpreter::PrepareSymbols() {
  // The kept trees point into the symbol table.
  m_keptRules.clear();
  m_recentRules.Clear();
  m_symbols.Prepare();
}

CPPParseStatus CPPInterpreter::ExecuteMacro(std::string_view name) {
  ClearBlock();
  const uint64_t stamp = m_host.GetDefinitionStamp();
  if (stamp != 0) {
    // Checked already under this definition: neither the rule's text nor
    // its macros can have changed since.
    const KeptRule* kept = nullptr;
    if (!m_recentRules.Find(name, kept)) {
      const auto found = m_keptRules.find(std::string(name));
      if (found != m_keptRules.end()) {
        kept = found->second.get();
        m_recentRules.Add(name, kept);
      }
    }
    if (kept && kept->checkedUnder == stamp)
      return kept->usable ? RunKeptRule(*kept, name, stamp) : RunRuleText(kept->text, CString(name));
  }
  const CString ruleName(name);
  CString text;
  if (!m_host.FindRule(ruleName, text)) return CPPParseStatus::NoRule();
  KeptRule& rule = KeepRule(ruleName, text);
  rule.checkedUnder = stamp;
  if (rule.usable) return RunKeptRule(rule, name, stamp);
  return RunRuleText(text, ruleName);
}

bool CPPInterpreter::IsCurrent(const KeptRule& rule, const CString& text) {
  if (rule.text != text || rule.bufferSize != m_host.GetScannerBufferSize()) return false;
  CString macro;
  for (const auto& [name, kept] : rule.macros) {
    if (!m_host.FindMacro(name, macro) || macro != kept) return false;
  }
  return true;
}

CPPInterpreter::KeptRule& CPPInterpreter::KeepRule(const CString& name, const CString& text) {
  std::unique_ptr<KeptRule>& slot = m_keptRules[name.str()];
  if (slot && IsCurrent(*slot, text)) return *slot;
  // The rule kept before goes: nothing may still point at it.
  m_recentRules.Clear();
  auto rule = std::make_unique<KeptRule>();
  rule->text = text;
  rule->bufferSize = m_host.GetScannerBufferSize();
  // No messages and no abort: a text that fails here is run as it is read,
  // which reports the failure where it happens.
  CPostScan scanner(rule->bufferSize, m_symbols, nullptr);
  scanner.SetRule(text, name);
  RuleRecorder recorder(m_host, scanner, *rule);
  const bool savedAbort = g_AbortFlag;
  g_AbortFlag = false;
  const CPPParseStatus status = PPParse(scanner, recorder, &rule->tree);
  g_AbortFlag = savedAbort;
  rule->usable = !status.Failed() && !recorder.Refused() && !scanner.HasFailed();
  if (!rule->usable) {
    rule->statements.clear();
    rule->tree.FreeAll();
  }
  // Each statement's jumps count from its own first step.
  std::vector<FlatOp> code;
  for (KeptRule::Statement& statement : rule->statements) {
    code.clear();
    CompileFlat(statement.node, code);
    code.push_back({FlatOp::kEnd});
    statement.flatBegin = rule->flat.size();
    statement.flatCount = code.size();
    statement.flatDepth = FlatDepth(code);
    rule->flatDepth = std::max(rule->flatDepth, statement.flatDepth);
    rule->flat.insert(rule->flat.end(), code.begin(), code.end());
  }
  for (const KeptRule::Statement& statement : rule->statements) {
    if (!statement.node) continue;
    const FlatOp* const first = rule->flat.data() + statement.flatBegin;
    rule->flatStatements.push_back({first, first + statement.flatCount - 1, &statement.place});
  }
  slot = std::move(rule);
  return *slot;
}

// As the parse would run them: statement by statement until one stops the
// rule, the abort flag is raised or a statement's failure was reported.
CPPParseStatus CPPInterpreter::RunKeptRule(const KeptRule& rule, std::string_view name, uint64_t stamp) {
  m_strRuleName.str().assign(name);
  // The definition cannot change while a rule runs.
  const uint64_t outerStamp = m_nRuleStamp;
  m_nRuleStamp = stamp;
  // The rule's scanner is only there to report a failure: it is made when
  // the first one is reported (PlacedScanner), as it would stand then.
  KeptRun run(rule.bufferSize, name);
  CPostScan* outer = m_pScanner;
  KeptRun* outerRun = m_pKeptRun;
  const CPostScanPlace* outerPlace = m_pStatementPlace;
  m_pScanner = nullptr;
  m_pKeptRun = &run;
  const auto failed = [&run] { return run.scanner && run.scanner->HasFailed(); };
  if (m_bFlatRules) {
    RunFlatRule(rule, run);
  } else {
    for (const KeptRule::Statement& statement : rule.statements) {
      if (g_AbortFlag || failed()) break;
      // The scanner is put at the statement only when it reports something.
      m_pStatementPlace = &statement.place;
      if (RunStatement(statement.node)) break;
    }
  }
  m_pScanner = outer;
  m_pKeptRun = outerRun;
  m_pStatementPlace = outerPlace;
  m_nRuleStamp = outerStamp;
  if (!failed()) return CPPParseStatus();
  m_errorPlace = run.scanner->GetErrorPlace();
  return m_errorPlace;
}

CPPParseStatus CPPInterpreter::RunRuleText(const CString& text, const CString& name) {
  m_strRuleName = name;
  // The definition cannot change while a rule runs.
  const uint64_t outerStamp = m_nRuleStamp;
  m_nRuleStamp = m_host.GetDefinitionStamp();
  CPostScan scanner(m_host.GetScannerBufferSize(), m_symbols, &m_host);
  scanner.SetRule(text, name);
  CPostScan* outer = m_pScanner;
  const CPostScanPlace* outerPlace = m_pStatementPlace;
  KeptRun* outerRun = m_pKeptRun;
  m_pScanner = &scanner;
  m_pKeptRun = nullptr;
  m_pStatementPlace = nullptr;
  const CPPParseStatus status = PPParse(scanner, *this);
  m_pScanner = outer;
  m_pKeptRun = outerRun;
  m_pStatementPlace = outerPlace;
  m_nRuleStamp = outerStamp;
  if (status.Failed()) m_errorPlace = status;
  return status;
}

bool CPPInterpreter::RunStatement(const CPPNode* statement) {
  m_bStopRule = false;
  m_bExit = false;
  EvaluateStatement(statement);
  return m_bStopRule || m_bExit;
}

CPostScan* CPPInterpreter::PlacedScanner() {
  if (!m_pScanner && m_pKeptRun) {
    m_pKeptRun->scanner.emplace(m_pKeptRun->bufferSize, m_symbols, &m_host);
    m_pKeptRun->scanner->SetRule(CString(), CString(m_pKeptRun->name));
    m_pScanner = &*m_pKeptRun->scanner;
  }
  if (m_pScanner && m_pStatementPlace) {
    m_pScanner->SetPlace(*m_pStatementPlace);
    m_pStatementPlace = nullptr;
  }
  return m_pScanner;
}

bool CPPInterpreter::IncludeMacroByName(const CString& name) {
  if (!PlacedScanner()) return false;
  CString text;
  if (!m_host.FindMacro(name, text)) {
    m_host.ShowMessage(PPMessage{PPMSG_UNDEFINED_MACRO, name, CString()});
    m_pScanner->ReportError("Syntax error");
    return false;
  }
  const CString bare = name.GetLength() > 0 && name[0] == '#' ? name.Mid(1) : name;
  // A macro that includes itself, directly or through others, would make
  // the scanner read it for ever.
  if (!m_pScanner->IncludeMacro(text, bare)) {
    m_pScanner->ReportError("Macro includes itself");
    return false;
  }
  return true;
}

void CPPInterpreter::WriteBlock() {
  if (m_block.IsSignificant()) {
    m_output.WriteLine(m_block.GetText());
    m_host.AdvanceBlockNumber();
  }
  m_block.Clear();
  if (m_host.IsBlockLimitReached()) m_bNewSection = true;
}

void CPPInterpreter::Fail(UINT id, const CString& insert, bool stopRule) {
  m_host.ShowMessage(PPMessage{id, insert, m_strRuleName});
  if (stopRule) m_bStopRule = true;
}

// Reported like a syntax error, with the line and the rule, so that the
// run fails and the definition can be opened there.
void CPPInterpreter::FailEndlessLoop() {
  const CString text = CString::Formatted("WHILE loop did not end after %ld rounds", kMaxWhileRounds);
  if (PlacedScanner()) {
    m_pScanner->ReportError(text.GetString());
    m_errorPlace = m_pScanner->GetErrorPlace();
  } else {
    Fail(PPMSG_ERRMSG, text, true);
  }
  m_bStopRule = true;
}

double CPPInterpreter::EvaluateStatement(const CPPNode* node) {
  if (!node || m_bExit) return 0.0;
  switch (node->kind) {
    case PPN_KEYWORD:
      return EvaluateKeyword(*node);
    case PPN_NUMBER:
      return EvaluateNumber(*node);
    case PPN_TEXT:
      return EvaluateText(*node);
    case PPN_SYMBOL:
      return EvaluateSymbol(*node);
    case PPN_OPERATOR:
      return EvaluateOperator(*node);
    default:
      return 0.0;
  }
}

double CPPInterpreter::EvaluateKeyword(const CPPNode& node) {
  switch (node.type) {
    case _EOB:
      WriteBlock();
      break;
    case _EXIT:
      m_bExit = true;
      break;
    case _UMAP:
      m_host.UnlinkAllWords();
      break;
    case _UNSETALL:
      m_host.ResetAllGroups();
      m_host.ResetAllWords();
      break;
    case _FILE:
      if (!m_host.ResumeOutput()) Fail(PPMSG_OPEN_FAILED, m_host.GetOutputFileName(), true);
      break;
    case _TOOLFILE:
      if (node.nValue == _START) {
        if (!m_host.OpenToolFile()) Fail(PPMSG_OPEN_FAILED, m_host.GetToolFileName(), true);
      } else if (node.nValue == _CLOSE) {
        if (!m_host.ResumeOutput()) Fail(PPMSG_OPEN_FAILED, m_host.GetOutputFileName(), true);
      } else {
        Fail(PPMSG_TOOLFILE_COMMAND, CString(), true);
      }
      break;
    case _JOBTEXT: {
      CString text = m_host.GetRunText(PPTEXT_CURRENT);
      text.Replace('\\', '/');
      text.Replace('(', ' ');
      text.Replace(')', ' ');
      text.TrimRight(' ');
      AppendToBlock(text, false);
      break;
    }
    case _ASCTEXT:
      AppendToBlock(m_host.GetRunText(PPTEXT_CURRENT), false);
      break;
    case _DATE:
      AppendToBlock(CTime::GetCurrentTime().Format("%#x"), false);
      break;
    case _TIME:
      AppendToBlock(CTime::GetCurrentTime().Format("%#X"), false);
      break;
    case _PARTNUMBER:
      AppendToBlock(m_host.GetRunText(PPTEXT_PARTNUMBER), false);
      break;
    case _POST:
      AppendToBlock(m_host.GetRunText(PPTEXT_POST), false);
      break;
    case _RULENAME:
      AppendToBlock(m_strRuleName, false);
      break;
    case _TOOLNAME:
      AppendToBlock(m_host.GetRunText(PPTEXT_TOOLNAME), false);
      break;
    case _SOURCEPATH:
      AppendToBlock(m_host.GetRunText(PPTEXT_SOURCEPATH), false);
      break;
    case _SOURCENAME: {
      const CString path = m_host.GetRunText(PPTEXT_SOURCEPATH);
      const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
      AppendToBlock(path.Mid(slash + 1), false);
      break;
    }
    default:  // NULL and CASE
      break;
  }
  return 0.0;
}

double CPPInterpreter::EvaluateNumber(const CPPNode& node) {
  if (node.type != _CHR) return node.dValue;
  const double code = node.dValue;
  if (!(code >= 0.0 && code <= 256.0)) return 0.0;
  const int ch = TruncToInt(code);
  // Codes are characters of the suite's 8-bit code page; 0 and 256 end a
  // C text, so they add nothing visible.
  AppendToBlock(ch % 256 == 0 ? CString() : CString(codepage::FromAnsi(std::string(1, static_cast<char>(ch)))), false);
  return 0.0;
}

double CPPInterpreter::EvaluateText(const CPPNode& node) {
  switch (node.type) {
    case _STRING:
      AppendToBlock(node.text, false);
      break;
    case _ERRMSG:
      Fail(PPMSG_ERRMSG, node.text, false);
      break;
    case _ERRORCHR:
      Fail(PPMSG_UNRECOGNISED, node.text, false);
      break;
    case _GROUPNAME:
      AppendGroupCode(node);
      break;
    case _UNSETGRP:
      m_host.ResetGroup(node.text);
      break;
    case _FILE:
    case _NEWFILE:
      if (!m_host.OpenNamedOutput(node.text, node.type == _NEWFILE)) Fail(PPMSG_OPEN_FAILED, node.text, true);
      break;
    default:
      break;
  }
  return 0.0;
}

void CPPInterpreter::AppendGroupCode(const CPPNode& node) {
  const CString& code = node.text;
  int selected = 0;
  // While the definition is fixed the code's group is found once.
  if (m_nRuleStamp != 0) {
    if (node.groupStamp != m_nRuleStamp) {
      node.group = m_host.GroupOfCode(code);
      node.groupStamp = m_nRuleStamp;
    }
    selected = node.group == CPPInterpHost::kGroupByCode ? m_host.SelectGroupMember(code)
               : node.group < 0                          ? -1
                                                         : m_host.SelectGroupMemberAt(node.group, code);
  } else {
    selected = m_host.SelectGroupMember(code);
  }
  if (selected == 0) return;
  if (code.str().find('_') == std::string::npos) {
    AppendToBlock(code, false);
    return;
  }
  CString text = code;
  text.Replace('_', ' ');
  AppendToBlock(text, false);
}

int CPPInterpreter::VariableOf(CPPSymbol& symbol) {
  if (symbol.m_nVariable == CPPSymbol::kUnresolved) symbol.m_nVariable = std::max(-1, m_host.LookupVariable(symbol.m_strName));
  return symbol.m_nVariable;
}

int CPPInterpreter::FlagOf(CPPSymbol& symbol) {
  if (symbol.m_nFlag == CPPSymbol::kUnresolved) symbol.m_nFlag = std::max(-1, m_host.LookupFlag(symbol.m_strName));
  return symbol.m_nFlag;
}

double CPPInterpreter::FailUndefinedSymbol(UINT id, const CPPSymbol& symbol) {
  Fail(id, symbol.m_strName, true);
  return 0.0;
}

// Both inline: the flat form reads a variable about ten times a record,
// and a flag once or twice.
inline double CPPInterpreter::ReadVariable(const CPPNode& node) {
  CPPSymbol& symbol = *node.symbol;
  const int index = symbol.m_nVariable >= 0 ? symbol.m_nVariable : VariableOf(symbol);
  if (index < 0) return FailUndefinedSymbol(PPMSG_UNDEFINED_VARIABLE, symbol);
  m_bBlockVariable = index == kBlockVariable;
  symbol.m_dValue = m_host.GetOutputValue(index);
  return symbol.m_dValue;
}

inline double CPPInterpreter::ReadFlag(const CPPNode& node, bool& found) {
  CPPSymbol& symbol = *node.symbol;
  const int index = symbol.m_nFlag >= 0 ? symbol.m_nFlag : FlagOf(symbol);
  found = index >= 0;
  if (!found) return FailUndefinedSymbol(PPMSG_UNDEFINED_FLAG, symbol);
  symbol.m_dValue = m_host.GetFlag(index);
  return symbol.m_dValue;
}

double CPPInterpreter::EvaluateSymbol(const CPPNode& node) {
  const CString& name = node.symbol->m_strName;
  switch (node.type) {
    case _VARIABLE:
      return ReadVariable(node);
    case _FLAGNAME: {
      bool found = false;
      return ReadFlag(node, found);
    }
    case '[':
      return EvaluateChoice(node);
    case _FORMATWORD:
    case _MODALWORD:
      return EvaluateWordOutput(node);
    case _SETVAR: {
      const int index = VariableOf(*node.symbol);
      if (index < 0) {
        Fail(PPMSG_UNDEFINED_VARIABLE, name, true);
        break;
      }
      m_host.SetVariableFromOutput(index, EvaluateStatement(node.child[0]));
      break;
    }
    case _SETFLG: {
      const int index = FlagOf(*node.symbol);
      if (index < 0) {
        Fail(PPMSG_UNDEFINED_FLAG, name, true);
        break;
      }
      m_host.SetFlag(index, TruncToInt(EvaluateStatement(node.child[0])));
      break;
    }
    case _MAP:
      if (node.child[0] && node.child[0]->symbol) m_host.LinkWord(name, node.child[0]->symbol->m_strName);
      break;
    case _UNSET:
      m_host.ResetWord(name);
      break;
    case _PRINT: {
      const int index = VariableOf(*node.symbol);
      if (index >= 0) AppendToBlock(CString::Formatted("[%s = %.3f] ", name.c_str(), m_host.GetOutputValue(index)), false);
      break;
    }
    case _PRINTF: {
      const int index = FlagOf(*node.symbol);
      if (index >= 0) AppendToBlock(CString::Formatted("[[%s] = %d] ", name.c_str(), m_host.GetFlag(index)), false);
      break;
    }
    default:
      break;
  }
  return 0.0;
}

double CPPInterpreter::EvaluateChoice(const CPPNode& node) {
  bool found = false;
  const int selected = TruncToInt(ReadFlag(node, found));
  if (!found || selected <= 0) return 0.0;
  // The choices are held newest first: the first written is the last link.
  int count = 0;
  for (const CPPNode* link = node.child[0]; link; link = link->child[1]) ++count;
  if (selected > count) return 0.0;
  const CPPNode* link = node.child[0];
  for (int i = count - selected; i > 0; --i) link = link->child[1];
  return EvaluateStatement(link->child[0]);
}

double CPPInterpreter::EvaluateWordOutput(const CPPNode& node) {
  const double value = EvaluateStatement(node.child[0]);
  if (m_bExit) return 0.0;
  return OutputWord(node, value);
}

// What formatting a word leaves: a failure, nothing (a modal word that
// writes what it wrote last) or the word's text in the block.
inline double CPPInterpreter::PutWord(const CPPNode& node, bool found, bool same, const CString& text) {
  if (!found) {
    Fail(PPMSG_UNDEFINED_WORD, node.symbol->m_strName, false);
    return 0.0;
  }
  if (node.type == _MODALWORD && same) return 0.0;
  AppendToBlock(text, m_bBlockVariable);
  return 0.0;
}

// Inline for a word already found under the definition, as nearly every
// word a rule writes is; the first time, and without a definition stamp,
// the word goes the long way.
inline double CPPInterpreter::OutputWord(const CPPNode& node, double value) {
  const CPPSymbol& word = *node.symbol;
  const uint64_t stamp = m_nRuleStamp;
  if (stamp == 0 || word.m_nWordStamp != stamp || word.m_nWord < 0) return OutputWordFirst(node, value);
  bool same = false;
  const CString* text = &m_strWordText;
  const bool found = m_host.FormatWordOutputAt(word.m_nWord, value, stamp, text, same);
  return PutWord(node, found, same, *text);
}

double CPPInterpreter::OutputWordFirst(const CPPNode& node, double value) {
  CPPSymbol& word = *node.symbol;
  const uint64_t stamp = m_nRuleStamp;
  if (stamp == 0) {
    const bool found = m_host.FormatWordOutput(word.m_strName, value, m_strWordText, m_strLastWordText);
    return PutWord(node, found, found && m_strWordText == m_strLastWordText, m_strWordText);
  }
  // While the definition is fixed the word is found once by its name.
  if (word.m_nWordStamp != stamp) {
    word.m_nWord = m_host.FindWordSlot(word.m_strName);
    word.m_nWordStamp = stamp;
  }
  if (word.m_nWord < 0) return PutWord(node, false, false, m_strWordText);
  return OutputWord(node, value);
}

double CPPInterpreter::EvaluateOperator(const CPPNode& node) {
  if (IsBinaryOperator(&node)) return EvaluateChain(node);
  const CPPNode* a = node.child[0];
  switch (node.type) {
    case ';':
      return EvaluateList(node);
    case '?':
      return EvaluateStatement(a);
    case _EXPRESSION:
      m_dLastValue = EvaluateStatement(a);
      return m_dLastValue;
    case _IF:
      if (EvaluateStatement(a) != 0.0) return EvaluateStatement(node.child[1]);
      return EvaluateStatement(node.child[2]);
    case _WHILE: {
      long rounds = 0;
      while (!m_bExit && !m_bStopRule && EvaluateStatement(a) != 0.0) {
        if (++rounds > kMaxWhileRounds) {
          FailEndlessLoop();
          break;
        }
        EvaluateStatement(node.child[1]);
      }
      return 0.0;
    }
    case _SWITCH:
      return EvaluateSwitch(node);
    case _PPSTRING:
      return EvaluatePPString(node);
    case _CASE:
      return 0.0;
    default:
      break;
  }
  return UnaryValue(node.type, EvaluateStatement(a));
}

// The value of a one-operand operator (functions and the image positions).
double CPPInterpreter::UnaryValue(int type, double v) {
  switch (type) {
    case _ABS: return PPArithmetic(PPArithOp::Abs, v);
    case _SQR: return PPArithmetic(PPArithOp::Sqrt, v);
    case _SIGN: return PPArithmetic(PPArithOp::Sign, v);
    case _INT: return PPArithmetic(PPArithOp::Int, v);
    case _ASIN: return PPArithmetic(PPArithOp::Asin, v);
    case _ACOS: return PPArithmetic(PPArithOp::Acos, v);
    case _ATAN: return PPArithmetic(PPArithOp::Atan, v);
    case _SIN: return PPArithmetic(PPArithOp::Sin, v);
    case _COS: return PPArithmetic(PPArithOp::Cos, v);
    case _TAN: return PPArithmetic(PPArithOp::Tan, v);
    case _IMAGEX:
    case _IMAGEY: return kUndefinedImage;
    default: return 0.0;
  }
}

// Operator chains lean to the left ("a + b + c" is "(a + b) + c"), so the
// left operands are walked in a loop: a long chain cannot exhaust the stack.
double CPPInterpreter::EvaluateChain(const CPPNode& node) {
  // The operators from the outermost in, above `spine.Base()`; the
  // evaluations in between leave the stack as they found it, but may move
  // it, so it is read by position.
  const StackTop spine(m_nodeStack);
  const CPPNode* leftmost = &node;
  while (IsBinaryOperator(leftmost)) {
    m_nodeStack.push_back(leftmost);
    leftmost = leftmost->child[0];
  }
  double value = EvaluateStatement(leftmost);
  for (size_t i = m_nodeStack.size(); i-- > spine.Base();) {
    const CPPNode* op = m_nodeStack[i];
    const double right = EvaluateStatement(op->child[1]);
    if (m_bExit) return 0.0;
    value = EvaluateBinary(op->type, value, right);
  }
  return value;
}

// Statement lists lean to the left too; their statements run in source order.
double CPPInterpreter::EvaluateList(const CPPNode& node) {
  const StackTop later(m_nodeStack);
  const CPPNode* first = &node;
  while (first && first->kind == PPN_OPERATOR && first->type == ';') {
    m_nodeStack.push_back(first->child[1]);
    first = first->child[0];
  }
  double value = EvaluateStatement(first);
  for (size_t i = m_nodeStack.size(); i-- > later.Base();) value = EvaluateStatement(m_nodeStack[i]);
  return value;
}

double CPPInterpreter::EvaluateSwitch(const CPPNode& node) {
  const int selector = TruncToInt(EvaluateStatement(node.child[0]));
  // The cases are held newest first: the one written last wins.
  for (const CPPNode* c = node.child[1]; c && !m_bExit; c = c->child[2]) {
    if (TruncToInt(EvaluateStatement(c->child[0])) == selector) return EvaluateStatement(c->child[1]);
  }
  return 0.0;
}

double CPPInterpreter::EvaluatePPString(const CPPNode& node) {
  const int number = TruncToInt(EvaluateStatement(node.child[0]));
  int width = node.child[1] ? TruncToInt(EvaluateStatement(node.child[1])) : 0;
  width = std::max(-kMaxPadWidth, std::min(width, kMaxPadWidth));
  CString text = m_host.GetPPString(number);
  if (width > 0 && text.GetLength() < width) text += CString(' ', width - text.GetLength());
  if (width < 0 && text.GetLength() < -width) text = CString(' ', -width - text.GetLength()) + text;
  if (text.IsEmpty()) {
    m_host.ShowMessage(PPMessage{PPMSG_PPSTRING_UNDEFINED, CString::Formatted("%d", number), CString()});
    return 0.0;
  }
  AppendToBlock(text, false);
  return 0.0;
}

double CPPInterpreter::EvaluateBinary(int op, double a, double b) {
  const int arithmetic = ArithmeticOf(op);
  if (arithmetic >= 0) return PPArithmetic(static_cast<PPArithOp>(arithmetic), a, b);
  Fail(PPMSG_INVALID_OPERATOR, CString::Formatted("%d", op), false);
  return 0.0;
}

// The flat form takes apart what every record's rules are made of (lists,
// IF, expressions, variables, flags, words and assignments) and leaves the
// rest to the tree walk, node for node as it would evaluate them.
void CPPInterpreter::CompileFlat(const CPPNode* node, std::vector<FlatOp>& code) {
  if (!node) {
    code.push_back({FlatOp::kNumber});
    return;
  }
  const auto add = [&code](FlatOp::Code op, const CPPNode* of, int arg = 0) { code.push_back({op, arg, of}); };
  if (node->kind == PPN_NUMBER && node->type != _CHR) {
    code.push_back({FlatOp::kNumber, 0, nullptr, node->dValue});
    return;
  }
  if (node->kind == PPN_TEXT && node->type == _GROUPNAME) return add(FlatOp::kGroupCode, node);
  if (node->kind == PPN_KEYWORD && node->type == _EOB) return add(FlatOp::kEndOfBlock, node);
  if (node->kind == PPN_SYMBOL) {
    switch (node->type) {
      case _VARIABLE:
        return add(FlatOp::kVariable, node);
      case _FLAGNAME:
        return add(FlatOp::kFlag, node);
      case _FORMATWORD:
      case _MODALWORD: {
        const CPPNode* value = node->child[0];
        if (value && value->kind == PPN_SYMBOL && value->type == _VARIABLE) {
          code.push_back({FlatOp::kVariableWord, 0, node, 0.0, value});
          return;
        }
        CompileFlat(value, code);
        return add(FlatOp::kWord, node);
      }
      case '[':
        return CompileFlatChoice(*node, code);
      case _SETVAR:
      case _SETFLG: {
        const size_t begin = code.size();
        add(FlatOp::kSetBegin, node);
        CompileFlat(node->child[0], code);
        add(FlatOp::kSetEnd, node);
        code[begin].arg = static_cast<int>(code.size());
        return;
      }
      default:
        return add(FlatOp::kTree, node);
    }
  }
  if (node->kind != PPN_OPERATOR) return add(FlatOp::kTree, node);
  if (IsBinaryOperator(node)) return CompileFlatChain(*node, code);
  switch (node->type) {
    case ';':
      return CompileFlatList(*node, code);
    case '?':
      return CompileFlat(node->child[0], code);
    case _EXPRESSION:
      CompileFlat(node->child[0], code);
      return add(FlatOp::kKeepLast, node);
    case _IF: {
      CompileFlat(node->child[0], code);
      const size_t test = code.size();
      if (!node->child[2]) {
        // No ELSE: the missing branch's value is 0. A comparison with a
        // number just before is taken into the same step.
        size_t jump = test;
        if (test > 0 && code[test - 1].code == FlatOp::kBinaryNumber && code[test - 1].arg >= 0) {
          jump = test - 1;
          code[jump].code = FlatOp::kBinaryNumberJumpIfZeroPushZero;
        } else {
          add(FlatOp::kJumpIfZeroPushZero, node);
        }
        CompileFlat(node->child[1], code);
        (jump == test ? code[jump].arg : code[jump].jump) = static_cast<int>(code.size());
        return;
      }
      add(FlatOp::kJumpIfZero, node);
      CompileFlat(node->child[1], code);
      const size_t skip = code.size();
      add(FlatOp::kJump, node);
      code[test].arg = static_cast<int>(code.size());
      CompileFlat(node->child[2], code);
      code[skip].arg = static_cast<int>(code.size());
      return;
    }
    case _WHILE:
    case _SWITCH:
    case _PPSTRING:
    case _CASE:
      return add(FlatOp::kTree, node);
    default:
      CompileFlat(node->child[0], code);
      return add(FlatOp::kUnary, node, node->type);
  }
}

// The choices are held newest first; the flag's value n picks the n-th
// written, which is link (count - n) from the first: the jump table is in
// link order.
void CPPInterpreter::CompileFlatChoice(const CPPNode& node, std::vector<FlatOp>& code) {
  std::vector<const CPPNode*> choices;
  for (const CPPNode* link = node.child[0]; link; link = link->child[1]) choices.push_back(link->child[0]);
  code.push_back({FlatOp::kChoice, static_cast<int>(choices.size()), &node});
  const size_t table = code.size();
  code.resize(table + choices.size(), {FlatOp::kJump});
  // None picked: 0.
  code.push_back({FlatOp::kNumber});
  std::vector<size_t> ends{code.size()};
  code.push_back({FlatOp::kJump});
  for (size_t i = 0; i < choices.size(); ++i) {
    code[table + i].arg = static_cast<int>(code.size());
    CompileFlat(choices[i], code);
    ends.push_back(code.size());
    code.push_back({FlatOp::kJump});
  }
  for (const size_t end : ends) code[end].arg = static_cast<int>(code.size());
}

// Lists and chains lean to the left and may be long: their spines are
// walked in a loop, as the tree walk does.
void CPPInterpreter::CompileFlatList(const CPPNode& node, std::vector<FlatOp>& code) {
  std::vector<const CPPNode*> later;
  const CPPNode* first = &node;
  while (first && first->kind == PPN_OPERATOR && first->type == ';') {
    later.push_back(first->child[1]);
    first = first->child[0];
  }
  CompileFlat(first, code);
  for (size_t i = later.size(); i-- > 0;) {
    code.push_back({FlatOp::kPop});
    CompileFlat(later[i], code);
  }
}

void CPPInterpreter::CompileFlatChain(const CPPNode& node, std::vector<FlatOp>& code) {
  std::vector<const CPPNode*> spine;
  const CPPNode* leftmost = &node;
  while (IsBinaryOperator(leftmost)) {
    spine.push_back(leftmost);
    leftmost = leftmost->child[0];
  }
  CompileFlat(leftmost, code);
  for (size_t i = spine.size(); i-- > 0;) {
    const CPPNode* right = spine[i]->child[1];
    if (right && right->kind == PPN_NUMBER && right->type != _CHR) {
      code.push_back({FlatOp::kBinaryNumber, ArithmeticOf(spine[i]->type), spine[i], right->dValue});
      continue;
    }
    CompileFlat(right, code);
    code.push_back({FlatOp::kBinary, ArithmeticOf(spine[i]->type), spine[i]});
  }
}

// The most values the code can hold, counted along it as if it ran
// straight through: at least what any path through its jumps holds.
size_t CPPInterpreter::FlatDepth(const std::vector<FlatOp>& code) {
  size_t depth = 0;
  size_t most = 0;
  for (const FlatOp& op : code) {
    switch (op.code) {
      case FlatOp::kNumber:
      case FlatOp::kVariable:
      case FlatOp::kFlag:
      case FlatOp::kTree:
      case FlatOp::kVariableWord:
      case FlatOp::kSetBegin:
      case FlatOp::kGroupCode:
      case FlatOp::kEndOfBlock:
        ++depth;
        break;
      case FlatOp::kBinary:
      case FlatOp::kPop:
      case FlatOp::kJumpIfZero:
      case FlatOp::kJumpIfZeroPushZero:  // the 0 it pushes when it jumps stands where the branch's value would
      case FlatOp::kBinaryNumberJumpIfZeroPushZero:
        --depth;
        break;
      default:
        break;
    }
    most = std::max(most, depth);
  }
  return most;
}

// As the walk runs a kept rule, statement by statement until one stops the
// rule or runs EXIT, the abort flag is raised or a failure was reported,
// each statement's flat code in turn. The stack is sized before: a
// statement never runs another one's code.
void CPPInterpreter::RunFlatRule(const KeptRule& rule, const KeptRun& run) {
  if (m_flatStack.size() < rule.flatDepth) m_flatStack.resize(rule.flatDepth);
  for (const KeptRule::FlatStatement& statement : rule.flatStatements) {
    if (g_AbortFlag || (run.scanner && run.scanner->HasFailed())) return;
    // The scanner is put at the statement only when it reports something.
    m_pStatementPlace = statement.place;
    m_bStopRule = false;
    m_bExit = false;
    const FlatOp* const code = statement.code;
    const FlatOp* const end = statement.end;
    double* top = m_flatStack.data();  // above the last value
    const FlatOp* next = code;
    // The test's place on top becomes the IF's 0 when it jumps.
    const auto jumpIfZeroPushZero = [&](double test, int to) {
      if (!(test != 0.0)) {
        top[-1] = 0.0;
        next = code + to;
      } else {
        --top;
      }
    };
    // The code ends in kEnd, which leaves the loop: no count is checked
    // for each step.
    for (;;) {
      const FlatOp& op = *next++;
      switch (op.code) {
        case FlatOp::kNumber:
          *top++ = op.value;
          break;
        case FlatOp::kVariable:
          *top++ = ReadVariable(*op.node);
          break;
        case FlatOp::kFlag: {
          bool found = false;
          *top++ = ReadFlag(*op.node, found);
          break;
        }
        case FlatOp::kBinary: {
          const double right = top[-1];
          --top;
          top[-1] = op.arg >= 0 ? PPArithmetic(static_cast<PPArithOp>(op.arg), top[-1], right)
                                     : EvaluateBinary(op.node->type, top[-1], right);
          break;
        }
        case FlatOp::kBinaryNumber:
          top[-1] = op.arg >= 0 ? PPArithmetic(static_cast<PPArithOp>(op.arg), top[-1], op.value)
                                     : EvaluateBinary(op.node->type, top[-1], op.value);
          break;
        case FlatOp::kVariableWord:
          *top++ = OutputWord(*op.node, ReadVariable(*op.read));
          break;
        case FlatOp::kUnary:
          top[-1] = UnaryValue(op.arg, top[-1]);
          break;
        case FlatOp::kWord:
          top[-1] = OutputWord(*op.node, top[-1]);
          break;
        case FlatOp::kTree:
          *top++ = EvaluateStatement(op.node);
          if (m_bExit) next = end;
          break;
        case FlatOp::kPop:
          --top;
          break;
        case FlatOp::kJumpIfZero: {
          const double test = top[-1];
          --top;
          if (!(test != 0.0)) next = code + op.arg;
          break;
        }
        case FlatOp::kJumpIfZeroPushZero:
          jumpIfZeroPushZero(top[-1], op.arg);
          break;
        case FlatOp::kGroupCode:
          AppendGroupCode(*op.node);
          *top++ = 0.0;
          break;
        case FlatOp::kEndOfBlock:
          WriteBlock();
          *top++ = 0.0;
          break;
        case FlatOp::kBinaryNumberJumpIfZeroPushZero:
          jumpIfZeroPushZero(PPArithmetic(static_cast<PPArithOp>(op.arg), top[-1], op.value), op.jump);
          break;
        case FlatOp::kEnd:
          goto statementEnd;
        default:
          __builtin_unreachable();  // the compiler makes no other code
        case FlatOp::kJump:
          next = code + op.arg;
          break;
        case FlatOp::kSetBegin: {
          const bool variable = op.node->type == _SETVAR;
          if ((variable ? VariableOf(*op.node->symbol) : FlagOf(*op.node->symbol)) >= 0) break;
          Fail(variable ? PPMSG_UNDEFINED_VARIABLE : PPMSG_UNDEFINED_FLAG, op.node->symbol->m_strName, true);
          *top++ = 0.0;
          next = code + op.arg;
          break;
        }
        case FlatOp::kSetEnd: {
          const double value = top[-1];
          if (op.node->type == _SETVAR)
            m_host.SetVariableFromOutput(VariableOf(*op.node->symbol), value);
          else
            m_host.SetFlag(FlagOf(*op.node->symbol), TruncToInt(value));
          top[-1] = 0.0;
          break;
        }
        case FlatOp::kKeepLast:
          m_dLastValue = top[-1];
          break;
        case FlatOp::kChoice: {
          bool found = false;
          const int selected = TruncToInt(ReadFlag(*op.node, found));
          const bool picked = found && selected > 0 && selected <= op.arg;
          next += picked ? op.arg - selected : op.arg;
          break;
        }
      }
    }
  statementEnd:
    if (m_bStopRule || m_bExit) return;
  }
}
