// The gear program's older header form, schema 768: refused unless the
// process switches it on, then read by position onto the header's fields
// (units 0, no records); a file cut short leaves the header as it was, and
// storing still writes 1024.
#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "GeometryTestSupport.h"
#include "toolpath/GeoHeader.h"
#include "toolpath/GeoNotes.h"

using namespace geomtest;

namespace {

class GeoHeaderGearSchemaTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGeometryClasses(); }
  void TearDown() override { CGeoHeader::AcceptGearSchema(false); }

  // A schema-768 header: title "G", path "p", times 5 and 6, texts "3" and
  // "4", number 7, scale 2.0, second number 9, one geometry, no notes.
  static std::vector<BYTE> GearHeader() {
    std::vector<BYTE> bytes = {
        0x00, 0x03, 0x00, 0x00,             // schema 768
        0x01, 'G', 0x01, 'p',               // texts 1-2
        5, 0, 0, 0, 0, 0, 0, 0,             // first time
        6, 0, 0, 0, 0, 0, 0, 0,             // second time
        0x01, '3', 0x01, '4',               // texts 3-4
        7, 0, 0, 0,                         // number
        0, 0, 0, 0, 0, 0, 0x00, 0x40,       // scale 2.0
        9, 0, 0, 0,                         // second number
    };
    CGeometry g;
    g.m_strName = "Koło";
    AddPolyline(g, {{0, 0}, {3, 4}});
    CTypedPtrList<CObList, CGeometry*> geometries;
    CTypedPtrList<CObList, CGeoNotes*> notes;
    geometries.AddTail(&g);
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      geometries.Serialize(ar);
      notes.Serialize(ar);
      ar.Close();
    }
    geometries.RemoveAll();
    const std::vector<BYTE> lists = file.Detach();
    bytes.insert(bytes.end(), lists.begin(), lists.end());
    return bytes;
  }
};

}  // namespace

TEST_F(GeoHeaderGearSchemaTest, RefusedByDefault) {
  CGeoHeader header;
  try {
    Load(header, GearHeader());
    FAIL() << "schema 768 was read";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
  }
  EXPECT_TRUE(header.IsEmpty());
}

TEST_F(GeoHeaderGearSchemaTest, ReadByPositionWhenSwitchedOn) {
  CGeoHeader::AcceptGearSchema(true);
  CGeoHeader header;
  header.m_nUnits = 1;
  Load(header, GearHeader());
  EXPECT_EQ(header.m_strTitle, "G");
  EXPECT_EQ(header.m_strPath, "p");
  EXPECT_EQ(header.m_tSaved.GetTime(), 5);
  EXPECT_EQ(header.m_tModified.GetTime(), 6);
  EXPECT_EQ(header.m_strText3, "3");
  EXPECT_EQ(header.m_strPartId, "4");
  EXPECT_EQ(header.m_nProgramNumber, 7);
  EXPECT_EQ(header.m_dScale, 2.0);
  EXPECT_EQ(header.m_nRequestKind, 9);
  EXPECT_EQ(header.m_nUnits, 0);
  POSITION pos = header.GetHeadPosition();
  ASSERT_NE(pos, nullptr);
  const CGeometry* g = header.GetNext(pos);
  EXPECT_EQ(g->m_strName, "Koło");
  EXPECT_EQ(g->GetCount(), 1);
  EXPECT_TRUE(header.NotesIsEmpty());
  EXPECT_EQ(header.m_Variables.GetSize(), 0);

  // Storing keeps the suite's own form.
  const std::vector<BYTE> stored = Store(header);
  EXPECT_EQ(std::vector<BYTE>(stored.begin(), stored.begin() + 4), (std::vector<BYTE>{0x00, 0x04, 0x00, 0x00}));
}

TEST_F(GeoHeaderGearSchemaTest, CutShortLeavesTheHeaderAsItWas) {
  CGeoHeader::AcceptGearSchema(true);
  const std::vector<BYTE> whole = GearHeader();
  // Cut in the fixed fields, inside the geometry, and before the notes.
  for (size_t keep : {size_t{10}, size_t{40}, whole.size() - 12, whole.size() - 1}) {
    SCOPED_TRACE(keep);
    CGeoHeader header;
    header.m_strTitle = "przed";
    header.m_nUnits = 1;
    EXPECT_THROW(Load(header, std::vector<BYTE>(whole.begin(), whole.begin() + keep)), CArchiveException);
    EXPECT_EQ(header.m_strTitle, "przed");
    EXPECT_EQ(header.m_nUnits, 1);
    EXPECT_TRUE(header.IsEmpty());
  }
}
