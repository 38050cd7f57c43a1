// A post-processor context that keeps its own variables and flags (at their
// start-up values), answers from settable tables and records every call
// that produces output, so that tests can post CL records without a
// definition or output files.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "model/ClPostContext.h"

class CClRecordingPostContext : public IClPostContext {
 public:
  // One macro run with the variables and flags as they were at that moment.
  struct MacroRun {
    std::string name;
    std::vector<double> variables;
    std::vector<int> flags;
  };

  CClRecordingPostContext();

  // --- what the test sets up
  bool m_bListing = true;
  double m_dArcTolerance = 0.0;
  int m_nOutputUnits = 0;
  int m_nSubroutinePlacement = 0;
  int m_nToolFilePlacement = 0;
  int m_nCycleModes[26] = {};
  std::set<std::string> m_definedMacros;  // compared ignoring case

  // --- what the records did
  // Every event in order: "MACRO <name>", "LIST <line>", "TEXT <text>",
  // "ROTARY", "ROUNDARC", "SUBFILE <name> <number>", "RESUME",
  // "SUBROUTINE <name> <number>", "FORMAT <selector>".
  std::vector<std::string> m_events;
  std::vector<MacroRun> m_macros;
  std::vector<std::string> m_listing;
  int m_nFormatSelector = 0;
  CString m_strText;
  bool m_bDefinitionLoaded = true;
  CString m_strRunTexts[CLTEXT_COUNT];
  int m_nToolIndex = 0;

  // The names of the macros run, in order.
  std::vector<std::string> MacroNames() const;
  void ClearRecord();

  void SetPostVariableConverted(int n, double value) override { SetPostVariable(n, value); }
  double GetOutputValue(int n) override { return GetPostVariable(n); }
  void SetVariableFromOutput(int n, double value) override { SetPostVariable(n, value); }

  bool RunMacro(const char* name) override;
  bool IsPostMacroDefined(const char* name) override;
  int GetPostCycleMode(int index) override;
  int GetPostOutputUnits() override { return m_nOutputUnits; }
  int GetPostSubroutinePlacement() override { return m_nSubroutinePlacement; }
  int GetPostToolFilePlacement() override { return m_nToolFilePlacement; }
  double GetArcTolerance() override { return m_dArcTolerance; }
  void SetFormatSelector(int selector) override;
  void SetText(const CString& text) override;
  bool IsDefinitionLoaded() override { return m_bDefinitionLoaded; }
  void SetRunText(ClRunText which, const CString& text) override {
    if (which >= 0 && which < CLTEXT_COUNT) m_strRunTexts[which] = text;
  }
  void SetToolIndex(int index) override { m_nToolIndex = index; }

  bool IsListingOn() override { return m_bListing; }
  void WriteListingLine(const CString& line) override;

  bool AddSubroutine(const CString& name, int number) override;
  bool StartSubroutineFile(const CString& name, int number) override;
  bool ResumeOutput() override;
  int GetSubroutineStartBlock(int number) override;
  int GetSubroutineEndBlock(int number) override;
  void SetSubroutineStartBlock(int number, int block) override;
  void SetSubroutineEndBlock(int number, int block) override;

  void SetRotaryAxisAngle() override { m_events.push_back("ROTARY"); }
  void RoundArcPoints(C3dArc& /*arc*/) override { m_events.push_back("ROUNDARC"); }

 private:
  struct Subroutine {
    CString name;
    int number;
    int start;
    int end;
  };
  Subroutine* FindSubroutine(int number);

  std::vector<double> m_variables;
  std::vector<int> m_flags;
  std::vector<Subroutine> m_subroutines;
};
