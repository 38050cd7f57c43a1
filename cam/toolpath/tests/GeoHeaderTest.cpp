// The geometry header archive exchanged between the drawing and CAM
// programs: its byte form, a full round trip with geometries, notes,
// variables and coordinates, the version check, bounded counts and
// ownership of the geometries.
#include "toolpath/GeoHeader.h"

#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "GeometryTestSupport.h"
#include "toolpath/GeoNotes.h"
#include "toolpath/Geometry.h"

using namespace geomtest;

namespace {

// SetUp runs before each test, so even the cases that only store a header start with the classes
// registered.
class GeoHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGeometryClasses(); }
};

}  // namespace

TEST_F(GeoHeaderTest, DefaultHeaderBytes) {
  CGeoHeader header;
  const std::vector<BYTE> bytes = Store(header);
  // Written out byte by byte, 56 in all, so a change of field order or width shows even if reader
  // and writer change together. Numbers are little-endian: 1024 is 0x0400 and gives 00 04 00 00.
  // An empty text takes one zero byte and an empty list a two-byte count.
  const std::vector<BYTE> expected = {
      0x00, 0x04, 0x00, 0x00,                          // version 1024
      0x00, 0x00,                                      // title, path
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // saved and modified times
      0x00, 0x00,                                      // text 3, part identifier
      0, 0, 0, 0, 0, 0, 0, 0,                          // program number, units
      0, 0, 0, 0, 0, 0, 0xF0, 0x3F,                    // scale 1.0
      0, 0, 0, 0,                                      // request kind
      0x00, 0x00, 0x00, 0x00,                          // no geometry, no note
      0, 0, 0, 0, 0, 0, 0, 0,                          // no coordinate, no variable
  };
  EXPECT_EQ(bytes, expected);
  CGeoHeader back;
  Load(back, bytes);
  EXPECT_TRUE(back.IsEmpty());
  EXPECT_TRUE(back.NotesIsEmpty());
  EXPECT_EQ(back.GetScale(), 1.0);
  EXPECT_EQ(back.m_Variables.GetSize(), 0);
}

TEST_F(GeoHeaderTest, RoundTripWithGeometriesNotesAndRecords) {
  CGeoHeader header;
  header.m_strTitle = "Płyta";
  header.m_strPath = "/rysunki/plyta.drw";
  header.m_strText3 = "T3";
  header.m_strPartId = "P-7";
  // The two times differ, as do the texts and the numbers below, so two fields exchanged on either
  // side would be noticed.
  header.m_tSaved = CTime(1000);
  header.m_tModified = CTime(2000);
  header.m_nUnits = 1;
  header.m_nProgramNumber = 42;
  header.m_nRequestKind = 3;
  header.m_dScale = 2.5;
  // Allocated with new and never deleted here: the header takes over the geometry, and the note
  // below is handed over the same way.
  auto* g = new CGeometry;
  g->m_strName = "C1";
  AddPolyline(*g, {{0, 0}, {10, 0}, {10, 10}});
  header.AddGeometry(g);
  auto* note = new CGeoNotes;
  note->m_nValue = 9;
  note->m_strText = "uwaga";
  note->m_ptPosition = C3dPoint(1, 2, 3);
  header.AddNote(note);
  // The axis of -1 checks that the sign survives the trip.
  header.m_Coordinates.Add(new tagCoordinateData{"X0", 12.5, -1});
  header.m_Variables.Add(new tagParameterData{"DEPTH", 4.0});

  CGeoHeader back;
  Load(back, Store(header));
  EXPECT_EQ(back.m_strTitle, "Płyta");
  EXPECT_EQ(back.m_strPath, "/rysunki/plyta.drw");
  EXPECT_EQ(back.m_strText3, "T3");
  EXPECT_EQ(back.m_strPartId, "P-7");
  EXPECT_EQ(back.m_tSaved.GetTime(), 1000);
  EXPECT_EQ(back.m_tModified.GetTime(), 2000);
  EXPECT_EQ(back.m_nUnits, 1);
  EXPECT_EQ(back.m_nProgramNumber, 42);
  EXPECT_EQ(back.m_nRequestKind, 3);
  EXPECT_EQ(back.m_dScale, 2.5);
  POSITION pos = back.GetHeadPosition();
  const CGeometry* read = back.GetNext(pos);
  // GetNext moves the position on, so after the only geometry it is null. The last check of this
  // test passes that null back in and expects an exception.
  EXPECT_EQ(pos, nullptr);
  EXPECT_EQ(read->m_strName, "C1");
  EXPECT_EQ(read->GetCount(), 2);
  POSITION notePos = back.GetFirstNotePosition();
  const CGeoNotes* readNote = back.GetNextNote(notePos);
  EXPECT_EQ(readNote->m_nValue, 9);
  EXPECT_EQ(readNote->m_strText, "uwaga");
  EXPECT_EQ(readNote->m_ptPosition, C3dPoint(1, 2, 3));
  ASSERT_EQ(back.m_Coordinates.GetSize(), 1);
  EXPECT_EQ(back.m_Coordinates[0]->m_nAxis, -1);
  EXPECT_EQ(back.m_Coordinates[0]->m_dValue, 12.5);
  EXPECT_EQ(back.m_Coordinates[0]->m_strName, "X0");
  ASSERT_EQ(back.m_Variables.GetSize(), 1);
  EXPECT_EQ(back.m_Variables[0]->m_strName, "DEPTH");
  EXPECT_THROW(back.GetNext(pos), std::invalid_argument);
}

TEST_F(GeoHeaderTest, OtherVersionsAndOversizedCountsAreRefused) {
  CGeoHeader header;
  std::vector<BYTE> bytes = Store(header);
  // Bytes FF 03 read as 0x03FF, one below 1024. Nothing else changes, so only the version can
  // cause the refusal.
  bytes[0] = 0xFF;
  bytes[1] = 0x03;  // 1023
  CGeoHeader old;
  try {
    Load(old, bytes);
    FAIL() << "version 1023 was read";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
  }
  EXPECT_EQ(IDS_GEOHEADER_BAD_SCHEMA, 33610u);

  std::vector<BYTE> huge = Store(header);
  // The header ends in two four-byte counts, coordinates and then variables, so the first starts 8
  // bytes from the end. Setting its highest byte to 0x10 makes it 0x10000000.
  const size_t coordinatesAt = huge.size() - 8;
  huge[coordinatesAt + 3] = 0x10;  // 268 million coordinates in a few bytes
  CGeoHeader damaged;
  EXPECT_THROW(Load(damaged, huge), CArchiveException);
  // The refused count must not leave the array enlarged.
  EXPECT_EQ(damaged.m_Coordinates.GetSize(), 0);
}

TEST_F(GeoHeaderTest, GeometriesTakenOverSurviveTheHeader) {
  auto* header = new CGeoHeader;
  auto* g = new CGeometry;
  AddPolyline(*g, {{0, 0}, {1, 0}});
  header->AddGeometry(g);
  CGeometry* taken = header->RemoveHeadGeometry();
  EXPECT_EQ(taken, g);
  // With its only geometry taken, the header returns null instead of throwing.
  EXPECT_EQ(header->RemoveHeadGeometry(), nullptr);
  header->AddGeometry(g);
  // Has to come before the delete: with ownership left on, the header would free g and the lines
  // after it would use a dead object.
  header->SetOwnsGeometry(0);
  delete header;
  EXPECT_EQ(g->GetCount(), 1);
  delete g;
}
