// Tool files (.tlf) and machine set-up files (.mcn) of the CAM document,
// and the four commands that load and save them.
//
// A tool file is the tool-definition list in the archive's list form and
// nothing else. A set-up file holds, in order: 4096 and 0 (skipped when
// read), the post-processor name, units, machine type, feed and clear
// planes, display options, the 192-byte set-up block, the 96-byte option
// block, the three tool-change and the three safe positions, the
// tool-definition list, the machine tool, the chuck and the tailstock.
//
// Reading goes into objects of its own; the document takes them over only
// once the whole file has been read, so a damaged file changes nothing.
#include <cstring>
#include <memory>

#include "DocFileSupport.h"
#include "camapp/FileFailure.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/SafeSave.h"
#include "core/StringTable.h"
#include "core/WinApp.h"
#include "model/RunFlags.h"
#include "norvat/Folder.h"
#include "toolpath/Span.h"

namespace {

enum : UINT {
  IDS_NO_TOOL_DEFINITIONS = 33619,
  IDS_SETUP_FILE_FILTER = 33984,
  IDS_TOOL_FILE_FILTER = 33985,
  IDS_REPLACE_TOOL_DEFINITIONS = 34458,
};

// View hints: the tool definitions are going or gone, and they are back.
constexpr LPARAM kHintToolsCleared = 18;
constexpr LPARAM kHintToolsLoaded = 19;

constexpr int32_t kSetupFileMark = 4096;
constexpr size_t kOptionBlockBytes = sizeof(COmbrixDoc::m_OptionBlock);
constexpr int kOptionSlotToolChange = 11;
constexpr int kOptionSlotNcFiles = 12;
constexpr size_t kArcToleranceAt = 8;

void RegisterToolFileMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33619 \"Program nie zawiera żadnych definicji narzędzi\"\n"
      "33984 \"Pliki informacyjne obrabiarki Ombrix (*.mcn)|*.mcn||\"\n"
      "33985 \"Pliki narzędzia Ombrix (*.tlf)|*.tlf||\"\n"
      "34458 \"Czy zastąpić wszystkie istniejące definicje narzędzi?\"\n"));
  (void)registered;
}

COmbrixApp* CurrentApp() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// Tool and set-up files carry no version: while one is read or written the
// document answers with the current version, so its tools take the current
// archive form even in a document opened from an older program file.
class CCurrentFormScope {
 public:
  explicit CCurrentFormScope(COmbrixDoc& doc) : m_doc(doc), m_saved(doc.m_nFileVersion) {
    doc.m_nFileVersion = doc.m_nCurrentVersion;
  }
  ~CCurrentFormScope() { m_doc.m_nFileVersion = m_saved; }
  CCurrentFormScope(const CCurrentFormScope&) = delete;
  CCurrentFormScope& operator=(const CCurrentFormScope&) = delete;

 private:
  COmbrixDoc& m_doc;
  int m_saved;
};

// A list of tool definitions read from a file; owns them until handed on.
struct CReadToolList {
  CNcDataList list;
  CReadToolList() = default;
  CReadToolList(const CReadToolList&) = delete;
  CReadToolList& operator=(const CReadToolList&) = delete;
  ~CReadToolList() {
    while (!list.IsEmpty()) delete list.RemoveHead();
  }
  void MoveTo(CNcDataList& target) {
    while (!list.IsEmpty()) target.AddTail(list.RemoveHead());
  }
};

// Deletes tool definitions that leave the document; a pending edit aimed at
// one of them loses its target.
void DeleteDefinitions(COmbrixDoc& doc, CNcDataList& list) {
  if (doc.m_pPendingTarget && list.Find(doc.m_pPendingTarget)) doc.m_pPendingTarget = nullptr;
  while (!list.IsEmpty()) delete list.RemoveHead();
}

// Everything a set-up file holds, read before the document takes it.
struct CSetupRecord {
  CString postProcessor;
  int32_t units = 0;
  int32_t machineType = 0;
  double feedPlane = 0.0;
  double clearPlane = 0.0;
  int32_t displayOptions = 0;
  BYTE setupBlock[sizeof(COmbrixDoc::m_SetupBlock)] = {};
  int32_t optionBlock[kOptionBlockBytes / sizeof(int32_t)] = {};
  C3dPoint toolChange[3];
  C3dPoint safe[3];
  CReadToolList tools;
  CMachineTool machine;
  CChuck chuck;
  CTailstock tailstock;

  void Read(CArchive& ar) {
    int32_t skipped = 0;
    ar >> skipped >> skipped;
    ar >> postProcessor >> units >> machineType >> feedPlane >> clearPlane >> displayOptions;
    ar.ReadExact(setupBlock, sizeof setupBlock);
    ar.ReadExact(optionBlock, sizeof optionBlock);
    for (C3dPoint& p : toolChange) p.Serialize(ar);
    for (C3dPoint& p : safe) p.Serialize(ar);
    tools.list.Serialize(ar);
    machine.Reset(FALSE, TRUE);
    machine.Serialize(ar);
    chuck.m_nState = 0;
    chuck.m_dZPosition = CTailstock::kRetractedZ;
    chuck.Serialize(ar);
    tailstock.Reset();
    tailstock.Serialize(ar);
  }
};

// The starting file of a dialog: the remembered name, else the settings'
// one, in the user's "Setup" folder with the extension.
CString StartingFile(const CString& remembered, const CString& fromSettings, const char* extension) {
  CString name = remembered.IsEmpty() ? fromSettings : remembered;
  if (name.IsEmpty()) name = "*";
  CString path = CFolder::ChangePathTo(CFolder::GetAppDataFolder("Setup").GetString(), name.GetString());
  CFolder::SetExtension(path, extension);
  return path;
}

BOOL AskForFile(BOOL open, const CString& start, const char* defaultExtension, UINT filterId, CString& chosen) {
  COmbrixFileRequest request;
  request.open = open;
  request.file = start;
  request.defaultExtension = defaultExtension;
  request.filter = LoadResString(filterId);
  request.placesFolder = CFolder::GetAppDataFolder("Setup");
  if (!GetOmbrixShell().ShowFileDialog(request)) return FALSE;
  chosen = request.file;
  return !chosen.IsEmpty();
}

// Stores through the safe save (the old file stays until the new one is
// complete); 1, or 0 after the failure was reported.
template <class Writer>
int StoreFile(const char* path, CObject* document, Writer&& writer) {
  try {
    SafeSaveArchive(path, writer, document);
    return 1;
  } catch (...) {
    ReportFileFailure(path);
  }
  return 0;
}

// Opens the file and reads it through an archive carrying the document;
// reader(ar) reads everything and takes it over. 1, or 0 after the failure
// was reported.
template <class Reader>
int LoadFile(const char* path, CObject* document, Reader&& reader) {
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead, &error)) {
    ReportFileException(error.m_cause, path, TRUE);
    return 0;
  }
  try {
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = document;
    reader(ar);
    return 1;
  } catch (...) {
    ReportFileFailure(path);
  }
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Archive routines

int COmbrixDoc::SerializeToolFile(BOOL store, const char* path) {
  const CCurrentFormScope currentForm(*this);
  if (store) return StoreFile(path, this, [this](CArchive& ar) { m_SetupList.Serialize(ar); });
  return LoadFile(path, this, [this](CArchive& ar) {
    CReadToolList read;
    read.list.Serialize(ar);
    ar.Close();
    read.MoveTo(m_SetupList);
  });
}

int COmbrixDoc::SerializeSetupFile(BOOL store, const char* path) {
  const CCurrentFormScope currentForm(*this);
  if (store) {
    std::memcpy(m_SetupBlock + kArcToleranceAt, &g_dArcTolerance, sizeof(double));
    m_OptionBlock[kOptionSlotToolChange] = g_ToolChangeOptions;
    m_OptionBlock[kOptionSlotNcFiles] = m_nNcFileCount;
    return StoreFile(path, this, [this](CArchive& ar) {
      ar << kSetupFileMark << int32_t{0} << m_strPostProcessor << static_cast<int32_t>(m_nUnits)
         << static_cast<int32_t>(m_nMachineType) << m_dFeedPlane << m_dClearPlane
         << static_cast<int32_t>(m_nDisplayOptions);
      ar.Write(m_SetupBlock, sizeof m_SetupBlock);
      ar.Write(m_OptionBlock, sizeof m_OptionBlock);
      for (C3dPoint& p : m_ToolChangePos) p.Serialize(ar);
      for (C3dPoint& p : m_SafePos) p.Serialize(ar);
      m_SetupList.Serialize(ar);
      m_MachineTool.Serialize(ar);
      m_Chuck.Serialize(ar);
      m_Tailstock.Serialize(ar);
    });
  }

  const int loaded = LoadFile(path, this, [this](CArchive& ar) {
    auto read = std::make_unique<CSetupRecord>();
    read->Read(ar);
    ar.Close();

    // The whole file is in: the document takes it over.
    m_strPostProcessor = read->postProcessor;
    m_nUnits = read->units;
    m_nMachineType = read->machineType;
    m_dFeedPlane = read->feedPlane;
    m_dClearPlane = read->clearPlane;
    m_nDisplayOptions = static_cast<UINT>(read->displayOptions);
    std::memcpy(m_SetupBlock, read->setupBlock, sizeof m_SetupBlock);
    std::memcpy(m_OptionBlock, read->optionBlock, sizeof m_OptionBlock);
    std::memcpy(&g_dArcTolerance, m_SetupBlock + kArcToleranceAt, sizeof(double));
    g_ToolChangeOptions = m_OptionBlock[kOptionSlotToolChange];
    for (int i = 0; i < 3; ++i) {
      m_ToolChangePos[i] = read->toolChange[i];
      m_SafePos[i] = read->safe[i];
    }
    DeleteDefinitions(*this, m_SetupList);
    read->tools.MoveTo(m_SetupList);
    m_MachineTool.Reset(FALSE, TRUE);
    CopyArchivedState(read->machine, m_MachineTool);
    CopyArchivedState(read->chuck, m_Chuck);
    CopyArchivedState(read->tailstock, m_Tailstock);
  });
  if (loaded) ApplyDisplayParams();
  return loaded;
}

// ---------------------------------------------------------------------------
// Commands

void COmbrixDoc::DefineListedTools() {
  for (CNC_Data* op : m_SetupList) {
    if (!op) continue;
    op->SetMachineTool(&m_MachineTool);
    op->Execute(this);
  }
  // A definition the machine tool refused has been reported; it must not
  // stop the next run.
  g_AbortFlag = false;
}

void COmbrixDoc::LoadToolFile(C3dView* view) {
  RegisterToolFileMessages();
  COmbrixApp* app = CurrentApp();
  const CString start =
      StartingFile(m_strToolFileName, app ? app->GetToolFile(m_nMachineType) : CString(), "tlf");
  CString chosen;
  if (!AskForFile(TRUE, start, "*.tlf", IDS_TOOL_FILE_FILTER, chosen)) return;
  const bool replace = !m_SetupList.IsEmpty();
  if (replace && AskQuestion(IDS_REPLACE_TOOL_DEFINITIONS, MB_YESNO) != IDYES) return;

  // The old definitions go only once the file has been read whole.
  CNcDataList kept;
  if (replace) {
    while (!m_SetupList.IsEmpty()) kept.AddTail(m_SetupList.RemoveHead());
  }
  const int loaded = SerializeToolFile(FALSE, chosen.GetString());
  if (replace) {
    if (loaded) {
      DeleteDefinitions(*this, kept);
      UpdateAllViews(nullptr, kHintToolsCleared);
    } else {
      while (!kept.IsEmpty()) m_SetupList.AddTail(kept.RemoveHead());
    }
  }
  if (loaded) {
    m_strToolFileName = CFolder::GetName(chosen.GetString());
    if (app) app->SetToolFile(m_nMachineType, m_strToolFileName.GetString());
  }
  UpdateAllViews(nullptr, kHintToolsLoaded);
  ResetMachineTool(view, TRUE);
  DefineListedTools();
}

void COmbrixDoc::SaveToolFile() {
  RegisterToolFileMessages();
  if (m_SetupList.IsEmpty()) {
    ShowErrorMessage(IDS_NO_TOOL_DEFINITIONS);
    return;
  }
  const CString start = StartingFile(m_strToolFileName, CString(), "tlf");
  CString chosen;
  if (!AskForFile(FALSE, start, "*.tlf", IDS_TOOL_FILE_FILTER, chosen)) return;
  if (!SerializeToolFile(TRUE, chosen.GetString())) return;
  m_strToolFileName = chosen;
  if (COmbrixApp* app = CurrentApp()) app->SetToolFile(m_nMachineType, chosen.GetString());
}

void COmbrixDoc::LoadSetupFile(C3dView* view) {
  RegisterToolFileMessages();
  COmbrixApp* app = CurrentApp();
  const CString start =
      StartingFile(m_strSetupFileName, app ? app->GetSetupFile(m_nMachineType) : CString(), "mcn");
  CString chosen;
  if (!AskForFile(TRUE, start, "*.mcn", IDS_SETUP_FILE_FILTER, chosen)) return;
  UpdateAllViews(nullptr, kHintToolsCleared);
  if (!SerializeSetupFile(FALSE, chosen.GetString())) return;
  SetMachineType(m_MachineTool.GetMachineType());
  UpdateAllViews(nullptr, kHintToolsCleared);
  ResetMachineTool(view, TRUE);
  DefineListedTools();
  m_strSetupFileName = CFolder::GetName(chosen.GetString());
  if (app) app->SetSetupFile(m_nMachineType, m_strSetupFileName.GetString());
  UpdateAllViews(nullptr, kHintToolsLoaded);
}

void COmbrixDoc::SaveSetupFile() {
  RegisterToolFileMessages();
  COmbrixApp* app = CurrentApp();
  const CString start =
      StartingFile(m_strSetupFileName, app ? app->GetSetupFile(m_nMachineType) : CString(), "mcn");
  CString chosen;
  if (!AskForFile(FALSE, start, "*.mcn", IDS_SETUP_FILE_FILTER, chosen)) return;
  if (!SerializeSetupFile(TRUE, chosen.GetString())) return;
  m_strSetupFileName = CFolder::GetName(chosen.GetString());
  if (app) app->SetSetupFile(m_nMachineType, m_strSetupFileName.GetString());
}
