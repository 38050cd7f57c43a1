// Shared fixture of the rule-language tests: a current definition built in
// memory, the process-wide variable and flag tables at their start-up
// values, an interpreter writing into memory and a host that records the
// messages it is asked to show and the files a rule asks for.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/AbortFlag.h"
#include "core/CString.h"
#include "post/PPInterpModelHost.h"
#include "post/PPRdata.h"

class CPPTestHost : public CPPModelHost {
 public:
  void ShowMessage(const PPMessage& message) override { messages.push_back(FormatPPMessage(message)); }

  // A file name holding "missing/" cannot be opened.
  bool OpenNamedOutput(const CString& name, bool create) override {
    files.push_back(CString(create ? "create " : "append ") + name);
    return name.Find("missing/") < 0;
  }
  bool ResumeOutput() override {
    files.push_back("resume");
    return !failResume;
  }
  bool OpenToolFile() override {
    files.push_back("toolfile");
    return !failToolFile;
  }
  CString GetOutputFileName() override { return "/nc/out.nc"; }
  CString GetToolFileName() override { return "/nc/tools.tl"; }
  CString GetRunText(PPRunText which) override { return texts[which]; }
  CString GetPPString(int number) override {
    auto it = ppStrings.find(number);
    return it == ppStrings.end() ? CString() : it->second;
  }

  std::vector<CString> messages;
  std::vector<CString> files;
  std::map<int, CString> texts;
  std::map<int, CString> ppStrings;
  bool failResume = false;
  bool failToolFile = false;
};

// One run of the rule language against a fresh definition and fresh tables.
class CPPTestRun {
 public:
  CPPTestRun();
  ~CPPTestRun();

  void AddRule(const char* name, const char* text);
  void AddMacro(const char* name, const char* text);
  void AddWord(const char* name, const char* format1, const char* format2);
  void AddGroup(const char* name, const char* members);

  // Runs the rule through the interpreter; the parse result.
  int Run(const char* name);
  const CString& Output() const { return interp.GetOutput().GetMemoryText(); }

  CPPRdata definition;
  CPPTestHost host;
  CPPInterpreter interp{host};
};
