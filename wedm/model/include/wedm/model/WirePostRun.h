// The wire-EDM post-processor run as the CL records see it: the rule
// language's host (definition, words, files, messages) and the calls the
// records make of the run (rules, listing, subroutines, switches).
#pragma once

#include "core/CString.h"
#include "post/PPInterp.h"

namespace wedm {

// Message ids of the records' own failures.
enum : UINT {
  WEDM_MSG_SELF_CALL = 33290,  // Subroutine "%1" may not call itself
};

// The text of a record message with %1 still in place; "" for another id.
const char* GetWireMessageText(UINT id);

class IWirePostRun : public CPPInterpHost {
 public:
  // Runs the definition's rule of that name; a missing rule runs nothing.
  virtual void RunRule(const CString& name) = 0;
  // A definition is loaded and has the rule (case ignored).
  virtual bool IsPostRuleDefined(const CString& name) = 0;
  // The definition's cycle mode 0-25; 0 otherwise or with no definition.
  virtual int GetPostCycleMode(int index) = 0;
  // 0 none, 1 metric, 2 inch output.
  virtual int GetPostDefinitionOption() = 0;
  // Subroutine mode: 0 expanded at each call, 1 in the main output, 2 or 3
  // in a file of their own.
  virtual int GetSubroutinePlacement() = 0;
  virtual int GetToolFilePlacement() = 0;
  // Whether the definition scales axes and adds the origin.
  virtual void SetScaleSwitch(bool on) = 0;
  virtual void SetOriginSwitch(bool on) = 0;
  // The listing: lines are written only while the switch is on.
  virtual bool IsListingOn() = 0;
  virtual void WriteListing(const CString& line) = 0;
  // Selects the words' inch formats (true) or metric ones.
  virtual void SetInchFormats(bool inch) = 0;
  virtual void SetJobText(const CString& text) = 0;
  virtual void AddSubroutine(const CString& name, int number) = 0;
  virtual bool BeginSubroutineFile(const CString& name, int number) = 0;
  virtual void SetSubroutineStartBlock(int number, int block) = 0;
  virtual void SetSubroutineEndBlock(int number, int block) = 0;
  // -1 for a subroutine the run does not know.
  virtual int GetSubroutineStartBlock(int number) = 0;
  virtual int GetSubroutineEndBlock(int number) = 0;
  // Asks the run to stop after the current record.
  virtual void SetAbort() = 0;
  // Writes one finished NC block (a line feed follows) to the current output.
  virtual void WriteBlockLine(const CString& line) = 0;
  // The rule being run, "" outside a rule.
  virtual CString GetRuleName() = 0;
};

}  // namespace wedm
