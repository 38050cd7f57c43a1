#include "postrun/PostProcessor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/AbortFlag.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/SafeSave.h"
#include "core/TempFile.h"
#include "norvat/Folder.h"
#include "post/PPConvert.h"
#include "post/PPRdata.h"
#include "post/PPVariables.h"
#include "postrun/PostPasses.h"
#include "quadrel/C3dArc.h"

namespace {

int LastFileCause() { return CFileException::OsErrorToException(errno); }

bool IsFile(const CString& path) { return CFolder::Exists(path) == CFolder::IsFile; }

// Copies one file to the end of `out`, a line feed added after a last line
// that has none. False when it cannot be opened or read.
bool AppendFileTo(CFile& out, const CString& path, int& cause) {
  CFile in;
  CFileException error;
  if (!in.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    cause = error.m_cause;
    return false;
  }
  char buffer[65536];
  char last = '\n';
  for (UINT n; (n = in.Read(buffer, sizeof buffer)) > 0;) {
    out.Write(buffer, n);
    last = buffer[n - 1];
  }
  if (last != '\n') out.Write("\n", 1);
  return true;
}

// Writes the parts in order into `target` through a temporary file renamed
// over it. A part that cannot be opened is reported and left out; the parts
// that went in are handed back in `merged`.
bool MergeInto(const CString& target, const std::vector<CString>& parts, std::vector<CString>& merged) {
  merged.clear();
  try {
    SafeSave(target, [&](CFile& out) {
      merged.clear();
      for (const CString& part : parts) {
        int cause = 0;
        if (AppendFileTo(out, part, cause)) {
          merged.push_back(part);
        } else {
          ReportFileException(cause, part, TRUE);
        }
      }
    });
    return true;
  } catch (CFileException& e) {
    ReportFileException(e.m_cause, target, TRUE);
  } catch (CException&) {
    ReportFileException(CFileException::genericException, target, TRUE);
  }
  merged.clear();
  return false;
}

// Creates a new empty file of the subroutine in the private folder, named
// from its number; a second file of one number gets a further index.
CString CreateSubroutineFile(const CString& folder, int number, int& cause) {
  for (int k = 1; k < 1000; ++k) {
    const CString name = k == 1 ? CString::Formatted("%d.SBR", number) : CString::Formatted("%d_%d.SBR", number, k);
    const CString path = CFolder::MakePathName(folder, name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) {
      cause = LastFileCause();
      return CString();
    }
  }
  cause = CFileException::genericException;
  return CString();
}

}  // namespace

// The records set the run's own tables, which the rules read.
CPostProcessor::CPostProcessor() : m_interp(*this) {
  SetTables(g_PostVariableTables.variables, g_PostVariableTables.flags);
}

CPostProcessor::~CPostProcessor() {
  m_interp.GetOutput().Close();
  DropRunState();
}

CPostProcessor& GetPostProcessor() {
  static CPostProcessor context;
  return context;
}

bool CPostProcessor::StartRun(std::unique_ptr<CPPRdata> definition, const PostRunSettings& settings) {
  if (IsRunOpen() || m_interp.GetOutput().IsOpen()) Finish();
  ResetPostTables();
  m_definition = std::move(definition);
  // The definition stays as it is for the run: its names are looked up
  // through an index.
  if (m_definition) m_definition->IndexNames();
  SetCurrentPostDefinition(m_definition.get());
  m_interp.PrepareSymbols();
  m_interp.ClearBlock();
  m_interp.ClearNewSectionRequest();
  m_interp.ClearErrorPlace();
  // A rule that stopped or ran EXIT in the last run must not make the
  // first records of this one fail: no statement is evaluated for a rule
  // the definition lacks, so its flags would last.
  m_interp.RunStatement(nullptr);
  m_strText.Empty();
  for (CString& text : m_strRunTexts) text.Empty();
  m_strRunTexts[CLTEXT_PARTNUMBER] = settings.partNumber;
  m_strPostName = settings.postName;
  m_strSourcePath = settings.sourcePath;
  m_strOutputFile = settings.outputFile;
  m_strToolFile = settings.toolFile;
  if (m_strToolFile.IsEmpty()) {
    m_strToolFile = m_strOutputFile;
    CFolder::SetExtension(m_strToolFile, "tools");
    if (m_strToolFile == m_strOutputFile) m_strToolFile += ".tools";
  }
  // The tool list is an output of this run: TOOLFILE START appends, so an
  // older list must not be carried into it.
  if (m_strToolFile != m_strOutputFile && IsFile(m_strToolFile)) CFolder::Remove(m_strToolFile);
  m_nMachineKind = settings.machineKind;
  // The records ask the machine-type flag which machine they post for; the
  // program's MACHINE record, when it has one, sets it again.
  if (settings.machineKind > 0) ::SetPostFlag(PPF_MACHINETYPE, settings.machineKind);
  m_nFormatSelector = 0;
  m_bListing = settings.listing;
  m_dArcTolerance = settings.arcTolerance;
  m_nSectionCount = 0;
  m_nToolIndex = 0;
  m_bOutputIncomplete = false;
  m_bToolFileMade = false;
  // The program goes to a file of its own beside the output and takes the
  // output's name only when the run ends well: a failed or stopped run
  // leaves the last program as it was.
  try {
    m_strWorkFile = BeginPendingSave(m_strOutputFile);
  } catch (const CFileException& e) {
    ReportFileException(e.m_cause, m_strOutputFile, TRUE);
    DropRunState();
    return false;
  }
  if (m_interp.GetOutput().OpenFile(m_strWorkFile, true)) return true;
  ReportFileException(LastFileCause(), m_strOutputFile, TRUE);
  DropRunState();
  return false;
}

bool CPostProcessor::RunMacro(const char* name) {
  // A syntax error has been shown and has set the abort flag; its place
  // stays with the interpreter.
  static_cast<void>(m_interp.ExecuteMacro(name ? name : ""));
  if (m_interp.IsExit()) return false;
  if (m_interp.IsStopRule()) {
    g_AbortFlag = true;
    return false;
  }
  if (m_interp.IsNewSectionRequested()) {
    if (IsRunOpen() && !m_bFinishing) NextSection();
    m_interp.ClearNewSectionRequest();
  }
  return true;
}

CString CPostProcessor::GetSectionPath(int n) const {
  if (m_nSectionCount == 0 || n <= 0) return m_strWorkFile.IsEmpty() ? m_strOutputFile : m_strWorkFile;
  CString path = m_strOutputFile;
  CFolder::SetIndex(path, n);
  return path;
}

bool CPostProcessor::NextSection() {
  static_cast<void>(m_interp.ExecuteMacro("ENDSEC"));
  CPPOutput& out = m_interp.GetOutput();
  out.Close();
  if (out.HasWriteFailed()) m_bOutputIncomplete = true;
  ::SetPostVariable(PPV_BLOCKCNT, 0.0);
  if (m_nSectionCount == 0) {
    m_nSectionCount = 1;
    const CString first = GetSectionPath(1);
    if (!CFolder::Rename(m_strWorkFile, first)) {
      m_nSectionCount = 0;
      return FailRun(first, LastFileCause());
    }
    m_strWorkFile.Empty();  // the sections carry their own names
  }
  ++m_nSectionCount;
  if (!SwitchOutput(GetSectionPath(m_nSectionCount), true)) return false;
  static_cast<void>(m_interp.ExecuteMacro("NEWSEC"));
  return true;
}

bool CPostProcessor::MakeOutputPath(const CString& name, CString& path) const {
  CString file = CFolder::GetName(name);
  CString extension = CFolder::GetExtension(name);
  if (file.IsEmpty()) file = CFolder::GetName(m_strOutputFile);
  if (extension.IsEmpty()) extension = CFolder::GetExtension(m_strOutputFile);
  if (file.IsEmpty() || extension.IsEmpty()) return false;
  path = CFolder::MakePathName(CFolder::GetParentFolder(m_strOutputFile), file + extension);
  return true;
}

bool CPostProcessor::SwitchOutput(const CString& path, bool create) {
  CPPOutput& out = m_interp.GetOutput();
  out.Close();
  if (out.HasWriteFailed()) m_bOutputIncomplete = true;
  if (out.OpenFile(path, create)) return true;
  return FailRun(path, LastFileCause());
}

bool CPostProcessor::FailRun(const CString& path, int cause) {
  ReportFileException(cause, path, TRUE);
  m_bOutputIncomplete = true;
  m_interp.GetOutput().Close();
  Finish();
  return false;
}

bool CPostProcessor::OpenNamedOutput(const CString& name, bool create) {
  CString path;
  if (!MakeOutputPath(name, path)) return false;
  return SwitchOutput(path, create);
}

bool CPostProcessor::ResumeOutput() { return SwitchOutput(GetSectionPath(m_nSectionCount), false); }

bool CPostProcessor::OpenToolFile() {
  if (m_strToolFile == m_strOutputFile) return SwitchOutput(GetSectionPath(m_nSectionCount), false);
  // The tool list is made afresh by the run, and never through a symbolic
  // link that someone put in its place.
  const std::string native = CFile::ToNativePath(m_strToolFile);
  if (!m_bToolFileMade) ::unlink(native.c_str());
  const int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (m_bToolFileMade ? O_APPEND : O_CREAT | O_EXCL);
  const int fd = ::open(native.c_str(), flags, 0666);
  CPPOutput& out = m_interp.GetOutput();
  out.Close();
  if (out.HasWriteFailed()) m_bOutputIncomplete = true;
  if (fd < 0) return FailRun(m_strToolFile, LastFileCause());
  m_bToolFileMade = true;
  if (out.OpenDescriptor(fd, m_strToolFile)) return true;
  return FailRun(m_strToolFile, LastFileCause());
}

CString CPostProcessor::GetRunText(PPRunText which) {
  switch (which) {
    case PPTEXT_CURRENT: return m_strText;
    case PPTEXT_PARTNUMBER: return m_strRunTexts[CLTEXT_PARTNUMBER];
    case PPTEXT_POST: return m_strPostName;
    case PPTEXT_TOOLNAME: return m_strRunTexts[CLTEXT_TOOLNAME];
    case PPTEXT_SOURCEPATH: return m_strSourcePath;
  }
  return CString();
}

CString CPostProcessor::GetPPString(int number) {
  for (const strPPRSTRINGS& s : m_ppStrings)
    if (s.nNumber == number) return s.strText;
  return CString();
}

void CPostProcessor::AddPPString(int number, const CString& text) { m_ppStrings.push_back({number, text}); }

void CPostProcessor::SetRunText(ClRunText which, const CString& text) {
  if (which >= 0 && which < CLTEXT_COUNT) m_strRunTexts[which] = text;
}

// --- variables and the definition's settings

// Variables hold CL values raw (millimetres, program coordinates); the
// variable's kind converts them when a rule reads them.
void CPostProcessor::SetPostVariableConverted(int n, double value) { ::SetPostVariable(n, value); }
double CPostProcessor::GetOutputValue(int n) { return GetPostOutputValue(n); }
void CPostProcessor::SetVariableFromOutput(int n, double value) {
  SetPostVariableFromOutput(n, value, m_nMachineKind);
}
bool CPostProcessor::IsPostMacroDefined(const char* name) { return ::IsPostMacroDefined(name); }
int CPostProcessor::GetPostCycleMode(int index) { return ::GetPostCycleMode(index); }
int CPostProcessor::GetPostOutputUnits() { return ::GetPostOutputUnits(); }
int CPostProcessor::GetPostSubroutinePlacement() { return ::GetPostSubroutinePlacement(); }
int CPostProcessor::GetPostToolFilePlacement() { return ::GetPostToolFilePlacement(); }
bool CPostProcessor::IsDefinitionLoaded() { return GetCurrentPostDefinition() != nullptr; }
void CPostProcessor::SetRotaryAxisAngle() { ::SetRotaryAxisAngle(); }

void CPostProcessor::RoundArcPoints(C3dArc& arc) {
  PPArc points{{arc.start.x, arc.start.y, arc.start.z},
               {arc.centre.x, arc.centre.y, arc.centre.z},
               {arc.end.x, arc.end.y, arc.end.z}};
  ::RoundArcPoints(points);
  arc = C3dArc(arc.dir, C3dPoint(points.start.x, points.start.y, points.start.z),
               C3dPoint(points.centre.x, points.centre.y, points.centre.z),
               C3dPoint(points.end.x, points.end.y, points.end.z));
}

// A listing line goes into the NC program as a comment, so that the
// controller skips it: parentheses inside it would end the comment early,
// and backslashes would make the renumbering pass take it for a line to
// number.
void CPostProcessor::WriteListingLine(const CString& line) {
  CString text = line;
  text.Replace('(', '[');
  text.Replace(')', ']');
  text.Replace('\\', '/');
  text.TrimRight(' ');
  m_interp.GetOutput().Write("(" + text + ")\n");
}

// --- subroutines

CSubroutineData* CPostProcessor::FindSubroutine(int number) {
  for (auto& record : m_subroutines)
    if (record->m_nNumber == number) return record.get();
  return nullptr;
}

bool CPostProcessor::AddSubroutine(const CString& name, int number) {
  return ReportOutOfMemory([&] { m_subroutines.push_back(std::make_unique<CSubroutineData>(name, number)); });
}

bool CPostProcessor::StartSubroutineFile(const CString& name, int number) {
  const int placement = GetPostSubroutinePlacement();
  if (placement != 2 && placement != 3) return true;
  CSubroutineData* record = FindSubroutine(number);
  // A body without its record would never be merged: keep one for it.
  if (!record) {
    if (!AddSubroutine(name, number)) return false;
    record = m_subroutines.back().get();
  }
  if (!m_subroutineFolder || !m_subroutineFolder->IsValid()) {
    m_subroutineFolder = std::make_unique<CTempFolder>("OmbrixSBR");
    if (!m_subroutineFolder->IsValid()) return FailRun(CFolder::GetTempFolder(), LastFileCause());
  }
  int cause = 0;
  const CString path = CreateSubroutineFile(m_subroutineFolder->GetPath(), number, cause);
  if (path.IsEmpty()) return FailRun(CFolder::MakePathName(m_subroutineFolder->GetPath(), name), cause);
  record->m_strFile = path;
  return SwitchOutput(path, true);
}

int CPostProcessor::GetSubroutineStartBlock(int number) {
  const CSubroutineData* record = FindSubroutine(number);
  return record ? record->m_nStartBlock : -1;
}

int CPostProcessor::GetSubroutineEndBlock(int number) {
  const CSubroutineData* record = FindSubroutine(number);
  return record ? record->m_nEndBlock : -1;
}

void CPostProcessor::SetSubroutineStartBlock(int number, int block) {
  if (CSubroutineData* record = FindSubroutine(number)) record->m_nStartBlock = block;
}

void CPostProcessor::SetSubroutineEndBlock(int number, int block) {
  if (CSubroutineData* record = FindSubroutine(number)) record->m_nEndBlock = block;
}

// --- the end of a run

bool CPostProcessor::Finish() {
  CPPOutput& out = m_interp.GetOutput();
  if (!m_definition && !out.IsOpen()) return true;
  // The RENUMBER rule runs while the run ends: a file it makes fail must
  // not end the run a second time from inside.
  if (m_bFinishing) return false;
  m_bFinishing = true;
  if (m_definition && m_definition->FindRule("RENUMBER")) RunMacro("RENUMBER");
  out.Close();
  if (out.HasWriteFailed()) m_bOutputIncomplete = true;

  const int subroutinePlacement = m_definition ? m_definition->m_nSubroutinePlacement : 0;
  const int toolPlacement = m_definition ? m_definition->m_nToolFilePlacement : 0;
  const bool lookahead = m_definition && m_definition->FindRule("LOOKFOR");
  const bool renumber = m_definition && m_definition->FindRule("RENUMBER");
  const bool split = m_nSectionCount > 0;
  // Subroutine bodies and the tool list join the output even when it is
  // split; only the passes need one whole output.

  if (subroutinePlacement == 2 || subroutinePlacement == 3) MergeSubroutineFiles(subroutinePlacement);
  MergeToolFile(toolPlacement);
  if (!split && (lookahead || renumber)) {
    int cause = 0;
    if (!RunOutputPasses(GetSectionPath(0), lookahead, renumber, &cause)) {
      ReportFileException(cause, m_strOutputFile, TRUE);
      m_bOutputIncomplete = true;
    }
  }
  bool complete = !m_bOutputIncomplete && !g_AbortFlag;
  if (complete && !m_strWorkFile.IsEmpty()) {
    try {
      CommitPendingSave(m_strWorkFile, m_strOutputFile);
      m_strWorkFile.Empty();
    } catch (const CFileException& e) {
      ReportFileException(e.m_cause, m_strOutputFile, TRUE);
      complete = false;
    }
  }
  DropRunState();
  m_bFinishing = false;
  return complete;
}

// The files go before the output (`before`) or after it; a split output
// takes them before its first section or after its last one, so that the
// subroutine bodies its sections call are not lost. Merged files are
// removed.
void CPostProcessor::MergeAroundOutput(std::vector<CString> files, bool before) {
  if (files.empty()) return;
  const CString target = GetSectionPath(before ? 1 : m_nSectionCount);
  if (before) {
    files.push_back(target);
  } else {
    files.insert(files.begin(), target);
  }
  std::vector<CString> merged;
  if (!MergeInto(target, files, merged)) {
    m_bOutputIncomplete = true;
    return;
  }
  for (const CString& file : merged)
    if (file != target) CFolder::Remove(file);
}

void CPostProcessor::MergeSubroutineFiles(int placement) {
  std::vector<CString> files;
  for (const auto& record : m_subroutines)
    if (!record->m_strFile.IsEmpty()) files.push_back(record->m_strFile);
  MergeAroundOutput(files, placement == 2);
}

void CPostProcessor::MergeToolFile(int placement) {
  // A tool list written into the output itself is in place already.
  if (m_strToolFile == m_strOutputFile) return;
  if ((placement != 1 && placement != 2) || !IsFile(m_strToolFile)) return;
  MergeAroundOutput({m_strToolFile}, placement == 2);
}

void CPostProcessor::DropRunState() {
  if (GetCurrentPostDefinition() == m_definition.get()) SetCurrentPostDefinition(nullptr);
  m_definition.reset();
  for (const auto& record : m_subroutines)
    if (!record->m_strFile.IsEmpty() && IsFile(record->m_strFile)) CFolder::Remove(record->m_strFile);
  m_subroutines.clear();
  m_subroutineFolder.reset();
  m_ppStrings.clear();
  m_bOutputIncomplete = false;
  // The program of a run that did not end well is not kept.
  if (!m_strWorkFile.IsEmpty()) {
    m_interp.GetOutput().Close();
    ::unlink(CFile::ToNativePath(m_strWorkFile).c_str());
    m_strWorkFile.Empty();
  }
}
