// Writes the seed inputs of every fuzz target with the suite's own writers,
// and the inputs that once crashed a reader, into
//   <folder>/seeds/<target>/   and   <folder>/crashes/<target>/
// so that a fuzz run starts from real files and a replay covers the faults
// that were mended.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzSupport.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Settings.h"
#include "model/ClCycle.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"
#include "model/ClProgram.h"
#include "model/ClXmlExchange.h"
#include "postrun/ClDataFile.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "tooling/Tool.h"
#include "toolpath/Geometry.h"

namespace {

namespace fs = std::filesystem;

// Set by main before any writer runs, since Place and EndedBy build their paths from it.
fs::path g_root;

// Creates the folder but not the file, so the returned path can go to a writer that opens the file
// by itself. "seeds", "dxf", "drawing.dxf" gives <folder>/seeds/dxf/drawing.dxf.
fs::path Place(const char* kind, const char* target, const char* name) {
  const fs::path folder = g_root / kind / target;
  fs::create_directories(folder);
  return folder / name;
}

// Binary mode keeps zero bytes and the \r\n of the DXF text as given, and a file left by an
// earlier run is replaced.
void Put(const char* kind, const char* target, const char* name, const std::string& bytes) {
  std::ofstream(Place(kind, target, name), std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as an empty string, with no error reported.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the callback on a storing archive over a memory file and returns the bytes it wrote, so a
// seed needs no file of its own.
template <class F>
std::string Stored(F&& store) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    store(ar);
    // The archive is closed, and its scope left, before the buffer is detached below, so that all
    // it has written is in the bytes taken.
    ar.Close();
  }
  const std::vector<BYTE> bytes = file.Detach();
  return std::string(bytes.begin(), bytes.end());
}

// The records are allocated here and held by plain pointers; the caller frees them with
// DeleteClList. The moves form one path, each starting where the one before it ended.
CCLdataList SampleProgram() {
  CCLdataList list;
  list.AddTail(new CCL_Clearp(12.5));
  list.AddTail(new CCL_Goto(C3dPoint(0, 0, 5), C3dPoint(10, 20, 5), 1));
  // The middle point is 10 away from both ends: (10,20) to (20,10) is a quarter circle around
  // (10,10).
  list.AddTail(new CCL_Gocirc(C3dPoint(10, 20, 5), C3dPoint(10, 10, 5), C3dPoint(20, 10, 5), 1));
  list.AddTail(new CCL_Goto(C3dPoint(20, 10, 5), C3dPoint(20, 10, -2), 0));
  // The subroutine and the drill cycle carry records of their own, which puts nested lists into
  // the seeds.
  auto* body = new CCL_Subroutine("S1", 1);
  body->m_lstRecords.AddTail(new CCL_Clearp(3.0));
  list.AddTail(body);
  auto* drill = new CCL_Drill(2.0, 1.0, -5.0, 1.0, 0.0, 0, 0, nullptr);
  drill->m_listExpansion.AddTail(new CCL_Goto(C3dPoint(20, 10, 2), C3dPoint(20, 10, -5), 0));
  list.AddTail(drill);
  return list;
}

CTool SampleTool() {
  CTool tool;
  tool.m_nKind = TOOL_EndMill;
  tool.m_strName = "T1";
  tool.m_strDescription = "Frez";
  tool.m_TipDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(4, 0)));
  // Starts at (4,0), where the line ends, and runs to (5,1) around (4,1) with radius 1.
  tool.m_TipDrawing.AddTail(new C3dArc(2, C3dPoint(4, 0), C3dPoint(4, 1), C3dPoint(5, 1)));
  tool.m_HolderDrawing.AddTail(new C3dLine(C3dPoint(0, 1), C3dPoint(0, 9)));
  return tool;
}

// The .cldata bytes of a list, cut where the first CCL_Clearp's class tag
// begins and ended by the tag given instead.
std::string EndedBy(CCLdataList& list, const std::string& tag) {
  // A scratch file, because WriteClDataFile writes to a path; it is removed once read, so it does
  // not stay beside the seed folders.
  const fs::path path = g_root / "scratch.cldata";
  WriteClDataFile(path.c_str(), list);
  const std::string bytes = Slurp(path);
  fs::remove(path);
  const size_t name = bytes.find("CCL_Clearp");
  // Six bytes stand before a class name in the archive: the new-class mark, the schema and the
  // name's length, two bytes each. With the name at offset 40 the first 34 bytes are kept and the
  // tag follows them. When the name is not found, or stands too near the start, all bytes are
  // kept.
  return bytes.substr(0, name == std::string::npos || name < 6 ? bytes.size() : name - 6) + tag;
}

void ArchiveAndClData() {
  CCLdataList program = SampleProgram();
  const fs::path cldata = Place("seeds", "cldata", "program.cldata");
  WriteClDataFile(cldata.c_str(), program);
  Put("seeds", "archive", "program", Slurp(cldata));
  // Writes the records one after another with no list around them, which is how the archive target
  // reads its objects.
  Put("seeds", "archive", "records", Stored([&](CArchive& ar) {
        for (CCLdata* record : program) ar.WriteObject(record);
      }));
  CTool tool = SampleTool();
  Put("seeds", "archive", "geometry", Stored([&](CArchive& ar) { ar.WriteObject(&tool.m_TipDrawing); }));
  // Must come before the holder drawing is emptied further down, or this seed would lose its
  // holder span.
  Put("seeds", "tooldata", "tool", Stored([&](CArchive& ar) { tool.Serialize(ar); }));

  // Records and spans owned twice, or by themselves.
  const std::string null("\x00\x00", 2), first("\x02\x00", 2);
  // The CCL_Clearp comes second because EndedBy cuts there: the first record stays whole and the
  // tag takes the place of the second.
  CCLdataList moves;
  moves.AddTail(new CCL_Goto(C3dPoint(0, 0, 5), C3dPoint(10, 20, 5), 1));
  moves.AddTail(new CCL_Clearp(1.0));
  Put("crashes", "cldata", "null-record", EndedBy(moves, null));
  // Archive numbers start at 1 and are shared by classes and objects: the class CCL_Goto is 1 and
  // the first record is 2, so tag 2 names that record again.
  Put("crashes", "cldata", "record-twice", EndedBy(moves, first));
  CCLdataList subroutine;
  auto* body = new CCL_Subroutine("S1", 1);
  body->m_lstRecords.AddTail(new CCL_Clearp(3.0));
  subroutine.AddTail(body);
  // Here the cut falls inside the subroutine's own list, so object 2 is the subroutine that is
  // still being read.
  const std::string selfSubroutine = EndedBy(subroutine, first);
  Put("crashes", "cldata", "subroutine-holding-itself", selfSubroutine);
  // Leaves out the two bytes ahead of the first record's class tag, since this target expects an
  // object at once.
  Put("crashes", "archive", "subroutine-holding-itself", selfSubroutine.substr(2));
  CCLdataList cycle;
  auto* drill = new CCL_Drill(2.0, 1.0, -5.0, 1.0, 0.0, 0, 0, nullptr);
  drill->m_listExpansion.AddTail(new CCL_Clearp(3.0));
  cycle.AddTail(drill);
  Put("crashes", "cldata", "cycle-holding-itself", EndedBy(cycle, first));
  // Only the written bytes refer back to themselves; the lists in memory hold each record once and
  // are freed normally.
  DeleteClList(moves);
  DeleteClList(subroutine);
  DeleteClList(cycle);

  // A holder span that names the tip's first span (object 2).
  std::string holder = Stored([&](CArchive& ar) {
    delete tool.m_HolderDrawing.m_Spans.RemoveHead();
    tool.Serialize(ar);
  });
  // With its only span removed, the holder drawing ends the data as a two-byte count of 0, low
  // byte first. Setting the low byte to 1 announces one span, and the tag appended below supplies
  // it.
  holder[holder.size() - 2] = 1;
  Put("crashes", "tooldata", "holder-span-of-the-tip", holder + first);

  // The CL-data exchange form of the same program.
  const fs::path xml = Place("seeds", "cldataxml", "program.xml");
  // The program is still needed here, so it is freed only after this.
  WriteClDataXml(xml.c_str(), program, "fuzz");
  Put("seeds", "xml", "program.xml", Slurp(xml));
  DeleteClList(program);
}

void Definitions() {
  const fs::path ppx = Place("seeds", "ppx", "small.ppx");
  fuzz::SmallDefinition()->Save(ppx.c_str());
  // A definition file is itself an archive, so its bytes serve the archive target too.
  Put("seeds", "archive", "definition", Slurp(ppx));
  Put("seeds", "rules", "moves", "$X :X $Y :Y EOB\nIF ( $USR0 GT 1 ) \"A\" EOB ENDIF\n");
  // The body runs for 0, 1 and 2 and prints after adding, so the values printed are 1, 2 and 3.
  Put("seeds", "rules", "loop", "SET $USR0 = 0\nWHILE ( $USR0 LT 3 ) SET $USR0 = $USR0 + 1 PRINT $USR0 ENDWHILE\n");
  // #M1 calls on the macro M1 that the rules target adds to its definition.
  Put("seeds", "rules", "files", "TOOLFILE START \"T1\" EOB TOOLFILE CLOSE\n#M1\n");
  // A loop that never ends held the run for ever.
  Put("crashes", "rules", "endless-while", "WHILE ( 1 ) ENDWHILE\n");
  Put("seeds", "ncpasses", "renumber", "N0010G01\nG0 <<3>> X1\n>>3<<M08\na\\b\\c\n");
}

void TextFormats() {
  Put("seeds", "geometryxml", "contour.xml",
      "<Tessaly><Geometry><Contour NAME=\"C\" XD=\"10\" YD=\"20\">"
      "<Line XS=\"10\" YS=\"20\" XE=\"15\" YE=\"20\"/>"
      "<Arc XS=\"15\" YS=\"20\" XC=\"20\" YC=\"20\" XE=\"25\" YE=\"20\" DIR=\"aclw\"/>"
      "</Contour><LocalOrigin/><Pattern NAME=\"P\"><Point X=\"1\" Y=\"1\"/></Pattern></Geometry></Tessaly>");
  // A span refused for want of its ends.
  Put("seeds", "geometryxml", "refused.xml",
      "<Tessaly><Geometry><Contour NAME=\"K\"><Line ZS=\"1\" ZE=\"2\"/></Contour></Geometry></Tessaly>");
  // Group codes and values on alternate lines. The closing EOF pair is left out, so that the text
  // can be completed for the seed or cut in half for the crash input.
  const std::string dxfBody =
      "0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nTABLE\r\n2\r\nLAYER\r\n0\r\nLAYER\r\n2\r\nA\r\n62\r\n1\r\n"
      "0\r\nENDTAB\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nBLOCK\r\n2\r\nB\r\n0\r\n"
      "CIRCLE\r\n40\r\n1\r\n0\r\nENDBLK\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n"
      "8\r\nA\r\n10\r\n0\r\n20\r\n0\r\n11\r\n5\r\n21\r\n5\r\n0\r\nLWPOLYLINE\r\n70\r\n1\r\n10\r\n0\r\n"
      "20\r\n0\r\n42\r\n1\r\n10\r\n5\r\n20\r\n0\r\n0\r\nPOLYLINE\r\n75\r\n6\r\n0\r\nVERTEX\r\n10\r\n1\r\n"
      "20\r\n1\r\n70\r\n8\r\n0\r\nSEQEND\r\n0\r\nHATCH\r\n70\r\n1\r\n92\r\n2\r\n10\r\n0\r\n20\r\n0\r\n"
      "10\r\n3\r\n20\r\n0\r\n0\r\nINSERT\r\n2\r\nB\r\n70\r\n2\r\n71\r\n2\r\n44\r\n3\r\n45\r\n3\r\n0\r\n"
      "TEXT\r\n1\r\nAb\r\n72\r\n4\r\n11\r\n9\r\n0\r\nENDSEC\r\n";
  Put("seeds", "dxf", "drawing.dxf", dxfBody + "0\r\nEOF\r\n");
  // Cut inside an entity, and an insert array of a million inserts.
  Put("crashes", "dxf", "cut", dxfBody.substr(0, dxfBody.size() / 2));
  // 1000 columns (70) by 1000 rows (71) make the million from a very short file.
  Put("crashes", "dxf", "huge-array",
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n"
      "2\nB\n70\n1000\n71\n1000\n0\nENDSEC\n0\nEOF\n");
  Put("seeds", "profile", "sections.ini", "; comment\n[Setup]\nUnits=0\nName=\"Frez\"\n\n[Empty]\n");
  Put("seeds", "inf", "buttons.inf",
      "[Button1]\nText=Start\nHelp=Pomoc\nCmnd=run.exe\nColor=RGB(10,20,30)\nXY=10,20\n[Various]\nTitle=A\\nB\n");
  // The rules target aside, number 100 matters here: it is one of the ids the string table target
  // looks up.
  Put("seeds", "strings", "module.lng", "; module\n33564 \"Cannot find file\\n\\\"%1\\\"\"\n100 \"Łódź\"\n");
  Put("seeds", "expression", "plain", "1+2*3");
  // The expression target gives names starting with A the value 2.5, so this comes to 5 / 2 + 4 =
  // 6.5.
  Put("seeds", "expression", "variables", "(A1*2)/(3-1)+SQRT(16)");
  // Place only makes the folder; the store writes the file at this path itself.
  const fs::path settings = Place("seeds", "settings", "store");
  CSettingsStore store(settings.c_str());
  store.SetString("Software\\Tessaly\\Setup", "Name", "Frez");
  store.SetDword("Software\\Tessaly\\Setup", "Units", 1);
  const BYTE blob[] = {1, 2, 3};
  store.SetBinary("Software\\Tessaly", "Blob", blob, sizeof blob);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  // The root comes first, then the classes, because the writers below need both.
  g_root = argv[1];
  fuzz::QuietMessages();
  fuzz::RegisterAllClasses();
  ArchiveAndClData();
  Definitions();
  TextFormats();
  return 0;
}
