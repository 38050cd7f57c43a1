// Geometry and older programs coming into a CAM document: the import
// command that chooses the reader by the file's type, the XML import
// command, the exchange with the CAD program (which converts its own
// drawings, DXF drawings and version-4 drawings into a geometry archive),
// archived single geometries, and the version-4 programs and drawings.
#include <memory>

#include "camapp/FileFailure.h"
#include "camapp/Ombrix4x.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "camapp/Spawn.h"
#include "camapp/Version4x.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/CTime.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "core/TempFile.h"
#include "core/WinApp.h"
#include "forms/JobForms.h"
#include "model/NcEditor.h"
#include "norvat/Folder.h"

namespace {

// Each IDS_ value is repeated as the leading number of an entry in RegisterImportMessages, so a
// text and its id have to change together.
enum : UINT {
  IDS_CAD_NOT_INSTALLED = 33552,
  IDS_CAD_CANNOT_OPEN = 33553,
  IDS_CANNOT_CREATE_TEMP = 33554,
  IDS_NO_IMPORTABLE_GEOMETRY = 33555,
  IDS_IMPORT_FILTER = 33936,
  IDS_XML_FILTER = 33940,
  IDS_IMPORTED_CAD_V4 = 33941,
  IDS_IMPORTED_CAM_V4 = 33942,
  IDS_IMPORTED_DRAWING = 33943,
  IDS_IMPORTED_DXF = 33944,
  IDS_OPEN_DRAWING_TO_CHOOSE = 34468,
  ID_IMPORT_GEOMETRY = 32902,
  ID_IMPORT_XML = 32903,
  ID_FILE_NEW = 57600,
};

// Start requests of the import.
enum : int {
  // A request code travels with m_strStartFile in the application object. RequestDrawingImport
  // tests it for kRequestDxf to decide whether the options dialog is shown.
  kRequestNone = 0,
  kRequestCadV4 = 1,
  kRequestDrawing = 2,
  kRequestCamV4 = 3,
  kRequestDxf = 4,
  kRequestArchive = 5,
  kRequestGear = 6,
};

// "DXF import" bits.
enum : int {
  // The two low bits hold the import kind as a number from 0 to 3, and the remaining values are
  // single flags above it. Kind 2 with polylines and the layer filter is 2 + 4 + 32 = 38.
  kDxfKindBits = 3,
  kDxfPolylines = 4,
  kDxfExpandBlocks = 8,
  kDxfOption16 = 16,
  kDxfLayerFilter = 32,
  kDxfTurningPlane = 64,
};

constexpr const char* kCadProgram = "Velder.exe";
// View hint of a document whose contents were replaced by an import.
constexpr LPARAM kHintImported = 10;

void RegisterImportMessages() {
  // The function-local static adds the texts on the first call alone, so each entry point can call
  // this before it shows a message.
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33552 \"Tessaly CAD is not installed (or has never been run) on this system.\\nPlease run Tessaly CAD before "
      "trying again. You may need to re-install the software.\"\n"
      "33553 \"CAD Tessaly nie może otworzyć rysunku ...\\n%1\"\n"
      "33554 \"Cannot create temporary file: Is the disk full or is it ReadOnly ?\"\n"
      "33555 \"Rysunek nie zawiera żadnej geometrii, którą można zaimportować.\\nPowinieneś otworzyć rysunek za "
      "pomocą Velder.exe i prześledzić wymaganą geometrię\"\n"
      "33936 \"Rysunek Tessaly (*.dra)|*.dra|Rysunek DXF (*.dxf)|*.dxf|Plik Edytora Geometrii (*.geo)|*.geo|Involute "
      "Gear (*.gear)|*.gear|Rysunek Corvane CAD V4.x (*.CAD)|*.cad|Pliki obróbki Corvane V4.x  (*.CAM)|*.cam||\"\n"
      "33940 \"Plik Geometrii XML (*.xml)|*.xml||\"\n"
      "33941 \"Importowane z pliku CAD Corvane (V4x) \"\n"
      "33942 \"Importowane z pliku CAM Corvane (V4x)\"\n"
      "33943 \"Geometria importowana z rysunku Tessaly\"\n"
      "33944 \"Importowane z pliku DXF (*. DXF)\"\n"
      "34468 \"Czy chcesz otworzyć plik rysunku: \\\"%1\\\"\\ni wybrać geometrię do zaimportowania?\"\n"));
  (void)registered;
}

COmbrixApp* CurrentApp() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

bool FileExists(const CString& path) {
  // A folder of that name does not count, and an empty path is answered without asking the file
  // system.
  return !path.IsEmpty() && CFolder::Exists(path.GetString()) == CFolder::IsFile;
}

CString Now() { return CTime::GetCurrentTime().Format("%#c"); }

// "<text> <path>" and the time, each line ended, after the notes.
void AppendImportNote(COmbrixDoc& doc, UINT id, const CString& path) {
  doc.m_strNotes += LoadResString(id) + " " + path + "\r\n" + Now() + "\r\n";
}

// Both fields are overwritten, whatever the document held before.
void TakeUserFromSettings(COmbrixApp& app, COmbrixDoc& doc) {
  doc.m_strCompany = app.GetUserCompany();
  doc.m_strProgrammer = app.GetUserName();
}

// The file name and the code are cleared as a pair. Whoever still needs the path has to copy it
// before this runs.
void ClearStartRequest(COmbrixApp& app) {
  app.m_strStartFile.Empty();
  app.m_nStartRequest = kRequestNone;
}

// The folder of a chosen file, as the import folder keeps it.
CString ImportFolderOf(const CString& path) {
  CString folder = CFolder::GetParentFolder(path.GetString());
  // A trailing separator is cut, so "C:\Parts\" is kept as "C:\Parts". The length test spares a
  // drive root: "C:\" has three characters, and without its separator it would mean the drive's
  // current folder.
  if (folder.GetLength() > 3 && (folder.Right(1) == "/" || folder.Right(1) == "\\"))
    folder = folder.Left(folder.GetLength() - 1);
  return folder;
}

// The places bar's folder: the import folder when it is not the programs
// folder.
CString PlacesFolder(const COmbrixApp& app) {
  const CString folder = app.GetImportFolder();
  return folder.CompareNoCase(app.GetProgramsFolder().GetString()) != 0 ? folder : CString();
}

// A document filled from an older file takes its title and shows it.
void ShowImportedFile(COmbrixDoc& doc, const CString& title) {
  // The title and the display parameters are set before the views are told to redraw, so they draw
  // with the new state.
  doc.SetTitle(title.GetString());
  doc.ApplyDisplayParams();
  doc.UpdateAllViews(nullptr, kHintImported);
}

}  // namespace

// ---------------------------------------------------------------------------
// The exchange with the CAD program

BOOL COmbrixApp::ImportDrawingGeometry(COmbrixDoc* doc, CSpawnData& request) {
  // Works through files: the request is written to one, the CAD program runs on the drawing, and
  // its answer is read from the other. m_strStartFile must still name the drawing here. FALSE
  // means nothing was accepted into the document.
  RegisterImportMessages();
  if (!doc) return FALSE;
  const CString program = CFolder::GetProgramFiles(kCadProgram);
  if (program.IsEmpty()) {
    ShowErrorMessage(IDS_CAD_NOT_INSTALLED);
    return FALSE;
  }
  if (!FileExists(program)) {
    ShowErrorMessage(IDS_CAD_CANNOT_OPEN, "");
    return FALSE;
  }
  // The request and the answer live in a private folder of their own, which
  // goes with everything in it whatever happens.
  const CTempFolder exchange("Ombrix");
  // The folder lives as long as this function, so the export file has to be read before the
  // return. The request keeps both paths afterwards, when they no longer name anything.
  if (!exchange.IsValid()) {
    ShowErrorMessage(IDS_CANNOT_CREATE_TEMP);
    return FALSE;
  }
  const CString dataFile = exchange.Child("Ombrix-request.tmp");
  const CString exportFile = exchange.Child("Ombrix-export.tmp");
  request.m_strDataFile = dataFile;
  request.m_strDocument = doc->GetPathName();
  request.m_strExportFile = exportFile;
  // The paths are filled in before this call, because the CAD program works from the written file
  // and not from the object in memory.
  if (!request.ReadWrite(FALSE, dataFile.GetString())) return FALSE;

  CSpawn spawn;
  spawn.AddArgument(m_strStartFile.GetString());
  spawn.AddArgument("/Data");
  spawn.AddArgument(dataFile.GetString());
  spawn.AddArgument("/Export");
  spawn.AddArgument(exportFile.GetString());
  // The check for the export file that follows relies on Run coming back after the CAD program has
  // finished.
  if (!spawn.Run(kShowHidden, program.GetString(), TRUE)) return FALSE;

  // The answer is recognised by the file's presence: a run that leaves no export file is reported
  // as a drawing without usable geometry.
  if (!FileExists(exportFile)) {
    ShowErrorMessage(IDS_NO_IMPORTABLE_GEOMETRY);
    return FALSE;
  }
  // The drawing's geometry is added to what the document holds (the
  // linked drawing's acceptance, which replaces the document's geometry, is
  // not for an import).
  if (!doc->ReadGeometryExchangeFile(exportFile.GetString())) return FALSE;
  doc->AcceptImportedGeometry(doc->m_GeometryList.IsEmpty(), doc->m_nMachineType == 2);
  doc->DeleteImportHeader();
  TakeUserFromSettings(*this, *doc);
  return TRUE;
}

// Fills the request from the stored settings, lets the DXF dialog change it, saves the choices and
// runs the exchange. The start file is emptied on cancel and after the exchange, so callers copy
// the path first.
BOOL COmbrixApp::RequestDrawingImport(COmbrixDoc* doc) {
  if (!doc) return FALSE;
  CSpawnData request;
  request.m_bTurningPlane = doc->m_nMachineType == 2;
  request.m_bInchInput = GetDxfInputUnits() == 1;
  request.m_dGapTolerance = m_gapTolerance;
  // Unpacks the sum built further down. A stored 53 is 1 + 4 + 16 + 32: kind 1, polylines, option
  // 16 and the layer filter on, blocks not expanded. The turning plane comes from the machine type
  // instead of from its bit.
  const int stored = GetDxfImport(2);
  request.m_nImportKind = stored & kDxfKindBits;
  request.m_bExpandPolylines = (stored & kDxfPolylines) != 0;
  request.m_bExpandBlocks = (stored & kDxfExpandBlocks) != 0;
  request.m_bOption16 = (stored & kDxfOption16) != 0;
  request.m_bLayerFilter = (stored & kDxfLayerFilter) != 0;
  request.m_strLayer.Empty();

  // Other drawing types go ahead without a dialog, on the stored settings alone.
  if (m_nStartRequest == kRequestDxf) {
    CDxfOptionDlgFields fields;
    fields.bExplodeBlocks = request.m_bExpandBlocks;
    fields.nMethod = request.m_nImportKind;
    fields.bLayerOnly = request.m_bLayerFilter;
    fields.nImportAs = request.m_bTurningPlane;
    // The dialog starts from the document's units, not from the input units stored for DXF.
    fields.nUnits = doc->m_nUnits != 0 ? 1 : 0;
    fields.dStoredGapTolerance = request.m_dGapTolerance;
    // Cancelling leaves the stored settings as they were, since nothing has been saved yet.
    if (RunNcDialog(doc, fields) != NC_DIALOG_OK) {
      ClearStartRequest(*this);
      return FALSE;
    }
    request.m_bLayerFilter = fields.bLayerOnly != 0;
    // A layer name typed while the filter is off is dropped.
    request.m_strLayer = request.m_bLayerFilter ? fields.strLayer : CString();
    request.m_dGapTolerance = fields.dGapTolerance;
    request.m_nImportKind = fields.nMethod;
    request.m_bExpandBlocks = fields.bExplodeBlocks != 0;
    request.m_bTurningPlane = fields.nImportAs == 1;
    // The chosen kind dictates these two flags and overrides what was unpacked from the stored
    // bits. Kind 2 expands polylines without option 16, kind 3 uses neither, and the rest use
    // both.
    switch (request.m_nImportKind) {
      case 2: request.m_bOption16 = 0, request.m_bExpandPolylines = 1; break;
      case 3: request.m_bOption16 = 0, request.m_bExpandPolylines = 0; break;
      default: request.m_bOption16 = 1, request.m_bExpandPolylines = 1; break;
    }
    // Adding works like setting bits because each flag is added at most once and the kind has to
    // stay within 0 to 3. Kind 2 with blocks expanded and a layer filter gives 2 + 32 + 8 + 4 =
    // 46.
    int bits = request.m_nImportKind;
    if (request.m_bTurningPlane) bits += kDxfTurningPlane;
    if (request.m_bLayerFilter) bits += kDxfLayerFilter;
    if (request.m_bOption16) bits += kDxfOption16;
    if (request.m_bExpandBlocks) bits += kDxfExpandBlocks;
    if (request.m_bExpandPolylines) bits += kDxfPolylines;
    SetDxfImport(bits);
    // With the filter off, the layer name remembered earlier is kept for the next time.
    if (request.m_bLayerFilter) SetDxfInputLayer(request.m_strLayer.GetString());
    // One choice feeds the request, the stored input units and the document, so the three agree
    // before the geometry is read.
    request.m_bInchInput = request.m_nUnits = fields.nUnits == 1 ? 1 : 0;
    SetDxfInputUnits(request.m_nUnits);
    doc->m_nUnits = request.m_nUnits;
  }
  // The current settings are recorded in the request before the two setters below replace them; in
  // the other order the previous values would be lost.
  request.m_nPrevPolylines = GetDxfPolylineFormat() ? 1 : 0;
  request.m_nPrevExpandBlocks = GetDxfExpandBlocks();
  SetDxfPolylineFormat(request.m_bExpandPolylines != 0);
  SetDxfExpandBlocks(request.m_bExpandBlocks);

  // The start request is cleared after the exchange, not before, because ImportDrawingGeometry
  // passes m_strStartFile to the CAD program.
  const BOOL result = ImportDrawingGeometry(doc, request);
  ClearStartRequest(*this);
  return result;
}

BOOL COmbrixApp::ImportCadV4Drawing(COmbrixDoc* doc) {
  RegisterImportMessages();
  // The path is copied because RequestDrawingImport empties m_strStartFile, and both the note and
  // the question below need it.
  const CString path = m_strStartFile;
  if (RequestDrawingImport(doc)) {
    AppendImportNote(*doc, IDS_IMPORTED_CAD_V4, path);
    TakeUserFromSettings(*this, *doc);
    return TRUE;
  }
  // When the import brought nothing, the user may open the drawing in the CAD program. The result
  // is still FALSE, since no geometry has reached the document by then.
  const CString name = CFolder::GetNameEx(path.GetString());
  if (AskQuestionArg(IDS_OPEN_DRAWING_TO_CHOOSE, name.GetString(), MB_YESNO) == IDYES) {
    const CString program = CFolder::GetProgramFiles(kCadProgram);
    if (FileExists(program)) {
      CSpawn spawn;
      spawn.AddArgument(path.GetString());
      spawn.Run(kShowHidden, program.GetString(), TRUE);
    }
    // The next import dialog then starts with the CAD program's own drawing type.
    SetImportExtension("*.dra");
  }
  return FALSE;
}

BOOL COmbrixApp::ImportDraDrawing(COmbrixDoc* doc) {
  RegisterImportMessages();
  const CString path = m_strStartFile;
  if (!RequestDrawingImport(doc)) return FALSE;
  AppendImportNote(*doc, IDS_IMPORTED_DRAWING, path);
  TakeUserFromSettings(*this, *doc);
  // Taken after the import, so the box is measured with the new geometry in the list and replaces
  // the earlier one.
  doc->m_BilletBox = doc->GetAllGeometryExtents();
  return TRUE;
}

BOOL COmbrixApp::ImportDxfDrawing(COmbrixDoc* doc) {
  RegisterImportMessages();
  const CString path = m_strStartFile;
  if (!RequestDrawingImport(doc)) return FALSE;
  // The document is named after the drawing: "C:\Parts\plate.dxf" gives "C:\Parts\plate.cnc".
  CString program = path;
  CFolder::SetExtension(program, "cnc");
  // As in MFC, the second argument decides whether the path joins the recent files, so a program
  // that does not exist on disk yet stays out of that list.
  doc->SetPathName(program.GetString(), FileExists(program) ? TRUE : FALSE);
  AppendImportNote(*doc, IDS_IMPORTED_DXF, path);
  TakeUserFromSettings(*this, *doc);
  GetOmbrixShell().SendMainCommand(ID_VIEW_FIT);
  return TRUE;
}

BOOL COmbrixApp::ImportGeometryArchive(COmbrixDoc* doc) {
  if (!doc) return FALSE;
  // The path is copied before the start request is cleared, and from here on the request is used
  // up even if the reading fails.
  const CString path = m_strStartFile;
  ClearStartRequest(*this);
  const INT_PTR before = doc->m_GeometryList.GetCount();
  // The geometry is read into an object of its own. On failure the pointer deletes it and the
  // document is unchanged.
  auto geometry = std::make_unique<CGeometry>();
  try {
    // This constructor throws when the file cannot be opened, so a missing file ends in the same
    // handler as a damaged one. Other programs may read the file meanwhile but not write to it.
    CFile file(path.GetString(), CFile::modeRead | CFile::shareDenyWrite);
    CArchive ar(&file, CArchive::load, 4096);
    ar.m_pDocument = doc;
    geometry->Serialize(ar);
    ar.Close();
  } catch (...) {
    ReportFileFailure(path.GetString());
    return FALSE;
  }
  // Ownership passes to the document here, hence the release.
  doc->AddGeometry(geometry.release());
  // Windows and views are notified if the list really grew; the result is TRUE either way.
  if (doc->m_GeometryList.GetCount() > before) {
    GetOmbrixShell().SendToDescendants(WM_DOC_GEOMETRY_CHANGED, 1, 0);
    doc->UpdateAllViews(nullptr, HINT_DOC_CHANGED);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// The import commands

void OpenGeometryFile(COmbrixDoc* doc) {
  // Asks for a file, records it as the start file and picks the reader by the extension. The
  // readers take the path from the application, so m_strStartFile has to be set before they are
  // called.
  COmbrixApp* app = CurrentApp();
  if (!doc || !app) return;
  RegisterImportMessages();
  const CString extension = app->GetImportExtension();
  COmbrixFileRequest request;
  request.open = TRUE;
  request.filter = LoadResString(IDS_IMPORT_FILTER);
  request.defaultExtension = extension;
  request.file = CFolder::MakePathName(app->GetImportFolder().GetString(), extension.GetString());
  request.placesFolder = PlacesFolder(*app);
  if (!GetOmbrixShell().ShowFileDialog(request) || request.file.IsEmpty()) return;

  const CString path = request.file;
  app->m_nStartRequest = kRequestNone;
  app->m_strStartFile = path;
  // The folder is remembered before the import, so it is kept even if the import fails.
  app->SetImportFolder(ImportFolderOf(path).GetString());

  // The extension comes with its dot, so "plate.dxf" gives "*.dxf", which matches "*.DXF" because
  // case is ignored. The file's name decides, not the filter chosen in the dialog.
  const CString pattern = "*" + CFolder::GetExtension(path.GetString());
  auto is = [&](const char* kind) { return pattern.CompareNoCase(kind) == 0; };
  BOOL optimise = FALSE;
  if (is("*.CAD")) {
    app->SetImportExtension(pattern.GetString());
    app->m_nStartRequest = kRequestCadV4;
    app->ImportCadV4Drawing(doc);
    optimise = TRUE;
  } else if (is("*.CAM")) {
    app->SetImportExtension(pattern.GetString());
    app->m_nStartRequest = kRequestCamV4;
    // The program is not read here. The request and the path stay set while the new-file command
    // runs, so they must not be cleared before it.
    GetOmbrixShell().SendMainCommand(ID_FILE_NEW);
    optimise = TRUE;
  } else if (is("*.DRA")) {
    app->SetImportExtension(pattern.GetString());
    app->m_nStartRequest = kRequestDrawing;
    app->ImportDraDrawing(doc);
    optimise = TRUE;
  } else if (is("*.DXF")) {
    app->SetImportExtension(pattern.GetString());
    app->m_nStartRequest = kRequestDxf;
    app->ImportDxfDrawing(doc);
  } else if (is("*.GEO")) {
    app->SetImportExtension(pattern.GetString());
    app->m_nStartRequest = kRequestArchive;
    app->ImportGeometryArchive(doc);
    optimise = TRUE;
  } else if (is("*.GEAR")) {
    app->SetImportExtension(pattern.GetString());
    app->m_nStartRequest = kRequestGear;
    optimise = TRUE;
  } else if (is("*.XML")) {
    // The dialog's filter does not list XML, but a typed name can lead here. The remembered
    // extension is left alone.
    optimise = doc->ImportGeometryFile(path.GetString());
    if (optimise) GetOmbrixShell().SendMainCommand(ID_VIEW_FIT);
  }
  // Runs after each branch, also when the import failed or the extension matched none. The flag
  // stays FALSE for DXF and follows the result for XML.
  doc->CheckGeometryCrossesAxis(optimise);
}

// Goes through the same steps as OpenGeometryFile for one file type, without storing an extension.
// The import's result decides both the view fit and the flag of the axis check.
void COmbrixDoc::OnImportXml() {
  COmbrixApp* app = CurrentApp();
  if (!app) return;
  RegisterImportMessages();
  COmbrixFileRequest request;
  request.open = TRUE;
  request.filter = LoadResString(IDS_XML_FILTER);
  request.defaultExtension = "XML";
  request.file = CFolder::MakePathName(app->GetImportFolder().GetString(), "XML");
  request.placesFolder = PlacesFolder(*app);
  if (!GetOmbrixShell().ShowFileDialog(request) || request.file.IsEmpty()) return;
  const CString path = request.file;
  app->m_strStartFile = path;
  app->m_nStartRequest = kRequestNone;
  app->SetImportFolder(ImportFolderOf(path).GetString());
  const BOOL imported = ImportGeometryFile(path.GetString());
  if (imported) GetOmbrixShell().SendMainCommand(ID_VIEW_FIT);
  CheckGeometryCrossesAxis(imported);
}

void COmbrixDoc::MapImportCommands() {
  // The handlers capture this document's address, so they may not be run after it is gone.
  MapCommand(ID_IMPORT_GEOMETRY, [this] { OpenGeometryFile(this); });
  MapCommand(ID_IMPORT_XML, [this] { OnImportXml(); });
  for (UINT id : {UINT{ID_IMPORT_GEOMETRY}, UINT{ID_IMPORT_XML}})
    MapUpdateCommandUI(id, [](CCmdUI* ui) { ui->Enable(TRUE); });
}

// ---------------------------------------------------------------------------
// Version-4 programs and drawings

BOOL COmbrixDoc::ImportVersion4Program(const char* path) {
  // The reader gets the document itself to fill. Notes, title and views are touched only after it
  // reports success.
  RegisterImportMessages();
  COmbrix4x reader;
  reader.Open(0, this, path);
  if (!reader.ReadProgram()) return FALSE;
  m_strNotes += LoadResString(IDS_IMPORTED_CAM_V4) + "\r\n" + (path ? path : "") + "\r\n" + Now() + "\r\n";
  // Each missing pattern gets a line of its own in the notes, so the user can find the points that
  // were set to zero.
  for (const CString& pattern : reader.GetMissingPatterns())
    m_strNotes += "Pattern \"" + pattern + "\" not found: its point is taken as 0, 0, 0\r\n";
  ShowImportedFile(*this, reader.GetFileTitle());
  return TRUE;
}

BOOL COmbrixDoc::ImportVersion4CamFile(const char* path) {
  // Despite the name, this takes in geometry alone and records it with the CAD text. The noted
  // path is the reader's, not the argument.
  RegisterImportMessages();
  CVersion4x reader;
  reader.Open(0, this, path);
  if (!reader.ImportGeometry()) return FALSE;
  AppendImportNote(*this, IDS_IMPORTED_CAD_V4, reader.GetFilePath());
  ShowImportedFile(*this, reader.GetFileTitle());
  return TRUE;
}
