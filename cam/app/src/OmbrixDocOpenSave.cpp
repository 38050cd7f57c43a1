// What the CAM document does around its file: a new program with its
// template or default tool and set-up files, opening, saving with the
// default files, Save As, the automatic backup copy, the numbered NC output
// files, the summary text and the properties.
#include <cstring>

#include "model/DocPropertiesFields.h"
#include "camapp/FileFailure.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "core/WinApp.h"
#include "norvat/Folder.h"

namespace {

enum : UINT {
  IDS_AUTOSAVING = 33296,
  IDS_SUMMARY = 34385,
};

// View hints around the file.
constexpr LPARAM kHintToolsCleared = 18;
constexpr LPARAM kHintSaved = 90;

// Defaults/"SetupFile" option bits.
constexpr int kSaveToolFile = 0x01;
constexpr int kLoadToolFile = 0x02;
constexpr int kSaveSetupFile = 0x04;
constexpr int kLoadSetupFile = 0x08;

// The static local makes the table go in once, on the first call, however often a caller repeats
// this. A method that loads IDS_AUTOSAVING or IDS_SUMMARY has to call it first. The numbers at the
// start of the table lines must stay equal to the enum values above.
void RegisterDocumentFileMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33296 \"Ombrix is saving the document to %1\"\n"
      "34385 \"Tytuł : %s\\nOpis : %s\\nNumer części : %s\\nProgramował : %s\\nFirma : %s\\nData : %s\\nRevised "
      "%s\"\n"));
  (void)registered;
}

// Gives null when there is no application object or it is of another class, so callers test the
// result before use.
COmbrixApp* CurrentApp() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// False for an empty path and for a folder; only an existing plain file counts.
bool FileExists(const CString& path) { return !path.IsEmpty() && CFolder::Exists(path.GetString()) == CFolder::IsFile; }

void RemoveIfPresent(const CString& path) {
  if (FileExists(path)) CFolder::Remove(path.GetString());
}

// The title in the folder, with extension when the title has none.
CString TitleInFolder(const CString& folder, const CString& title, const char* extension) {
  // With no folder known the bare title is used, which leaves the path relative.
  CString path = folder.IsEmpty() ? title : CFolder::MakePathName(folder.GetString(), title.GetString());
  if (extension && *extension && CFolder::GetExtension(path.GetString()).IsEmpty())
    CFolder::SetExtension(path, extension);
  return path;
}

// Whatever extension the stored name carries is replaced: "Shop.old" asked for as "mcn" becomes
// "Shop.mcn" in the Setup folder.
CString SetupFolderFile(const CString& name, const char* extension) {
  CString path = CFolder::ChangePathTo(CFolder::GetAppDataFolder("Setup").GetString(), name.GetString());
  CFolder::SetExtension(path, extension);
  return path;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading

BOOL COmbrixDoc::ReadProgramFile(const char* path, UINT share) {
  // The file is declared outside the try block, so the archive, which works on it, is destroyed
  // first on both the normal and the failing way out.
  CFile file;
  CFileException error;
  // Callers choose the sharing: a template is read with shareDenyNone, so others may have it open
  // even for writing, while a program being opened uses shareDenyWrite.
  if (!file.Open(path, CFile::modeRead | share, &error)) {
    ReportFileException(error.m_cause, path, TRUE);
    return FALSE;
  }
  try {
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = this;
    Serialize(ar);
    // Closed inside the try block so that an error raised while closing is reported like a read
    // error, not thrown from here.
    ar.Close();
  } catch (...) {
    ReportFileFailure(path);
    return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// New

BOOL COmbrixDoc::OnNewDocument() {
  // When the base class refuses, the method leaves before any of the resets below.
  if (!CDocument::OnNewDocument()) return FALSE;
  m_bProfilesAcrossAxis = FALSE;
  DiscardPendingOperation();
  DeleteImportHeader();
  m_bInsertBeforeCurrent = FALSE;
  m_posCurrent = m_posRunStart = m_posRunStop = nullptr;
  m_dwPickWord = m_dwSecondPickWord = 0;
  m_nPickFilter = 0;
  m_ProgramOrigin = m_ShiftOffset = C3dPoint();
  m_dRotationAngle = 0.0;
  m_bRotateGeometry = m_bShiftGeometry = FALSE;
  m_nFixtureId = 0;
  m_nSubroutineNumber = 0;
  m_bFromTemplate = FALSE;
  m_BilletBox.Invalidate();
  m_strBilletProfile.Empty();
  m_bBilletFromProfile = FALSE;
  std::memset(m_SetupBlock, 0, sizeof m_SetupBlock);
  // Has to follow the memset, which would wipe the tolerance again. The value is copied as raw
  // bytes because the block is plain storage, not a struct with a double in it.
  std::memcpy(m_SetupBlock + 8, &g_dArcTolerance, sizeof(double));
  std::memset(m_OptionBlock, 0, sizeof m_OptionBlock);
  m_OptionBlock[4] = m_OptionBlock[6] = 4;
  SetNewDocumentDefaults();
  // Setting the defaults must not make an untouched new program count as changed.
  SetModifiedFlag(FALSE);
  ApplyDisplayParams();
  m_MachineTool.Reset(FALSE, TRUE);
  m_MachineTool.nDisplayOptions = static_cast<int>(m_nDisplayOptions);

  COmbrixApp* app = CurrentApp();
  bool fromTemplate = false;
  if (app && !app->m_strTemplateFile.IsEmpty() && FileExists(app->m_strTemplateFile))
    fromTemplate = LoadTemplate(app->m_strTemplateFile.GetString()) != FALSE;

  const int request = app ? app->m_nStartRequest : 0;
  // The request is taken once and cleared at once, so the next new or opened document does not run
  // it again.
  if (app) app->m_nStartRequest = 0;
  bool axisCheck = false;
  // Only the answer is kept here. The axis check itself waits until the default files below are
  // in, since they can change the machine type.
  if (request != 0) axisCheck = RunStartRequest(request, FALSE);

  // The default files are meant for an empty start: a template that was read, or start request 3,
  // rules them out. A template that could not be read leaves fromTemplate false, so the defaults
  // still apply.
  if (!fromTemplate && request != 3 && app) {
    const int options = app->GetSetupFileOption();
    bool loaded = false;
    // The set-up file takes precedence over the tool file. With option bits 0x0A (0x08 and 0x02)
    // only the set-up file is tried, and the tool file is not a fallback when the set-up file is
    // absent.
    if (options & kLoadSetupFile) {
      const CString path = SetupFolderFile(app->GetSetupFile(m_nMachineType), "mcn");
      if (FileExists(path) && SerializeSetupFile(FALSE, path.GetString())) {
        m_strSetupFileName = CFolder::GetName(path.GetString());
        loaded = true;
      }
    } else if (options & kLoadToolFile) {
      const CString path = SetupFolderFile(app->GetToolFile(m_nMachineType), "tlf");
      if (FileExists(path) && SerializeToolFile(FALSE, path.GetString())) {
        m_strToolFileName = CFolder::GetName(path.GetString());
        loaded = true;
      }
    }
    if (loaded) {
      // The file was looked up by the old machine type, but its contents decide the new one. The
      // type is therefore set before the views are told and the tools are defined.
      SetMachineType(m_MachineTool.GetMachineType());
      UpdateAllViews(nullptr, kHintToolsCleared);
      ResetMachineTool(nullptr, TRUE);
      DefineListedTools();
    }
  }
  if (axisCheck) CheckGeometryCrossesAxis(TRUE);

  // Cleared a second time, after the template and the start request have had their chance to touch
  // the picking state.
  m_pSnapGeometry = nullptr;
  m_nSnapMode = SNAP_NONE;
  m_dwPickWord = m_dwSecondPickWord = 0;
  m_strPickText.Empty();
  UpdateAllViews(nullptr, HINT_DOC_CHANGED);
  return TRUE;
}

// Also marks the document as started from a template, which happens only after a complete read.
BOOL COmbrixDoc::LoadTemplate(const char* path) {
  if (!ReadProgramFile(path, CFile::shareDenyNone)) return FALSE;
  m_bFromTemplate = TRUE;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Open

BOOL COmbrixDoc::OnOpenDocument(const char* path) {
  // A failed read returns before the start request is taken, so the request stays pending for the
  // next document.
  if (!ReadProgramFile(path, CFile::shareDenyWrite)) return FALSE;
  // The file is in: what belonged to the program before it goes.
  m_bInsertBeforeCurrent = FALSE;
  m_posCurrent = m_posRunStart = m_posRunStop = nullptr;
  ApplyGeometryTransform();

  COmbrixApp* app = CurrentApp();
  const int request = app ? app->m_nStartRequest : 0;
  if (app) app->m_nStartRequest = 0;
  // Only requests 2, 7 and 8 apply to an opened program. Any other, say 3, has already been
  // cleared above and is dropped; the axis check then runs with FALSE.
  const bool checked = (request == 2 || request == 7 || request == 8) && RunStartRequest(request, TRUE);
  CheckGeometryCrossesAxis(checked ? TRUE : FALSE);

  m_pSnapGeometry = nullptr;
  m_nSnapMode = SNAP_NONE;
  m_dwPickWord = m_dwSecondPickWord = 0;
  GetViewExtents(TRUE);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Save

BOOL COmbrixDoc::OnSaveDocument(const char* path) {
  const BOOL saved = CDocument::OnSaveDocument(path);
  COmbrixApp* app = CurrentApp();
  const CString target = path ? path : "";
  // With drawings option 1 the programs folder follows the last successful save. The folder must
  // exist, so a bare file name without a folder changes nothing.
  if (saved && app && app->GetDrawingsOptions() == 1) {
    const CString folder = CFolder::GetParentFolder(target.GetString());
    if (!folder.IsEmpty() && CFolder::Exists(folder.GetString()) == CFolder::IsFolder) app->SetProgramsFolder(folder.GetString());
  }
  // An automatic backup ends here: the views get no saved hint and the default files are not
  // written. Its path is remembered so that the next real save can delete the copy.
  if (m_bSavingBackup) {
    if (saved) m_strBackupPath = target;
    return saved;
  }
  // Only a successful real save makes the backup superfluous; after a failed one it stays on disk
  // and stays remembered.
  if (saved && !m_strBackupPath.IsEmpty()) {
    RemoveIfPresent(m_strBackupPath);
    m_strBackupPath.Empty();
  }
  UpdateAllViews(nullptr, kHintSaved, this);
  if (app) {
    const int options = app->GetSetupFileOption();
    // Machine type 3 writes no tool file, as there are names for milling and turning only. The
    // set-up file further down is written for it too, under the milling name.
    if ((options & kSaveToolFile) && (m_nMachineType == 1 || m_nMachineType == 2)) {
      const CString file = SetupFolderFile(
          m_nMachineType == 1 ? CString("MyToolFile-Milling") : CString("MyToolFile-Turning"), "tlf");
      CFolder::Create(CFolder::GetParentFolder(file.GetString()).GetString());
      // The setting is changed only after the file has been written, so OnNewDocument is not
      // pointed at a file that failed.
      if (SerializeToolFile(TRUE, file.GetString()))
        app->SetToolFile(m_nMachineType, CFolder::GetName(file.GetString()).GetString());
    }
    if (options & kSaveSetupFile) {
      const CString file = SetupFolderFile(
          m_nMachineType == 2 ? CString("MySetupFile-Turning") : CString("MySetupFile-Milling"), "mcn");
      CFolder::Create(CFolder::GetParentFolder(file.GetString()).GetString());
      if (SerializeSetupFile(TRUE, file.GetString()))
        app->SetSetupFile(m_nMachineType, CFolder::GetName(file.GetString()).GetString());
    }
  }
  return saved;
}

// A null or empty path means the user is asked. The replace flag decides whether the document
// takes over the new name or just writes a copy under it.
BOOL COmbrixDoc::DoSave(const char* path, BOOL replace) {
  CString name = path ? path : "";
  const bool asked = name.IsEmpty();
  if (asked) {
    name = GetPathName();
    CString extension;
    if (CDocTemplate* docTemplate = GetDocTemplate())
      docTemplate->GetDocString(extension, CDocTemplate::filterExt);
    // The title is proposed only for a document without a path that is to take the new name. A
    // copy of an unnamed document opens the dialog with an empty name.
    if (name.IsEmpty() && replace) {
      COmbrixApp* app = CurrentApp();
      name = TitleInFolder(app ? app->GetProgramsFolder() : CString(), GetTitle(), nullptr);
      if (!extension.IsEmpty() && CFolder::GetExtension(name.GetString()).IsEmpty()) name += extension;
    }
    COmbrixFileRequest request;
    request.open = FALSE;
    request.file = name;
    // The dialog wants a pattern: a template extension of ".cnc" becomes "*.cnc".
    request.defaultExtension = extension.IsEmpty() ? CString("*.cnc") : "*" + extension;
    if (!GetOmbrixShell().ShowFileDialog(request) || request.file.IsEmpty()) return FALSE;
    name = request.file;
  }
  CWaitCursorScope wait;
  if (!OnSaveDocument(name.GetString())) return FALSE;
  // The failed save has left an existing file as it was: nothing to remove.
  RemoveIfPresent(CFolder::MakeBackupFileName(name.GetString()));
  // Comes after the write, so a cancelled or failed save leaves the document with its former path.
  if (replace) SetPathName(name.GetString());
  return TRUE;
}

BOOL COmbrixDoc::SaveAsKeepingNcFiles() {
  const CString before = GetPathName();
  const BOOL saved = DoSave(nullptr, TRUE);
  // Compared without case, so "Part.cnc" saved as "PART.CNC" is the same program and keeps its NC
  // files. Under a different name the document merely forgets them; nothing is deleted from disk.
  if (GetPathName().CompareNoCase(before.GetString()) != 0) {
    m_strNcFile.Empty();
    m_nNcFileCount = 0;
    m_nNcFileIndex = 0;
  }
  return saved;
}

BOOL COmbrixDoc::SaveAsTemplate() {
  COmbrixApp* app = CurrentApp();
  // The path is set beforehand because DoSave, called without a name, proposes GetPathName; this
  // is how the dialog comes to start in the templates folder.
  SetPathName(TitleInFolder(app ? app->GetTemplatesFolder() : CString(), GetTitle(), nullptr).GetString(), FALSE);
  return SaveAsKeepingNcFiles();
}

BOOL COmbrixDoc::AutoSave() {
  if (!IsModified()) return TRUE;
  RegisterDocumentFileMessages();
  COmbrixShell& shell = GetOmbrixShell();
  CString status = LoadResString(IDS_AUTOSAVING);
  status.Replace("%1", GetTitle().GetString());
  shell.SetStatusText(status.GetString());
  // Tells OnSaveDocument to take its backup branch. It must be set before that call and cleared
  // after it, or the next real save would be handled as a backup.
  m_bSavingBackup = TRUE;
  CString path = GetPathName();
  if (path.IsEmpty()) {
    COmbrixApp* app = CurrentApp();
    // A document that was never saved gets its backup name from the title in the programs folder,
    // with "cnc" when the title has no extension.
    path = TitleInFolder(app ? app->GetProgramsFolder() : CString(), GetTitle(), "cnc");
  }
  const BOOL saved = OnSaveDocument(CFolder::MakeBackupFileName(path.GetString()).GetString());
  UpdatePrompt();
  // The user's own save is still due.
  SetModifiedFlag(TRUE);
  m_bSavingBackup = FALSE;
  return saved;
}

// ---------------------------------------------------------------------------
// NC output files

CString COmbrixDoc::GetNcFileName() {
  CString name = m_strNcFile;
  // A count of 0 means one file whose name is complete. Otherwise the stored name is the pattern
  // of a series and the index is put into it.
  if (m_nNcFileCount != 0) {
    // An index outside the series falls back to 0: with three files 5 becomes 0, while 3 is still
    // valid.
    if (m_nNcFileIndex < 0 || m_nNcFileIndex > m_nNcFileCount) m_nNcFileIndex = 0;
    CFolder::SetIndex(name, m_nNcFileIndex);
  }
  return name;
}

void COmbrixDoc::DeleteNcFiles() {
  if (m_nNcFileCount == 0) {
    if (!m_strNcFile.IsEmpty()) CFolder::Remove(m_strNcFile.GetString());
  } else {
    // The numbers run from 1 to the count inclusive, so a count of 3 removes files 1, 2 and 3. The
    // stored name itself is kept; only the count and index are reset.
    for (int i = 1; i <= m_nNcFileCount; ++i) {
      CString name = m_strNcFile;
      CFolder::SetIndex(name, i);
      CFolder::Remove(name.GetString());
    }
  }
  m_nNcFileCount = 0;
  m_nNcFileIndex = 0;
}

// ---------------------------------------------------------------------------
// Summary

int COmbrixDoc::GetSummaryText(CString& text) const {
  RegisterDocumentFileMessages();
  const CString format = LoadResString(IDS_SUMMARY);
  // The seven arguments must stay in the order of the %s marks in message 34385, the last being
  // the save time. The temporary strings live until the end of this statement, long enough for the
  // pointers passed.
  text = CString::Formatted(format.GetString(), GetTitle().GetString(), m_strDescription.GetString(),
                            m_strPartNumber.GetString(), m_strProgrammer.GetString(), m_strCompany.GetString(),
                            m_CreatedTime.Format("%#c").GetString(), m_SavedTime.Format("%#c").GetString());
  return text.GetLength();
}

void COmbrixDoc::ShowProperties() {
  CDocPropertiesFields fields;
  fields.strFileName = GetTitle();
  fields.strFolder = CFolder::GetParentFolder(GetPathName().GetString());
  fields.strNotes = m_strNotes;
  fields.strCreated = m_CreatedTime.Format("%#c");
  fields.strModified = m_SavedTime.Format("%#c");
  fields.bModified = IsModified();
  fields.nMachineType = m_nMachineType;
  fields.nUnits = m_nUnits;
  // Only the notes can come back from the dialog; the other fields are for display. Cancelling, or
  // confirming with unchanged notes, does not mark the document as modified.
  if (RunNcDialog(this, fields) != NC_DIALOG_OK || !fields.bNotesChanged) return;
  m_strNotes = fields.strNotes;
  SetModifiedFlag();
}
