// What a CL record needs of the post-processor while it is posted: the
// numbered variables and flags, the rules of the loaded definition, the
// listing, the subroutine table and files and a few geometric services.
// The post-processor's run context implements it; CClRecordingPostContext
// (ClRecordingPostContext.h) records the calls for tests.
//
// Variable and flag numbers are the PPV_ and PPF_ constants of
// post/PPVariables.h: a record addresses the row whose name it means.
#pragma once

#include "core/CString.h"
#include "post/PPVariables.h"

class C3dArc;
class C3dPoint;

// Texts of the run besides the current text.
enum ClRunText : int {
  CLTEXT_PARTNUMBER,   // the program's part number
  CLTEXT_MACRONAME,    // the name text of the rule the record prepares
  CLTEXT_TOOLNAME,     // the name of the tool in a tool picture
  CLTEXT_TOOLDRAWING,  // the drawing of the tool in a tool picture
  CLTEXT_COUNT
};

class IClPostContext {
 public:
  virtual ~IClPostContext() = default;
  IClPostContext(const IClPostContext&) = delete;
  IClPostContext& operator=(const IClPostContext&) = delete;

  // --- variables and flags
  // Raw values, as the records store them, in the tables the context
  // answers from (SetTables): read and written straight, for every record
  // sets dozens of them. A row out of the tables reads 0 and takes nothing.
  double GetPostVariable(int n) const {
    return static_cast<unsigned>(n) < PPV_COUNT ? m_pVariables[n] : 0.0;
  }
  void SetPostVariable(int n, double value) {
    if (static_cast<unsigned>(n) < PPV_COUNT) m_pVariables[n] = value;
  }
  int GetPostFlag(int n) const { return static_cast<unsigned>(n) < PPF_COUNT ? m_pFlags[n] : 0; }
  void SetPostFlag(int n, int value) {
    if (static_cast<unsigned>(n) < PPF_COUNT) m_pFlags[n] = PostFlagValue(n, value);
  }
  // A CL value stored after the conversions of the variable's kind.
  virtual void SetPostVariableConverted(int n, double value) = 0;
  // The value as the output sees it, and its reverse.
  virtual double GetOutputValue(int n) = 0;
  virtual void SetVariableFromOutput(int n, double value) = 0;

  // --- rules of the loaded definition
  // Runs the rule of that name (nothing when the definition has none);
  // false when the run is to stop.
  virtual bool RunMacro(const char* name) = 0;
  virtual bool IsPostMacroDefined(const char* name) = 0;
  // Entry of the cycle-mode table, 0 outside it or without a definition.
  virtual int GetPostCycleMode(int index) = 0;
  virtual int GetPostOutputUnits() = 0;          // 0 as the program, 1 mm, 2 inch
  virtual int GetPostSubroutinePlacement() = 0;  // 1 in place, 2 and 3 in files
  virtual int GetPostToolFilePlacement() = 0;
  // The run's arc tolerance; one in (0, 1] overrides the CL data's.
  virtual double GetArcTolerance() = 0;
  // 0 metric word formats, other values inch formats.
  virtual void SetFormatSelector(int selector) = 0;
  // The current text that the rules read back.
  virtual void SetText(const CString& text) = 0;
  // Whether a definition is loaded: a run without one posts no subroutine
  // body and runs no call.
  virtual bool IsDefinitionLoaded() = 0;
  // Further texts of the run that the rules read back.
  virtual void SetRunText(ClRunText which, const CString& text) = 0;
  // The tool whose picture the following image records carry.
  virtual void SetToolIndex(int index) = 0;

  // --- listing
  // The listing gate: records write listing lines only while it is set.
  virtual bool IsListingOn() = 0;
  virtual void WriteListingLine(const CString& line) = 0;

  // --- subroutines
  virtual bool AddSubroutine(const CString& name, int number) = 0;
  virtual bool StartSubroutineFile(const CString& name, int number) = 0;
  virtual bool ResumeOutput() = 0;
  virtual int GetSubroutineStartBlock(int number) = 0;
  virtual int GetSubroutineEndBlock(int number) = 0;
  virtual void SetSubroutineStartBlock(int number, int block) = 0;
  virtual void SetSubroutineEndBlock(int number, int block) = 0;

  // --- geometric services
  // Recomputes the rotary-axis angle from the position variables.
  virtual void SetRotaryAxisAngle() = 0;
  // Rounds an arc's points to the output precision when the definition asks.
  virtual void RoundArcPoints(C3dArc& arc) = 0;

  // --- saved position sets, raw: turret 0, 1 or 2 (any other does nothing)
  void SetOldPoint(const C3dPoint& p, int turret);
  void GetOldPoint(C3dPoint& p, int turret);
  void SetSafePosition(const C3dPoint& p, int turret);
  void GetSafePosition(C3dPoint& p, int turret);
  void SetToolLoadPoint(const C3dPoint& p, int turret);
  void GetToolLoadPoint(C3dPoint& p, int turret);
  // The position variables X, Y, Z.
  void SetPosition(const C3dPoint& p);
  C3dPoint GetPosition();

 private:
  void StoreSet(const C3dPoint& p, int turret, int xRow, int yRow, int zRow);
  void LoadSet(C3dPoint& p, int turret, int xRow, int yRow, int zRow);

 protected:
  IClPostContext() = default;
  // PPV_COUNT variables and PPF_COUNT flags, which outlive the context's use.
  void SetTables(double* variables, int* flags) {
    m_pVariables = variables;
    m_pFlags = flags;
  }

 private:
  double* m_pVariables = nullptr;
  int* m_pFlags = nullptr;
};
