// The external command's calls into its plug-in (edit, regeneration) and
// the routing of the command objects the plug-in hands back.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include "camapp/NcMacro.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixOleSpanData.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "core/Automation.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcMotion.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcToolOps.h"
#include "operations/AreaClear.h"
#include "operations/DrillCycle.h"
#include "operations/Engrave.h"
#include "operations/Goround.h"
#include "operations/OperationDocument.h"
#include "operations/PocketCycle.h"
#include "operations/Skimcut.h"
#include "operations/Slot.h"
#include "toolpath/Geometry.h"

namespace {

using PluginCall = int (*)(IDispatch** block, int mode, long version);
using PluginDisplay = void (*)(double scale, BOOL radius, int units, int lengthPlaces, const char* lengthUnit,
                               int anglePlaces, const char* angleUnit, int fprPlaces, const char* fprUnit,
                               int fpmPlaces, const char* fpmUnit, int spindlePlaces, const char* spindleUnit,
                               int cssPlaces, const char* cssUnit);

// Gives null when the running application object is not a COmbrixApp, so LoadPlugin and
// CallSetDisplayParams test the result before using it.
COmbrixApp* OmbrixApp() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// Ties a plug-in's file name to the command objects it gets. The list in kinds ends at its first
// zero, so a used kind placed after a zero would not be created, and a zero in the first place
// means the plug-in gets no command object.
struct PluginRow {
  const char* name;
  int kinds[3];  // block entries 6 to 8; 0 for none
};
constexpr int kSlot = structOLEOPERATIONS::kSlot;
constexpr int kCycle = structOLEOPERATIONS::kCannedCycle;
constexpr int kGoto = structOLEOPERATIONS::kGoto;
constexpr int kGoround = structOLEOPERATIONS::kGoround;
constexpr int kPocket = structOLEOPERATIONS::kPocket;
constexpr int kMisc = structOLEOPERATIONS::kMiscCommand;
// Tested in this order.
const PluginRow kPlugins[] = {
    {"Rigprep.dll", {0, 0, 0}},
    {"Kerfbend1.dll", {kSlot, 0, 0}},
    {"Kerfbend2.dll", {kSlot, 0, 0}},
    {"Kerfbend3.dll", {kSlot, 0, 0}},
    {"Kerfline1.dll", {kSlot, 0, 0}},
    {"Kerfline2.dll", {kSlot, 0, 0}},
    {"Kerfline3.dll", {kSlot, 0, 0}},
    {"Kerfthru1.dll", {kSlot, 0, 0}},
    {"Kerfthru2.dll", {kSlot, 0, 0}},
    {"Kerfthru3.dll", {kSlot, 0, 0}},
    {"PointboreArray.dll", {kCycle, kGoto, kPocket}},
    {"PointboreRing.dll", {kCycle, kGoto, kPocket}},
    {"PointboreScatter.dll", {kCycle, kGoto, kPocket}},
    {"RimwayOrb.dll", {kGoround, 0, 0}},
    {"RimwayFree.dll", {kGoround, 0, 0}},
    {"RimwayOval.dll", {kGoround, 0, 0}},
    {"Engraving.dll", {structOLEOPERATIONS::kEngrave, 0, 0}},
    {"Skimcut.dll", {structOLEOPERATIONS::kSkimcut, 0, 0}},
    {"RimwayBoxc.dll", {kGoround, 0, 0}},
    {"RimwayBoxa.dll", {kGoround, 0, 0}},
    {"RimwayBoxb.dll", {kGoround, 0, 0}},
    {"HollowBoxa.dll", {kPocket, 0, 0}},
    {"HollowBoxb.dll", {kPocket, 0, 0}},
    {"HollowBoxc.dll", {kPocket, 0, 0}},
    {"HollowOrb.dll", {kPocket, 0, 0}},
    {"HollowFree.dll", {structOLEOPERATIONS::kAreaClear, 0, 0}},
    {"HollowOval.dll", {kPocket, 0, 0}},
    {"SundryChill.dll", {kMisc, 0, 0}},
    {"SundryTurn.dll", {kMisc, 0, 0}},
    {"SundryRate.dll", {kMisc, 0, 0}},
    {"SundryJump.dll", {kMisc, 0, 0}},
    {"SundryHalt.dll", {kMisc, 0, 0}},
};

// Each kind used in kPlugins has a case here. A kind added to the table needs one too:
// CreateCommandObjects calls GetIDispatch on the result without a null test. The caller takes over
// the new object.
CCmdTarget* NewOleObject(int kind) {
  switch (kind) {
    case structOLEOPERATIONS::kSlot: return new COmbrixOleSlot;
    case structOLEOPERATIONS::kCannedCycle: return new COmbrixOleCannedCycle;
    case structOLEOPERATIONS::kGoto: return new COmbrixOleGoto;
    case structOLEOPERATIONS::kPocket: return new COmbrixOlePocket;
    case structOLEOPERATIONS::kGoround: return new COmbrixOleGoround;
    case structOLEOPERATIONS::kEngrave: return new COmbrixOleEngrave;
    case structOLEOPERATIONS::kSkimcut: return new COmbrixOleSkimcut;
    case structOLEOPERATIONS::kAreaClear: return new COmbrixOleAreaClear;
    case structOLEOPERATIONS::kMiscCommand: return new COmbrixOleMiscCommand;
    default: return nullptr;
  }
}

// Compares the last characters without regard to case, so "Slot.dll" matches ".DLL". The length
// test comes first, so a name shorter than the extension is simply no match.
bool HasExtension(const CString& name, const char* ext) {
  const int n = static_cast<int>(std::strlen(ext));
  return name.GetLength() >= n && name.Right(n).CompareNoCase(ext) == 0;
}

// Fills the first placeholder of a string resource with the insert and returns the text by value,
// which lets the message box calls use it inline.
CString Formatted(UINT id, const char* insert) {
  CString text;
  AfxFormatString1(text, id, insert);
  return text;
}

// The per-call objects of a plug-in's block: the callback and entries 2
// to 5, created for one call and gone after it.
struct CallObjects {
  CExternalCmd callback;
  COmbrixOlePoint point;
  COmbrixOleSpanData spans;
  COmbrixOleSelectTool selection;
  COmbrixOleTool tool;
  // Starts as all nulls. The constructor fills entries 0 to 5, and CreateCommandObjects fills from
  // entry 6 on, so unused places stay null for the plug-in to see.
  IDispatch* block[kMacroBlockSize] = {};

  // The block holds bare interface pointers into the members of this object, taken with no added
  // reference. They are good only while this object lives, so a plug-in must not hold on to them
  // after its call. Without a document entry 1 is null.
  CallObjects(CNC_Macro& macro, COmbrixDoc* doc) {
    callback.m_pMacro = &macro;
    callback.m_pDoc = doc;
    block[0] = callback.GetIDispatch(false);
    block[1] = doc ? doc->GetIDispatch(false) : nullptr;
    block[2] = point.GetIDispatch(false);
    block[3] = spans.GetIDispatch(false);
    block[4] = selection.GetIDispatch(false);
    block[5] = tool.GetIDispatch(false);
  }
};

// Ends the plug-in's modal run however the call ends: the document takes
// script lengths by its own units again and the main frame's panes are
// enabled.
class CPluginCallScope {
 public:
  // Announces the modal run to the main frame at once. The document flag is left to
  // MarkExternalCommand, so that an edit given up before the plug-in is called has not switched
  // the document's handling of lengths.
  explicit CPluginCallScope(COmbrixDoc* doc) : m_doc(doc) {
    GetOmbrixShell().SendMainCommand(CNC_Macro::kPluginBegins);
  }
  void MarkExternalCommand() {
    if (m_doc) m_doc->m_bExternalCommandUsed = TRUE;
  }
  // Clears the flag even if MarkExternalCommand was not called, and sends the closing command that
  // matches the one from the constructor. Being a destructor, it also covers the early return in
  // Edit and an exception that leaves the block.
  ~CPluginCallScope() {
    if (m_doc) m_doc->m_bExternalCommandUsed = FALSE;
    GetOmbrixShell().SendMainCommand(CNC_Macro::kPluginEnds);
  }
  // A copy would send the closing command a second time and clear the flag while the call is still
  // running.
  CPluginCallScope(const CPluginCallScope&) = delete;
  CPluginCallScope& operator=(const CPluginCallScope&) = delete;

 private:
  COmbrixDoc* m_doc;
};

}  // namespace

// Returns the row in kPlugins, or -1 for null or an unknown name. The whole name is compared
// without regard to case, so "rigprep.DLL" gives row 0 while a name with a folder in front gives
// -1. Edit and Execute use this as the gate before anything is loaded.
int CNC_Macro::FindPluginName(const char* fileName) {
  if (!fileName) return -1;
  for (size_t i = 0; i < std::size(kPlugins); ++i)
    if (CString(kPlugins[i].name).CompareNoCase(fileName) == 0) return static_cast<int>(i);
  return -1;
}

// Makes the command objects listed for this plug-in and records them in m_aOleOperations. With a
// null block they are recorded but not handed out. For "PointboreRing.dll" the canned cycle goes
// to entry 6, the goto to entry 7 and the pocket to entry 8. An unknown file name gives FALSE and
// records nothing.
BOOL CNC_Macro::CreateCommandObjects(IDispatch** block) {
  const int row = FindPluginName(m_strFileName);
  if (row < 0) return FALSE;
  const PluginRow& plugin = kPlugins[row];
  if (plugin.kinds[0] == 0) {
    // A plug-in without command objects still gets one entry, with a null object, so code that
    // walks m_aOleOperations must allow for a null pointer.
    m_aOleOperations.push_back({nullptr, structOLEOPERATIONS::kNone});
    return TRUE;
  }
  // The limit of three matches the size of kinds, and a row with fewer entries stops at its first
  // zero. The position in the row decides the block entry, so reordering a row changes what the
  // plug-in finds there.
  for (int i = 0; i < 3 && plugin.kinds[i]; ++i) {
    CCmdTarget* object = NewOleObject(plugin.kinds[i]);
    m_aOleOperations.push_back({object, plugin.kinds[i]});
    if (block) block[6 + i] = object->GetIDispatch(false);
  }
  return TRUE;
}

// Loads m_strFileName from the external commands folder and keeps the handle in m_hPlugin for the
// other methods. It does not check the name against kPlugins, so callers must do that first.
// m_pDoc has to be set beforehand as well, because the units and the scale passed to the plug-in
// come from it. On failure the user has been told and null is returned.
HMODULE CNC_Macro::LoadPlugin() {
  COmbrixApp* app = OmbrixApp();
  const CString folder = app ? app->GetExternalCommandsFolder() : CString();
  const CString path = AfxModuleFilePath(folder, m_strFileName);
  struct stat info {};
  // The file is looked for before it is loaded so that the user can tell a missing file from one
  // that exists but will not load; the two have different messages. If no path could be built, the
  // message shows the bare file name.
  if (path.IsEmpty() || ::stat(path.GetString(), &info) != 0) {
    AfxMessageBox(Formatted(IDS_MACRO_FILE_MISSING, path.IsEmpty() ? m_strFileName.GetString() : path.GetString()),
                  MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  HMODULE module = AfxLoadLibrary(folder, m_strFileName);
  if (!module) {
    AfxMessageBox(Formatted(IDS_MACRO_NOT_LOADED, m_strFileName), MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
  // The handle must be stored before the next call, since CallSetDisplayParams looks up its
  // function through m_hPlugin and returns at once when that is null.
  m_hPlugin = module;
  CallSetDisplayParams(m_pDoc ? m_pDoc->m_nUnits : 0);
  return module;
}

// May be called with nothing loaded. Clearing the handle keeps a second call from freeing the
// library twice and makes CallSetDisplayParams do nothing until the next load.
void CNC_Macro::FreePlugin() {
  if (m_hPlugin) AfxFreeLibrary(m_hPlugin);
  m_hPlugin = nullptr;
}

// Tells the plug-in how to show numbers: scale, radius programming, and decimal places with a unit
// text for each quantity. The export is optional, and a plug-in without SetDisplayParams is used
// as it is. The cast cannot check the signature, so PluginDisplay must match the plug-in's
// function argument for argument.
void CNC_Macro::CallSetDisplayParams(int units) {
  if (!m_hPlugin) return;
  auto display = reinterpret_cast<PluginDisplay>(GetProcAddress(m_hPlugin, "SetDisplayParams"));
  if (!display) return;
  COmbrixApp* app = OmbrixApp();
  if (!app) return;
  // The plug-in receives bare character pointers into these strings. As named locals they last
  // until the call has returned; a plug-in that needs the text later has to copy it.
  const CString length = app->GetUnitsDescriptor(units), angle = app->GetAngleDescriptor(),
                fpr = app->GetFeedPerRevDescriptor(units), fpm = app->GetFeedPerMinDescriptor(units),
                spindle = app->GetSpindleDescriptor(units), css = app->GetSurfaceSpeedDescriptor(units);
  CModuleStateScope state(m_hPlugin);
  display(m_pDoc ? m_pDoc->m_dScale : 1.0, app->GetRadiusProgramming() ? TRUE : FALSE, units,
          app->GetDecimalPlaces(units), length, app->GetAnglePlaces(), angle, app->GetFeedPerRevPlaces(units), fpr,
          app->GetFeedPerMinPlaces(units), fpm, app->GetSpindlePlaces(units), spindle,
          app->GetSurfaceSpeedPlaces(units), css);
}

// ---- Edit and its undo on cancel ----

void CNC_Macro::BeginEditSnapshot(EditSnapshot& snapshot) {
  // Saves what a cancelled edit must bring back. Parameters and geometry records are copied by
  // value and the document's geometries are cloned, but operations are saved as pointers. They
  // must therefore stay allocated during the call, which is why removed ones wait in droppedTools
  // and droppedCommands.
  snapshot.parameters = m_aParameters;
  snapshot.geometries = m_aGeometries;
  snapshot.privateGeometry = m_bPrivateGeometry;
  if (m_pDoc)
    for (const auto& g : m_aGeometries)
      if (CGeometry* existing = m_pDoc->FindGeometry(g.name, g.kind)) snapshot.geometryCopies.push_back(existing->Clone());
  for (POSITION pos = m_toolList.GetHeadPosition(); pos;) snapshot.tools.push_back(m_toolList.GetNext(pos));
  for (POSITION pos = m_commandList.GetHeadPosition(); pos;) snapshot.commands.push_back(m_commandList.GetNext(pos));
  // The snapshot belongs to the caller and only its address is kept, so EndEditSnapshot has to run
  // before the snapshot goes out of scope.
  m_pEdit = &snapshot;
}

// Closes the edit opened by BeginEditSnapshot, which must have run, as m_pEdit is used without a
// test. With keep set, the held-back deletions are carried out and the saved copies are discarded.
// Otherwise operations, geometries and parameters return to their saved state.
void CNC_Macro::EndEditSnapshot(bool keep) {
  EditSnapshot& s = *m_pEdit;
  m_pEdit = nullptr;
  // Tells operations that existed before the call from those made during it, by comparing
  // pointers. The undo path deletes the new ones and must spare the old ones, since it puts them
  // back into the lists.
  auto wasKept = [](const std::vector<CNC_Data*>& before, CNC_Data* op) {
    return std::find(before.begin(), before.end(), op) != before.end();
  };
  if (keep) {
    // The deletions the plug-in asked for take effect now.
    for (CNC_Data* op : s.droppedTools) {
      // The machine tool has its own entry for the tool, found by number, so it is removed while
      // the definition that holds the number still exists.
      if (m_pDoc)
        if (auto* def = dynamic_cast<CNC_DefineTool*>(op)) m_pDoc->m_MachineTool.RemoveTool(def->nToolNumber);
      delete op;
    }
    for (CNC_Data* op : s.droppedCommands) delete op;
    for (CGeometry* g : s.geometryCopies) delete g;
    return;
  }
  // Operations made during the call go; the earlier ones come back in
  // their order.
  for (CNcDataList* list : {&m_toolList, &m_commandList})
    while (!list->IsEmpty()) {
      // Both lists are emptied completely, even of operations that will return, so that they can
      // be refilled in the saved order. Say the commands were A and B and the plug-in dropped A
      // and added C: the list holds B and C, C is deleted here, and the refill below gives A, B
      // again.
      CNC_Data* op = list->RemoveHead();
      if (!wasKept(list == &m_toolList ? s.tools : s.commands, op)) delete op;
    }
  // An operation both made and dropped during the call is in neither the list nor the snapshot, so
  // this is where it is freed. One from before the call is spared because it goes back into its
  // list. No operation may be in a list and in a dropped vector at once, or a new one would be
  // deleted twice.
  for (CNC_Data* op : s.droppedTools)
    if (!wasKept(s.tools, op)) delete op;
  for (CNC_Data* op : s.droppedCommands)
    if (!wasKept(s.commands, op)) delete op;
  for (CNC_Data* op : s.tools) m_toolList.AddTail(op);
  for (CNC_Data* op : s.commands) m_commandList.AddTail(op);
  // Geometries: those recorded during the call go, the earlier ones are
  // put back as they were.
  if (m_pDoc) {
    // This needs the list as the plug-in left it, so m_aGeometries is restored only after the
    // removals.
    for (const auto& g : m_aGeometries) m_pDoc->RemoveGeometryByName(g.name, g.kind);
    // The earlier names are removed as well, because the plug-in may have taken one off its list
    // while the document still holds it; adding the copy would then leave two of the same name and
    // kind.
    for (const auto& g : s.geometries) m_pDoc->RemoveGeometryByName(g.name, g.kind);
    // The copies pass to the document here and are not deleted afterwards, unlike on the keep
    // path.
    for (CGeometry* g : s.geometryCopies) m_pDoc->AddGeometry(g);
    m_pDoc->UpdateAllViews(nullptr);
  } else {
    for (CGeometry* g : s.geometryCopies) delete g;
  }
  m_aGeometries = s.geometries;
  m_bPrivateGeometry = s.privateGeometry;
  m_aParameters = s.parameters;
}

// Runs the plug-in's dialog and returns 1 if the user accepted it, 2 for a cancel or any failure.
// The order is fixed: check the name, load, find the function, build the block, take the snapshot,
// call, settle the snapshot, unload. The two pick arguments are not used.
int CNC_Macro::Edit(CNcDocument* pDoc, int& /*pickRequest*/, int& /*pickOption*/, BOOL bNew) {
  m_pDoc = dynamic_cast<COmbrixDoc*>(pDoc);
  if (m_pDoc) SetExpressionDocument(m_pDoc);
  if (HasExtension(m_strFileName, ".VBS")) {
    AfxMessageBox("Unable to invokescript", MB_OK);
    return 2;
  }
  // Only a plain name the program knows is ever loaded; a name read from
  // a document may say anything.
  if (FindPluginName(m_strFileName) < 0) return 2;
  if (!LoadPlugin()) {
    AfxMessageBox(Formatted(IDS_MACRO_NOT_RECOGNISED, m_strFileName), MB_OK | MB_ICONEXCLAMATION);
    return 2;
  }
  // A new command starts through "Create" and an existing one through "Edit"; both take the same
  // arguments.
  auto call = reinterpret_cast<PluginCall>(GetProcAddress(m_hPlugin, bNew ? "Create" : "Edit"));
  if (!call) {
    ShowLastLibraryError();
    FreePlugin();
    return 2;
  }
  int result = 2;
  {
    // Declared before the call objects and so destroyed after them: the main frame hears of the
    // end once the block's objects are gone.
    CPluginCallScope scope(m_pDoc);
    CallObjects objects(*this, m_pDoc);
    if (!CreateCommandObjects(objects.block)) {
      FreePlugin();
      return 2;
    }
    scope.MarkExternalCommand();
    // A new command has no stored data yet, so the plug-in is given version 0. The version it
    // reports through the callback is taken over further down if the edit is accepted.
    if (bNew) m_nDataVersion = 0;
    EditSnapshot snapshot;
    BeginEditSnapshot(snapshot);
    bool raised = false;
    try {
      // Lives inside the try block, so it has been destroyed before a handler runs and the message
      // boxes appear outside the plug-in's module state.
      CModuleStateScope state(m_hPlugin);
      result = call(objects.block, 1, m_nDataVersion);
    } catch (const COleDispatchException& e) {
      raised = true;
      AfxMessageBox(e.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
      AfxMessageBox(CString::Formatted("An unexpected OLE error occured in \"%s\"",
                                       objects.callback.m_strDescription.GetString()),
                    MB_OK | MB_ICONEXCLAMATION);
    } catch (const std::exception& e) {
      raised = true;
      AfxMessageBox(e.what(), MB_OK | MB_ICONEXCLAMATION);
      AfxMessageBox(CString::Formatted("An unexpected unknown error occured in \"%s\"",
                                       objects.callback.m_strDescription.GetString()),
                    MB_OK | MB_ICONEXCLAMATION);
    } catch (...) {
      // Catching everything here makes sure that EndEditSnapshot is reached. If an exception
      // passed it by, m_pEdit would be left pointing at a snapshot that no longer exists.
      raised = true;
      AfxMessageBox(CString::Formatted("An unexpected unknown error occured in \"%s\"",
                                       objects.callback.m_strDescription.GetString()),
                    MB_OK | MB_ICONEXCLAMATION);
    }
    if (raised) result = 2;
    // Any return value other than 1 counts as a cancel and undoes the plug-in's changes.
    EndEditSnapshot(result == 1);
    // A refused or cancelled edit leaves the command as it was.
    if (!raised && result == 1) {
      // The plug-in writes these values to the callback object rather than to the command, which
      // is why a cancelled edit needs no undo for them.
      m_strDescription = objects.callback.m_strDescription;
      m_nDataVersion = objects.callback.m_nDataVersion;
      m_bExecute = objects.callback.m_bExecute;
    }
    FreePlugin();
  }
  return result == 1 ? 1 : 2;
}

// Lets the plug-in run again if the command asks for it, then runs the stored operations, tools
// first and commands after. A plug-in that is unknown, fails to load or throws does not stop the
// stored operations from running.
void CNC_Macro::Execute(CNcDocument* pDoc) {
  m_pDoc = dynamic_cast<COmbrixDoc*>(pDoc);
  if (m_pDoc) SetMachineTool(&m_pDoc->m_MachineTool);
  // The flag is cleared before the command is sent, so the view is fitted once and later runs
  // leave it alone.
  if (m_bFitOnFirstExecute) {
    m_bFitOnFirstExecute = FALSE;
    GetOmbrixShell().SendMainCommand(kFitViewCommand);
  }
  // The tests run from left to right and LoadPlugin comes last, because it shows messages and
  // really loads the library. A command that does not ask for execution, or whose name is not in
  // kPlugins, gets past this without a message.
  if (m_bExecute && HasExtension(m_strFileName, ".DLL") && FindPluginName(m_strFileName) >= 0 && LoadPlugin()) {
    if (auto call = reinterpret_cast<PluginCall>(GetProcAddress(m_hPlugin, "Execute"))) {
      CallObjects objects(*this, m_pDoc);
      CreateCommandObjects(objects.block);
      try {
        CModuleStateScope state(m_hPlugin);
        // Mode 2 marks a run, where Edit passes 1. The return value is not used.
        call(objects.block, 2, m_nDataVersion);
      } catch (const std::exception& e) {
        AfxMessageBox(e.what(), MB_OK | MB_ICONEXCLAMATION);
      } catch (...) {
      }
      // No CPluginCallScope is used on this path, so the flag is cleared by hand, and after the
      // handlers so that an exception does not skip it.
      if (m_pDoc) m_pDoc->m_bExternalCommandUsed = FALSE;
    }
    FreePlugin();
  }
  // The abort flag is read before each operation, so one already started is finished by its own
  // code and the rest are skipped. GetNext moves pos on before the operation runs.
  for (POSITION pos = m_toolList.GetHeadPosition(); pos && !g_AbortFlag;) {
    CNC_Data* op = m_toolList.GetNext(pos);
    op->SetMachineTool(pMcn);
    op->Execute(pDoc);
  }
  // The description is written before the commands and again after them with " : Ends" added, so
  // "Plate" gives "Plate" and "Plate : Ends". The closing remark is written after an abort too,
  // and the tools come before the first remark.
  if (pMcn) pMcn->Remark("", m_strDescription.GetString());
  for (POSITION pos = m_commandList.GetHeadPosition(); pos && !g_AbortFlag;) {
    CNC_Data* op = m_commandList.GetNext(pos);
    op->SetMachineTool(pMcn);
    op->Execute(pDoc);
  }
  if (pMcn) pMcn->Remark("", (m_strDescription + " : Ends").GetString());
}

// ---- Routing ----

short CNC_Macro::RouteCommand(IDispatch* object) {
  // Turns a command object from the plug-in into an operation of the program and queues it. The
  // object's type selects the branch, and its fields are read at this moment, so the plug-in can
  // change the object and route it again for another operation. Returns 0 when the request was
  // carried out and 1 when it was not.
  CCmdTarget* target = CCmdTarget::FromIDispatch(object);
  if (!target) return 1;
  CNC_Data* op = nullptr;
  try {
    if (auto* c = dynamic_cast<COmbrixOleGoCirc*>(target)) {
      op = new CNC_GoCirc(c->m_nDirection, c->Rad, C3dPoint(c->Xend, c->Yend, c->Zend));
    } else if (auto* g = dynamic_cast<COmbrixOleGoto*>(target)) {
      auto* move = new CNC_Goto(C3dPoint(g->X, g->Y, g->Z), g->Rapid ? 1 : 0);
      move->SetMoveMode(g->Incremental ? 1 : 0, g->m_nMode);
      op = move;
    } else if (auto* r = dynamic_cast<COmbrixOleGoround*>(target)) {
      if (m_pDoc)
        if (CGeometry* contour = m_pDoc->FindGeometry(r->strContourName, CGeometry::kContour)) {
          // Span numbers past the end of the contour are corrected before use: with 4 spans, an
          // end of 9 becomes 4 and a start of 7 becomes 1. The corrected values are written back
          // to the plug-in's object. If there is no document or no such contour, the numbers are
          // passed on unchanged.
          const int spans = contour->GetCount();
          if (r->nEndSpan > spans) r->nEndSpan = static_cast<SHORT>(spans);
          if (r->nStartSpan > spans) r->nStartSpan = 1;
        }
      auto* go = new CNC_Goround(r->strContourName, r->dblRplane, r->dblWorkSurface, r->dblDepth,
                                 GetOperationSettings().GetArcTolerance(),
                                 m_pDoc ? &m_pDoc->m_MachineTool : nullptr);
      go->m_dFinishXY = r->dblXYfinish;
      go->m_dFinishZ = r->dblZfinish;
      go->m_nSide = r->nOffset;
      go->m_nDirection = r->nDirection;
      go->m_dLeadInDist = r->dblLeadinDist;
      go->m_dLeadInWidth = r->dblLeadinWidth;
      go->m_dLeadInRadius = r->dblLeadinRad;
      go->m_dLeadOutDist = r->dblLeadoutDist;
      go->m_dLeadOutWidth = r->dblLeadoutWidth;
      go->m_dLeadOutRadius = r->dblLeadoutRad;
      go->m_nLeadInType = r->nApproach;
      go->m_nLeadOutType = r->nRunoff;
      go->m_dCutDepth = r->dblCutDepth;
      go->m_nStartSpan = r->nStartSpan;
      go->m_nEndSpan = r->nEndSpan;
      go->m_dStartPos = r->dblStartPos;
      go->m_dStartDist = r->dblStartDist;
      go->m_dEndPos = r->dblEndPos;
      go->m_dEndDist = r->dblEndDist;
      go->m_bFinishPasses = r->bFinishCut;
      go->m_bFinishReverse = r->bFinishReverse;
      go->m_bFinishFullDepth = r->bFinishIgnoreCutdepth;
      op = go;
    } else if (auto* p = dynamic_cast<COmbrixOlePocket*>(target)) {
      auto* pocket = new CNC_PocketCycle(p->strContourName, p->dblRplane, p->dblWsurf, p->dblDepth);
      pocket->m_nPasses = p->nNpeck;
      pocket->m_dWidthOfCut = p->dblSwathe;
      pocket->m_nCutDirection = p->bClimb ? 1 : 0;
      pocket->m_bCutterComp = p->bUseCRC;
      pocket->m_dFinishXY = p->dblXYfinish;
      pocket->m_dFinishZ = p->dblZfinish;
      // The diameter and centre are set for a counterbore only; any other pocket gets its shape
      // from the named contour.
      if (p->m_bCounterBore) {
        pocket->m_bCounterbore = 1;
        pocket->m_dDiameter = p->m_dCounterBoreValue;
        pocket->m_ptCentre = C3dPoint(p->m_dCounterBoreX, p->m_dCounterBoreY, 0);
      }
      op = pocket;
    } else if (auto* a = dynamic_cast<COmbrixOleAreaClear*>(target)) {
      auto* clear = new CNC_AreaClear(a->strContourName, a->dblRplane, a->dblWorkSurface, a->dblDepth,
                                      GetOperationSettings().GetArcTolerance());
      clear->m_strIslands = a->strIslandName;
      clear->m_dFinishXY = a->dblXYfinish;
      clear->m_dFinishZ = a->dblZfinish;
      clear->m_dRampAngle = a->dblRampAngle;
      clear->m_dTaperAngle = a->dblTaperAngle;
      clear->m_dHelixRadius = a->dblSpiralRadius;
      clear->m_dHelixPitch = a->dblSpiralPitch;
      clear->m_dClearAngle = a->dblCutAngle;
      clear->m_dCutDepth = a->dblCutDepth;
      // Flags from here on are reduced to 0 or 1, so any nonzero value from the plug-in counts as
      // set.
      clear->m_nCutDirection = a->bClimbMill ? 1 : 0;
      clear->m_bRetract = a->bRetract ? 1 : 0;
      clear->m_bCentreOut = a->bMachineOut ? 1 : 0;
      clear->m_bInitialGoround = a->bInitialGoround ? 1 : 0;
      clear->m_bRollCorners = a->bRoll ? 1 : 0;
      clear->m_bIgnoreFlute = a->bIgnoreCutdepth ? 1 : 0;
      clear->m_bFinishOnly = a->bFinishOnly ? 1 : 0;
      clear->m_b3AxisFinish = a->bUse3Axis ? 1 : 0;
      clear->m_bFinishPasses = a->bFinishCut ? 1 : 0;
      clear->m_bFinishReverse = a->bFinishReverse ? 1 : 0;
      clear->m_bFinishFullDepth = a->bFinishIgnoreCutdepth ? 1 : 0;
      clear->m_nSwathe = a->nSwathe;
      clear->m_nStyle = a->nAclearStyle;
      clear->m_nRampMode = a->nRampStyle;
      clear->m_nProfileMode = a->nZoption;
      op = clear;
    } else if (auto* d = dynamic_cast<COmbrixOleCannedCycle*>(target)) {
      // Packs the flags into one number. Reverse works the other way round: its bit, 32, is set
      // when the flag is off. With Reverse off and TraverseAtInitialZ on, the result is 32 + 2 =
      // 34.
      int options = 0;
      if (!d->Reverse) options |= 32;
      if (d->TraverseAtInitialZ) options |= 2;
      if (d->IgnoreLead) options |= 128;
      if (d->RapidInFeed) options |= 64;
      // Without a document to ask, the clearance distance is 3.0.
      op = new CNC_DrillCycle(d->m_nCycleType, options, d->StrName, m_pDoc ? m_pDoc->GetClearanceDistance() : 3.0,
                              d->Zplane, d->Depth, d->Dwell, d->Npeck);
    } else if (auto* s = dynamic_cast<COmbrixOleSlot*>(target)) {
      auto* slot = new CNC_Slot(s->dblRplane, s->dblWsurf, s->dblDepth);
      slot->m_nZPasses = s->nPeck;
      slot->m_bClimb = s->bClimb;
      slot->m_bCutterComp = s->bUseCRC;
      slot->m_dFinishXY = s->dblXYfinish;
      slot->m_dFinishZ = s->dblZfinish;
      slot->m_dWidth = s->dblWidth;
      slot->m_nSlotType = s->nIDtype;
      slot->m_nArcDir = s->nIDdir;
      // The points carry X and Y only; the heights were given to the constructor.
      slot->m_ptStart = C3dPoint(s->dblXstart, s->dblYstart, 0);
      slot->m_ptCentre = C3dPoint(s->dblXcen, s->dblYcen, 0);
      slot->m_ptEnd = C3dPoint(s->dblXend, s->dblYend, 0);
      op = slot;
    } else if (auto* k = dynamic_cast<COmbrixOleSkimcut*>(target)) {
      auto* skim = new CNC_Skimcut(k->dRplane, k->dInitialWorkSurface, k->dFinalWorkSurface);
      skim->m_bAlongX = k->bCutXaxis;
      skim->m_bUseContours = k->bUseContour;
      skim->m_bTwoWay = k->bBiDirectional;
      skim->m_nSwathe = k->nSwathe;
      skim->m_nPasses = k->nCuts;
      skim->m_dMinX = k->dXmin;
      skim->m_dMinY = k->dYmin;
      skim->m_dMaxX = k->dXmax;
      skim->m_dMaxY = k->dYmax;
      skim->m_strContour = k->strContourName;
      op = skim;
    } else if (auto* m = dynamic_cast<COmbrixOleMiscCommand*>(target)) {
      MiscCommandRecord* record = m->GetRecord();
      if (!record) return 1;
      // The length tells which form of record this is and must fit the code. Short records are
      // used for their value alone, while first, second and mode are touched only once the long
      // form is confirmed. On a mismatch no operation is made and the routine returns 1.
      const bool shortRecord = record->length == 6, longRecord = record->length == 24;
      CMachineTool* machine = m_pDoc ? &m_pDoc->m_MachineTool : nullptr;
      const bool milling = machine && machine->GetMachineType() == 1;
      switch (record->code) {
        case 1000:
          if (shortRecord) op = new CNC_Coolant(record->value);
          break;
        case 1001:
        case 1002:
          // The two lowest bits of the value are separate switches: 2 gives 0 and 1, and 3 gives 1
          // and 1.
          if (shortRecord) op = new CNC_Stop(record->value & 1, (record->value >> 1) & 1);
          break;
        case 1003:
          if (shortRecord) op = new CNC_Skip(record->value);
          break;
        case 1010:
          if (!longRecord || !machine) return 1;
          // A value of -1 is a question, not a command: the record is filled with the machine's
          // present spindle state and nothing is queued. It comes before the milling test, so it
          // is answered for other machine types too.
          if (record->value == -1) {
            record->mode = static_cast<int16_t>(machine->nSpindleDir);
            record->second = machine->dblSpindleSpeed;
            const auto second = static_cast<int16_t>(machine->nSpindleMode);
            // The spindle mode is stored as a raw 16-bit integer in the leading bytes of first,
            // and the remaining bytes stay as they were. Whoever reads it must take those two
            // bytes, not the numeric value of first.
            std::memcpy(&record->first, &second, sizeof second);
            record->value = record->mode != 0 ? 1 : 0;
            return 0;
          }
          if (!milling) return 1;
          op = new CNC_Spindle(record->value, record->second, record->mode);
          break;
        case 1011:
          if (!longRecord || !machine) return 1;
          // Works like the spindle question above, but value is set to 1 whatever the feed is.
          if (record->value == -1) {
            record->first = machine->dblFeed;
            record->second = machine->dblPlungeFeed;
            record->mode = static_cast<int16_t>(machine->nFeedMode);
            record->value = 1;
            return 0;
          }
          if (!milling) return 1;
          op = new CNC_FeedrateEx1(record->first, record->second, record->mode);
          break;
        default:
          break;
      }
    } else if (auto* e = dynamic_cast<COmbrixOleEngrave*>(target)) {
      auto* engrave = new CNC_EngraveEx(e->dRplane, e->dZsurf, e->dDepth);
      // The character set is narrowed to one byte, so only the low eight bits of the plug-in's
      // number are kept.
      engrave->m_nCharSet = static_cast<BYTE>(e->nCharset);
      engrave->m_nJustify = e->nJustify;
      engrave->m_nSide = e->nOffset;
      engrave->m_bOnContour = e->bUseContour ? 1 : 0;
      engrave->m_bVertical = e->bVertical ? 1 : 0;
      engrave->m_bTrueType = e->bUseTTF ? 1 : 0;
      engrave->m_bInsideOutline = e->bEngraveInsideGlyph ? 1 : 0;
      engrave->m_bAreaClearEach = e->bAreaClearGlyph ? 1 : 0;
      engrave->m_bTraverseAtFeedPlane = e->bTraverseAtRplane ? 1 : 0;
      engrave->m_bOnArc = e->bUsePCD ? 1 : 0;
      engrave->m_bItalic = e->bItalic ? 1 : 0;
      engrave->m_bMirror = e->bMirror ? 1 : 0;
      engrave->m_dX = e->dXposition;
      engrave->m_dY = e->dYposition;
      engrave->m_dArcDiameter = e->dDiameter;
      engrave->m_dStartAngle = e->dStartAngle;
      engrave->m_dHeight = e->dTextHeight;
      engrave->m_dWidth = e->dTextWidth;
      engrave->m_dAngle = e->dAngle;
      engrave->m_strText = e->strText;
      engrave->m_strFont = e->strFont;
      engrave->m_strContour = e->strContourName;
      op = engrave;
    }
  } catch (const std::bad_alloc&) {
    delete op;
    return 1;
  }
  // Reached for an object of a type not handled above, an unknown code or a short record of the
  // wrong length.
  if (!op) return 1;
  // A queued operation no longer belongs to this routine; a refused one still does and has to be
  // deleted here.
  if (!QueueCommand(op)) {
    delete op;
    return 1;
  }
  return 0;
}

short CNC_Macro::SelectTool(short toolNumber, short second, short third, IDispatch* object) {
  auto* s = dynamic_cast<COmbrixOleSelectTool*>(CCmdTarget::FromIDispatch(object));
  // Type 0 stands for two cases, no document and a machine that reports 0, and no tool can be
  // selected in either.
  const int machineType = m_pDoc ? m_pDoc->m_MachineTool.GetMachineType() : 0;
  if (!s || machineType == 0) return 1;
  CNC_Data* op = nullptr;
  try {
    if (machineType == 1) {
      // Milling needs a spindle speed and at least one kind of feed; otherwise nothing is queued.
      if (!s->m_bSpindleSpeedGiven || !(s->m_bFeedPerMinGiven || s->m_bFeedPerRevGiven)) return 0;
      // The feed handed on is per minute, and a given per-minute value wins. Otherwise 0.2 per
      // revolution at 1500 revolutions gives 300. The Z feed is a percentage of that, so 50 gives
      // 150, and without one it equals the feed.
      const double feed = s->m_bFeedPerMinGiven ? s->FeedPerMin : s->FeedPerRev * s->SpindleSpeed;
      const double zFeed = s->m_bZfeedGiven ? s->ZfeedPerCent / 100.0 * feed : feed;
      op = new CNC_SelectTool(toolNumber, second, third, s->SpindleSpeed, feed, zFeed, s->Coolant, 0,
                              s->m_bAnticlockwise);
    } else if (machineType == 2) {
      // Here either a spindle speed or a surface speed is enough, and a feed is not required:
      // without one it stays 0 in mode 1.
      if (!s->m_bSpindleSpeedGiven && !s->m_bSurfaceSpeedGiven) return 0;
      double feed = 0.0;
      int feedMode = 1;
      if (s->m_bFeedPerMinGiven) feed = s->FeedPerMin;
      // Tested second so that a feed per revolution replaces a feed per minute when both are
      // given, the reverse of the milling case. The value is not converted; mode 0 marks it as per
      // revolution.
      if (s->m_bFeedPerRevGiven) {
        feed = s->FeedPerRev;
        feedMode = 0;
      }
      op = new CNC_SelectTool(toolNumber, second, third, s->SpindleSpeed, s->MaxSpindleSpeed, feed, s->SurfaceSpeed,
                              s->m_bSurfaceSpeedGiven ? 1 : 0, feedMode, s->Coolant, 0, s->m_bAnticlockwise);
    } else {
      return 1;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!QueueCommand(op)) {
    delete op;
    return 0;
  }
  return 1;
}

// Builds a definition from the plug-in's tool object and adds it to this command. Returns 0 on
// success and 1 otherwise. A turning tool is refused on a milling machine, type 1.
short CNC_Macro::DefineTool(short toolNumber, IDispatch* object) {
  auto* t = dynamic_cast<COmbrixOleTool*>(CCmdTarget::FromIDispatch(object));
  const int machineType = m_pDoc ? m_pDoc->m_MachineTool.GetMachineType() : 0;
  if (!t || machineType == 0) return 1;
  if (t->m_Tool.IsTurning() && machineType == 1) return 1;
  CNC_DefineTool* def = nullptr;
  try {
    def = t->MakeDefinition(toolNumber, machineType, false);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  // On success the definition is handed over but still used below; on refusal it is deleted here.
  if (!AddToolDefinition(def)) {
    delete def;
    return 1;
  }
  // m_pDoc needs no test at this point, because without a document the machine type would be 0 and
  // the routine would have returned earlier.
  def->SetMachineTool(&m_pDoc->m_MachineTool);
  def->m_Tool.RebuildDrawing(def->nApproach);
  return 0;
}
