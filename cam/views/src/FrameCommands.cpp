/*
 * Maps command ids to document actions through one constant table. Each row holds an inclusive id
 * range, an action and a predicate for its availability, and some rows add a second predicate for
 * a state such as running or single step. The predicates read the document and the global run
 * flags afresh on each call, so nothing here caches a state that could go stale. Lookup returns a
 * pointer into the table, and the caller then uses the row's functions with the document, the view
 * and the id.
 */
#include "views/FrameCommands.h"

#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixInsert.h"
#include "core/MessageService.h"
#include "display/C3dView.h"
#include "model/RunFlags.h"
#include "norvat/Folder.h"
#include "views/GeomView.h"
#include "views/OmbrixView.h"

namespace {

// Passes a missing view on as a null layer, so the document methods called with it have to cope
// with null.
C3dView* Layer(COmbrixView* view) { return view ? &view->GetDrawingLayer() : nullptr; }
CView* DocumentView(COmbrixView* view) { return view ? view->GetDocumentView() : nullptr; }

bool NoRun(const COmbrixDoc&, UINT) { return NoRunInProgress(); }
bool Always(const COmbrixDoc&, UINT) { return true; }
bool Never(const COmbrixDoc&, UINT) { return false; }
// The predicates share one signature so that they fit the same table column; those that ignore the
// document or the id leave the parameter unnamed.
bool HasGeometry(const COmbrixDoc& doc, UINT) { return !doc.m_GeometryList.IsEmpty(); }
bool HasToolDefinitions(const COmbrixDoc& doc, UINT) { return !doc.m_SetupList.IsEmpty(); }
// Asks the document about the id itself, so commands that share one range row can still differ in
// availability.
bool InsertRule(const COmbrixDoc& doc, UINT id) { return doc.IsInsertCommandEnabled(id) != FALSE; }

// Serves whole ranges: the id that was invoked is forwarded, and the document picks what to insert
// from it.
void Insert(COmbrixDoc& doc, COmbrixView* view, UINT id) { doc.InsertCommand(id, Layer(view)); }

// Output and replay: no run going, and operations to run.
bool CanOutput(const COmbrixDoc& doc, UINT) {
  // Either list is enough here. With an empty program list and one set-up entry this holds, while
  // CanStep, which looks at the program list alone, does not.
  return NoRunInProgress() && (!doc.m_ProgramList.IsEmpty() || !doc.m_SetupList.IsEmpty());
}
bool CanStep(const COmbrixDoc& doc, UINT) { return NoRunInProgress() && !doc.m_ProgramList.IsEmpty(); }
bool HasNcProgram(const COmbrixDoc& doc, UINT) { return NoRunInProgress() && !doc.m_strNcFile.IsEmpty(); }
bool HasPostSources(const COmbrixDoc&, UINT) {
  // Counts the files on each call, so files added or removed while the program runs are noticed.
  // One match of either pattern is enough.
  const CString folder = CFolder::GetAppDataFolder("PostProcessors");
  return CFolder::CountGetAll("m_*.PPR", folder.GetString()) + CFolder::CountGetAll("t_*.PPR", folder.GetString()) > 0;
}
bool Running(const COmbrixDoc&, UINT) { return g_Running != 0; }
// Weaker than NoRunInProgress, as it ignores g_UserCancel. With g_Running 0 and g_UserCancel 1
// this is true but NoRun is false, so choose between them with care when adding a row.
bool NotRunning(const COmbrixDoc&, UINT) { return g_Running == 0; }
bool SingleStep(const COmbrixDoc&, UINT) { return g_StepOperations != 0; }
bool PauseOption(const COmbrixDoc&, UINT) { return g_StepMoves != 0; }

// Keep the ranges free of overlap, since the search stops at the first match. The actions are
// lambdas without captures or plain functions, so all they work on must come in through the
// parameters or globals. The row for 33123 inserts with id 33141 when the machine kind is 2 and
// 32980 otherwise, yet its own predicate is NoRun, not InsertRule.
constexpr CFrameCommandRow kRows[] = {
    // Job set-up and geometry.
    {32865, 32865, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OnFixtureOffsets(); }, HasGeometry},
    {32867, 32867, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OpenGeometryForEdit(); }, HasGeometry},
    {32868, 32868, false, [](COmbrixDoc&, COmbrixView*, UINT) {}, Never},
    {32875, 32875, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OnMachineSetup(); }, NoRun},
    {32872, 32872, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OptimiseTurningGeometry(); }, NoRun},
    {33073, 33073, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OnBillet(); }, Always},
    {33080, 33080, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OnRenumberTools(); }, HasToolDefinitions},
    // Program export and geometry imports.
    {32898, 32898, true, [](COmbrixDoc& d, COmbrixView* v, UINT) { d.OnExportProgram(DocumentView(v)); }, NoRun},
    {32900, 32900, true, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OnExportGeometryXml(); }, NoRun},
    {32902, 32902, false, [](COmbrixDoc& d, COmbrixView*, UINT) { OpenGeometryFile(&d); }, NoRun},
    {32903, 32903, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OnImportXml(); }, NoRun},
    // Set-up and tool files, tool drawings.
    {33076, 33076, true, [](COmbrixDoc& d, COmbrixView* v, UINT) { d.LoadSetupFile(Layer(v)); }, NoRun},
    {33082, 33082, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.SaveSetupFile(); }, InsertRule},
    {33121, 33121, true, [](COmbrixDoc& d, COmbrixView* v, UINT) { d.LoadToolFile(Layer(v)); }, InsertRule},
    {33122, 33122, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.SaveToolFile(); }, InsertRule},
    {34790, 34790, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.CopyToolDrawing(); }, InsertRule},
    // The Machining menus (the external commands are the frame's own).
    {32976, 32983, true, Insert, InsertRule},
    {32985, 33006, true, Insert, InsertRule},
    {33136, 33142, true, Insert, InsertRule},
    {33144, 33162, true, Insert, InsertRule},
    // The tool list's commands that need no row of it: a new tool of the
    // machine's kind, and the clean-up of unused tools.
    {33123, 33123, true,
     [](COmbrixDoc& d, COmbrixView* v, UINT) { d.InsertCommand(d.GetMachineKind() == 2 ? 33141 : 32980, Layer(v)); },
     NoRun},
    {33126, 33126, false,
     [](COmbrixDoc&, COmbrixView*, UINT) {
       ShowMessageBox({.text = "Remove all tools that are not actually used in the program\n(Not implemented yet)",
                       .style = MB_OK | MB_ICONINFORMATION,
                       .caption = "Defined Tools"});
     },
     NoRun},
    // Post-processing, the NC program and the replay of the run.
    {32824, 32824, true, [](COmbrixDoc& d, COmbrixView* v, UINT) { d.ExportClData(Layer(v)); }, CanOutput},
    {32870, 32870, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.EditNcProgram(); }, HasNcProgram},
    {32873, 32873, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.EditPostProcessor(); }, Always},
    {32874, 32874, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.EditCommsSettings(); }, HasNcProgram},
    {32880, 32880, true, [](COmbrixDoc& d, COmbrixView* v, UINT) { d.OnReplayContinue(Layer(v)); }, NotRunning, Running},
    {32884, 32884, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OnReplayPause(); }, Always, PauseOption},
    {32885, 32885, true, [](COmbrixDoc& d, COmbrixView* v, UINT) { d.PostProcess(Layer(v)); }, CanOutput},
    {32888, 32888, true, [](COmbrixDoc& d, COmbrixView* v, UINT) { d.OnReplayRun(Layer(v)); }, CanOutput, Running},
    {32889, 32889, true, [](COmbrixDoc& d, COmbrixView* v, UINT) { d.Simulate(Layer(v)); }, CanOutput},
    {32890, 32890, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OnReplaySingleStep(); }, CanStep, SingleStep},
    {32892, 32892, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OnReplayStop(); }, Running, NotRunning},
    {32895, 32895, false, [](COmbrixDoc& d, COmbrixView*, UINT) { d.OnPostProcessorFiles(); }, HasPostSources},
    // The geometry manager.
    {33192, 33192, false, [](COmbrixDoc& d, COmbrixView*, UINT) { ShowGeometryManager(d); }, NoRun},
};

}  // namespace

// Both flags must be zero, so a pending cancel blocks commands even after g_Running has dropped to
// 0.
bool NoRunInProgress() { return g_Running == 0 && g_UserCancel == 0; }

// The span refers to the static table, so it stays valid for the life of the program and needs no
// copy.
std::span<const CFrameCommandRow> GetFrameCommandRows() { return kRows; }

const CFrameCommandRow* FindFrameCommand(UINT id) {
  // Both ends of a range count: 32983 finds the row 32976 to 32983, and 32985 the next range, but
  // 32984 lies between them and matches no row.
  for (const CFrameCommandRow& row : kRows)
    if (id >= row.first && id <= row.last) return &row;
  // Null means that the id is not in this table, so callers must test for it before using the row.
  return nullptr;
}
