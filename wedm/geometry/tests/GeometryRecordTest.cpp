// The wire-EDM contour and geometry header: their records against the CAM
// program's (the same bytes both ways), damaged input, datum arithmetic,
// copies and the queries that look past notes. This executable registers
// only the wire-EDM list, so the CAM's records are read as wire-EDM classes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <stdexcept>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "quadrel/Quadrel.h"
#include "sornex/XMLio.h"
#include "toolpath/GeoHeader.h"
#include "toolpath/Geometry.h"
#include "wedm/geometry/GeoHeader.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/PathInfo.h"

namespace {

// The archive is closed and destroyed before the bytes are detached, so nothing can still be
// waiting in its buffer.
template <class T>
std::vector<BYTE> Store(T& object) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
  }
  return file.Detach();
}

// An exception from Serialize passes straight through to the caller; the tests on damaged input
// depend on that.
template <class T>
void Load(T& object, std::vector<BYTE> bytes) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  object.Serialize(ar);
  ar.Close();
}

class WireRecordTest : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so registering the same list again in one process has to
  // be harmless.
  void SetUp() override { wedm::RegisterWireGeometryClasses(); }
};

// Radians in one degree, pi / 180.
constexpr double kDeg = 0.017453292519943295;

// Angles run anticlockwise from the x axis and z is kept: from (5,5,0), 190 degrees and length 3
// give about (2.05, 4.48, 0).
C3dPoint Polar(const C3dPoint& from, double degrees, double length) {
  return C3dPoint(from.x + length * std::cos(degrees * kDeg), from.y + length * std::sin(degrees * kDeg),
                  from.z);
}

// The same contour in both classes: attribute B travels where the CAM keeps
// its fixture offset, attribute A where it keeps its group.
void FillCam(CGeometry& g) {
  g.m_strName = "Matryca";
  g.m_dWorkSurface = 12.5;
  g.m_dDepth = 3.0;
  g.m_nType = 2;
  g.m_nFixtureOffset = 7;
  g.m_nGroup = 5;
  g.m_nFlags = 0;
  g.m_ptDatum = C3dPoint(1, 2, 3);
  // Spans go into m_Spans directly, because AddTail would subtract the datum set above and store
  // this line from (-1,-2,-3).
  g.m_Spans.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)));
  g.m_Spans.AddTail(new C3dArc(quadrel::kArcCW, C3dPoint(10, 0, 0), C3dPoint(10, 5, 0), C3dPoint(10, 10, 0)));
  g.m_Spans.AddTail(new C3dPoint(4, 4, 4));
}

// Must match FillCam value for value and span for span, since the tests compare the stored bytes
// of the two. The numbers 2, 7 and 5 differ from each other so that words written in the wrong
// order show up.
void FillWire(wedm::CGeometry& g) {
  g.m_strName = "Matryca";
  g.m_dWorkSurface = 12.5;
  g.m_dDepth = 3.0;
  g.m_nKind = 2;
  g.m_nAttributeB = 7;
  g.m_nAttributeA = 5;
  g.m_nDisplayFlags = 0;
  g.m_ptDatum = C3dPoint(1, 2, 3);
  g.m_Spans.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)));
  g.m_Spans.AddTail(new C3dArc(quadrel::kArcCW, C3dPoint(10, 0, 0), C3dPoint(10, 5, 0), C3dPoint(10, 10, 0)));
  g.m_Spans.AddTail(new C3dPoint(4, 4, 4));
}

}  // namespace

TEST_F(WireRecordTest, ContourRecordIsTheCamRecordBothWays) {
  CGeometry cam;
  FillCam(cam);
  wedm::CGeometry wire;
  FillWire(wire);
  const std::vector<BYTE> bytes = Store(wire);
  // Equal bytes prove the writing side; loading them below proves that each word comes back into
  // its own field.
  EXPECT_EQ(bytes, Store(cam));

  wedm::CGeometry back;
  Load(back, bytes);
  EXPECT_EQ(back.m_strName, "Matryca");
  EXPECT_EQ(back.m_nKind, 2);
  EXPECT_EQ(back.m_nAttributeA, 5);
  EXPECT_EQ(back.m_nAttributeB, 7);
  EXPECT_EQ(back.m_nDisplayFlags, 1);  // loaded contours are shown
  EXPECT_EQ(back.m_ptDatum.z, 3.0);
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(back.m_Spans.GetHead()->Identify(), quadrel::kSpanLine);
}

TEST_F(WireRecordTest, WordsKeepSixteenBits) {
  struct Case {
    int kind, a, b, flags;
    int wantKind, wantA, wantB, wantFlags;
  };
  // Only the low 16 bits survive, and they come back unsigned: 0x1FFFF returns as 65535, not -1,
  // and 0x10002 as 2. Loading also sets bit 0 of the display flags, so 0x10006 is cut to 6 and
  // returns as 7, and 2 returns as 3.
  const Case cases[] = {
      {0x10002, 0x1FFFF, 0x20003, 0, 2, 0xFFFF, 3, 1},
      {8, 0, 0xFFFF, 0x10006, 8, 0, 0xFFFF, 7},
      {2, 65535, 0, 2, 2, 65535, 0, 3},
  };
  for (const Case& c : cases) {
    wedm::CGeometry g;
    g.m_nKind = c.kind;
    g.m_nAttributeA = c.a;
    g.m_nAttributeB = c.b;
    g.m_nDisplayFlags = c.flags;
    wedm::CGeometry back;
    Load(back, Store(g));
    EXPECT_EQ(back.m_nKind, c.wantKind);
    EXPECT_EQ(back.m_nAttributeA, c.wantA);
    EXPECT_EQ(back.m_nAttributeB, c.wantB);
    EXPECT_EQ(back.m_nDisplayFlags, c.wantFlags);
  }
}

TEST_F(WireRecordTest, DamagedContourRecordChangesNothing) {
  wedm::CGeometry source;
  FillWire(source);
  const std::vector<BYTE> bytes = Store(source);
  // Cut inside the name, the words, the datum, the span list and the last span.
  for (size_t keep : {size_t{3}, size_t{22}, size_t{40}, size_t{60}, bytes.size() - 1}) {
    SCOPED_TRACE(keep);
    wedm::CGeometry target;
    // Each value differs from the one in the source record, so a field assigned before the failure
    // would be noticed. The flags start at 0 because a completed load would set bit 0.
    target.m_strName = "Stary";
    target.m_nDisplayFlags = 0;
    target.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(1, 1, 0)));
    // Only the base class is asked for, since the kind of error may depend on where the record
    // breaks off.
    EXPECT_THROW(Load(target, std::vector<BYTE>(bytes.begin(), bytes.begin() + keep)), CException);
    EXPECT_EQ(target.m_strName, "Stary");
    EXPECT_EQ(target.m_nDisplayFlags, 0);
    EXPECT_EQ(target.m_ptDatum.x, 0.0);
    EXPECT_EQ(target.GetCount(), 1);
  }
}

// Notes and bare points lose only the datum's x and y: (5,5,5) less (1,2,3) becomes (4,3,5). Lines
// and arcs lose z too, giving (4,3,2), and for an arc the centre moves along with the ends.
TEST_F(WireRecordTest, AddTailSubtractsTheDatumByKind) {
  wedm::CGeometry g;
  g.m_ptDatum = C3dPoint(1, 2, 3);
  g.AddTail(new C3dNote(C3dPoint(5, 5, 5), "SYNCH"));
  g.AddTail(new C3dPoint(5, 5, 5));
  g.AddTail(new C3dLine(C3dPoint(5, 5, 5), C3dPoint(6, 6, 6)));
  g.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(6, 6, 6), C3dPoint(6, 7, 6), C3dPoint(6, 8, 6)));
  POSITION pos = g.GetHeadPosition();
  EXPECT_EQ(static_cast<C3dNote*>(g.GetNext(pos))->point, C3dPoint(4, 3, 5));
  EXPECT_EQ(*static_cast<C3dPoint*>(g.GetNext(pos)), C3dPoint(4, 3, 5));
  EXPECT_EQ(static_cast<C3dLine*>(g.GetNext(pos))->start, C3dPoint(4, 3, 2));
  const auto* arc = static_cast<C3dArc*>(g.GetNext(pos));
  EXPECT_EQ(arc->centre, C3dPoint(5, 5, 3));
  EXPECT_EQ(arc->end, C3dPoint(5, 6, 3));

  // With false the datum is added back: (4,3,2) plus (1,2,3) is (5,5,5) again.
  g.TranslateByDatum(false);
  EXPECT_EQ(static_cast<C3dLine*>(g.GetAt(g.m_Spans.FindIndex(2)))->start, C3dPoint(5, 5, 5));
  // A null position, which is also what a finished walk leaves behind, raises an exception here
  // instead of being followed.
  POSITION none = nullptr;
  EXPECT_THROW(g.GetNext(none), std::invalid_argument);
}

TEST_F(WireRecordTest, CopiesResetTheDatumAndFullCopiesKeepNotes) {
  wedm::CGeometry g;
  g.m_strName = "K1";
  g.m_dWorkSurface = 4.0;
  // Set before the spans are added, so the line is stored from (-1,-1,0).
  g.m_ptDatum = C3dPoint(1, 1, 0);
  g.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)));
  g.AddTail(new C3dNote(C3dPoint(10, 0, 0), "STOP"));
  for (bool full : {true, false}) {
    SCOPED_TRACE(full);
    // The caller owns the copy, hence the unique_ptr.
    std::unique_ptr<wedm::CGeometry> copy(g.Copy(full));
    ASSERT_TRUE(copy);
    // The datum is cleared but the spans keep their shifted coordinates, as the start of (-1,-1,0)
    // below shows. Adding the datum back while copying would move the contour.
    EXPECT_EQ(copy->m_ptDatum, C3dPoint(0, 0, 0));
    // A full copy has the line, the note, the name and the work surface; the other has the line
    // alone and default values.
    EXPECT_EQ(copy->GetCount(), full ? 2 : 1);
    EXPECT_EQ(copy->m_strName, full ? "K1" : "");
    EXPECT_EQ(copy->m_dWorkSurface, full ? 4.0 : 0.0);
    EXPECT_EQ(static_cast<C3dLine*>(copy->m_Spans.GetHead())->start, C3dPoint(-1, -1, 0));
  }
}

TEST_F(WireRecordTest, QueriesLookPastNotes) {
  wedm::CGeometry notesOnly;
  notesOnly.AddTail(new C3dNote(C3dPoint(1, 1, 0), "START"));
  // 1e32 in each coordinate stands for "no point", so callers must test for it before calculating
  // with the result.
  EXPECT_EQ(notesOnly.GetStartPoint(), C3dPoint(1e32, 1e32, 1e32));
  EXPECT_EQ(notesOnly.GetEndPoint(), C3dPoint(1e32, 1e32, 1e32));
  EXPECT_FALSE(notesOnly.IsClosed());
  // Without notes there is nothing to measure and the extent stays invalid; with true the note's
  // own point is enough to make it valid.
  EXPECT_TRUE(notesOnly.GetExtent(false).IsInvalid());
  EXPECT_FALSE(notesOnly.GetExtent(true).IsInvalid());

  wedm::CGeometry square;
  square.AddTail(new C3dNote(C3dPoint(0, 0, 0), "START"));
  // The last point misses the first by 0.000009, which still counts as closed; the 0.00002 set
  // further down does not. The tolerance lies between the two.
  const C3dPoint c[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0.000009, 0}};
  for (int i = 0; i < 4; ++i) square.AddTail(new C3dLine(c[i], c[i + 1]));
  // This note is the last entry and lies away from the corner, so taking the end point from the
  // tail of the list would make the square look open.
  square.AddTail(new C3dNote(C3dPoint(5, 5, 0), "STOP"));
  EXPECT_TRUE(square.IsClosed());
  // Index 4 is the fourth line, because the START note occupies index 0.
  static_cast<C3dLine*>(square.GetAt(square.m_Spans.FindIndex(4)))->end = C3dPoint(0, 0.00002, 0);
  EXPECT_FALSE(square.IsClosed());
}

TEST_F(WireRecordTest, AnalyseJointCornersWrapRoundTheTurn) {
  struct Case {
    double in, out;
    int corner;
  };
  // The turn is measured the short way round. From 359.95 to 0.05 is 0.1 degrees and no corner,
  // although plain subtraction gives 359.9; from 359.9 to 0.2 is 0.3 and a corner. The limit
  // therefore lies between 0.1 and 0.2 degrees.
  const Case cases[] = {{10, 10.05, 0}, {10, 10.2, 1}, {359.95, 0.05, 0},
                        {359.9, 0.2, 1}, {90, 270, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.in);
    wedm::CGeometry g;
    const C3dPoint joint(5, 5, 0);
    // The first line starts on the far side of the joint, at k.in + 180, so that it arrives there
    // heading in direction k.in.
    g.AddTail(new C3dLine(Polar(joint, k.in + 180.0, 3.0), joint));
    // The note sits between the two lines in the list and must not hide one from the other.
    g.AddTail(new C3dNote(joint, "SYNCH"));
    g.AddTail(new C3dLine(joint, Polar(joint, k.out, 3.0)));
    // Both start at -1, a value no case expects, so the checks prove that the call filled them in.
    int corner = -1, arc = -1;
    EXPECT_TRUE(g.AnalyseJoint(joint, corner, arc));
    EXPECT_EQ(corner, k.corner);
    EXPECT_EQ(arc, 0);
    EXPECT_FALSE(g.AnalyseJoint(C3dPoint(50, 50, 0), corner, arc));
  }
}

// ---- The geometry header ------------------------------------------------------------

namespace {

// The entries are created here and never deleted by the tests: they pass to the header that holds
// the arrays.
void FillTables(CArray<tagCoordinateData*>& coordinates, CArray<tagParameterData*>& parameters) {
  auto* c = new tagCoordinateData;
  c->m_strName = "X0";
  c->m_dValue = 2.5;
  // A negative axis checks that the sign survives the record.
  c->m_nAxis = -1;
  coordinates.Add(c);
  auto* p = new tagParameterData;
  p->m_strName = "GRUBOSC";
  p->m_dValue = 8.0;
  parameters.Add(p);
}

}  // namespace

TEST_F(WireRecordTest, HeaderStreamIsTheCamStreamBothWays) {
  ::CGeoHeader cam;
  cam.m_strTitle = "Płyta";
  cam.m_strText3 = "T1";
  cam.m_strPartId = "T2";
  cam.m_tSaved = CTime(1000);
  cam.m_tModified = CTime(2000);
  cam.m_nUnits = 1;
  cam.m_nProgramNumber = 42;
  cam.m_nRequestKind = 3;
  cam.m_dScale = 2.0;
  auto* cg = new ::CGeometry;
  FillCam(*cg);
  cam.AddGeometry(cg);
  FillTables(cam.m_Coordinates, cam.m_Variables);

  // The two headers name the same slots differently: m_strText3 and m_strPartId here become
  // m_strText1 and m_strText2, m_tSaved becomes m_tDrawing and m_tModified becomes m_tGeometry.
  // Each pair holds different values, so swapped slots would change the bytes.
  wedm::CGeoHeader wire;
  wire.m_strTitle = "Płyta";
  wire.m_strText1 = "T1";
  wire.m_strText2 = "T2";
  wire.m_tDrawing = CTime(1000);
  wire.m_tGeometry = CTime(2000);
  wire.m_nUnits = 1;
  wire.m_nNumber = 42;
  wire.m_nRequest = 3;
  wire.m_dScale = 2.0;
  auto* wg = new wedm::CGeometry;
  FillWire(*wg);
  wire.AddGeometry(wg);
  FillTables(wire.m_Coordinates, wire.m_Parameters);

  const std::vector<BYTE> bytes = Store(cam);
  EXPECT_EQ(Store(wire), bytes);

  wedm::CGeoHeader back;
  // Reads the bytes the CAM header wrote, not those of the wire header.
  Load(back, bytes);
  EXPECT_EQ(back.m_strTitle, "Płyta");
  EXPECT_EQ(back.m_strText2, "T2");
  EXPECT_EQ(back.m_tGeometry, CTime(2000));
  EXPECT_EQ(back.m_nNumber, 42);
  EXPECT_EQ(back.GetScale(), 2.0);
  ASSERT_FALSE(back.IsEmpty());
  POSITION pos = back.GetHeadPosition();
  EXPECT_EQ(back.GetNext(pos)->GetCount(), 3);
  ASSERT_EQ(back.m_Coordinates.GetSize(), 1);
  EXPECT_EQ(back.m_Coordinates[0]->m_nAxis, -1);
  ASSERT_EQ(back.m_Parameters.GetSize(), 1);
  EXPECT_EQ(back.m_Parameters[0]->m_strName, "GRUBOSC");
}

TEST_F(WireRecordTest, HeaderNotesAreDrawingNotesAndTablesMayBeMissing) {
  wedm::CGeoHeader header;
  // Notes given to the header go into its own m_Notes list, apart from the contours' spans.
  header.AddNote(new C3dNote(C3dPoint(1, 2, 0), "PILOT"));
  header.AddGeometry(new wedm::CGeometry);
  const std::vector<BYTE> full = Store(header);
  // Without both tables (8 bytes of counts) and without the parameters.
  for (size_t cut : {size_t{8}, size_t{4}, size_t{0}}) {
    SCOPED_TRACE(cut);
    wedm::CGeoHeader back;
    // Data that ends where a table's count should start is accepted and leaves that table empty.
    // Cutting 4 bytes removes the parameter count, cutting 8 removes both. This holds for the
    // tables only; the next test shows that earlier cuts are refused.
    Load(back, std::vector<BYTE>(full.begin(), full.end() - static_cast<long>(cut)));
    ASSERT_FALSE(back.NotesIsEmpty());
    EXPECT_EQ(back.m_Notes.GetHead()->GetText(), "PILOT");
    EXPECT_EQ(back.m_Coordinates.GetSize(), 0);
    EXPECT_EQ(back.m_Parameters.GetSize(), 0);
  }
}

TEST_F(WireRecordTest, DamagedOrForeignHeadersChangeNothing) {
  wedm::CGeoHeader source;
  source.m_strTitle = "Nowy";
  auto* g = new wedm::CGeometry;
  FillWire(*g);
  source.AddGeometry(g);
  source.AddNote(new C3dNote(C3dPoint(1, 2, 0), "STOP"));
  const std::vector<BYTE> bytes = Store(source);

  // A cause of -1 accepts whichever archive error is raised. An exception of another type is not
  // caught and fails the test.
  auto expectUnchanged = [](std::vector<BYTE> input, int cause) {
    wedm::CGeoHeader target;
    target.m_strTitle = "Stary";
    // The target holds a contour but no notes, while the source has one of each, so a list cleared
    // too early or a note taken over too soon is seen.
    target.AddGeometry(new wedm::CGeometry);
    try {
      Load(target, std::move(input));
      ADD_FAILURE() << "loaded";
    } catch (const CArchiveException& e) {
      if (cause >= 0) {
        EXPECT_EQ(e.m_cause, cause);
      }
    }
    EXPECT_EQ(target.m_strTitle, "Stary");
    EXPECT_EQ(target.m_Geometries.GetCount(), 1);
    EXPECT_TRUE(target.NotesIsEmpty());
  };
  for (int version : {1023, 1025, 768}) {
    std::vector<BYTE> other = bytes;
    // The version fills the first two bytes, low byte first: 1023 is 0x3FF and becomes FF 03.
    // Older and newer numbers are refused alike, so there is no reading of neighbouring versions.
    other[0] = static_cast<BYTE>(version & 0xFF);
    other[1] = static_cast<BYTE>(version >> 8);
    expectUnchanged(other, CArchiveException::badSchema);
  }
  // Cut inside the fields, the contour and the note.
  for (size_t keep : {size_t{10}, size_t{70}, bytes.size() - 12}) {
    expectUnchanged(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(keep)), -1);
  }
}

// Run in a fresh process: the registry there holds nothing yet.
TEST(WireRegistrationTest, RegisteringBesideTheCamListIsRefused) {
  // The threadsafe style starts the test program anew for the child. A plain fork would inherit
  // whatever earlier tests had registered, and the outcome would depend on test order.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 3 can be reached only through the logic_error; a second registration that succeeds
  // ends with 0 and fails the test.
  EXPECT_EXIT(
      {
        RegisterGeometryClasses();
        try {
          wedm::RegisterWireGeometryClasses();
        } catch (const std::logic_error&) {
          std::exit(3);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "");
}

TEST_F(WireRecordTest, PathInfoRecordKeepsEverythingButTheContour) {
  // Pins the values of an untouched record: -1 for no contour number and 1e32 for no Z value.
  wedm::CPathInfo fresh;
  EXPECT_EQ(fresh.GetState(), 0);
  EXPECT_EQ(fresh.GetContourNumber(), -1);
  EXPECT_EQ(fresh.GetZValue(), 1e32);
  EXPECT_EQ(fresh.GetFlags(), 0u);

  wedm::CGeometry contour;
  wedm::CPathInfo info;
  info.SetState(3);
  info.SetContourNumber(7);
  info.SetZValue(1.5);
  info.SetPilotPoint(C3dPoint(1, 2, 0));
  info.SetDatumPoint(C3dPoint(3, 4, 0));
  // The contour lives on the stack, so the info may only point to it and must not delete it.
  info.SetContour(&contour);
  info.SetName("P7");
  // The contour goes first, as the document's contours do.
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    // Once the contour is in the archive, the info's record can refer to it instead of storing it
    // a second time.
    ar.WriteObject(&contour);
    info.Serialize(ar);
    ar.Close();
  }
  CMemFile in(file.Detach());
  CArchive ar(&in, CArchive::load);
  // Has to be read before the info, in the order of writing, so that the reference finds its
  // object. The unique_ptr owns the loaded contour, as nothing else does.
  std::unique_ptr<CObject> loadedContour(ar.ReadObject(wedm::CGeometry::GetThisClass()));
  wedm::CPathInfo back;
  back.Serialize(ar);
  EXPECT_EQ(back.GetFlags(), info.GetFlags());
  EXPECT_EQ(back.GetState(), 3);
  EXPECT_EQ(back.GetContourNumber(), 7);
  EXPECT_EQ(back.GetZValue(), 1.5);
  EXPECT_EQ(back.GetPilotPoint(), C3dPoint(1, 2, 0));
  EXPECT_EQ(back.GetDatumPoint(), C3dPoint(3, 4, 0));
  EXPECT_EQ(back.GetName(), "P7");
  // The pointer is not restored even though the contour was read and still exists; whoever loads
  // the record has to link it again, for instance by the contour number.
  EXPECT_EQ(back.GetContour(), nullptr);

  // A record stored on its own carries its contour: the contour read with
  // it is deleted again, so nothing later can refer to it.
  CMemFile alone;
  {
    CArchive out(&alone, CArchive::store);
    info.Serialize(out);
    // The archive already met this contour while storing the info, so what is added here is a
    // reference to it, not a second copy.
    out.WriteObject(&contour);
    out.Close();
  }
  CMemFile in2(alone.Detach());
  CArchive ar2(&in2, CArchive::load);
  wedm::CPathInfo again;
  again.Serialize(ar2);
  EXPECT_EQ(again.GetContourNumber(), 7);
  EXPECT_EQ(again.GetContour(), nullptr);
  // The reference now points to a deleted object. Handing it out would give the caller a dangling
  // pointer, so the archive has to refuse it with badIndex.
  try {
    ar2.ReadObject(wedm::CGeometry::GetThisClass());
    ADD_FAILURE() << "the dropped contour was handed out";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
  }
}

TEST_F(WireRecordTest, XmlWritesPointsAndNotesAsPointAt) {
  // 7 is the length of the text "<Root/>" and must change along with it.
  XML* doc = XMLio::MakeXMLFromText("<Root/>", 7);
  ASSERT_TRUE(doc);
  wedm::CGeometry g;
  g.m_strName = "K";
  g.AddTail(new C3dPoint(1, 2, 0));
  g.AddTail(new C3dNote(C3dPoint(3, 4, 0), "$H"));
  g.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)));
  g.WriteXml(doc, XMLio::GetRootElement(doc), 5);
  // Copied into a string of its own, so it stays valid after the document is deleted on the next
  // line.
  const std::string text = XMLio::ToText(doc).GetString();
  XMLio::DeleteXML(doc);
  size_t count = 0;
  // Two elements are expected, one for the point and one for the note; the line adds none.
  for (size_t at = text.find("<PointAt"); at != std::string::npos; at = text.find("<PointAt", at + 1)) ++count;
  EXPECT_EQ(count, 2u);
  // The trailing space matters: without it the search would also match "<PointAt".
  EXPECT_EQ(text.find("<Point "), std::string::npos);
  EXPECT_NE(text.find("<Contour"), std::string::npos);
  EXPECT_NE(text.find("<Line"), std::string::npos);
}
