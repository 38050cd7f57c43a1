// The CAM document: members and their defaults, machine and display bits,
// emptying and closing, the list helpers, the variables and the geometry
// undo steps.
#include "camapp/OmbrixDoc.h"

#include <algorithm>
#include <cstring>

#include "camapp/Hint.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixShell.h"
#include "toolpath/Affine.h"
#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "ncops/NcToolOps.h"
#include "operations/PatternGrid.h"
#include "operations/TurnCycle.h"
#include "toolpath/GeoHeader.h"
#include "toolpath/Span.h"

// The document owns the raw pointers in its operation, geometry, work group and marker line lists,
// and the saved copy in each undo step. Members such as m_posCurrent, m_pDigitisePick,
// m_pSnapGeometry and the pGeometry key of an undo step merely refer to list elements. Deleting
// one element therefore also means clearing what refers to it, which is the job of
// DeleteProgramItem, DeleteSetupItem and DeleteGeometryAt. Emptying tells the views first, then
// deletes the lists, then drops the undo steps that are left.
IMPLEMENT_DYNAMIC(COmbrixDoc, CDocument)

CGeometryDisplayTransform g_GeometryDisplayTransform;

namespace {

// Null when there is no application object or it is of another class; callers test for that and
// fall back to fixed defaults.
COmbrixApp* OmbrixApp() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// Each element leaves the list before its destructor runs, so the list never holds a pointer to a
// deleted object. Null entries are harmless, since deleting null does nothing.
template <class List>
void DeleteListElements(List& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

constexpr const char* kDrawingPlaceholder = "<ToDo : Enter the drawing file if imported from else where";
constexpr const char* kDescriptionPlaceholder = "<ToDo : Enter this program description, or set this blank>";
constexpr const char* kPartNumberPlaceholder = "<ToDo : Enter This program Number if required, or set this blank>";
constexpr const char* kVersionText = "Ombrix 15";

}  // namespace

// Adds the message texts the document and its views look up by number. Each line of the resource
// is an id followed by a quoted text.
void RegisterOmbrixDocMessages() {
  // The initialiser of a local static runs once per process, so the constructor can call this for
  // each new document without adding the texts again.
  static const bool done = [] {
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33588 \"W pobliżu wskazanego punktu nie ma profilu.\"\n"
        "33589 \"W przeciągniętym myszką obszarze nie ma żadnych profili\"\n"
        "33590 \"W pobliżu wskazanego punktu nie ma konturu.\"\n"
        "33591 \"W przeciąganym myszką obszarze nie ma konturów\"\n"
        "33592 \"W pobliżu wskazanego punktu nie ma Szyku (punktu).\"\n"
        "33593 \"There are no Patterns or Grids within the dragged area\"\n"
        "33856 \"UnknownType\"\n"
        "33857 \"Kontur\"\n"
        "33858 \"Profil\"\n"
        "33859 \"Szyk\"\n"
        "33860 \"Siatka\"\n"
        "33920 \"Pliki obrazów (.bmp)|*.bmp||\"\n"
        "34420 \"Wybierz następne polecenie lub naciśnij F1, aby uzyskać pomoc\"\n"
        "34424 \"Kliknij, aby wybrać kontur\"\n"
        "34561 \"At a distance from the End of an arc or line\"\n"
        "34562 \"Near the geometry extent\"\n"
        "34563 \"Near the start/end of a span\"\n"
        "34564 \"Near mid point of line\\nor mid point of arc\"\n"
        "34565 \"Near end of line\\nor end of arc\\nor centre point of arc\"\n"
        "34567 \"Perpendicular to an existing line or arc at the start or end\"\n"
        "34569 \"Near a Pattern\"\n"
        "34570 \"At a distance from the Start of an arc or line\"\n"
        "34571 \"Near known X position\"\n"
        "34572 \"Near known Y position\"\n"
        "34619 \"Prawy przycisk myszy: opcje widoku. Ikony paska narzędzi: punkt widzenia i powiększenie. "
        "Przeciągnij kółkiem, aby przesunąć; obróć kółko, aby powiększyć.\"\n"
        "57345 \"Aby uzyskać pomoc, naciśnij F1\"\n");
    return true;
  }();
  (void)done;
}

// ---------------------------------------------------------------------------
// Construction and defaults

COmbrixDoc::COmbrixDoc() {
  RegisterOmbrixDocMessages();
  SetDisplayOptions(39);
  // The reset comes after SetDisplayOptions has written to the machine tool, so the next line
  // hands it the display bits again, this time with the machine bit already forced in.
  m_MachineTool.Reset(FALSE, TRUE);
  m_MachineTool.nDisplayOptions = static_cast<int>(m_nDisplayOptions);
  // Copied as raw bytes, because the block is plain storage and need not hold a properly aligned
  // double at this place.
  std::memcpy(m_SetupBlock + 8, &g_dArcTolerance, sizeof(double));
  m_OptionBlock[4] = m_OptionBlock[6] = 4;

  // The commands the document handles itself.
  MapCommand(ID_FILE_SAVE, [this] { DoSave(GetPathName().GetString()); });
  // The handlers capture this, so they must not be called once the document is gone.
  MapCommand(ID_FILE_SAVE_AS, [this] { SaveAsKeepingNcFiles(); });
  MapCommand(ID_SAVE_AS_TEMPLATE, [this] { SaveAsTemplate(); });
  MapCommand(ID_SHOW_PROPERTIES, [this] { ShowProperties(); });
  MapCommand(ID_FIX_CENTRE_LINE_PROFILES, [this] { CheckProfilesAcrossAxis(); });
  const UINT alwaysEnabled[] = {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_SAVE_AS_TEMPLATE, ID_SHOW_PROPERTIES,
                                ID_FIX_CENTRE_LINE_PROFILES};
  for (UINT id : alwaysEnabled) MapUpdateCommandUI(id, [](CCmdUI* ui) { ui->Enable(TRUE); });
  MapCommand(ID_EXPORT_BITMAP, [this] { ExportBitmap(); });
  // An empty drawing gives nothing to export, so the command is enabled only while the geometry
  // list has entries.
  MapUpdateCommandUI(ID_EXPORT_BITMAP, [this](CCmdUI* ui) { ui->Enable(!m_GeometryList.IsEmpty()); });
  MapCommand(ID_EXPORT_PROGRAM, [this] { OnExportProgram(nullptr); });
  MapCommand(ID_EXPORT_GEOMETRY_XML, [this] { OnExportGeometryXml(); });
  for (UINT id : {ID_EXPORT_PROGRAM, ID_EXPORT_GEOMETRY_XML}) MapUpdateCommandUI(id, [](CCmdUI* ui) { ui->Enable(TRUE); });
  MapCommand(ID_SHOW_VARIABLES, [] {});
  MapUpdateCommandUI(ID_SHOW_VARIABLES, [this](CCmdUI* ui) { ui->Enable(GetVariableCount() > 0); });
  MapImportCommands();
}

COmbrixDoc::~COmbrixDoc() {
  // The automation walk is shared by the whole program and outlives the document. It must let go
  // of this document's list before the list is emptied.
  ForgetAutomationWalk(this);
  delete m_pPendingOp;
  DeleteImportHeader();
  DeleteOperations();
  DeleteAllGeometry();
  DeleteWorkGroups();
  DeleteVariables();
  DeleteMarkerLines();
  // Deleting the geometries has already removed the steps that belong to them. This frees the
  // saved copies of steps whose geometry was not in the list.
  RemoveUndoSteps(0, GetUndoCount());
}

// Keeps the machine bits exclusive: the whole group is cleared, then one is set. Type 2 gives the
// lathe bit, 3 the wire bit, and any other value, 0 included, the mill bit.
UINT COmbrixDoc::ForceMachineBit(UINT bits, int type) {
  bits &= ~static_cast<UINT>(DISPLAY_MACHINE_BITS);
  return bits | (type == 2 ? DISPLAY_LATHE : type == 3 ? DISPLAY_WIRE : DISPLAY_MILL);
}

// The machine type is kept in the display bits, in m_nMachineType and in the machine tool. Change
// it through this method so that the three agree and the main frame follows.
void COmbrixDoc::SetMachineType(int type) {
  m_nDisplayOptions = ForceMachineBit(m_nDisplayOptions, type);
  m_nMachineType = type;
  m_MachineTool.SetMachineType(type);
  COmbrixShell& shell = GetOmbrixShell();
  // A document can exist without a main window, and then there is no frame to update.
  if (shell.HasMainWindow()) shell.SetFrameMachineType(type);
}

// The machine tool and the return value get the bits as passed. Only the document's own copy has
// its machine bit replaced to match m_nMachineType, so that member has to be current before the
// call.
UINT COmbrixDoc::SetDisplayOptions(UINT bits) {
  m_MachineTool.nDisplayOptions = static_cast<int>(bits);
  m_nDisplayOptions = ForceMachineBit(bits, m_nMachineType);
  return bits;
}

void COmbrixDoc::SetNewDocumentDefaults() {
  COmbrixApp* app = OmbrixApp();
  m_SavedTime = CTime(1980, 1, 1, 0, 0, 0);
  m_CreatedTime = CTime::GetCurrentTime();
  m_nFileVersion = m_nCurrentVersion;
  m_nUnits = app ? app->GetDefaultUnits() : 0;
  m_nProgramNumber = 100;
  const int type = app ? app->GetMachineId() : 1;
  // Set before SetDisplayOptions, which derives the machine bit from it. SetMachineType then
  // passes the type on to the machine tool and the frame.
  m_nMachineType = type;
  SetDisplayOptions(type == 2 ? 0x25 : 7);
  SetMachineType(type);
  m_dDrawingScale = 1.0;
  m_dScale = 1.0;
  m_dFeedPlane = 3.0;
  m_dClearPlane = 50.0;
  // Must follow the two plane defaults above, because it replaces them only where the settings
  // supply a value other than zero.
  ApplyToolChangeDefaults(type);
  m_strDrawingName = kDrawingPlaceholder;
  m_strNotes = CString(kVersionText) + "\r\n";
  m_strDescription = kDescriptionPlaceholder;
  m_strPartNumber = kPartNumberPlaceholder;
  m_strProgrammer = app ? app->GetUserName() : CString();
  m_strCompany = app ? app->GetUserCompany() : CString();
  m_ViewExtents = C3dRect(C3dPoint(-50, -50, -50), C3dPoint(50, 50, 50));
  m_nDigitiseState = 2;
  m_pSnapGeometry = nullptr;
  m_Tailstock.Reset();
}

// Fills three tool change and three safe positions and, where configured, the two planes. Without
// an application object everything stays as it was.
void COmbrixDoc::ApplyToolChangeDefaults(int machineType) {
  COmbrixApp* app = OmbrixApp();
  if (!app) return;
  // The milling tool change and safe position; a lathe's rear and front
  // turrets (positions 1 and 2) and its planes come from the turning
  // settings. Any other machine has the milling values in all three.
  double clear = 0.0, feed = 0.0;
  C3dPoint toolChange, safe;
  app->GetToolChangePositions(1, toolChange, safe, clear, feed);
  for (int i = 0; i < 3; ++i) {
    m_ToolChangePos[i] = toolChange;
    m_SafePos[i] = safe;
  }
  if (machineType == 2) {
    // Entry 0 keeps the milling position on a lathe too. The same clear and feed variables are
    // passed again, so the turning settings can replace the milling planes.
    app->GetToolChangePositions(2, m_ToolChangePos[1], m_ToolChangePos[2], clear, feed);
    m_SafePos[1] = m_ToolChangePos[1];
    m_SafePos[2] = m_ToolChangePos[2];
  }
  // Zero counts as not configured. With clear 0 and feed 5, for example, the clear plane stays at
  // 50 and the feed plane becomes 5.
  if (clear != 0.0) m_dClearPlane = clear;
  if (feed != 0.0) m_dFeedPlane = feed;
}

// ---------------------------------------------------------------------------
// Emptying

void COmbrixDoc::DeleteOperations() {
  DeleteSetupOperations();
  DeleteProgramOperations();
  DeleteEstimateData();
}

void COmbrixDoc::DeleteSetupOperations() { DeleteListElements(m_SetupList); }

void COmbrixDoc::DeleteProgramOperations() {
  DeleteListElements(m_ProgramList);
  // Positions into the list and operations of it are gone with it.
  m_posCurrent = m_posRunStart = m_posRunStop = nullptr;
  // These two point at operations, not positions, and would dangle once the operations are
  // deleted.
  m_pDigitisePick = nullptr;
  m_pPendingTarget = nullptr;
}

void COmbrixDoc::DeleteEstimateData() { m_EstimateList.DeleteAll(); }

// Goes through DeleteGeometryAt instead of DeleteListElements so that the undo steps of each
// geometry go with it. A CException ends the loop quietly, as this also runs from the destructor,
// where an escaping exception would end the program.
void COmbrixDoc::DeleteAllGeometry() {
  try {
    while (!m_GeometryList.IsEmpty()) DeleteGeometryAt(m_GeometryList.GetHeadPosition());
  } catch (const CException&) {
  }
  m_pSnapGeometry = nullptr;
}

void COmbrixDoc::DeleteWorkGroups() { DeleteListElements(m_WorkGroupList); }

void COmbrixDoc::DeleteVariables() { m_Variables.clear(); }

void COmbrixDoc::DeleteMarkerLines() { DeleteListElements(m_MarkerLines); }

void COmbrixDoc::DeleteImportHeader() {
  delete m_pImportHeader;
  // Cleared so that a second call, such as the one from the destructor, deletes nothing twice.
  m_pImportHeader = nullptr;
}

void COmbrixDoc::DiscardPendingOperation() {
  delete m_pPendingOp;
  // The destructor deletes this member as well, so it must not keep the old address.
  m_pPendingOp = nullptr;
  m_pPendingTarget = nullptr;
  // A pick the operation's dialog asked for ends with it.
  SetSelectMode(0, 0);
  m_pSnapGeometry = nullptr;
  m_nSnapMode = SNAP_NONE;
}

void COmbrixDoc::SetTitle(const char* title) {
  // Only the frame of the first view is told. A document without views just stores the title in
  // the base class.
  if (HasViews()) {
    GetOmbrixShell().SendToViewFrame(GetViews().front(), WM_DOC_TITLE_CHANGE, reinterpret_cast<WPARAM>(this),
                                     reinterpret_cast<LPARAM>(title));
  }
  CDocument::SetTitle(title);
}

void COmbrixDoc::DeleteContents() {
  // Done before anything is deleted, because the walk holds positions into the geometry list.
  ForgetAutomationWalk(this);
  CHint hint(nullptr, nullptr);
  // Sent while the lists are still intact, so that views can drop their own references to elements
  // that are about to be deleted.
  UpdateAllViews(nullptr, HINT_DOC_DELETE_CONTENTS, &hint);
  COmbrixShell& shell = GetOmbrixShell();
  if (shell.HasMainWindow()) shell.ClearAttributePanel();
  m_nPickMode = m_nPickModeRequested = 0;
  m_nPromptId = 0;
  m_bPickActive = FALSE;
  m_strPickText.Empty();
  m_strBackupPath.Empty();
  for (CString* text : {&m_strDrawingName, &m_strDrawingPath, &m_strNotes, &m_strDescription, &m_strPartNumber,
                        &m_strProgrammer, &m_strCompany, &m_strHeaderText, &m_strPostProcessor, &m_strNcFile})
    text->Empty();
  m_nNcFileCount = 0;
  m_nNcFileIndex = 0;
  DeleteOperations();
  DeleteAllGeometry();
  DeleteWorkGroups();
  DeleteVariables();
  DeleteMarkerLines();
  // Every geometry the steps refer to is gone: so are the steps.
  RemoveUndoSteps(0, GetUndoCount());
  CDocument::DeleteContents();
}

void COmbrixDoc::OnCloseDocument() {
  // Hands the machine type back to the application, whose machine id SetNewDocumentDefaults reads
  // for a new document. Both this and the discarding come before the base class call because, as
  // in MFC, the document may no longer exist after it.
  if (COmbrixApp* app = OmbrixApp()) app->SetMachineId(m_nMachineType);
  DiscardPendingOperation();
  CDocument::OnCloseDocument();
}

// ---------------------------------------------------------------------------
// List helpers

void COmbrixDoc::SetCurrentItem(POSITION pos) {
  // The first hint carries the old position and goes out before the member changes; the second
  // follows the change. A view can so unmark the old item and mark the new one. Either position
  // may be null.
  CHint oldHint(m_posCurrent, nullptr);
  UpdateAllViews(nullptr, HINT_DOC_OLD_CURRENT, &oldHint);
  m_posCurrent = pos;
  CHint newHint(pos, nullptr);
  UpdateAllViews(nullptr, HINT_DOC_NEW_CURRENT, &newHint);
}

void COmbrixDoc::SetInsertPoint(BOOL atSelection, POSITION pos) {
  m_bInsertBeforeCurrent = atSelection;
  // When not inserting at the selection, pos is ignored and the last item becomes current, or none
  // if the program is empty.
  SetCurrentItem(atSelection ? pos : m_ProgramList.GetTailPosition());
  GetOmbrixShell().SetFrameInsertMode(atSelection);
}

// Removes and deletes one program operation together with the geometry made for it. The position
// must be valid, and it is unusable afterwards.
void COmbrixDoc::DeleteProgramItem(POSITION pos) {
  CNC_Data* op = m_ProgramList.GetAt(pos);
  if (pos == m_posCurrent) {
    // The neighbour has to be found while pos is still in the list. Of operations A, B and C,
    // deleting a current B selects C, deleting a current C selects B, and deleting the only
    // operation leaves null.
    POSITION next = pos, prev = pos;
    m_ProgramList.GetNext(next);
    m_ProgramList.GetPrev(prev);
    m_posCurrent = next ? next : prev;
  }
  if (m_posRunStart == pos) m_posRunStart = nullptr;
  if (m_posRunStop == pos) m_posRunStop = nullptr;
  if (op) {
    if (op->GetType() == NCT_Pattern) {
      if (const auto* owner = dynamic_cast<const IPatternGridOwner*>(op)) {
        CString grid;
        owner->GetGridName(grid);
        POSITION at = FindGeometryPosition(grid.GetString(), CGeometry::kGrid);
        // The type is checked again on the geometry that was found, so that nothing but a grid is
        // deleted here.
        if (at && m_GeometryList.GetAt(at)->m_nType == CGeometry::kGrid) DeleteGeometryAt(at);
      }
    } else if (op->GetType() == NCT_Macro) {
      // The macro removes its own geometry from the document, so this has to happen while both the
      // operation and the geometry list are still whole.
      if (auto* owner = dynamic_cast<IPrivateGeometryOwner*>(op)) owner->DeleteGeometryFrom(*this);
    }
    if (m_pDigitisePick == op) m_pDigitisePick = nullptr;
    if (m_pPendingTarget == op) m_pPendingTarget = nullptr;
  }
  m_ProgramList.RemoveAt(pos);
  delete op;
  SetModifiedFlag();
}

void COmbrixDoc::DeleteSetupItem(POSITION pos) {
  CNC_Data* op = m_SetupList.GetAt(pos);
  CHint hint(pos, op);
  // Sent before the removal, while the position and the operation in the hint are still valid.
  UpdateAllViews(nullptr, 17, &hint);
  if (auto* define = dynamic_cast<CNC_DefineTool*>(op); define && op->GetType() == NCT_DefineTool)
    m_MachineTool.RemoveTool(define->nToolNumber);
  // Compared before the delete, since the pending target may be a set-up operation as well as a
  // program one.
  if (m_pPendingTarget == op) m_pPendingTarget = nullptr;
  m_SetupList.RemoveAt(pos);
  delete op;
  SetModifiedFlag();
}

// The list takes ownership: the geometry is later deleted by DeleteGeometryAt, so the caller must
// not delete it.
void COmbrixDoc::AddGeometry(CGeometry* geometry) {
  SetModifiedFlag();
  m_GeometryList.AddTail(geometry);
}

void COmbrixDoc::AddGeometryIfAbsent(CGeometry* geometry) {
  // A geometry listed twice would be deleted twice when the document is emptied. Unlike
  // AddGeometry, this does not mark the document as modified.
  if (!IsGeometryInList(geometry)) m_GeometryList.AddTail(geometry);
}

void COmbrixDoc::AddWorkGroup(CWorkGroup* group) {
  SetModifiedFlag();
  m_WorkGroupList.AddTail(group);
}

// The group's geometries survive it. They are moved back by their datum and then belong to no
// fixture offset.
void COmbrixDoc::DeleteWorkGroup(POSITION pos) {
  CWorkGroup* group = m_WorkGroupList.GetAt(pos);
  if (group) {
    for (CGeometry* g : m_GeometryList) {
      if (!g || g->m_nFixtureOffset != group->nNumber) continue;
      // A geometry with its datum at (10, 20, 0) is shifted by (-10, -20, 0), and its datum then
      // becomes zero. Translate has to use the datum before it is cleared.
      g->Translate(C3dPoint(-g->m_ptDatum.x, -g->m_ptDatum.y, -g->m_ptDatum.z));
      g->m_ptDatum = C3dPoint();
      g->m_nFixtureOffset = 0;
    }
  }
  m_WorkGroupList.RemoveAt(pos);
  delete group;
  SetModifiedFlag();
}

void COmbrixDoc::SetPendingOperation(CNC_Data* operation) {
  // The document owns the pending operation and deletes the one it replaces. Setting the same
  // pointer again must not delete it, hence the comparison.
  if (operation != m_pPendingOp) delete m_pPendingOp;
  m_pPendingOp = operation;
  if (!operation) m_pPendingTarget = nullptr;
}

int COmbrixDoc::GetOperationIndex(const CNC_Data* operation) const {
  if (m_ProgramList.IsEmpty()) return -1;
  int index = 0;
  for (CNC_Data* op : m_ProgramList) {
    if (op == operation) return index;
    ++index;
  }
  // An operation that is not in the list gives the index of the last one, for example 2 in a
  // program of three. The result is -1 only for an empty program.
  return index - 1;
}

CGeometry* COmbrixDoc::GetGeometryAt(int index) {
  POSITION pos = m_GeometryList.FindIndex(index);
  // An index past the end yields no position, and so a null geometry.
  return pos ? m_GeometryList.GetAt(pos) : nullptr;
}

void COmbrixDoc::GetWorkOffset(C3dPoint& point, int& number) const {
  number = m_nFixtureId;
  // The program origin is the fallback. The first work group whose number equals the current
  // fixture id replaces it, while the number returned is the fixture id in both cases.
  point = m_ProgramOrigin;
  for (CWorkGroup* g : m_WorkGroupList)
    if (g && g->nNumber == m_nFixtureId) {
      point = g->ptOrigin;
      break;
    }
}

void COmbrixDoc::SetUnits(int units) {
  m_nUnits = units;
  ApplyDisplayParams();
}

void COmbrixDoc::GetSubroutineState(CString& name, BOOL& number) const {
  name = m_strSubroutineName;
  number = m_nSubroutineNumber;
}

void COmbrixDoc::SetSubroutineState(const CString& name, BOOL number) {
  m_strSubroutineName = name;
  m_nSubroutineNumber = number;
}

// The set-up's datum shift and rotation go onto the work transform, which
// the caller has reset; a switched-off shift or rotation is stored as zero.
void COmbrixDoc::ApplyDatumShift() {
  // The stored values themselves are cleared, so switching the shift or rotation on again does not
  // bring the old ones back. The z offset is left alone.
  if (!m_bShiftGeometry) m_ShiftOffset.x = m_ShiftOffset.y = 0.0;
  if (!m_bRotateGeometry) m_dRotationAngle = 0.0;
  // The angle is kept in degrees and converted here; 90 becomes about 1.5708 radians.
  g_WorkTransform->RotateAndShift(m_ShiftOffset.x, m_ShiftOffset.y, m_dRotationAngle * 0.017453292519943,
                                  m_bShiftGeometry, m_bRotateGeometry);
}

void COmbrixDoc::ReportFailedItem(POSITION pos) {
  CHint hint(pos, nullptr);
  UpdateAllViews(nullptr, 25, &hint);
}

// ---------------------------------------------------------------------------
// Variables

int COmbrixDoc::FindVariable(const char* name) const {
  // Names are compared without regard to case and the first match wins. -1 stands for no match and
  // for a null name.
  if (!name) return -1;
  for (size_t i = 0; i < m_Variables.size(); ++i)
    if (m_Variables[i]->m_strName.CompareNoCase(name) == 0) return static_cast<int>(i);
  return -1;
}

BOOL COmbrixDoc::GetVariable(const char* name, double& value) {
  const int index = FindVariable(name);
  // On failure the caller's value is left untouched.
  if (index < 0) return FALSE;
  value = m_Variables[static_cast<size_t>(index)]->m_dValue;
  return TRUE;
}

// Changes the variable if the name is known in any spelling of upper and lower case, and otherwise
// adds it. FALSE means that memory ran out; the unique_ptr then frees the unfinished record.
BOOL COmbrixDoc::SetVariable(const char* name, double value) {
  const int index = FindVariable(name);
  if (index >= 0) {
    m_Variables[static_cast<size_t>(index)]->m_dValue = value;
    return TRUE;
  }
  try {
    auto record = std::make_unique<tagParameterData>();
    record->m_strName = name ? name : "";
    record->m_dValue = value;
    m_Variables.push_back(std::move(record));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

void COmbrixDoc::SerializeVariables(CArchive& ar) {
  if (ar.IsStoring()) {
    // With no variables not even a count is written. The loading side takes an archive that ends
    // here as a count of zero.
    if (m_bV9Export || m_Variables.empty()) return;
    ar << static_cast<int32_t>(m_Variables.size());
    // The value comes before the name; loading reads them in the same order.
    for (const auto& v : m_Variables) ar << v->m_dValue << v->m_strName;
    return;
  }
  if (!m_bEvaluateOnLoad) return;
  // Older files end before the block; a file that ends inside its count
  // is damaged.
  BYTE raw[4] = {};
  const UINT got = ar.Read(raw, sizeof raw);
  if (got != 0 && got < sizeof raw) throw CArchiveException(CArchiveException::endOfFile, ar.GetFileName());
  // The count is stored with its lowest byte first: the bytes 3, 0, 0, 0 give 3. If nothing was
  // read the zeroed buffer gives 0, and neither 0 nor a negative count enters the loop.
  const int32_t count = static_cast<int32_t>(static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 |
                                             static_cast<uint32_t>(raw[2]) << 16 | static_cast<uint32_t>(raw[3]) << 24);
  for (int32_t i = 0; i < count; ++i) {
    auto record = std::make_unique<tagParameterData>();
    ar >> record->m_dValue >> record->m_strName;
    try {
      m_Variables.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  COmbrixShell& shell = GetOmbrixShell();
  if (shell.HasMainWindow()) shell.RefillAttributePanel(*this);
}

// ---------------------------------------------------------------------------
// Geometry undo

void COmbrixDoc::AddUndoStep(CGeometry* saved, CGeometry* geometry) {
  structUndo step;
  step.pSaved = saved;
  step.pGeometry = geometry;
  if (!ReportOutOfMemory([&] { m_UndoSteps.push_back(step); })) delete saved;
}

void COmbrixDoc::RemoveUndoSteps(int index, int count) {
  if (index < 0 || count <= 0 || index >= GetUndoCount()) return;
  // The range is clipped to the steps that exist: with five steps, index 3 and count 10 remove
  // steps 3 and 4. An index outside the list or a count of zero does nothing.
  const int last = std::min(GetUndoCount(), index + count);
  for (int i = index; i < last; ++i) delete m_UndoSteps[static_cast<size_t>(i)].pSaved;
  m_UndoSteps.erase(m_UndoSteps.begin() + index, m_UndoSteps.begin() + last);
}

// Searches from the oldest step, so several steps of one geometry give its earliest saved state.
// The copy handed out still belongs to the step.
int COmbrixDoc::FindUndoStep(const CGeometry* geometry, CGeometry** saved) const {
  for (size_t i = 0; i < m_UndoSteps.size(); ++i)
    if (m_UndoSteps[i].pGeometry == geometry) {
      if (saved) *saved = m_UndoSteps[i].pSaved;
      return static_cast<int>(i);
    }
  return -1;
}

void COmbrixDoc::ForgetUndoSteps(const CGeometry* geometry) {
  // Runs backwards, because removing a step moves the later ones down and a forward loop would
  // skip one.
  for (int i = GetUndoCount() - 1; i >= 0; --i)
    if (m_UndoSteps[static_cast<size_t>(i)].pGeometry == geometry) RemoveUndoSteps(i, 1);
}

void COmbrixDoc::DeleteGeometryAt(POSITION pos) {
  CGeometry* geometry = m_GeometryList.GetAt(pos);
  m_GeometryList.RemoveAt(pos);
  if (!geometry) return;
  if (m_pSnapGeometry == geometry) m_pSnapGeometry = nullptr;
  // A step left behind would hold a dangling key, and a new geometry allocated at the same address
  // would then match it.
  ForgetUndoSteps(geometry);
  delete geometry;
}

// Replaces the geometry with its earliest saved copy. On TRUE the pointer passed in has been
// deleted and the caller must drop it.
BOOL COmbrixDoc::UndoGeometry(CGeometry* geometry) {
  CGeometry* saved = nullptr;
  const int index = FindUndoStep(geometry, &saved);
  if (index < 0) return FALSE;
  // The copy goes back into the list: the step no longer owns it.
  m_UndoSteps[static_cast<size_t>(index)].pSaved = nullptr;
  RemoveUndoSteps(index, 1);
  for (POSITION pos = m_GeometryList.GetHeadPosition(); pos;) {
    // GetNext moves pos on before the element is removed, so the loop never continues from a
    // removed position.
    POSITION at = pos;
    if (m_GeometryList.GetNext(pos) == geometry) m_GeometryList.RemoveAt(at);
  }
  if (m_pSnapGeometry == geometry) m_pSnapGeometry = nullptr;
  ForgetUndoSteps(geometry);  // later steps of the same geometry
  delete geometry;
  // The copy goes to the end of the list, so the geometry does not keep its former place in the
  // order.
  m_GeometryList.AddTail(saved);
  SetModifiedFlag();
  GetOmbrixShell().SendMainCommand(ID_VIEW_FIT);
  UpdateAllViews(nullptr, HINT_DOC_CHANGED);
  return TRUE;
}

BOOL COmbrixDoc::ReverseGeometryDirection(CGeometry* geometry) {
  if (!geometry) return FALSE;
  int closed = 0;
  const int direction = geometry->GetOrientation(closed);  // 0 ambiguous, 1 clockwise, 2 anticlockwise
  static const char* const kNames[] = {"Ambiguous", "Clockwise", "Counter clockwise"};
  const CString text = CString::Formatted("The current direction is %s", kNames[direction == 1 ? 1 : direction == 2 ? 2 : 0]);
  // The dialog counts 0 clockwise, 1 anticlockwise, 2 ambiguous, unlike GetOrientation, so the
  // value is converted here and back again below. Direction 1 preselects choice 0; if the user
  // then picks 1, chosen is 2, which differs, and the geometry is reversed.
  int choice = direction == 1 ? 0 : direction == 2 ? 1 : 2;
  if (GetOmbrixShell().ShowDirectionDialog(geometry->m_strName.GetString(), text.GetString(), choice) != IDOK)
    return FALSE;
  const int chosen = choice == 0 ? 1 : choice == 1 ? 2 : 0;
  if (chosen == direction) {
    SetEditOption(0);
    return FALSE;
  }
  // Cloned before the reversal, since the undo step must hold the old state. Without a copy
  // nothing is changed.
  CGeometry* copy = geometry->Clone();
  if (!copy) return FALSE;
  geometry->Reverse();
  AddUndoStep(copy, geometry);
  SetModifiedFlag();
  UpdateAllViews(nullptr, HINT_DOC_CHANGED);
  return TRUE;
}

// Id 0 returns to waiting for a command, while 7, 10 and 13 start picking a contour. Any other id
// shows a message and leaves the select mode alone, but the snap mode is reset in each case.
void COmbrixDoc::SetEditOption(int id) {
  switch (id) {
    case 0:
      SetSelectMode(0, IDS_DOC_NEXT_COMMAND);
      break;
    case 7:
    case 10:
    case 13:
      SetSelectMode(id, IDS_DOC_PICK_CONTOUR);
      break;
    default:
      AfxMessageBox(CString::Formatted("Unexpected option in SetEditOption(%d)", id).GetString());
      break;
  }
  m_nSnapMode = SNAP_NONE;
}
