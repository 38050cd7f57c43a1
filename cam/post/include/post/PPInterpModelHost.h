// The interpreter's services from the post-processor model: the current
// definition's rules, macros, words and groups, the predefined variables
// and flags, and messages shown through the program's message helpers.
// The run context derives from it and adds the run's files and texts.
#pragma once

#include "post/PPInterp.h"

class CPPModelHost : public CPPInterpHost {
 public:
  // Registers the rule language's messages on first use.
  CPPModelHost();

  // 0: words use format 1 (metric); any other value format 2 (inch).
  int m_nFormatSelector = 0;
  // The kind of machine of the run (PPConvert.h); decides the origin and
  // offsets a rule's SET undoes.
  int m_nMachineKind = -1;

  void ShowMessage(const PPMessage& message) override;

  bool FindRule(const CString& name, CString& text) override;
  bool FindMacro(const CString& name, CString& text) override;
  int GetScannerBufferSize() override;
  uint64_t GetDefinitionStamp() override;
  int SelectGroupMember(const CString& code) override;
  int GroupOfCode(const CString& code) override;
  int SelectGroupMemberAt(int place, const CString& code) override;
  bool FormatWordOutput(const CString& name, double value, CString& text, CString& lastOutput) override;
  int FindWordSlot(const CString& name) override;
  bool FormatWordOutputAt(int slot, double value, uint64_t stamp, const CString*& text, bool& same) override;
  void LinkWord(const CString& from, const CString& to) override;
  void UnlinkAllWords() override;
  void ResetWord(const CString& name) override;
  void ResetGroup(const CString& name) override;
  void ResetAllGroups() override;
  void ResetAllWords() override;

  int LookupVariable(const CString& name) override;
  double GetOutputValue(int index) override;
  void SetVariableFromOutput(int index, double value) override;
  int LookupFlag(const CString& name) override;
  int GetFlag(int index) override;
  void SetFlag(int index, int value) override;
  void AdvanceBlockNumber() override;
  bool IsBlockLimitReached() override;
};

// Adds the rule language's messages to the program's string table (the
// first model host does it; adding them again is harmless).
void RegisterPPMessages();
