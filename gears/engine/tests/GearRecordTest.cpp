// The design's 344-byte record: every field at its offset, the round trip,
// the pitch angles a loaded design takes, and records cut short.
#include <gtest/gtest.h>

#include <cstring>

#include "core/Exceptions.h"
#include "GearTestSupport.h"
#include "gears/GearDesigner.h"

using namespace zovor;
using namespace geartest;

namespace {

// A design whose every stored field holds its own value: integers 101,
// 102, ... and doubles 1.5, 2.5, ... in record order.
CGearDesigner Numbered() {
  CGearDesigner d;
  // The order of both pointer tables matters: FieldsAtTheirOffsets counts up the same values along
  // the offsets, so a field added or moved here has to move there too.
  int32_t* ints[] = {&d.m_Valid, &d.m_Reserved1, &d.m_GearType, &d.m_External, &d.m_ShowTooth, &d.m_Teeth,
                     &d.m_ArcSegments};
  int32_t n = 101;
  for (int32_t* i : ints) *i = n++;
  // These 39 doubles run from 1.5 to 40.5. Every value is exact in binary, so the records can be
  // compared byte for byte.
  double* doubles[] = {&d.m_PressureAngle, &d.m_Addendum, &d.m_Dedendum, &d.m_Module, &d.m_DiametralPitch,
                       &d.m_CircularPitch, &d.m_PitchDiameter, &d.m_BaseDiameter, &d.m_TipDiameter,
                       &d.m_RootDiameter, &d.m_ArcThickness[0], &d.m_ArcThickness[1], &d.m_ArcThickness[2],
                       &d.m_ArcThickness[3], &d.m_ChordThickness[0], &d.m_ChordThickness[1],
                       &d.m_ChordThickness[2], &d.m_ChordThickness[3], &d.m_MaxTipFillet, &d.m_MaxRootFillet,
                       &d.m_AngularThickness[0], &d.m_AngularThickness[1], &d.m_AngularThickness[2],
                       &d.m_AngularThickness[3], &d.m_TipRoll, &d.m_RootRoll, &d.m_Reserved2, &d.m_TipPolarAngle,
                       &d.m_TipFillet, &d.m_TipRelief, &d.m_RootFillet, &d.m_ReliefDistance, &d.m_Reserved3[0],
                       &d.m_Reserved3[1], &d.m_FirstAngle, &d.m_FitError[0], &d.m_FitError[1], &d.m_FitError[2],
                       &d.m_FitError[3]};
  double v = 1.5;
  for (double* p : doubles) *p = v++;
  return d;
}

// T fixes how many bytes are written, so callers pass exactly the stored type: int32_t for an
// integer, double for a double.
template <class T>
void Put(std::vector<BYTE>& bytes, size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);  // the test machine is little-endian
}

}  // namespace

TEST(GearRecordTest, FieldsAtTheirOffsets) {
  CGearDesigner d = Numbered();
  const std::vector<BYTE> bytes = Store(d);
  ASSERT_EQ(bytes.size(), 344u);

  // The fields fill the record without padding: 4 bytes of version, 7 integers of 4 and 39 doubles
  // of 8 make 344.
  std::vector<BYTE> expected(344, 0);
  Put<uint32_t>(expected, 0, 0);  // version
  const std::pair<size_t, int32_t> ints[] = {{4, 101}, {8, 102}, {60, 103}, {64, 104},
                                             {68, 105}, {72, 106}, {252, 107}};
  for (auto [offset, value] : ints) Put(expected, offset, value);
  // Doubles in record order: 12 to 52, 76 to 244, 256 to 336.
  double v = 1.5;
  for (size_t offset = 12; offset <= 52; offset += 8) Put(expected, offset, v++);
  // v carries on from the run before: offset 76 holds 7.5 and, after the integer at 252, offset
  // 256 holds 29.5.
  for (size_t offset = 76; offset <= 244; offset += 8) Put(expected, offset, v++);
  for (size_t offset = 256; offset <= 336; offset += 8) Put(expected, offset, v++);
  EXPECT_EQ(bytes, expected);

  CGearDesigner back;
  Load(back, bytes);
  // Storing the loaded design again shows up a field that was read from the wrong place, or a
  // value adjusted while loading.
  EXPECT_EQ(Store(back), bytes);
}

TEST(GearRecordTest, LoadedDesignTakesItsPitchAngles) {
  CGearDesigner gear = Solved(1);
  // A thinned tooth sets the observed angle apart from the nominal one, so that mixing up the two
  // would show.
  ASSERT_TRUE(gear.Modify(kModifyThickness, gear.m_ChordThickness[0] - 0.1, 7.0).Succeeded());
  CGearDesigner back;
  Load(back, Store(gear));
  EXPECT_EQ(back.m_ObservedPitchAngle, gear.m_AngularThickness[0]);
  EXPECT_EQ(back.m_NominalPitchAngle, kPi * gear.m_Module / gear.m_PitchDiameter);

  CGearDesigner rack = Solved(1, [](CGearDesigner& d) { d.m_GearType = kGearRack; });
  CGearDesigner rackBack;
  // A stale value, so that the zero expected below must come from the load itself.
  rackBack.m_ObservedPitchAngle = 3.0;
  Load(rackBack, Store(rack));
  EXPECT_EQ(rackBack.m_ObservedPitchAngle, 0.0);
  EXPECT_EQ(rackBack.m_NominalPitchAngle, 0.0);
}

TEST(GearRecordTest, RecordCutShortLeavesTheDesign) {
  CGearDesigner source = Numbered();
  const std::vector<BYTE> whole = Store(source);
  // Steps of 7 cut inside fields as well as between them; the last length, 343, is one byte short.
  for (size_t keep = 0; keep < whole.size(); keep += 7) {
    SCOPED_TRACE(keep);
    CGearDesigner d = Solved(1);
    const std::vector<BYTE> before = Store(d);
    EXPECT_THROW(Load(d, std::vector<BYTE>(whole.begin(), whole.begin() + keep)), CArchiveException);
    // This compares the stored fields only; the two pitch angles are not in the record.
    EXPECT_EQ(Store(d), before);
  }
}

TEST(GearRecordTest, RunTimeClassName) {
  // The lookup by name below relies on this registration.
  RegisterGearEngineClasses();
  const CRuntimeClass* cls = CRuntimeClass::FromName("CGearDesigner");
  ASSERT_NE(cls, nullptr);
  std::unique_ptr<CObject> made(cls->CreateObject());
  ASSERT_NE(dynamic_cast<CGearDesigner*>(made.get()), nullptr);
  // The 14 teeth come from construction alone, as SetDefaults is not called here.
  EXPECT_EQ(static_cast<CGearDesigner*>(made.get())->m_Teeth, 14);
}
