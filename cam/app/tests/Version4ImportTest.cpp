// Programs and drawings of the older major version 4: files written byte by
// byte here, read into a document, and damaged copies that must neither
// crash nor hang the readers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/Ombrix4x.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/Version4x.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "ncops/NcMotion.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "ncops/NcTransformOps.h"
#include "operations/Barfeed.h"
#include "operations/Digitise.h"
#include "operations/DrillCycle.h"
#include "operations/Partoff.h"
#include "operations/Pattern.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

namespace {

using apptest::WriteBytes;
using Bytes = std::vector<BYTE>;

// ---- The version-4 program writer

struct Param {
  // Written before each parameter as a 16-bit word, and it decides what follows: four bytes after
  // 0, eight characters after a negative kind, and nothing after a positive one, where the kind is
  // itself the value.
  int16_t kind = 0;
  uint32_t bits = 0;  // the number's bytes when kind is 0
  std::string text;   // when kind is negative
};

// Copies the bits of the float, not its value as an integer. The file holds single precision only.
Param Num(float value) {
  Param p;
  std::memcpy(&p.bits, &value, 4);
  return p;
}
// Packs two 16-bit words into one number slot, the low one first in the file: Halves(0, 7) is
// written as 00 00 07 00.
Param Halves(uint16_t low, uint16_t high) { return Param{0, static_cast<uint32_t>(low) | (uint32_t{high} << 16), {}}; }
// Word(0) has kind 0, so it is written as the number zero with four bytes after it. Only a word
// other than 0 stands without them.
Param Word(int16_t word) { return Param{word, 0, {}}; }
Param Text(const std::string& text) { return Param{-1, 0, text}; }

// Low byte first, which holds for negative values too: -1 becomes FF FF.
void Put16(Bytes& out, int value) {
  out.push_back(static_cast<BYTE>(value & 0xFF));
  out.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

// label "" writes the one blank byte of an unlabelled record.
Bytes Rec(const std::string& label, int code, const std::vector<Param>& params) {
  Bytes out;
  if (label.empty()) {
    out.push_back(' ');
  } else {
    std::string padded = label;
    // Pads a short label with blanks and cuts a longer one, so a labelled record always starts
    // with eight bytes.
    padded.resize(8, ' ');
    out.insert(out.end(), padded.begin(), padded.end());
  }
  Put16(out, code);
  // The count is taken from the list without a check, so a test can write more parameters than the
  // reader accepts.
  Put16(out, static_cast<int>(params.size()));
  for (const Param& p : params) {
    Put16(out, p.kind);
    if (p.kind == 0) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(p.bits >> (8 * i)));
    } else if (p.kind < 0) {
      std::string padded = p.text;
      padded.resize(8, ' ');
      out.insert(out.end(), padded.begin(), padded.end());
    }
  }
  return out;
}

Bytes Join(const std::vector<Bytes>& records) {
  Bytes out;
  for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

// ---- The version-4 drawing writer

using DrawingRecord = CVersion4x::CRecord;

// Offsets count from the start of the fixed-size record, and the four bytes must fit inside it.
void PutFloat(DrawingRecord& r, int offset, float value) { std::memcpy(r.data() + offset, &value, 4); }

DrawingRecord Header(int count, BYTE units = 3, float scale = 2.0f) {
  DrawingRecord r{};
  PutFloat(r, 44, scale);
  // The count includes the header record itself. With Header(9) the section covers indexes 0 to 8,
  // and with Header(1) nothing after the header.
  const int32_t n = count;
  std::memcpy(r.data() + 56, &n, 4);
  r[68] = units;
  r[71] = 49;
  return r;
}

// The name's characters go to bytes 69, 68, 66, 67, 64, 65, 62, 63.
DrawingRecord GeometryHeader(int type, const std::string& name, float x = 0, float y = 0, float ws = 0, float depth = 0) {
  static constexpr int kOrder[8] = {69, 68, 66, 67, 64, 65, 62, 63};
  DrawingRecord r{};
  // x stands at the higher offset, 20, and y below it at 16. The other pairs of this format follow
  // the same pattern.
  PutFloat(r, 20, x);
  PutFloat(r, 16, y);
  PutFloat(r, 40, ws);
  PutFloat(r, 36, depth);
  std::string padded = name;
  padded.resize(8, ' ');
  for (int i = 0; i < 8; ++i) r[kOrder[i]] = static_cast<BYTE>(padded[i]);
  // Arrives as the geometry's group number, which the drawing test expects to be 4.
  r[70] = 4;
  // The tests read type 12 as a pattern (1), 13 as a contour (2) and 14 as geometry type 4.
  r[71] = static_cast<BYTE>(type);
  return r;
}

// For a line the first pair is the end and the second the start: Entity(2, 10, 0, 0, 0) runs from
// 0,0 to 10,0. A point uses just the first pair.
DrawingRecord Entity(int type, float x1, float y1, float x2 = 0, float y2 = 0) {
  DrawingRecord r{};
  PutFloat(r, 20, x1);
  PutFloat(r, 16, y1);
  PutFloat(r, 32, x2);
  PutFloat(r, 28, y2);
  r[71] = static_cast<BYTE>(type);
  return r;
}

DrawingRecord ArcRecord(float sx, float sy, float cx, float cy, float ex, float ey, float direction) {
  // Turns the natural order of start, centre and end into the record's order, with the end first.
  // A direction of -1 is read back as arc direction 2.
  DrawingRecord r = Entity(4, ex, ey, sx, sy);
  PutFloat(r, 8, cx);
  PutFloat(r, 4, cy);
  PutFloat(r, 44, direction);
  return r;
}

Bytes Drawing(const std::vector<DrawingRecord>& records) {
  Bytes out;
  for (const DrawingRecord& r : records) out.insert(out.end(), r.begin(), r.end());
  return out;
}

// ---- Reading the document

std::string Pt(const C3dPoint& p) {
  char text[64];
  // Rounded to a millionth, so that angles in degrees compare as written.
  auto round = [](double v) { return std::round(v * 1e6) / 1e6 + 0.0; };
  // The 0.0 added in round turns a negative zero into a plain one, which would otherwise print as
  // "-0" and fail the comparison.
  std::snprintf(text, sizeof text, "%g,%g", round(p.x), round(p.y));
  return text;
}

// "point x,y", "line x,y x,y", "arc d x,y c x,y x,y".
std::vector<std::string> Spans(const CGeometry& g) {
  std::vector<std::string> out;
  for (POSITION pos = g.m_Spans.GetHeadPosition(); pos;) {
    const C3dBase* span = static_cast<const C3dBase*>(g.m_Spans.GetNext(pos));
    // A span that is neither an arc nor a line is listed as a point.
    if (const auto* arc = dynamic_cast<const C3dArc*>(span))
      out.push_back("arc " + std::to_string(arc->dir) + " " + Pt(arc->start) + " c " + Pt(arc->centre) + " " +
                    Pt(arc->end));
    else if (const auto* line = dynamic_cast<const C3dLine*>(span))
      out.push_back("line " + Pt(line->GetStartPoint()) + " " + Pt(line->GetEndPoint()));
    else
      out.push_back("point " + Pt(span->GetStartPoint()));
  }
  return out;
}

std::vector<std::string> Geometries(COmbrixDoc& doc) {
  std::vector<std::string> out;
  // Type number and name in list order. Here type 1 is a pattern and type 2 a contour, so "2 KONT"
  // is a contour called KONT.
  for (CGeometry* g : doc.m_GeometryList) out.push_back(std::to_string(g->m_nType) + " " + g->m_strName.str());
  return out;
}

template <class T>
T* Op(CNcDataList& list, int index) {
  // Gives null both for an index beyond the list and for an operation of another class, so one
  // ASSERT_TRUE on the result checks position and class together.
  POSITION pos = list.FindIndex(index);
  return pos ? dynamic_cast<T*>(list.GetAt(pos)) : nullptr;
}

class Version4Test : public apptest::AppFixture {
 protected:
  // Done before any reading, so the operation classes are registered when a record asks for one.
  Version4Test() { RegisterProgramFileClasses(); }

  CString File(const Bytes& bytes, const char* name = "old.cam") {
    const CString path = folder.Child(name);
    // The same name is overwritten at each call, so a path from an earlier call then leads to the
    // new bytes.
    WriteBytes(path, bytes, bytes.size());
    return path;
  }
  // Every call reads into the one document of the test without emptying it first. A test that
  // needs a clean start declares its own COmbrixDoc.
  int Read(const Bytes& bytes) {
    COmbrix4x reader;
    reader.Open(0, &doc, File(bytes).GetString());
    return reader.ReadProgram();
  }
  int ReadDrawing(const Bytes& bytes) {
    CVersion4x reader;
    reader.Open(0, &doc, File(bytes, "old.cad").GetString());
    return reader.ImportGeometry();
  }

  COmbrixDoc doc;
};

// ---------------------------------------------------------------------------
// The record reader

TEST_F(Version4Test, RecordsAreFiveOrTwelveBytesBeforeTheirParametersAndSlotsAreClearedEachTime) {
  // Label, code and count: 1+2+2 = 5 bytes without a label and 8+2+2 = 12 with one.
  EXPECT_EQ(Rec("", 166, {}).size(), 5u);
  EXPECT_EQ(Rec("KONTUR", 166, {}).size(), 12u);
  Bytes nulFirst = Rec("", 97, {Num(7)});
  nulFirst[0] = '\0';
  COmbrix4x reader;
  reader.Open(0, &doc, File(Join({Rec("", 166, {Text("ABCDEFGH"), Word(3), Num(2.5f)}),
                                 Rec("AB CD", 98, {Num(1)}), nulFirst}))
                           .GetString());
  // ReadRecord works on the file ReadProgram opens; a program of remarks
  // shows what each record left in the buffer.
  EXPECT_EQ(reader.ReadProgram(), 1);
  ASSERT_EQ(doc.m_ProgramList.GetCount(), 1);
  // Only the text parameter reaches the remark. The word 3 and the number 2.5 after it are left
  // out.
  EXPECT_EQ(Op<CNC_Remark>(doc.m_ProgramList, 0)->strText, "ABCDEFGH");
  // The label is cut at its first blank; the NUL-first record is unlabelled
  // and sets the clear plane.
  EXPECT_EQ(Geometries(doc), (std::vector<std::string>{"2 AB"}));
  EXPECT_EQ(doc.m_dClearPlane, 7.0);
  const COmbrix4x::CRecord& last = reader.GetRecord();
  EXPECT_TRUE(last.strLabel.IsEmpty());
  // The last record has one parameter. Slot 1 held the word 3 in the first record and slot 0 its
  // text, so both would show up here if the slots were not cleared.
  EXPECT_EQ(last.Kind(1), 0);
  EXPECT_EQ(last.Name(0), "");
  EXPECT_EQ(doc.m_nDeferredErrorId, 0u);
}

TEST_F(Version4Test, EmptyFileInvalidRecordsAndMissingFiles) {
  // A file without any records is read successfully and leaves the document empty.
  EXPECT_EQ(Read({}), 1);
  EXPECT_TRUE(doc.m_GeometryList.IsEmpty());
  EXPECT_TRUE(doc.m_ProgramList.IsEmpty());

  const UINT generic = FileExceptionMessageId(CFileException::genericException);
  struct Case {
    const char* what;
    Bytes bad;
  };
  const Case cases[] = {
      {"code below 80", Rec("", 79, {})},
      {"code above 314", Rec("", 315, {})},
      {"count above 20", Rec("", 166, std::vector<Param>(21, Num(0)))},
      {"negative count", [] {
         Bytes b = Rec("", 166, {});
         // Without a label, the count stands in bytes 3 and 4, so FF FF there makes it -1.
         b[3] = 0xFF, b[4] = 0xFF;
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COmbrixDoc fresh;
    COmbrix4x reader;
    // The bad record stands between two good ones. That tells a reader that stops from one that
    // skips the record and goes on to "po".
    const CString path = File(Join({Rec("", 166, {Text("przed")}), c.bad, Rec("", 166, {Text("po")})}));
    reader.Open(0, &fresh, path.GetString());
    EXPECT_EQ(reader.ReadProgram(), 1);
    ASSERT_EQ(fresh.m_ProgramList.GetCount(), 1);  // what came before stays, reading stopped
    // The error is noted in the document with the file's path, not returned: ReadProgram still
    // answers 1.
    EXPECT_EQ(fresh.m_nDeferredErrorId, generic);
    EXPECT_EQ(fresh.m_strDeferredError, path);
  }
  // Code 32000 is skipped; a record cut short ends the file silently.
  Bytes cut = Rec("", 166, {Text("uciete")});
  // Takes three of the eight characters away, so the file ends inside a parameter.
  cut.resize(cut.size() - 3);
  // 32000 lies above the highest valid code, 314, yet it is no error. Its parameter must still be
  // read past, or the next record would start in the wrong place.
  EXPECT_EQ(Read(Join({Rec("", 32000, {Num(1)}), Rec("", 166, {Text("jest")}), cut})), 1);
  EXPECT_EQ(doc.m_ProgramList.GetCount(), 1);
  EXPECT_EQ(doc.m_nDeferredErrorId, 0u);

  COmbrix4x missing;
  missing.Open(0, &doc, folder.Child("brak.cam").GetString());
  // Only a file that cannot be opened gives 0. Damaged content gives 1 with a noted error.
  EXPECT_EQ(missing.ReadProgram(), 0);
  EXPECT_EQ(doc.m_nDeferredErrorId, FileExceptionMessageId(CFileException::fileNotFound));
  EXPECT_TRUE(messageService.Ids().empty());  // nothing is shown
}

// ---------------------------------------------------------------------------
// Geometry and set-up values

TEST_F(Version4Test, InchFileScalesGeometryButNotTheSetUpValues) {
  // The word 25 in record 220 marks an inch file. Geometry is converted to millimetres, while the
  // clear plane, feed plane, origin and safe positions keep the numbers of the file.
  const Bytes file = Join({
      Rec("", 220, {Word(25)}),
      Rec("", 158, {Num(1), Num(2), Num(3), Num(4)}),
      Rec("", 97, {Num(5)}),
      Rec("", 96, {Num(0.5f)}),
      Rec("", 159, {Text("CZESC-12")}),
      Rec("", 170, {Num(1234.7f)}),
      Rec("", 139, {Text("Linia 1")}),
      Rec("", 139, {Text("Linia 2")}),
      Rec("KONT", 98, {Num(0), Num(1), Num(0), Num(-2), Word(21), Num(3)}),
      Rec("", 163, {Num(0), Num(0)}),
      Rec("", 143, {}),
      Rec("", 163, {Num(1), Num(0)}),
      Rec("", 94, {Word(2), Num(1), Num(1), Num(1)}),
      Rec("", 163, {Num(2), Num(1)}),
      Rec("", 114, {}),
      Rec("", 189, {Word(0), Num(10), Num(20), Num(30)}),
      Rec("", 222, {Word(38)}),
  });
  EXPECT_EQ(Read(file), 1);
  EXPECT_EQ(doc.m_nUnits, 1);
  EXPECT_EQ(doc.m_ProgramOrigin, C3dPoint(1, 2, 3));
  // The fourth number of the origin record, after x, y and z.
  EXPECT_EQ(doc.m_nFixtureId, 4);
  EXPECT_EQ(doc.m_dClearPlane, 5.0);
  EXPECT_EQ(doc.m_dFeedPlane, 0.5);
  EXPECT_EQ(doc.m_strPartNumber, "CZESC-12");
  // The fraction is cut off, not rounded: 1234.7 gives 1234.
  EXPECT_EQ(doc.m_nProgramNumber, 1234);
  // Each record of code 139 adds a line to the header text, with a line break between them.
  EXPECT_EQ(doc.m_strHeaderText, "Linia 1\nLinia 2");
  // Word 38 in record 222 makes a milling machine here, type 1; the lathe tests write word 1 and
  // get type 2.
  EXPECT_EQ(doc.m_nMachineType, 1);
  // A single record sets all three safe positions.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(doc.m_SafePos[i], C3dPoint(10, 20, 30));
  ASSERT_EQ(Geometries(doc), (std::vector<std::string>{"2 KONT"}));
  const CGeometry& g = *doc.m_GeometryList.GetHead();
  // Parameter 1 of the contour header times 25.4; the depth in parameter 3 is -2 and becomes
  // -50.8.
  EXPECT_DOUBLE_EQ(g.m_dWorkSurface, 25.4);
  EXPECT_DOUBLE_EQ(g.m_dDepth, -50.8);
  EXPECT_EQ(g.m_nGroup, 3);
  // The first point only sets the start. Codes 143 and 94 say how the next point is reached: by a
  // line, or by an arc about the centre 1,1. In millimetres that arc runs from 25.4,0 about
  // 25.4,25.4.
  EXPECT_EQ(Spans(g), (std::vector<std::string>{"line 0,0 25.4,0", "arc 2 25.4,0 c 25.4,25.4 50.8,25.4"}));
}

TEST_F(Version4Test, PolarPointsPatternsAndStrayLabelledPoints) {
  // An existing contour of the header's name is emptied and refilled; a
  // pattern of that name is another geometry.
  auto* old = new CGeometry;
  old->m_nType = CGeometry::kContour;
  // Matches the header's "PROFIL" although the case differs, and the contour keeps this spelling.
  old->m_strName = "Profil";
  // This point must be gone after the import, which shows that the contour was emptied before it
  // was filled.
  old->AddTail(new C3dPoint(9, 9, 0));
  doc.AddGeometry(old);
  const Bytes file = Join({
      Rec("PROFIL", 98, {Num(0), Num(0)}),
      Rec("", 163, {Num(10), Num(0)}),
      // An arc whose end is given by angle: on the circle of the centre.
      Rec("", 94, {Word(1), Num(0), Num(0), Num(10)}),
      Rec("", 163, {Word(5), Num(90)}),
      // A line after a point given by angle starts there.
      Rec("", 143, {}),
      Rec("", 163, {Num(0), Num(20)}),
      Rec("", 114, {}),
      Rec("PROFIL", 160, {Num(0)}),
      Rec("", 163, {Num(1), Num(1)}),
      Rec("", 163, {Num(2), Num(2)}),
      Rec("", 114, {}),
      Rec("OTWOR", 163, {Num(5), Num(6)}),
      Rec("", 163, {Num(7), Num(8)}),  // unlabelled, no pattern open: nothing
      Rec("", 229, {Num(4)}),          // the stray point's pattern is current
  });
  EXPECT_EQ(Read(file), 1);
  ASSERT_EQ(Geometries(doc), (std::vector<std::string>{"2 Profil", "1 PROFIL", "1 OTWOR"}));
  const CGeometry& contour = *doc.m_GeometryList.GetHead();
  const std::vector<std::string> spans = Spans(contour);
  ASSERT_EQ(spans.size(), 2u);
  // The end is given as an angle of 90 degrees. The radius comes from start and centre, 10, so the
  // end is 0,10.
  EXPECT_EQ(spans[0], "arc 1 10,0 c 0,0 0,10");
  // The line must start at that computed end, as the file holds no coordinates for it.
  EXPECT_EQ(spans[1], "line 0,10 0,20");
  EXPECT_EQ(Spans(*doc.m_GeometryList.GetAt(doc.m_GeometryList.FindIndex(1))),
            (std::vector<std::string>{"point 1,1", "point 2,2"}));
  const CGeometry& stray = *doc.m_GeometryList.GetTail();
  // A labelled point outside any pattern makes a pattern of its own. The unlabelled 7,8 after it
  // is not added.
  EXPECT_EQ(Spans(stray), (std::vector<std::string>{"point 5,6"}));
  EXPECT_EQ(stray.m_dWorkSurface, 4.0);
}

TEST_F(Version4Test, LatheTurretPositionsFillAllTurretsOnceInEachImport) {
  const Bytes file = Join({
      Rec("", 222, {Word(1)}),
      Rec("", 210, {Word(0), Num(1), Num(1), Num(1)}),
      Rec("", 210, {Word(151), Num(2), Num(2), Num(2)}),
      Rec("", 210, {Word(0), Num(3), Num(3), Num(3)}),
  });
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    // Wipes what the first run stored. The second import must fill the positions again, so nothing
    // the reader remembers from the first may stop it.
    for (C3dPoint& p : doc.m_ToolChangePos) p = C3dPoint(-1, -1, -1);
    EXPECT_EQ(Read(file), 1);
    EXPECT_EQ(doc.m_nMachineType, 2);
    EXPECT_EQ(doc.m_ToolChangePos[0], C3dPoint(1, 1, 1));
    EXPECT_EQ(doc.m_ToolChangePos[1], C3dPoint(2, 2, 2));
    EXPECT_EQ(doc.m_ToolChangePos[2], C3dPoint(3, 3, 3));
  }
}

// ---------------------------------------------------------------------------
// Operations

TEST_F(Version4Test, OperationRecordsBuildTheirClasses) {
  struct Case {
    const char* what;
    Bytes record;
    std::function<void(CNC_Data*)> check;
  };
  std::vector<Param> drill(11, Num(0));
  // Slot 9 holds either the name of a pattern or the x of a single position, with y in slot 10.
  // The two drilling cases differ only in this.
  drill[9] = Text("OTWORY");
  std::vector<Param> drillAt(11, Num(0));
  drillAt[9] = Num(10), drillAt[10] = Num(5);
  std::vector<Param> subroutine(5, Num(0));
  subroutine[0] = Halves(1, 0);
  subroutine[4] = Text("PODPROG");
  std::vector<Param> tool(8, Num(0));
  // Words are counted from 0 with two to a slot: slot 0 holds words 0 and 1, and slot 1 holds
  // words 2 and 3. The upper half of slot 1 is therefore word 3.
  tool[1] = Halves(0, 7);  // word 3: the tool number
  tool[3] = Num(100), tool[4] = Num(2000);
  const Case cases[] = {
      {"move", Rec("", 129, {Num(1), Num(2), Num(3), Halves(0, 0)}),
       [](CNC_Data* op) {
         auto* go = dynamic_cast<CNC_Goto*>(op);
         ASSERT_TRUE(go);
         EXPECT_EQ(go->ptTarget, C3dPoint(1, 2, 3));
         EXPECT_EQ(go->nMoveMode, GOTO_POINT);  // four parameters
       }},
      {"remark", Rec("", 166, {Text("Uwaga: "), Text("sprawdz"), Text("")}),
       [](CNC_Data* op) {
         auto* remark = dynamic_cast<CNC_Remark*>(op);
         ASSERT_TRUE(remark);
         // Each text fills eight characters, so "Uwaga:" keeps two blanks before the next word.
         // The blanks at the end, including the whole third text, are trimmed.
         EXPECT_EQ(remark->strText, "Uwaga:  sprawdz");
       }},
      {"drilling at a pattern", Rec("", 112, drill),
       [](CNC_Data* op) {
         auto* cycle = dynamic_cast<CNC_DrillCycle*>(op);
         ASSERT_TRUE(cycle);
         EXPECT_EQ(cycle->m_strPatterns, "OTWORY");
       }},
      {"drilling at a position", Rec("", 112, drillAt),
       [](CNC_Data* op) {
         auto* cycle = dynamic_cast<CNC_DrillCycle*>(op);
         ASSERT_TRUE(cycle);
         // Numbers in slots 9 and 10 become a text with three decimals in the field that otherwise
         // holds the pattern names.
         EXPECT_EQ(cycle->m_strPatterns, "X10.000,Y5.000");
       }},
      {"subroutine", Rec("", 199, subroutine),
       [](CNC_Data* op) {
         auto* sub = dynamic_cast<CNC_Subroutine*>(op);
         ASSERT_TRUE(sub);
         EXPECT_EQ(sub->strName, "PODPROG");
       }},
      {"merge", Rec("", 261, {Text("GORA"), Text("DOL")}),
       [](CNC_Data* op) {
         auto* merge = dynamic_cast<CNC_Merge*>(op);
         ASSERT_TRUE(merge);
         EXPECT_EQ(merge->strTop, "GORA");
         EXPECT_EQ(merge->strBottom, "DOL");
       }},
      {"tool selection", Rec("", 193, tool),
       [](CNC_Data* op) {
         auto* select = dynamic_cast<CNC_SelectTool*>(op);
         ASSERT_TRUE(select);
         EXPECT_EQ(select->nTool, 7);
         EXPECT_EQ(select->dFeed, 100.0);
       }},
      {"pattern in the program section", Rec("", 160, {Text("SIATKA")}),
       [](CNC_Data* op) {
         auto* pattern = dynamic_cast<CNC_Pattern*>(op);
         ASSERT_TRUE(pattern);
         // After record 222 code 160 is an operation that uses a pattern. Before it, the same code
         // opens a pattern geometry.
         EXPECT_EQ(pattern->m_strName, "SIATKA");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COmbrixDoc fresh;
    COmbrix4x reader;
    // Record 222 comes first because it starts the program section, where these codes stand for
    // operations.
    reader.Open(0, &fresh, File(Join({Rec("", 222, {Word(38)}), c.record})).GetString());
    ASSERT_EQ(reader.ReadProgram(), 1);
    ASSERT_EQ(fresh.m_ProgramList.GetCount(), 1);
    CNC_Data* op = fresh.m_ProgramList.GetHead();
    // Each new operation is tied to the machine of the document it was read into.
    EXPECT_EQ(op->pMcn, &fresh.m_MachineTool);
    c.check(op);
  }
}

TEST_F(Version4Test, ToolDefinitionsGoToTheSetUpAndMovesToTheDigitiseOperation) {
  const Bytes file = Join({
      Rec("", 222, {Word(38)}),
      Rec("", 238, std::vector<Param>(16, Num(0))),
      Rec("", 244, {Num(0), Num(1), Num(2), Num(3), Num(4), Num(5), Text("DIGI")}),
      Rec("", 129, {Num(1), Num(2), Num(3)}),
      Rec("", 129, {Num(4), Num(5), Num(6)}),
      Rec("", 114, {}),
      Rec("", 129, {Num(7), Num(8), Num(9)}),
      // A profile header in the program section is ignored.
      Rec("PROF", 169, {}),
  });
  EXPECT_EQ(Read(file), 1);
  // The tool definition is kept apart from the program, so it is not among the two operations
  // counted below.
  ASSERT_EQ(doc.m_SetupList.GetCount(), 1);
  EXPECT_TRUE(dynamic_cast<CNC_DefineTool*>(doc.m_SetupList.GetHead()));
  ASSERT_EQ(doc.m_ProgramList.GetCount(), 2);
  auto* digitise = Op<CNC_Digitise>(doc.m_ProgramList, 0);
  ASSERT_TRUE(digitise);
  // The first two moves became points of the digitise operation. Record 114 closed it, so the
  // third move is an operation of its own.
  EXPECT_EQ(digitise->GetPointCount(), 2);
  EXPECT_TRUE(Op<CNC_Goto>(doc.m_ProgramList, 1));
  EXPECT_TRUE(doc.m_GeometryList.IsEmpty());
}

TEST_F(Version4Test, MachineFunctionsBuildOneOperationForEachWordTheyHold) {
  // Milling: stop (p0), spindle (p2) and coolant (p6, which also turns the
  // spindle on), a post-processor function from p4.
  std::vector<Param> mill = {Word(1), Num(0), Word(1), Num(0), Num(7), Num(0.5f), Word(1)};
  EXPECT_EQ(Read(Join({Rec("", 222, {Word(38)}), Rec("", 198, mill)})), 1);
  // One record gives four operations, in the order of its parameters: stop, spindle, coolant and
  // then the post-processor function. The plain zeros build nothing.
  ASSERT_EQ(doc.m_ProgramList.GetCount(), 4);
  EXPECT_TRUE(Op<CNC_Stop>(doc.m_ProgramList, 0));
  ASSERT_TRUE(Op<CNC_Spindle>(doc.m_ProgramList, 1));
  EXPECT_EQ(Op<CNC_Spindle>(doc.m_ProgramList, 1)->bOn, 1);
  ASSERT_TRUE(Op<CNC_Coolant>(doc.m_ProgramList, 2));
  EXPECT_EQ(Op<CNC_Coolant>(doc.m_ProgramList, 2)->nState, 1);
  ASSERT_TRUE(Op<CNC_Ppfun>(doc.m_ProgramList, 3));
  EXPECT_EQ(Op<CNC_Ppfun>(doc.m_ProgramList, 3)->nFunction[0], 7);

  // Lathe: the part catcher (p6) and the bar feed (p12); the chuck (p10)
  // closes since p9 is a number.
  std::vector<Param> lathe(13, Num(0));
  // The other slots are zero numbers. Only these three words build an operation, so the count
  // below is three.
  lathe[6] = Word(1), lathe[10] = Word(1), lathe[12] = Word(1);
  COmbrixDoc turning;
  COmbrix4x reader;
  reader.Open(0, &turning, File(Join({Rec("", 222, {Word(1)}), Rec("", 198, lathe)})).GetString());
  ASSERT_EQ(reader.ReadProgram(), 1);
  ASSERT_EQ(turning.m_ProgramList.GetCount(), 3);
  ASSERT_TRUE(Op<CNC_PartCatcher>(turning.m_ProgramList, 0));
  EXPECT_EQ(Op<CNC_PartCatcher>(turning.m_ProgramList, 0)->m_bOpen, 1);
  ASSERT_TRUE(Op<CNC_Chuck>(turning.m_ProgramList, 1));
  EXPECT_EQ(Op<CNC_Chuck>(turning.m_ProgramList, 1)->m_nChuckState, 0);
  EXPECT_TRUE(Op<CNC_Barfeed>(turning.m_ProgramList, 2));
}

TEST_F(Version4Test, ProgramImportNotesItselfAndEachMissingPattern) {
  std::vector<Param> cycle(10, Num(0));
  cycle[4] = Word(1), cycle[6] = Word(1);
  std::vector<Param> named = cycle;
  named.resize(7);
  const Bytes file = Join({
      Rec("JEST", 160, {}),
      Rec("", 163, {Num(1), Num(1)}),
      Rec("", 114, {}),
      Rec("", 222, {Word(1)}),
      [&] {
        std::vector<Param> p(7, Num(0));
        // BRAK is named here and again in the second cycle but belongs to no geometry. JEST was
        // defined before the program section, so it is found.
        p[4] = Text("BRAK");
        p[6] = Text("JEST");
        return Rec("", 218, p);
      }(),
      [&] {
        std::vector<Param> p(9, Num(0));
        p[6] = Text("BRAK");
        p[8] = Text("INNY");
        return Rec("", 192, p);
      }(),
  });
  const CString path = File(file, "tokarka.cam");
  // Goes through the document and not the bare reader, because the title and the notes are set by
  // this call.
  ASSERT_TRUE(doc.ImportVersion4Program(path.GetString()));
  EXPECT_EQ(doc.m_ProgramList.GetCount(), 2);
  EXPECT_EQ(doc.GetTitle(), "tokarka");
  const std::string notes = doc.m_strNotes.str();
  EXPECT_EQ(notes.find("Importowane z pliku CAM Corvane (V4x)\r\n" + path.str() + "\r\n"), 0u) << notes;
  EXPECT_NE(notes.find("Pattern \"BRAK\" not found"), std::string::npos);
  EXPECT_NE(notes.find("Pattern \"INNY\" not found"), std::string::npos);
  // A pattern that was found leaves no note.
  EXPECT_EQ(notes.find("\"JEST\""), std::string::npos);
  EXPECT_EQ(notes.find("BRAK", notes.find("BRAK") + 1), std::string::npos);  // once

  COmbrixDoc other;
  // A failed import must not leave the heading in the notes of the document.
  EXPECT_FALSE(other.ImportVersion4Program(folder.Child("brak.cam").GetString()));
  EXPECT_TRUE(other.m_strNotes.IsEmpty());
}

// ---------------------------------------------------------------------------
// Drawings

TEST_F(Version4Test, DrawingEntitySectionBuildsNamedGeometries) {
  const Bytes file = Drawing({
      Entity(1, 99, 99),  // before the first header: not read
      Header(9, 3, 2.5f),
      GeometryHeader(13, "KonT1", 1, 2, 5, -3),
      Entity(2, 10, 0, 0, 0),
      ArcRecord(10, 0, 10, 5, 10, 10, -1),
      Entity(1, 4, 4),  // a point in a contour is dropped
      Entity(20, 0, 0),
      GeometryHeader(14, "PR"),
      Entity(2, 1, 1, 0, 0),
      GeometryHeader(13, "KonT1"),
      Entity(2, 7, 7, 6, 6),  // index 9: beyond the section's count
      Header(0),
      GeometryHeader(12, "DRUGA"),
      Header(0),
      GeometryHeader(12, "TEKST"),
  });
  // Only the section of the first header gives geometry here. The names under the later headers,
  // whose count is 0, do not appear below.
  EXPECT_EQ(ReadDrawing(file), 1);
  // Names are turned to lower case. A repeated name makes a second geometry, unlike the program
  // reader, which refills the existing contour.
  EXPECT_EQ(Geometries(doc), (std::vector<std::string>{"2 kont1", "4 pr", "2 kont1"}));
  const CGeometry& contour = *doc.m_GeometryList.GetHead();
  EXPECT_EQ(contour.m_ptDatum, C3dPoint(1, 2, 0));
  EXPECT_EQ(contour.m_dWorkSurface, 5.0);
  EXPECT_EQ(contour.m_dDepth, -3.0);
  EXPECT_EQ(contour.m_nGroup, 4);
  // Spans are kept relative to the datum.
  EXPECT_EQ(Spans(contour), (std::vector<std::string>{"line -1,-2 9,-2", "arc 2 9,-2 c 9,3 9,8"}));
  EXPECT_EQ(Spans(*doc.m_GeometryList.GetAt(doc.m_GeometryList.FindIndex(1))),
            (std::vector<std::string>{"line 0,0 1,1"}));
  // Its line has index 9, and the first header's count of 9 ends at index 8, so this contour has a
  // header but no spans.
  EXPECT_TRUE(doc.m_GeometryList.GetTail()->m_Spans.IsEmpty());
  EXPECT_EQ(doc.m_nUnits, 0);
  EXPECT_EQ(doc.m_dDrawingScale, 2.5);
}

TEST_F(Version4Test, DrawingCountOfOneUnitsAndTheNameByteOrder) {
  // The count of 1 covers the header alone, so the pattern after it is not read. The read still
  // succeeds.
  EXPECT_EQ(ReadDrawing(Drawing({Header(1, 7), GeometryHeader(12, "P1"), Entity(1, 1, 1)})), 1);
  EXPECT_TRUE(doc.m_GeometryList.IsEmpty());
  EXPECT_EQ(doc.m_nUnits, 1);  // any byte but 3: inches, coordinates unchanged

  DrawingRecord named = GeometryHeader(12, "");
  const char bytes[8] = {'G', 'H', 'E', 'F', 'C', 'D', 'B', 'A'};  // bytes 62..69
  std::memcpy(named.data() + 62, bytes, 8);
  // The first character is in byte 69 and the last in byte 63, so the name comes out in order only
  // if the reader uses the same table of offsets as GeometryHeader.
  EXPECT_EQ(CVersion4x::GetRecordName(named), "abcdefgh");

  // The count of 4 covers every record. The line is dropped because a pattern keeps points only.
  EXPECT_EQ(ReadDrawing(Drawing({Header(4), GeometryHeader(12, "Wzor"), Entity(2, 1, 1), Entity(1, 2, 3)})), 1);
  ASSERT_EQ(Geometries(doc), (std::vector<std::string>{"1 wzor"}));
  EXPECT_EQ(Spans(*doc.m_GeometryList.GetHead()), (std::vector<std::string>{"point 2,3"}));

  COmbrixDoc other;
  CVersion4x missing;
  missing.Open(0, &other, folder.Child("brak.cad").GetString());
  EXPECT_EQ(missing.ImportGeometry(), 0);
  EXPECT_EQ(other.m_nDeferredErrorId, FileExceptionMessageId(CFileException::fileNotFound));
  EXPECT_FALSE(other.ImportVersion4CamFile(folder.Child("brak.cad").GetString()));

  const CString path = File(Drawing({Header(2), GeometryHeader(12, "Wzor")}), "rysunek.cad");
  ASSERT_TRUE(other.ImportVersion4CamFile(path.GetString()));
  EXPECT_EQ(other.m_strNotes.Find("Importowane z pliku CAD Corvane (V4x)  " + path + "\r\n"), 0);
  EXPECT_EQ(other.GetTitle(), "rysunek");
  EXPECT_TRUE(messageService.Ids().empty());
}

// ---------------------------------------------------------------------------
// Damaged files

TEST_F(Version4Test, DamagedCopiesOfBothKindsNeitherCrashNorHang) {
  // Twenty is the highest count a record may have, so each of these records fills every slot. The
  // text in slot 9 puts a name among the numbers.
  std::vector<Param> many(20, Num(3));
  many[9] = Text("NAZWA");
  const Bytes program = Join({
      Rec("", 220, {Word(25)}), Rec("KONT", 98, {Num(0), Num(1), Num(0), Num(-2)}), Rec("", 163, {Num(0), Num(0)}),
      Rec("", 94, {Word(2), Num(1), Num(1), Num(1)}), Rec("", 163, {Word(5), Num(45)}), Rec("", 114, {}),
      Rec("", 222, {Word(1)}), Rec("", 238, many), Rec("", 193, many), Rec("", 198, many), Rec("", 244, many),
      Rec("", 129, many), Rec("", 81, many), Rec("", 112, many), Rec("", 130, many), Rec("", 131, many),
      Rec("", 152, many), Rec("", 171, many), Rec("", 180, many), Rec("", 186, many), Rec("", 192, many),
      Rec("", 199, many), Rec("", 213, many), Rec("", 218, many), Rec("", 261, many), Rec("", 139, many),
  });
  const Bytes drawing = Drawing({Header(8), GeometryHeader(13, "K"), Entity(2, 1, 1, 0, 0),
                                 ArcRecord(1, 1, 2, 2, 3, 3, 1), GeometryHeader(12, "P"), Entity(1, 5, 5),
                                 Entity(20, 0, 0), Header(2), Header(0)});
  // A fixed seed gives the same damage in every run, so a failing round, named by the trace, can
  // be repeated.
  std::mt19937 random(20261215);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    for (const Bytes* original : {&program, &drawing}) {
      Bytes copy = *original;
      // One to eight changes in each copy.
      const int changes = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < changes; ++i) {
        const size_t at = random() % copy.size();
        // Overwriting spoils one value, while removing or inserting a byte shifts everything
        // behind it, so later records are read from the wrong offset.
        switch (random() % 3) {
          case 0: copy[at] = static_cast<BYTE>(random()); break;
          case 1: copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(at)); break;
          default: copy.insert(copy.begin() + static_cast<std::ptrdiff_t>(at), static_cast<BYTE>(random())); break;
        }
        // Keeps the size above zero, as the next change takes a remainder by it.
        if (copy.empty()) copy.push_back(0);
      }
      COmbrixDoc target;
      const CString path = File(copy, "uszkodzony.bin");
      if (original == &program) {
        COmbrix4x reader;
        reader.Open(0, &target, path.GetString());
        // Damage may end the reading early but must not turn into the 0 of a file that cannot be
        // opened. The content of the document is not checked.
        EXPECT_EQ(reader.ReadProgram(), 1);
      } else {
        CVersion4x reader;
        reader.Open(0, &target, path.GetString());
        EXPECT_EQ(reader.ImportGeometry(), 1);
      }
    }
  }
}

}  // namespace
