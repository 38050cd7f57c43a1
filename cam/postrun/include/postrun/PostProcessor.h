// CPostProcessor: the context of one post-processing run. It holds the
// output file and the NC block being built, runs the definition's rules for
// CL records, splits the output into numbered section files, sends
// subroutine bodies and a tool list to files of their own and, when the run
// ends, merges those files and makes the look-ahead and renumbering passes.
//
// CL records reach it through IClPostContext; the rule interpreter through
// CPPInterpHost (its model part is CPPModelHost). The definition a run is
// started with is owned by the context and is the program's current
// definition until Finish.
#pragma once

#include <memory>
#include <vector>

#include "core/CObject.h"
#include "core/CString.h"
#include "model/ClPostContext.h"
#include "post/PPInterp.h"
#include "post/PPInterpModelHost.h"

class CPPRdata;
class CTempFolder;

// One subroutine of the run. m_strFile is the private file its body goes to
// while the definition places subroutines apart; empty until then.
class CSubroutineData : public CObject {
 public:
  CSubroutineData(const CString& name, int number) : m_strName(name), m_nNumber(number) {}

  CString m_strName;
  CString m_strFile;
  int m_nNumber = 0;
  int m_nStartBlock = -1;  // unset until the CL records set them
  int m_nEndBlock = -1;
};

// A numbered text that PPSTRING reads.
struct strPPRSTRINGS {
  int nNumber = 0;
  CString strText;
};

// What a run starts with besides the definition.
struct PostRunSettings {
  CString outputFile;   // the main NC file, created
  CString toolFile;     // TOOLFILE START switches to it; "" gives <output>.tools
  CString postName;     // $post
  CString sourcePath;   // $cncpath, $cncname
  CString partNumber;   // $partno
  int machineKind = -1; // 1 milling, 2 turning, 3 wire EDM
  bool listing = false; // CL records write their listing lines
  double arcTolerance = 0.0;  // one in (0, 1] overrides the CL data's
};

class CPostProcessor : public CObject, public CPPModelHost, public IClPostContext {
 public:
  CPostProcessor();
  ~CPostProcessor() override;
  CPostProcessor(const CPostProcessor&) = delete;
  CPostProcessor& operator=(const CPostProcessor&) = delete;

  // Starts a run: the definition becomes the current one (owned), the
  // symbol table is prepared, the texts, names and machine kind are taken
  // and the output file is created. A run still open is finished first.
  // False when the output cannot be created (reported; nothing is kept).
  bool StartRun(std::unique_ptr<CPPRdata> definition, const PostRunSettings& settings);

  // Ends the run: RENUMBER rule, output closed, subroutine and tool files
  // merged (a split output takes them before its first or after its last
  // section), look-ahead and renumbering passes over an output that is not
  // split, definition and subroutine records dropped. A second call finds
  // nothing to do. False when the output is known to be incomplete (a
  // write or merge failed) or the run was stopped (the abort flag); the
  // program then keeps its name only when it ended well, and an earlier
  // program of that name stays as it was otherwise.
  bool Finish();

  // --- rules
  CPPParseStatus ExecuteMacro(const CString& name) { return m_interp.ExecuteMacro(name); }
  bool RunMacro(const char* name) override;

  // --- sections
  bool NextSection();
  int GetSectionCount() const { return m_nSectionCount; }
  // The path of section n of the output (while unsplit, the file the
  // program is written to until the run ends).
  CString GetSectionPath(int n) const;
  // A file name completed from the output's folder, name and extension;
  // false when neither the name nor the output gives a name and extension.
  bool MakeOutputPath(const CString& name, CString& path) const;

  // --- the interpreter's run services
  bool OpenNamedOutput(const CString& name, bool create) override;
  bool ResumeOutput() override;
  bool OpenToolFile() override;
  CString GetOutputFileName() override { return m_strOutputFile; }
  CString GetToolFileName() override { return m_strToolFile; }
  CString GetRunText(PPRunText which) override;
  CString GetPPString(int number) override;
  void AddPPString(int number, const CString& text);

  // --- IClPostContext
  void SetPostVariableConverted(int n, double value) override;
  double GetOutputValue(int n) override;
  void SetVariableFromOutput(int n, double value) override;
  bool IsPostMacroDefined(const char* name) override;
  int GetPostCycleMode(int index) override;
  int GetPostOutputUnits() override;
  int GetPostSubroutinePlacement() override;
  int GetPostToolFilePlacement() override;
  double GetArcTolerance() override { return m_dArcTolerance; }
  void SetFormatSelector(int selector) override { m_nFormatSelector = selector; }
  void SetText(const CString& text) override { m_strText = text; }
  bool IsDefinitionLoaded() override;
  void SetRunText(ClRunText which, const CString& text) override;
  void SetToolIndex(int index) override { m_nToolIndex = index; }
  bool IsListingOn() override { return m_bListing; }
  void WriteListingLine(const CString& line) override;
  bool AddSubroutine(const CString& name, int number) override;
  bool StartSubroutineFile(const CString& name, int number) override;
  int GetSubroutineStartBlock(int number) override;
  int GetSubroutineEndBlock(int number) override;
  void SetSubroutineStartBlock(int number, int block) override;
  void SetSubroutineEndBlock(int number, int block) override;
  void SetRotaryAxisAngle() override;
  void RoundArcPoints(C3dArc& arc) override;

  // --- state for callers and tests
  CPPInterpreter& GetInterpreter() { return m_interp; }
  const CString& GetText() const { return m_strText; }
  int GetToolIndex() const { return m_nToolIndex; }
  const std::vector<std::unique_ptr<CSubroutineData>>& GetSubroutines() const { return m_subroutines; }
  bool IsRunOpen() const { return m_definition != nullptr; }

  bool m_bListing = false;
  double m_dArcTolerance = 0.0;

 private:
  CSubroutineData* FindSubroutine(int number);
  // Makes `path` the output; a failure is reported and ends the run.
  bool SwitchOutput(const CString& path, bool create);
  bool FailRun(const CString& path, int cause);
  void MergeAroundOutput(std::vector<CString> files, bool before);
  void MergeSubroutineFiles(int placement);
  void MergeToolFile(int placement);
  void DropRunState();

  CPPInterpreter m_interp;
  std::unique_ptr<CPPRdata> m_definition;
  std::unique_ptr<CTempFolder> m_subroutineFolder;
  std::vector<std::unique_ptr<CSubroutineData>> m_subroutines;
  std::vector<strPPRSTRINGS> m_ppStrings;
  CString m_strText;
  CString m_strSourcePath;
  CString m_strPostName;
  CString m_strRunTexts[CLTEXT_COUNT];
  CString m_strOutputFile;
  CString m_strToolFile;
  // The file the unsplit program is written to until the run ends well.
  CString m_strWorkFile;
  bool m_bToolFileMade = false;
  int m_nSectionCount = 0;
  int m_nToolIndex = 0;
  bool m_bOutputIncomplete = false;
  bool m_bFinishing = false;
};

// The process-wide run context that the rules' built-ins and the CL
// records of the program post through.
CPostProcessor& GetPostProcessor();
