// A post-processor run that records what the records ask of it: the rules
// run, the listing lines, the messages and the subroutine calls. The
// definition is a set of rule names and a few answers the test sets.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "wedm/model/PostTables.h"
#include "wedm/model/WirePostRun.h"

namespace wedm::testing {

// Answers with fixed or test-set values and keeps what it was told. Variables, flags and the
// origin switch are not its own but go to the shared tables, so two objects alive at once see the
// same values, and creating the second one resets the variables and flags under the first.
class CRecordingWirePost : public IWirePostRun {
 public:
  // A rule missing here is neither reported as defined nor recorded when run, so tests steer the
  // fallback between rules through this set.
  std::set<std::string> definedRules;
  std::vector<std::string> rules;     // in the order run
  std::vector<std::string> listing;   // lines written
  std::vector<PPMessage> messages;
  std::vector<std::string> events;    // subroutine and file calls
  std::vector<std::string> blocks;    // NC blocks written
  CString ruleName = "TEST";
  int cycleMode[26] = {};
  int definitionOption = 0;
  int subroutinePlacement = 0;
  int toolFilePlacement = 0;
  bool listingOn = true;
  bool inchFormats = false;
  bool aborted = false;
  CString jobText;
  std::map<int, int> startBlocks, endBlocks;

  CRecordingWirePost() {
    // Both tables outlive the object, so without these calls a run would begin with the values an
    // earlier one left.
    ResetPostVariables();
    ResetPostFlags();
  }

  // IWirePostRun
  void RunRule(const CString& name) override {
    if (IsPostRuleDefined(name)) rules.emplace_back(name.GetString());
  }
  bool IsPostRuleDefined(const CString& name) override { return definedRules.count(name.GetString()) != 0; }
  // Modes outside 0 to 25 read as 0, like a mode no test has set.
  int GetPostCycleMode(int index) override { return index >= 0 && index < 26 ? cycleMode[index] : 0; }
  int GetPostDefinitionOption() override { return definitionOption; }
  int GetSubroutinePlacement() override { return subroutinePlacement; }
  int GetToolFilePlacement() override { return toolFilePlacement; }
  void SetScaleSwitch(bool) override {}
  // Switches only the XY origin in the shared conversion; addOriginZ keeps its value.
  void SetOriginSwitch(bool on) override { GetPostConversion().addOriginXY = on; }
  bool IsListingOn() override { return listingOn; }
  void WriteListing(const CString& line) override { listing.emplace_back(line.GetString()); }
  void SetInchFormats(bool inch) override { inchFormats = inch; }
  void SetJobText(const CString& text) override { jobText = text; }
  void AddSubroutine(const CString& name, int number) override {
    // Events are plain text that tests compare whole, as in define HOLE 1.
    events.push_back("define " + std::string(name.GetString()) + " " + std::to_string(number));
  }
  bool BeginSubroutineFile(const CString& name, int) override {
    events.push_back("file " + std::string(name.GetString()));
    return true;
  }
  void SetSubroutineStartBlock(int number, int block) override { startBlocks[number] = block; }
  void SetSubroutineEndBlock(int number, int block) override { endBlocks[number] = block; }
  int GetSubroutineStartBlock(int number) override {
    auto it = startBlocks.find(number);
    // -1 stands for a subroutine with no block noted; find is used so that asking does not add an
    // entry.
    return it == startBlocks.end() ? -1 : it->second;
  }
  int GetSubroutineEndBlock(int number) override {
    auto it = endBlocks.find(number);
    return it == endBlocks.end() ? -1 : it->second;
  }
  // Only notes the request; nothing in this class stops taking calls afterwards.
  void SetAbort() override { aborted = true; }
  void WriteBlockLine(const CString& line) override { blocks.emplace_back(line.GetString()); }
  CString GetRuleName() override { return ruleName; }

  // CPPInterpHost
  bool FindRule(const CString&, CString&) override { return false; }
  bool FindMacro(const CString&, CString&) override { return false; }
  int GetScannerBufferSize() override { return 4096; }
  int SelectGroupMember(const CString&) override { return -1; }
  // Builds the word's text with four decimals and hands back the text before it: X with 1.5 and
  // then 2 gives X1.5000 with an empty last, then X2.0000 with last X1.5000. An unnamed word is
  // refused.
  bool FormatWordOutput(const CString& name, double value, CString& text, CString& last) override {
    if (name.IsEmpty()) return false;
    text = CString::Formatted("%s%.4f", name.GetString(), value);
    last = lastOutput[name.GetString()];
    // Stored after last is read, or last would equal the new text.
    lastOutput[name.GetString()] = text;
    return true;
  }
  void LinkWord(const CString&, const CString&) override {}
  void UnlinkAllWords() override {}
  void ResetWord(const CString& name) override { lastOutput.erase(name.GetString()); }
  void ResetGroup(const CString&) override {}
  void ResetAllGroups() override {}
  void ResetAllWords() override { lastOutput.clear(); }
  int LookupVariable(const CString& name) override { return LookupPostReal(name.GetString()); }
  // Output values pass through origin, scale and unit conversion in both directions; GetPostReal
  // would give the stored number instead.
  double GetOutputValue(int index) override { return GetPostRealConverted(index); }
  void SetVariableFromOutput(int index, double value) override { SetPostRealConverted(index, value); }
  int LookupFlag(const CString& name) override { return LookupPostFlag(name.GetString()); }
  int GetFlag(int index) override { return GetPostFlag(index); }
  void SetFlag(int index, int value) override { SetPostFlag(index, value); }
  // The qualifier is needed: the bare name would find this member and call itself without end.
  void AdvanceBlockNumber() override { wedm::AdvanceBlockNumber(); }
  bool IsBlockLimitReached() override { return false; }
  bool OpenNamedOutput(const CString& name, bool) override {
    events.push_back("open " + std::string(name.GetString()));
    return true;
  }
  bool ResumeOutput() override {
    events.push_back("resume");
    return true;
  }
  bool OpenToolFile() override {
    events.push_back("toolfile");
    return true;
  }
  CString GetOutputFileName() override { return "out.nc"; }
  CString GetToolFileName() override { return "tool.nc"; }
  CString GetRunText(PPRunText) override { return jobText; }
  CString GetPPString(int) override { return CString(); }
  void ShowMessage(const PPMessage& message) override { messages.push_back(message); }

  // Previous text by word name; ResetWord and ResetAllWords forget it, so the next output gets an
  // empty last.
  std::map<std::string, std::string> lastOutput;
};

}  // namespace wedm::testing
