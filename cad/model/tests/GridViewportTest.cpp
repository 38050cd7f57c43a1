// The grid record of the drawing file (52 bytes, the flags and the two
// steps of the grid's kind) and the saved viewport.
#include <gtest/gtest.h>

#include <cstring>

#include "CadTestSupport.h"
#include "cadmodel/Grid.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/Viewport.h"
#include "core/Exceptions.h"

namespace {

using cadtest::Bytes;

// Pins down the byte layout of a stored grid and the way grids and viewports survive storing,
// loading and damaged input. GridRecord builds the expected 52 bytes by hand, 4 of flags and six
// doubles, independently of CGrid::Serialize, so the writer and the reader are each checked
// against the layout and not just against each other. Read turns such bytes into a grid. The
// viewport tests store through an archive, load into a second object and then repeat the load with
// a shortened record.
Bytes GridRecord(uint32_t flags, double a, double b, double ox, double oy, double rotation, double axis) {
  Bytes out(4 + 6 * 8);
  std::memcpy(out.data(), &flags, 4);
  const double d[] = {a, b, ox, oy, rotation, axis};
  std::memcpy(out.data() + 4, d, sizeof d);
  return out;
}

// Loads into a new grid, so fields the record does not supply keep their defaults.
CGrid Read(const Bytes& bytes) {
  CGrid grid;
  cadtest::Load(bytes, [&](CArchive& ar) { grid.Serialize(ar); });
  return grid;
}

TEST(GridTest, RecordIsWrittenByTheGridsKind) {
  CGrid grid;
  grid.m_bDefined = 1;
  grid.m_bShown = 1;
  grid.m_dSpacingX = 10.0;
  grid.m_dSpacingY = 5.0;
  grid.m_dAngleStep = 30.0;  // not the kind of this grid: not written
  grid.m_dOriginX = 1.0;
  grid.m_dOriginY = 2.0;
  grid.m_dRotation = 15.0;
  grid.m_dAxisAngle = 60.0;
  const Bytes bytes = cadtest::Store([&](CArchive& ar) { grid.Serialize(ar); });
  // The flags add up from 0x1 for defined and 0x10 for shown; polar is 0x10000, as the next record
  // shows.
  EXPECT_EQ(bytes, GridRecord(0x11, 10.0, 5.0, 1.0, 2.0, 15.0, 60.0));

  grid.m_bPolar = 1;
  grid.m_dRadiusStep = 4.0;
  grid.m_bShown = 0;
  // The same two slots now hold the angle step and the radius step, 30 and 4, though the grid
  // still has its spacings of 10 and 5. The kind flag therefore decides how a reader must take
  // them.
  EXPECT_EQ(cadtest::Store([&](CArchive& ar) { grid.Serialize(ar); }),
            GridRecord(0x10001, 30.0, 4.0, 1.0, 2.0, 15.0, 60.0));

  const CGrid polar = Read(GridRecord(0x10011, 30.0, 4.0, 1.0, 2.0, 15.0, 60.0));
  EXPECT_EQ(polar.m_bPolar, 1);
  EXPECT_EQ(polar.m_bShown, 1);
  EXPECT_EQ(polar.m_dAngleStep, 30.0);
  EXPECT_EQ(polar.m_dRadiusStep, 4.0);
  EXPECT_EQ(polar.m_dSpacingX, 0.0) << "a polar grid loses its spacings";
  EXPECT_EQ(polar.m_dSpacingY, 0.0);
}

TEST(GridTest, ReadingRepairsFlagsAndAxisAngle) {
  // The flags say shown and polar but not defined. Both are dropped, and with polar gone the two
  // steps are read as spacings, so 3 lands in the x spacing.
  const CGrid undefined = Read(GridRecord(0x10010, 3.0, 4.0, 0.0, 0.0, 0.0, 0.0));
  EXPECT_EQ(undefined.m_bDefined, 0);
  EXPECT_EQ(undefined.m_bShown, 0) << "an undefined grid is never shown";
  EXPECT_EQ(undefined.m_bPolar, 0) << "nor polar";
  EXPECT_EQ(undefined.m_dSpacingX, 3.0);
  EXPECT_EQ(undefined.m_dAxisAngle, 90.0) << "an axis angle of 0 reads as 90";

  const CGrid turned = Read(GridRecord(0x1, 10.0, 10.0, 0.0, 0.0, 90.0, -5.0));
  // A negative axis angle is replaced by 90 just as 0 is.
  EXPECT_EQ(turned.m_dAxisAngle, 90.0);
  EXPECT_NEAR(turned.m_dCosRot, 0.0, 1e-12) << "the cache follows the record";
  EXPECT_NEAR(turned.m_dSinRot, 1.0, 1e-12);
  // This fits the repaired axis angle of 90, not the recorded -5, so the cache must be computed
  // after the repair.
  EXPECT_NEAR(turned.m_dAxisDY, 10.0, 1e-12);

  CGrid kept;
  kept.m_dSpacingX = 7.0;
  Bytes shortRecord = GridRecord(0x1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
  // The first 40 of 52 bytes still hold the flags, both steps and the origin. The read fails in
  // the rotation, so nothing may be stored in the grid before the whole record has arrived.
  shortRecord.resize(40);
  EXPECT_THROW(cadtest::Load(shortRecord, [&](CArchive& ar) { kept.Serialize(ar); }), CArchiveException);
  EXPECT_EQ(kept.m_dSpacingX, 7.0) << "a short record leaves the grid as it was";
}

TEST(GridTest, CopyFromLeavesTheShownFlag) {
  CGrid source;
  source.m_bDefined = 1;
  source.m_bPolar = 1;
  source.m_bShown = 1;
  source.m_dRadiusStep = 2.0;
  source.m_dAxisAngle = 45.0;
  CGrid target;
  target.CopyFrom(source);
  EXPECT_EQ(target.m_bDefined, 1);
  EXPECT_EQ(target.m_bPolar, 1);
  // The source is shown, yet the target keeps its own flag: copying settings does not switch a
  // grid on.
  EXPECT_EQ(target.m_bShown, 0);
  EXPECT_EQ(target.m_dRadiusStep, 2.0);
  EXPECT_EQ(target.m_dAxisAngle, 45.0);
}

TEST(ViewportTest, InitNamesTheViewportAndChecksItsSize) {
  CViewport viewport;
  // A width of 0 makes Init return false, but the number and centre are applied all the same, so a
  // false result does not mean an untouched viewport.
  EXPECT_FALSE(viewport.Init(4, C3dPoint(1, 2, 0), 0.0, 10.0));
  EXPECT_EQ(viewport.m_strName, "Viewport 4");
  EXPECT_EQ(viewport.m_ptCentre, C3dPoint(1, 2, 0)) << "name and centre are kept";
  EXPECT_TRUE(viewport.Init(5, C3dPoint(), 20.0, 10.0));
  EXPECT_EQ(viewport.m_dFactor, 1.0);
}

TEST(ViewportTest, ArchiveRoundTripKeepsTheLayerRecord) {
  CVelderLayer layer("Rzutnie", 0x123456, 1, 0, 0, 0, 1, 1, 2, 0.25f);
  CViewport viewport;
  // This also sets the name, from the number 7, which the loaded viewport must bring back.
  viewport.SetFromDxf(7, C3dPoint(3, 4, 0), 50.0, 25.0);
  viewport.m_ptSecond = C3dPoint(1, 1, 1);
  viewport.m_nSnapMode = 4;
  viewport.m_Grid.m_bDefined = 1;
  viewport.m_Grid.m_dSpacingX = 2.0;
  viewport.SetLayer(&layer);
  const Bytes bytes = cadtest::Store([&](CArchive& ar) { viewport.Serialize(ar); });

  CViewport back;
  cadtest::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(back.m_nNumber, 7);
  EXPECT_EQ(back.m_strName, "Viewport 7");
  EXPECT_EQ(back.m_dWidth, 50.0);
  EXPECT_EQ(back.m_dHeight, 25.0);
  EXPECT_EQ(back.m_nSnapMode, 4);
  EXPECT_EQ(back.m_ptCentre, C3dPoint(3, 4, 0));
  EXPECT_EQ(back.m_ptSecond, C3dPoint(1, 1, 1));
  EXPECT_EQ(back.m_Grid.m_dSpacingX, 2.0);
  // The new viewport was given no layer, so this one comes from the record; the test stops here if
  // it is null because the next lines use it.
  ASSERT_NE(back.GetLayer(), nullptr);
  EXPECT_EQ(back.GetLayer()->GetName(), "Rzutnie");
  EXPECT_EQ(back.GetLayer()->GetColour(), 0x123456u);

  Bytes cut = bytes;
  // Just the tail is missing, so the failure comes after reading has begun.
  cut.resize(cut.size() - 10);
  EXPECT_THROW(cadtest::Load(cut, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
  EXPECT_EQ(back.m_nNumber, 7) << "a damaged record leaves the viewport as it was";
}

}  // namespace
