// The interpreter of the rule language: runs a rule's text statement by
// statement as the parser completes them, evaluates the statement trees and
// builds the NC block.
//
// Everything outside the language itself (the definition's rules, macros,
// words and groups, the predefined variables and flags, the run's files and
// texts, and the way messages are shown) comes through CPPInterpHost, which
// the run context implements.
#pragma once

#include <cstdint>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/CString.h"
#include "post/PPBlock.h"
#include "post/PPGrammar.h"
#include "post/PPInterpMessages.h"
#include "post/PPRecentNames.h"
#include "post/PPScanner.h"
#include "post/PPSymbol.h"

struct CPPNode;

// Texts of the run that rules can write.
enum PPRunText : int {
  PPTEXT_CURRENT,     // the text of the last CL record that passed one
  PPTEXT_PARTNUMBER,
  PPTEXT_POST,        // post-processor name
  PPTEXT_TOOLNAME,
  PPTEXT_SOURCEPATH,
};

class CPPInterpHost : public CPPMessageSink {
 public:
  // The definition.
  virtual bool FindRule(const CString& name, CString& text) = 0;
  // A leading '#' of the name is ignored.
  virtual bool FindMacro(const CString& name, CString& text) = 0;
  virtual int GetScannerBufferSize() = 0;
  // Not 0 while the definition's rules, macros and buffer size stay as they
  // are (a run's fixed definition): a rule already checked under the same
  // stamp is run without comparing its text again. 0: always compare.
  virtual uint64_t GetDefinitionStamp() { return 0; }
  // -1: no group has the code; 0: already the group's current member;
  // otherwise the group's 1-based position.
  virtual int SelectGroupMember(const CString& code) = 0;
  // The same in two steps for a code met again and again while the stamp
  // stays the same: GroupOfCode gives the place of the group that takes
  // the code (-1: none), looked up once, and SelectGroupMemberAt selects it
  // there. A host without places answers kGroupByCode and is asked
  // SelectGroupMember each time.
  static constexpr int kGroupByCode = -2;
  virtual int GroupOfCode(const CString& code) {
    static_cast<void>(code);
    return kGroupByCode;
  }
  virtual int SelectGroupMemberAt(int place, const CString& code) {
    static_cast<void>(place);
    return SelectGroupMember(code);
  }
  // Formats the value by the word (a MAP link followed) with the run's
  // format selector into `text`, hands back the word's last output text in
  // `lastOutput` and makes `text` the new one. False when there is no such
  // word.
  virtual bool FormatWordOutput(const CString& name, double value, CString& text, CString& lastOutput) = 0;
  // The same through the word's place in the definition, found once for
  // each name while GetDefinitionStamp stays the same (a host that gives a
  // stamp answers both): FindWordSlot gives the place of the word itself
  // (-1: no such word), FormatWordOutputAt formats as FormatWordOutput does
  // under the stamp the rule runs with, points `text` at the output (valid
  // until the next word is formatted) and tells in `same` whether it
  // equals the word's last output.
  virtual int FindWordSlot(const CString& name) {
    static_cast<void>(name);
    return -1;
  }
  virtual bool FormatWordOutputAt(int slot, double value, uint64_t stamp, const CString*& text, bool& same) {
    static_cast<void>(slot), static_cast<void>(value), static_cast<void>(stamp), static_cast<void>(text),
        static_cast<void>(same);
    return false;
  }
  virtual void LinkWord(const CString& from, const CString& to) = 0;
  virtual void UnlinkAllWords() = 0;
  virtual void ResetWord(const CString& name) = 0;
  virtual void ResetGroup(const CString& name) = 0;
  virtual void ResetAllGroups() = 0;
  virtual void ResetAllWords() = 0;

  // Predefined variables and flags, -1 for a name that is none. A name
  // always gives the same row: the interpreter looks each one up once.
  virtual int LookupVariable(const CString& name) = 0;
  virtual double GetOutputValue(int index) = 0;
  virtual void SetVariableFromOutput(int index, double value) = 0;
  virtual int LookupFlag(const CString& name) = 0;
  virtual int GetFlag(int index) = 0;
  virtual void SetFlag(int index, int value) = 0;
  // BLOCK += INCR, BLOCKCNT += 1.
  virtual void AdvanceBlockNumber() = 0;
  // MAXBLOCKS > 0 and BLOCKCNT >= MAXBLOCKS.
  virtual bool IsBlockLimitReached() = 0;

  // The run's files and texts. The file operations switch the interpreter's
  // output and report their own file failures.
  virtual bool OpenNamedOutput(const CString& name, bool create) = 0;
  virtual bool ResumeOutput() = 0;
  virtual bool OpenToolFile() = 0;
  virtual CString GetOutputFileName() = 0;
  virtual CString GetToolFileName() = 0;
  virtual CString GetRunText(PPRunText which) = 0;
  // "" when the PP string is not defined.
  virtual CString GetPPString(int number) = 0;
};

class CPPInterpreter : public CPPStatementRunner {
 public:
  // The symbol table starts prepared (see PrepareSymbols).
  explicit CPPInterpreter(CPPInterpHost& host);
  ~CPPInterpreter() override;

  // A fresh symbol table for a newly loaded definition: the keywords
  // entered and identifiers classed by their first character. The run
  // context calls it whenever it starts a run with a definition. The
  // statement trees kept for the old definition's rules go with it.
  void PrepareSymbols();
  CPPSymbolTable& GetSymbols() { return m_symbols; }

  // Clears the block and runs the named rule; a name the definition lacks
  // runs nothing (kNoRule). A failed parse is also kept as the error place.
  // A rule whose text parses on its own is parsed once: its statement trees
  // are kept and run again for as long as its text and the texts of the
  // macros it includes stay the same.
  CPPParseStatus ExecuteMacro(std::string_view name);
  // Runs `text` as the rule `name`: ended when it ended, failed or ran EXIT;
  // failed, with the line and the rule or macro, after a syntax error.
  CPPParseStatus RunRuleText(const CString& text, const CString& name);

  double EvaluateStatement(const CPPNode* node);
  double EvaluateBinary(int op, double left, double right);

  // CPPStatementRunner
  bool RunStatement(const CPPNode* statement) override;
  bool IncludeMacroByName(const CString& name) override;

  // The block and the output.
  void AppendToBlock(const CString& text, bool notCounting) { m_block.Append(text, notCounting); }
  void ClearBlock() { m_block.Clear(); }
  // Writes a significant block and a line feed, advances the block number,
  // clears the block and requests a new section at the block limit.
  void WriteBlock();
  const CPPBlock& GetBlock() const { return m_block; }
  CPPOutput& GetOutput() { return m_output; }
  const CPPOutput& GetOutput() const { return m_output; }
  bool IsNewSectionRequested() const { return m_bNewSection; }
  void ClearNewSectionRequest() { m_bNewSection = false; }

  // Rounds after which a WHILE loop that has not ended is an error of its
  // rule: far more than any program needs, and a loop that never ends must
  // not hold the run for ever.
  static constexpr long kMaxWhileRounds = 1000000;

  // Kept rules run from a flat form of their statement trees (on by
  // default); off, they are walked node by node. The two give the same
  // outputs and messages; tests hold them to that.
  void SetFlatRules(bool on) { m_bFlatRules = on; }

  // State left by the last statement.
  bool IsStopRule() const { return m_bStopRule; }
  bool IsExit() const { return m_bExit; }
  double GetLastExpressionValue() const { return m_dLastValue; }
  const CString& GetRuleName() const { return m_strRuleName; }
  // Where the last syntax error was, for the commands that open the
  // definition there.
  const CPPParseStatus& GetErrorPlace() const { return m_errorPlace; }
  void ClearErrorPlace() { m_errorPlace = CPPParseStatus(); }

 private:
  struct KeptRule;
  struct FlatOp;
  class RuleRecorder;
  // The kept trees of the rule when they still fit its text and macros,
  // else newly parsed ones (which may say the text cannot be kept).
  KeptRule& KeepRule(const CString& name, const CString& text);
  bool IsCurrent(const KeptRule& rule, const CString& text);
  // `stamp`: the definition's, as ExecuteMacro read it.
  CPPParseStatus RunKeptRule(const KeptRule& rule, std::string_view name, uint64_t stamp);
  // The flat form: a stack machine's code, one value left per node.
  void CompileFlat(const CPPNode* node, std::vector<FlatOp>& code);
  void CompileFlatList(const CPPNode& node, std::vector<FlatOp>& code);
  void CompileFlatChain(const CPPNode& node, std::vector<FlatOp>& code);
  void CompileFlatChoice(const CPPNode& node, std::vector<FlatOp>& code);
  static size_t FlatDepth(const std::vector<FlatOp>& code);
  struct KeptRun;
  void RunFlatRule(const KeptRule& rule, const KeptRun& run);
  double OutputWord(const CPPNode& node, double value);
  double OutputWordFirst(const CPPNode& node, double value);
  double PutWord(const CPPNode& node, bool found, bool same, const CString& text);
  static double UnaryValue(int type, double value);

  CPostScan* PlacedScanner();
  void FailEndlessLoop();
  double EvaluateKeyword(const CPPNode& node);
  double EvaluateNumber(const CPPNode& node);
  double EvaluateText(const CPPNode& node);
  double EvaluateSymbol(const CPPNode& node);
  double EvaluateOperator(const CPPNode& node);
  double EvaluateChain(const CPPNode& node);
  double EvaluateList(const CPPNode& node);
  double EvaluateChoice(const CPPNode& node);
  double EvaluateSwitch(const CPPNode& node);
  double EvaluatePPString(const CPPNode& node);
  double EvaluateWordOutput(const CPPNode& node);
  double ReadVariable(const CPPNode& node);
  // Reports a variable or flag that the definition lacks; 0 is read.
  [[gnu::cold]] double FailUndefinedSymbol(UINT id, const CPPSymbol& symbol);
  double ReadFlag(const CPPNode& node, bool& found);
  int VariableOf(CPPSymbol& symbol);
  int FlagOf(CPPSymbol& symbol);
  void Fail(UINT id, const CString& insert, bool stopRule);
  void AppendGroupCode(const CPPNode& node);

  CPPInterpHost& m_host;
  CPPSymbolTable m_symbols;
  CPostScan* m_pScanner = nullptr;
  // A kept rule being run, whose scanner is made when first needed.
  struct KeptRun {
    // Made with a constructor: an aggregate's braces would clear the
    // scanner's whole room on every run.
    KeptRun(int size, std::string_view rule) : bufferSize(size), name(rule) {}
    int bufferSize;
    std::string_view name;
    std::optional<CPostScan> scanner;
  };
  KeptRun* m_pKeptRun = nullptr;
  // The place of the kept statement being run, not yet given to the
  // scanner (PlacedScanner does when a failure is to be reported).
  const CPostScanPlace* m_pStatementPlace = nullptr;
  CPPBlock m_block;
  CPPOutput m_output;
  CString m_strRuleName;
  CPPParseStatus m_errorPlace;
  bool m_bStopRule = false;
  bool m_bExit = false;
  bool m_bBlockVariable = false;  // the variable read last was BLOCK
  bool m_bNewSection = false;
  double m_dLastValue = 0.0;
  // The definition's stamp while a rule runs (GetDefinitionStamp).
  uint64_t m_nRuleStamp = 0;
  // The word text being output, kept so that its memory serves every word.
  CString m_strWordText;
  CString m_strLastWordText;
  // The nodes that operator chains and statement lists are walking, one
  // stack for all of them (each uses the part above where it began).
  std::vector<const CPPNode*> m_nodeStack;
  // The values of the flat form being run.
  std::vector<double> m_flatStack;
  bool m_bFlatRules = true;
  std::unordered_map<std::string, std::unique_ptr<KeptRule>> m_keptRules;
  // The last rules run, by their names: emptied whenever a kept rule goes.
  CPPRecentNames<const KeptRule*> m_recentRules;
};
