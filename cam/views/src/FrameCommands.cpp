#include "views/FrameCommands.h"

#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixInsert.h"
#include "display/C3dView.h"
#include "model/RunFlags.h"
#include "views/GeomView.h"
#include "views/OmbrixView.h"

namespace {

C3dView* Layer(COmbrixView* view) { return view ? &view->GetDrawingLayer() : nullptr; }
CView* DocumentView(COmbrixView* view) { return view ? view->GetDocumentView() : nullptr; }

bool NoRun(const COmbrixDoc&, UINT) { return NoRunInProgress(); }
bool Always(const COmbrixDoc&, UINT) { return true; }
bool Never(const COmbrixDoc&, UINT) { return false; }
bool HasGeometry(const COmbrixDoc& doc, UINT) { return !doc.m_GeometryList.IsEmpty(); }
bool HasToolDefinitions(const COmbrixDoc& doc, UINT) { return !doc.m_SetupList.IsEmpty(); }
bool InsertRule(const COmbrixDoc& doc, UINT id) { return doc.IsInsertCommandEnabled(id) != FALSE; }

void Insert(COmbrixDoc& doc, COmbrixView* view, UINT id) { doc.InsertCommand(id, Layer(view)); }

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
    // The geometry manager.
    {33192, 33192, false, [](COmbrixDoc& d, COmbrixView*, UINT) { ShowGeometryManager(d); }, NoRun},
};

}  // namespace

bool NoRunInProgress() { return g_Running == 0 && g_UserCancel == 0; }

std::span<const CFrameCommandRow> GetFrameCommandRows() { return kRows; }

const CFrameCommandRow* FindFrameCommand(UINT id) {
  for (const CFrameCommandRow& row : kRows)
    if (id >= row.first && id <= row.last) return &row;
  return nullptr;
}
