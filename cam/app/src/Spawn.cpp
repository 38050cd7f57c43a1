#include "camapp/Spawn.h"

#include <algorithm>

#include "camapp/FileFailure.h"
#include "camapp/OmbrixShell.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/OutOfMemory.h"
#include "core/SafeSave.h"
#include "core/StringTable.h"
#include "core/WinApp.h"
#include "norvat/Folder.h"

IMPLEMENT_SERIAL(CSpawnData, CObject, 0)

namespace {

void RegisterSpawnMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33753 \"When trying to execute the program\\n\\t\\\"%1\\\"\\nit was abandoned due to unknown error. \"\n"
      "33754 \"When trying to execute the program\\n\\t\\\"%1\\\"\\nit failed due to a TimeOut error.\"\n"
      "33755 \"When trying to execute the program\\n\\t\\\"%1\\\"\\nit failed. \"\n"));
  (void)registered;
}

bool HasSeparator(const char* program) {
  const CString text(program);
  return text.Find('/') >= 0 || text.Find('\\') >= 0;
}

// The command that runs a program: a path or a program found along PATH
// as it is, else what the program table gives for the name.
process::ArgList ResolveCommand(const char* program) {
  if (HasSeparator(program) || !process::FindExecutable(program).IsEmpty()) return {CString(program)};
  process::ArgList command = process::ResolveProgram(program);
  if (command.empty()) command.emplace_back(program);
  return command;
}

}  // namespace

// ---------------------------------------------------------------------------

void CSpawn::AddArgument(const char* text) {
  if (text == nullptr) return;
  m_args.emplace_back(text);
}

CString CSpawn::GetArgumentLine() const {
  CString line;
  for (const CString& argument : m_args) {
    if (!line.IsEmpty()) line += ' ';
    line += CFolder::Quote(argument);
  }
  return line;
}

BOOL CSpawn::Run(int /*showCommand*/, const char* program, BOOL wait) {
  RegisterSpawnMessages();
  const CWaitCursorScope waitCursor;
  const char* path = program ? program : "";
  process::ArgList command = ResolveCommand(path);
  command.insert(command.end(), m_args.begin(), m_args.end());
  process::LaunchOptions options;
  options.wait = wait != FALSE;
  const process::LaunchResult result = process::Launch(command, options);
  if (!result.started) {
    AfxMessageBox(process::ErrorText(result.error), MB_OK | MB_ICONINFORMATION);
    return FALSE;
  }
  if (wait && !result.exited) ShowErrorMessage(result.termSignal != 0 ? 33753 : 33755, path);
  return TRUE;
}

// ---------------------------------------------------------------------------

void CSpawnData::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{m_bTurningPlane} << int32_t{m_bExpandPolylines} << int32_t{m_bExpandBlocks}
       << int32_t{m_bInchInput} << int32_t{m_nPrevPolylines} << int32_t{m_nPrevExpandBlocks}
       << int32_t{m_bLayerFilter} << int32_t{m_bOption16} << int32_t{m_nReserved} << int32_t{m_nUnits}
       << int32_t{m_nImportKind};
    ar << m_dGapTolerance << m_strLayer << m_strDataFile << m_strDocument << m_strExportFile;
  } else {
    int32_t* fields[] = {&m_bTurningPlane, &m_bExpandPolylines, &m_bExpandBlocks, &m_bInchInput,
                         &m_nPrevPolylines, &m_nPrevExpandBlocks, &m_bLayerFilter, &m_bOption16,
                         &m_nReserved,      &m_nUnits,           &m_nImportKind};
    for (int32_t* field : fields) ar >> *field;
    ar >> m_dGapTolerance >> m_strLayer >> m_strDataFile >> m_strDocument >> m_strExportFile;
  }
}

void CSpawnData::CopyArchived(const CSpawnData& other) {
  const int work1 = m_nWork1;
  const int work2 = m_nWork2;
  *this = other;
  m_nWork1 = work1;
  m_nWork2 = work2;
}

BOOL CSpawnData::ReadWrite(BOOL load, const char* path) {
  if (!load) {
    try {
      SafeSaveArchive(path, [this](CArchive& ar) { Serialize(ar); });
      return TRUE;
    } catch (...) {
      ReportFileFailure(path);
    }
    return FALSE;
  }
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    ReportFileException(error.m_cause, path, TRUE);
    return FALSE;
  }
  try {
    CSpawnData fresh;
    CArchive ar(&file, CArchive::load, 4096);
    fresh.Serialize(ar);
    ar.Close();
    CopyArchived(fresh);
    return TRUE;
  } catch (...) {
    ReportFileFailure(path);
  }
  return FALSE;
}

// ---------------------------------------------------------------------------

BOOL CNotePad::Edit(const char* file, BOOL preferNotepadPlus, BOOL wait) {
  CSpawn spawn;
  spawn.AddArgument(file);
  CString editor;
  if (preferNotepadPlus && CFolder::GetProgramNotePadPlus(editor)) return spawn.Run(CWinApp::kShowNormal, editor, wait);
  if (process::ResolveProgram("NOTEPAD.EXE").empty()) {
    AfxMessageBox("Cannot find Notepad");
    return FALSE;
  }
  return spawn.Run(CWinApp::kShowNormal, "NOTEPAD.EXE", wait);
}
