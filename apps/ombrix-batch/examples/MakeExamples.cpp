// ombrix-examples: writes the example programs of the CAM program into a
// folder, each built through the document as the user builds it -- machine
// type and planes, named geometries, tool definitions in the set-up list,
// tool selections and machining operations in the program list -- and saved
// with the document's own save.
//
//   ombrix-examples FOLDER
//
// bracket.cnc  milling: an open edge and a boss with rounded corners,
//              profiled in two levels with an end mill of 10
// plate.cnc    milling: four holes drilled with a drill of 8, then the
//              outside of the plate profiled with an end mill of 12
#include <cstdio>
#include <initializer_list>
#include <memory>

#include "camapp/OmbrixDoc.h"
#include "core/CString.h"
#include "model/MachineCodes.h"
#include "ncops/NcToolOps.h"
#include "norvat/Folder.h"
#include "operations/DrillCycle.h"
#include "operations/Goround.h"
#include "toolpath/Geometry.h"
#include "toolpath/Span.h"

namespace {

constexpr double kClearPlane = 50.0;

void AddGeometry(COmbrixDoc& doc, const char* name, int type, std::initializer_list<CSpan> spans) {
  auto g = std::make_unique<CGeometry>();
  g->m_strName = name;
  g->m_nType = type;
  for (const CSpan& s : spans) g->AddSpan(s);
  doc.AddGeometry(g.release());
}

// A hole pattern holds the hole positions themselves.
void AddPattern(COmbrixDoc& doc, const char* name, std::initializer_list<C3dPoint> holes) {
  auto g = std::make_unique<CGeometry>();
  g->m_strName = name;
  g->m_nType = CGeometry::kPattern;
  for (const C3dPoint& p : holes) g->AddTail(new C3dPoint(p));
  doc.AddGeometry(g.release());
}

// A milling program with the clear plane at 50, tool changes and the safe
// position 100 above the origin, the standard milling post-processor.
void StartMilling(COmbrixDoc& doc, const char* partNumber, const char* description) {
  doc.SetMachineType(1);
  doc.m_nUnits = 0;
  doc.m_dClearPlane = kClearPlane;
  doc.m_dFeedPlane = 2.0;
  for (int t = 0; t < 3; ++t) doc.m_ToolChangePos[t] = doc.m_SafePos[t] = C3dPoint(0, 0, 100);
  doc.m_strPartNumber = partNumber;
  doc.m_strDescription = description;
  doc.m_strProgrammer = "Tessaly";
  doc.m_strPostProcessor = "m_standard";
}

CNC_DefineTool* EndMill(int number, double diameter, double cutDepth, const char* text) {
  return new CNC_DefineTool(TOOL_EndMill, number, diameter, 0.0, 40.0, cutDepth, 0.0, text, TRUE, 0);
}

// Profiling along the whole contour (of `spans` spans) from the feed plane 2
// down to `depth`, the tool kept at the clear plane between passes.
CNC_Goround* Profile(COmbrixDoc& doc, const char* contour, int spans, double depth, int side, double lead) {
  auto* op = new CNC_Goround(contour, 2.0, 0.0, depth, 0.01, &doc.m_MachineTool);
  op->m_nEndSpan = spans;
  op->m_nSide = side;
  op->m_bTraverseAtFeedPlane = 0;
  op->m_dLeadInDist = op->m_dLeadOutDist = lead;
  if (lead == 0.0) op->m_nLeadInType = op->m_nLeadOutType = 0;
  return op;
}

void MakeBracket(COmbrixDoc& doc) {
  StartMilling(doc, "BRACKET 12-A", "Wspornik");
  // Along +X, a quarter turn to the left of radius 10, then up +Y.
  AddGeometry(doc, "EDGE", CGeometry::kContour,
              {CSpan(C3dPoint(0, 0), C3dPoint(30, 0)), CSpan(2, C3dPoint(30, 0), C3dPoint(30, 10), C3dPoint(40, 10)),
               CSpan(C3dPoint(40, 10), C3dPoint(40, 40))});
  // A boss 40 x 30 with corners of radius 5, anticlockwise.
  AddGeometry(doc, "BOSS", CGeometry::kContour,
              {CSpan(C3dPoint(75, 0), C3dPoint(105, 0)), CSpan(2, C3dPoint(105, 0), C3dPoint(105, 5), C3dPoint(110, 5)),
               CSpan(C3dPoint(110, 5), C3dPoint(110, 25)),
               CSpan(2, C3dPoint(110, 25), C3dPoint(105, 25), C3dPoint(105, 30)),
               CSpan(C3dPoint(105, 30), C3dPoint(75, 30)),
               CSpan(2, C3dPoint(75, 30), C3dPoint(75, 25), C3dPoint(70, 25)),
               CSpan(C3dPoint(70, 25), C3dPoint(70, 5)), CSpan(2, C3dPoint(70, 5), C3dPoint(75, 5), C3dPoint(75, 0))});
  doc.AddSetupOperation(EndMill(5, 10.0, 3.0, "end mill 10"));
  doc.m_ProgramList.AddTail(new CNC_SelectTool(5, 5, 5, 3000.0, 600.0, 200.0, 1, 0, 0));
  // The open edge on its left without leads, the boss from outside.
  doc.m_ProgramList.AddTail(Profile(doc, "EDGE", 3, 6.0, -1, 0.0));
  doc.m_ProgramList.AddTail(Profile(doc, "BOSS", 8, 6.0, 1, 5.0));
  doc.m_ProgramList.AddTail(new CNC_Coolant(0));
  doc.m_ProgramList.AddTail(new CNC_Spindle(0, 0.0, 0));
}

void MakePlate(COmbrixDoc& doc) {
  StartMilling(doc, "PLATE 3", "Płyta z otworami");
  AddPattern(doc, "HOLES", {C3dPoint(10, 10), C3dPoint(70, 10), C3dPoint(70, 40), C3dPoint(10, 40)});
  // The plate 80 x 50, anticlockwise.
  AddGeometry(doc, "PLATE", CGeometry::kContour,
              {CSpan(C3dPoint(0, 0), C3dPoint(80, 0)), CSpan(C3dPoint(80, 0), C3dPoint(80, 50)),
               CSpan(C3dPoint(80, 50), C3dPoint(0, 50)), CSpan(C3dPoint(0, 50), C3dPoint(0, 0))});
  doc.AddSetupOperation(new CNC_DefineTool(TOOL_Drill, 3, 8.0, 0.0, 60.0, 30.0, 0.0, "drill 8", TRUE, 0));
  doc.AddSetupOperation(EndMill(6, 12.0, 5.0, "end mill 12"));
  doc.m_ProgramList.AddTail(new CNC_SelectTool(3, 3, 3, 1200.0, 240.0, 120.0, 1, 0, 0));
  doc.m_ProgramList.AddTail(
      new CNC_DrillCycle(CNC_DrillCycle::kDrill, 0, "HOLES", 2.0, 0.0, 12.0, 0.0, 0));
  doc.m_ProgramList.AddTail(new CNC_SelectTool(6, 6, 6, 2500.0, 500.0, 150.0, 1, 0, 0));
  doc.m_ProgramList.AddTail(Profile(doc, "PLATE", 4, 5.0, 1, 6.0));
  doc.m_ProgramList.AddTail(new CNC_Coolant(0));
  doc.m_ProgramList.AddTail(new CNC_Spindle(0, 0.0, 0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ombrix-examples FOLDER\n");
    return 2;
  }
  RegisterProgramFileClasses();
  CFolder::Create(argv[1]);
  struct Example {
    const char* name;
    void (*make)(COmbrixDoc&);
  };
  for (const Example& example : {Example{"bracket", MakeBracket}, Example{"plate", MakePlate}}) {
    COmbrixDoc doc;
    example.make(doc);
    const CString path = CFolder::MakePathName(argv[1], CString(example.name) + ".cnc");
    if (!doc.DoSave(path.GetString(), TRUE)) {
      std::fprintf(stderr, "ombrix-examples: %s could not be written\n", path.GetString());
      return 1;
    }
  }
  return 0;
}
