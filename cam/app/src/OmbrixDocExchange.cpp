// Geometry exchange of the CAM document: XML geometry files in and out,
// the start-up requests that bring geometry, and the lathe axis check.
#include <sys/stat.h>

#include <memory>

#include "camapp/FileFailure.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "camapp/Spawn.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/CTime.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/Process.h"
#include "core/StringTable.h"
#include "core/TempFile.h"
#include "core/WinApp.h"
#include "forms/GeometryForms.h"
#include "forms/LocalOriginPrompt.h"
#include "model/ClXmlExchange.h"
#include "norvat/Folder.h"
#include "quadrel/GeomHelpers.h"
#include "toolpath/GeometryFileXml.h"
#include "toolpath/GeometryXml.h"

namespace {

enum : UINT {
  IDS_CANNOT_CREATE_TEMP = 33554,
  IDS_CANNOT_FIND_FILE = 33564,
  IDS_FIXTURE_IDS_LOST = 33665,
  IDS_IMPORTED_FROM_XML = 33945,
  IDS_DRAWING_CHANGED = 34433,
  kCommandMessage = 0x0111,
};

// View hint of a changed machine set-up after an import.
constexpr LPARAM kHintChanged = 0;
constexpr const char* kEditorProgram = "Formwright.exe";

// Callers run this before they load or show one of these texts; the function-local static makes
// the resource block go in once, on the first call.
void RegisterExchangeMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33554 \"Cannot create temporary file: Is the disk full or is it ReadOnly ?\"\n"
      "33564 \"Cannot find file\\n\\\"%1\\\"\"\n"
      "33665 \"It was not possible to re-assign all the previous fixture offset IDs\\nOne or more Contours is "
      "missing or has a new name.\"\n"
      "33945 \"Geometria zaimportowana z pliku eXtensible Markup Language (* .XML)\"\n"
      "34433 \"Rysunek został zmodyfikowany od ostatniego zapisania programu NC.\\nJeden lub więcej elementów "
      "geometrii mogło ulec zmianie.\\nCzy chcesz teraz ponownie wczytać geometrię?\"\n"));
  (void)registered;
}

// The turning commands' fix-up: profiles that cross the axis are cut there.
int SplitAtAxisHook(COmbrixDoc& doc) { return doc.SplitProfilesAtAxis(); }
COmbrixDoc::ProfileSplitHook g_ProfileSplitHook = SplitAtAxisHook;

// A file's modification time and size, to tell whether a program changed it.
struct CFileStamp {
  bool exists = false;
  int64_t seconds = 0;
  int64_t nanoseconds = 0;
  int64_t size = 0;
  static CFileStamp Of(const CString& path) {
    CFileStamp stamp;
    struct stat st {};
    if (::stat(path.GetString(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.seconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
    stamp.size = st.st_size;
    return stamp;
  }
  bool operator==(const CFileStamp&) const = default;
};

COmbrixApp* CurrentApp() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// The document as the XML geometry reader and writer see it.
class CXmlDocumentSeam : public IXmlGeometryDocument {
 public:
  explicit CXmlDocumentSeam(COmbrixDoc& doc) : m_doc(doc) {}
  const CXmlGeometryList& GetXmlGeometryList() const override { return m_doc.m_GeometryList; }
  C3dRect GetXmlGeometryExtent() const override { return m_doc.GetGeometryExtents(TRUE); }
  double GetXmlScale() const override { return m_doc.m_dScale; }
  bool IsXmlInch() const override { return m_doc.m_nUnits == 1; }
  CString GetXmlDrawingName() const override { return m_doc.m_strDrawingName; }
  void RefreshXmlViews() override { m_doc.UpdateAllViews(nullptr, HINT_DOC_CHANGED); }
  void DeleteAllXmlGeometry() override {
    m_doc.DeleteAllGeometry();
    m_doc.SetModifiedFlag();
  }
  void DeleteXmlNcFiles() override { m_doc.DeleteNcFiles(); }
  void SetXmlScale(double scale) override {
    m_doc.m_dScale = scale;
    m_doc.SetModifiedFlag();
  }
  void SetXmlInch(bool inch) override {
    m_doc.m_nUnits = inch ? 1 : 0;
    m_doc.SetModifiedFlag();
  }
  void ReloadXmlGeometryViews() override { GetOmbrixShell().SendToDescendants(WM_DOC_GEOMETRY_CHANGED, 1, 0); }

 private:
  COmbrixDoc& m_doc;
};

}  // namespace

// The reader gathers geometries in its own list, and they move to the document only after a
// successful read. Through the seam it can also change scale, units and existing geometry while it
// works.
BOOL COmbrixDoc::ImportGeometryFile(const char* path) {
  CXmlExchange exchange;
  CGeometryXmlReader reader(exchange);
  CXmlDocumentSeam seam(*this);
  reader.m_pfnAskLocalOrigin = &AskLocalOriginByDialog;
  reader.m_pAskContext = static_cast<INcEditDocument*>(this);
  const int before = static_cast<int>(m_GeometryList.GetCount());
  if (!reader.ReadGeometryFileXml(path, &seam, TRUE)) return FALSE;
  while (!reader.m_Geometries.IsEmpty()) AddGeometry(reader.m_Geometries.RemoveHead());
  if (static_cast<int>(m_GeometryList.GetCount()) > before)
    GetOmbrixShell().SendToDescendants(WM_DOC_GEOMETRY_CHANGED, 1, 0);
  return TRUE;
}

BOOL COmbrixDoc::ExportAllGeometry(const char* path) {
  CXmlDocumentSeam seam(*this);
  return WriteGeometryXml(path, 0, seam, "Export all geometry");
}

BOOL COmbrixDoc::ImportStartFile(const char* path) {
  if (!ImportGeometryFile(path)) return FALSE;
  RegisterExchangeMessages();
  m_strNotes += LoadResString(IDS_IMPORTED_FROM_XML) + " " + (path ? path : "") + "\r\n" +
                CTime::GetCurrentTime().Format("%#c") + "\r\n";
  m_BilletBox = GetAllGeometryExtents();
  return TRUE;
}

int OptimiseTurningProfile(CGeometry& profile) {
  // All three always run.
  const int mirrored = profile.MirrorIntoUpperHalf();
  // The order matters: mirroring flips the direction of travel, so it comes before the direction
  // is set, and reversing swaps the ends, so the start is chosen last.
  const int reversed = profile.MakeAnticlockwise();
  const int moved = profile.MoveStartToLeftEnd();
  return mirrored | reversed | moved;
}

// Leaves its answer in m_bProfilesAcrossAxis, which CheckProfilesAcrossAxis reads later. Outside
// lathe work the flag is cleared and the result is 0; with optimise set, the profiles themselves
// are altered before they are measured.
int COmbrixDoc::CheckGeometryCrossesAxis(BOOL optimise) {
  m_bProfilesAcrossAxis = FALSE;
  if (!IsLathe()) return 0;
  for (CGeometry* g : m_GeometryList) {
    if (!g || g->m_nType != CGeometry::kProfile) continue;
    if (optimise) OptimiseTurningProfile(*g);
    // Measured after the optional optimising, since mirroring moves the extent. With low.y -2 and
    // high.y 5 the signs multiply to -1, a crossing; with low.y 0 the product is 0, none.
    const C3dRect extent = g->GetExtent();
    if (extent.IsInvalid()) continue;
    // A profile that only touches the axis does not cross it.
    if (SignWithTolerance(extent.low.y) * SignWithTolerance(extent.high.y) < 0) m_bProfilesAcrossAxis = TRUE;
  }
  return m_bProfilesAcrossAxis;
}

// True says that the request number was recognised, not that the import worked: the results of the
// import calls are dropped. False comes from an unknown number or a missing application object.
bool COmbrixDoc::RunStartRequest(int request, BOOL opening) {
  COmbrixApp* app = CurrentApp();
  if (!app) return false;
  const CString file = app->m_strStartFile;
  switch (request) {
    case 1:
      ImportVersion4CamFile(file.GetString());
      return true;
    case 3:
      ImportVersion4Program(file.GetString());
      return true;
    case 4:
      app->m_nStartRequest = request;
      app->ImportDxfDrawing(this);
      return true;
    case 2:
      LoadGeometryExchangeFile(file.GetString());
      return true;
    case 7:
      // A posted message is handled after this function has returned, so it carries the
      // application's own string; the buffer of the local copy would be gone by then.
      // m_strStartFile must stay unchanged until the handler has read it.
      GetOmbrixShell().PostToMainWindow(WM_DOC_RUN_SCRIPT, reinterpret_cast<WPARAM>(this),
                                        reinterpret_cast<LPARAM>(app->m_strStartFile.GetString()));
      // Works once per raised flag: a script part.vbs gives the document the path part.cnc, and
      // clearing the flag keeps a later request from renaming it again.
      if (!opening && app->m_bKeepScriptName) {
        CString name = file;
        CFolder::SetExtension(name, "cnc");
        SetPathName(name.GetString(), FALSE);
        app->m_bKeepScriptName = FALSE;
      }
      return true;
    case 8:
      if (opening) {
        GetViewExtents(TRUE);
        GetOmbrixShell().SendToDescendants(kCommandMessage, ID_VIEW_REDRAW, 0);
      }
      ImportStartFile(file.GetString());
      if (!opening && !app->m_strStartTitleFile.IsEmpty())
        SetTitle(CFolder::GetName(app->m_strStartTitleFile.GetString()).GetString());
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// The lathe axis check and fix-up

COmbrixDoc::ProfileSplitHook COmbrixDoc::SetProfileSplitHook(ProfileSplitHook hook) {
  const ProfileSplitHook previous = g_ProfileSplitHook;
  g_ProfileSplitHook = hook;
  return previous;
}

// Acts on the flag left by the last CheckGeometryCrossesAxis. After the hook has run, the check is
// repeated without optimising, so the flag describes the profiles as they now are.
void COmbrixDoc::CheckProfilesAcrossAxis() {
  if (!m_bProfilesAcrossAxis) return;
  COmbrixApp* app = CurrentApp();
  if (app && (app->GetSetupFileOption() & 0x40)) return;
  if (g_ProfileSplitHook) g_ProfileSplitHook(*this);
  CheckGeometryCrossesAxis(FALSE);
  if (!m_bProfilesAcrossAxis) SetModifiedFlag();
}

// ---------------------------------------------------------------------------
// The geometry archive of the CAD program

void COmbrixDoc::LoadGeometryExchangeFile(const char* path) {
  if (ReadGeometryExchangeFile(path)) AcceptImportHeader();
}

BOOL COmbrixDoc::ReadGeometryExchangeFile(const char* path) {
  // The header is read into a local owner and replaces m_pImportHeader only when complete; on a
  // failed read it is freed and the earlier import header stays.
  auto header = std::make_unique<CGeoHeader>();
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    ReportFileException(error.m_cause, path, TRUE);
    return FALSE;
  }
  try {
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = this;
    header->Serialize(ar);
    ar.Close();
  } catch (...) {
    // A damaged hand-over changes nothing; the file stays for a look.
    ReportFileFailure(path);
    return FALSE;
  }
  file.Close();
  // The hand-over file is consumed: it is deleted only after it has been read in full and closed,
  // so it is not taken in twice.
  CFolder::Remove(path);
  DeleteImportHeader();
  m_pImportHeader = header.release();
  return TRUE;
}

void COmbrixDoc::AcceptImportHeader() {
  if (!m_pImportHeader) return;
  RegisterExchangeMessages();
  auto drop = [this] {
    SetMachineType(m_nMachineType);
    DeleteImportHeader();
    UpdateAllViews(nullptr, kHintChanged);
  };
  // Header data such as units and part number is taken over only when the document has neither
  // operations nor geometry, or when it comes from a template and has no file on disk yet.
  BOOL replaceHeader = m_ProgramList.IsEmpty() && m_GeometryList.IsEmpty();
  if (m_bFromTemplate) {
    if (GetPathName().IsEmpty() || CFolder::Exists(GetPathName().GetString()) != CFolder::IsFile)
      replaceHeader = TRUE;
  } else if (!m_GeometryList.IsEmpty()) {
    // An import no newer than the last save is dropped without a question: equal times count as
    // not newer, and the || then skips AskQuestion. A newer one needs a Yes.
    if (m_pImportHeader->m_tSaved <= m_SavedTime || AskQuestion(IDS_DRAWING_CHANGED, MB_YESNO) != IDYES) {
      drop();
      return;
    }
  }
  // The names must be collected before DeleteAllGeometry; afterwards ApplyWorkGroups uses them to
  // give the new geometries their work groups back. If that fails, only a message follows and the
  // import stands.
  CStringArray names;
  GetWorkGroupGeometryNames(names);
  DeleteAllGeometry();
  AcceptImportedGeometry(replaceHeader, m_nMachineType == 2);
  if (names.GetSize() > 0 && !ApplyWorkGroups(names)) ShowErrorMessage(IDS_FIXTURE_IDS_LOST);
  drop();
}

void COmbrixDoc::AcceptImportedGeometry(BOOL replaceHeader, BOOL lathe) {
  CGeoHeader* header = m_pImportHeader;
  if (!header) return;
  while (CGeometry* g = header->RemoveHeadGeometry()) {
    // Names are kept unique within a type: a second Slot becomes SlotX, a third SlotXX. When the
    // header is replaced too, the names stay as they come.
    if (!replaceHeader) {
      while (FindGeometry(g->m_strName.GetString(), g->m_nType)) g->m_strName += "X";
    }
    m_GeometryList.AddTail(g);
  }
  // The old variables go and the imported ones are set before the operations are evaluated below,
  // so Evaluate works with the new values.
  DeleteVariables();
  for (INT_PTR i = 0; i < header->m_Variables.GetSize(); ++i)
    if (const tagParameterData* v = header->m_Variables[i]) SetVariable(v->m_strName.GetString(), v->m_dValue);
  COmbrixShell& shell = GetOmbrixShell();
  if (shell.HasMainWindow()) shell.RefillAttributePanel(*this);
  for (CNC_Data* op : m_ProgramList)
    if (op) op->Evaluate(this);
  for (CGeometry* g : m_GeometryList) {
    if (!g) continue;
    // Datum and offset that came with the import do not count here. AcceptImportHeader applies the
    // work groups after this reset; done earlier, they would be lost.
    g->m_ptDatum = C3dPoint();
    g->m_nFixtureOffset = 0;
  }
  if (replaceHeader) {
    m_nUnits = header->m_nUnits;
    m_strDescription = header->m_strText3;
    m_strPartNumber = header->m_strPartId;
    m_dDrawingScale = header->m_dScale;
    m_nProgramNumber = header->m_nProgramNumber;
    if (m_nMachineType == 0) {
      SetMachineType(lathe ? 2 : 1);
      ApplyToolChangeDefaults(m_nMachineType);
    }
    ApplyDisplayParams();
  }
  if (!header->m_strTitle.IsEmpty()) m_strDrawingName = header->m_strTitle;
  // A path outranks the title for the drawing name. It also names the program: work/part.dra gives
  // work/part.cnc, set with FALSE so that it stays out of the recent-file list.
  if (!header->m_strPath.IsEmpty()) {
    m_strDrawingPath = header->m_strPath;
    m_strDrawingName = CFolder::GetNameEx(header->m_strPath.GetString());
    CString program = header->m_strPath;
    CFolder::SetExtension(program, "cnc");
    SetPathName(program.GetString(), FALSE);
  }
  SetModifiedFlag();
}

// ---------------------------------------------------------------------------
// The outside geometry editor

BOOL COmbrixDoc::EditGeometryInEditor(CGeometry* geometry) {
  // TRUE covers an edit taken over, an unchanged file and a result that could not be read; FALSE
  // means that the editor was not run successfully.
  if (!geometry) return FALSE;
  RegisterExchangeMessages();
  if (process::ResolveProgram(kEditorProgram).empty()) {
    ShowErrorMessage(IDS_CANNOT_FIND_FILE, "Formwright");
    return FALSE;
  }
  CTempFile work("Ombrix", ".tmp");
  if (!work.IsValid()) {
    ShowErrorMessage(IDS_CANNOT_CREATE_TEMP);
    return FALSE;
  }
  const CString& path = work.GetPath();
  try {
    CFile file(path.GetString(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store, 4096);
    geometry->Serialize(ar);
    ar.Close();
    file.Close();
  } catch (...) {
    ReportFileFailure(path.GetString());
    return FALSE;
  }
  // Taken after the archive and file are closed, so that our own buffered writes are not mistaken
  // for the editor's change.
  const CFileStamp before = CFileStamp::Of(path);

  CSpawn spawn;
  spawn.AddArgument("/Link");
  spawn.AddArgument(path.GetString());
  spawn.AddArgument(CString::Formatted("Units=%d", m_nUnits).GetString());
  if (!spawn.Run(1, kEditorProgram, TRUE)) return FALSE;

  const CFileStamp after = CFileStamp::Of(path);
  if (!after.exists || after == before) return TRUE;
  // Loading into a fresh object keeps the original intact if the file turns out to be damaged.
  auto edited = std::make_unique<CGeometry>();
  try {
    CFile file(path.GetString(), CFile::modeRead);
    CArchive ar(&file, CArchive::load, 4096);
    edited->Serialize(ar);
    ar.Close();
  } catch (...) {
    ReportFileFailure(path.GetString());
    return TRUE;
  }
  const INT_PTR count = m_GeometryList.GetCount();
  // A listed original becomes the backup before the edited one is added, which frees its name. If
  // "Backup of Slot" is taken, the next try is "Backup (2) of Slot". The temporary from
  // EditNamedGeometry is not in the list and is not renamed.
  if (IsGeometryInList(geometry)) {
    CString backup = CString::Formatted("Backup of %s", geometry->m_strName.GetString());
    for (int n = 2; GeometryNameExists(backup.GetString()); ++n)
      backup = CString::Formatted("Backup (%d) of %s", n, geometry->m_strName.GetString());
    geometry->m_strName = backup;
  }
  AddGeometry(edited.release());
  if (m_GeometryList.GetCount() > count) GetOmbrixShell().SendToDescendants(WM_DOC_GEOMETRY_CHANGED, 1, 0);
  return TRUE;
}

void COmbrixDoc::EditGeometryByPosition(POSITION pos) {
  if (pos) EditGeometryInEditor(m_GeometryList.GetAt(pos));
}

BOOL COmbrixDoc::EditNamedGeometry(const char* name, int kindMask) {
  if (CGeometry* g = FindGeometry(name, kindMask)) {
    EditGeometryInEditor(g);
    return TRUE;
  }
  // A new geometry: the editor's result arrives as a geometry of its own.
  CGeometry untitled;
  // Lives on the stack and is never added to the list; it only gives the editor something to open,
  // and an unchanged file adds nothing.
  untitled.m_strName = "Untitled";
  EditGeometryInEditor(&untitled);
  return TRUE;
}

BOOL COmbrixDoc::OpenGeometryForEdit() {
  CGeomOpenDlgFields fields;
  if (RunNcDialog(this, fields) != NC_DIALOG_OK) return FALSE;
  // The kinds combine as bit flags, so the mask finds a geometry of any of the three. FALSE from
  // this function means that the dialog was not closed with OK.
  return EditNamedGeometry(fields.strName.GetString(), CGeometry::kPattern | CGeometry::kContour | CGeometry::kProfile);
}
