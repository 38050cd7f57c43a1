// Settings and values by id: defaults, split halves, derived radii, the NC
// option bits, keys, and ids without storage.
#include <cstring>

#include "DocTestSupport.h"
#include "cadmodel/UnitState.h"
#include "cadmodel/VelderSettings.h"

namespace {

using doctest::DocTest;

// Exercises the settings (integers) and values (doubles) of CVelderDoc by id, with a new document
// wherever a test needs one. The two id ranges are separate: id 7 is 4 as a setting but 2.0 as a
// value. Some tests set members such as m_dValue directly to prepare a state. VelderSettings() and
// the unit state are shared by the program, not held per document.
class SettingsValuesTest : public DocTest {};

TEST_F(SettingsValuesTest, DefaultsOfANewDrawing) {
  CVelderDoc doc;
  // Ids 13, 22 and 23 have no literal because their defaults must agree with whatever the
  // program's settings answer.
  struct Case {
    int id;
    unsigned int value;
  } settings[] = {{0, 0},  {1, 0},  {2, 1},  {3, 0},  {7, 4},  {8, 7},  {9, 3},   {10, 0},
                  {14, 4}, {15, 3}, {16, 4}, {25, 0}, {27, 1}, {29, 1}, {31, 2},  {33, 12},
                  {13, static_cast<unsigned int>(VelderSettings().GetDimensionFormat(0x34018C07))},
                  {22, VelderSettings().GetPaperColor()}, {23, VelderSettings().GetPenColor()}};
  for (const Case& c : settings) EXPECT_EQ(doc.GetSetting(c.id), c.value) << "setting " << c.id;

  struct ValueCase {
    int id;
    double value;
  } values[] = {{4, 90.0},   {7, 2.0},   {11, 45.0},  {20, 1.0},   {22, 2.54}, {26, 1000.0},
                {35, 90.0},  {36, 1.0},  {37, 1.0},   {42, 0.55},  {51, 10000.0}, {61, 0.5},
                {65, 0.00001}, {66, 10.0}, {69, 50.8}, {72, 127.0}, {76, 0.0},
                {0, VelderSettings().GetDefaultValue(doc.m_nUnits, 1)}, {10, VelderSettings().GetDefaultValue(doc.m_nUnits, 4)},
                {45, 24.0}};
  for (const ValueCase& c : values) EXPECT_DOUBLE_EQ(doc.GetValue(c.id), c.value) << "value " << c.id;
}

TEST_F(SettingsValuesTest, SplitHalvesAreIndependentSettings) {
  CVelderDoc doc;
  // Each pair: the slot's own id (low half) and the id of its high half.
  const std::pair<int, int> halves[] = {{21, 25}, {8, 26}, {10, 27}, {6, 28}, {2, 29},
                                        {14, 30}, {0, 31}, {12, 32}, {9, 33}};
  for (auto [low, high] : halves) {
    doc.SetSetting(high, 0x0077);
    // Settings 1, 13 and 23 are in no pair of the table, so a change in them means a half was
    // written to the wrong slot.
    const unsigned int before[] = {doc.GetSetting(1), doc.GetSetting(13), doc.GetSetting(23)};
    doc.SetSetting(low, 0xABCD1234u);
    EXPECT_EQ(doc.GetSetting(low), 0x1234u) << low << ": only the low 16 bits are kept";
    EXPECT_EQ(doc.GetSetting(high), 0x0077u) << high << " keeps its value";
    // Bit 16 does not fit a half: 0x10042 is cut to 0x42 and must not carry into the neighbour.
    doc.SetSetting(high, 0x10042);
    EXPECT_EQ(doc.GetSetting(high), 0x42u) << high;
    EXPECT_EQ(doc.GetSetting(low), 0x1234u) << low << " keeps its value";
    EXPECT_EQ(doc.GetSetting(1), before[0]);
    EXPECT_EQ(doc.GetSetting(13), before[1]);
    EXPECT_EQ(doc.GetSetting(23), before[2]);
  }
  // A whole slot keeps all 32 bits.
  doc.SetSetting(13, 0x89ABCDEFu);
  EXPECT_EQ(doc.GetSetting(13), 0x89ABCDEFu);
}

TEST_F(SettingsValuesTest, CharacterSetFallsBackToTheApplications) {
  CVelderDoc doc;
  const unsigned int charset = static_cast<unsigned int>(VelderSettings().GetCharset());
  // Setting 26 shares its slot with setting 8, as the high half, so storing 8 could overwrite it.
  doc.SetSetting(26, 238);
  doc.SetSetting(8, 0x17);
  EXPECT_EQ(doc.GetSetting(26), 238u) << "storing setting 8 keeps the character set";
  // Zero, the first number beyond one byte and the largest a 16-bit half holds all fall back.
  for (unsigned int stored : {0u, 256u, 0xFFFFu}) {
    doc.SetSetting(26, stored);
    EXPECT_EQ(doc.GetSetting(26), charset) << stored;
  }
}

TEST_F(SettingsValuesTest, NotesWindowSettingMarksModifiedOnlyWhenItsTruthChanges) {
  CVelderDoc doc;
  doc.SetModifiedFlag(FALSE);
  // Setting 25 starts at 0, so the steps are 0 to 1 (marks), 1 to 2 (still true, no mark) and 2 to
  // 0 (marks).
  doc.SetSetting(25, 1);
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(FALSE);
  doc.SetSetting(25, 2);
  EXPECT_FALSE(doc.IsModified());
  doc.SetSetting(25, 0);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(SettingsValuesTest, IdsWithoutStorageReadZeroAndWriteNothing) {
  CVelderDoc doc;
  unsigned int settings[34];
  double values[77];
  // Reads ids 0 to 33 and 0 to 76 first, so the final loops can show that a refused write did not
  // land in another slot.
  for (int i = 0; i < 34; ++i) settings[i] = doc.GetSetting(i);
  for (int i = 0; i < 77; ++i) values[i] = doc.GetValue(i);
  // Ids -1 and 34 lie just outside the range, while 24 is a gap inside it.
  for (int id : {-1, 24, 34, 1000}) {
    doc.SetSetting(id, 0xFFFFFFFFu);
    EXPECT_EQ(doc.GetSetting(id), 0u) << id;
  }
  for (int id : {-1, 77, 1000}) {
    doc.SetValue(id, 123.0);
    EXPECT_EQ(doc.GetValue(id), 0.0) << id;
  }
  for (int i = 0; i < 34; ++i) EXPECT_EQ(doc.GetSetting(i), settings[i]) << i;
  for (int i = 0; i < 77; ++i) EXPECT_EQ(doc.GetValue(i), values[i]) << i;
}

TEST_F(SettingsValuesTest, DiameterAndRadiiFillEachOtherIn) {
  CVelderDoc doc;
  // Writes the array directly, past SetValue, so that all three start as missing, which is what 0
  // stands for here.
  auto zero = [&] {
    for (int id : {1, 2, 9}) doc.m_dValue[id] = 0.0;
  };
  zero();
  doc.SetValue(1, 10.0);
  EXPECT_EQ(doc.GetValue(2), 5.0);
  EXPECT_EQ(doc.GetValue(9), 5.0);

  zero();
  // This radius bypasses SetValue, so GetValue itself has to derive the diameter 2 * 3 = 6 and the
  // other radius 3.
  doc.m_dValue[9] = 3.0;
  EXPECT_EQ(doc.GetValue(1), 6.0);
  EXPECT_EQ(doc.GetValue(2), 3.0);

  zero();
  doc.SetValue(2, 4.0);
  EXPECT_EQ(doc.GetValue(1), 8.0);
  EXPECT_EQ(doc.GetValue(9), 4.0);
  // With the diameter already 8, the new radius 7 does not turn it into 14; only zeros are filled
  // in.
  doc.SetValue(9, 7.0);
  EXPECT_EQ(doc.GetValue(1), 8.0) << "a stored diameter is not overwritten";
  EXPECT_EQ(doc.GetValue(9), 7.0);
}

TEST_F(SettingsValuesTest, NcOptionsAreTheBitsOfValue73) {
  CVelderDoc doc;
  const uint64_t bits = 0x08000000u;  // bit 27
  double value = 0.0;
  // The options are the double's bit pattern, not its number; assigning 0x08000000 would convert
  // it to 134217728.0, which has other bits.
  std::memcpy(&value, &bits, sizeof value);
  doc.SetValue(73, value);
  // Mask 0x800 is bit 11 and is answered by bit 27, 16 places higher.
  EXPECT_TRUE(doc.TestNcOption(0x800));
  EXPECT_FALSE(doc.TestNcOption(0x1000));
  EXPECT_EQ(VelderSettings().GetNcOptions(), 0x08000000) << "handed to the program's options";
}

TEST_F(SettingsValuesTest, KeysAreFoundWithoutRegardToCase) {
  struct Case {
    const char* key;
    int setting;
    int value;
  } cases[] = {{"LINESTYLE", 0, -1},  {"textalign", 8, -1}, {"ItextAngle", 7, -1}, {"FGCOLOR", 23, -1},
               {"linewidth", -1, 0}, {"BULGE2", -1, 43},   {"DwgScale", -1, 37},  {"unknown", -1, -1},
               {"", -1, -1}};
  // Both tables are asked for each key, so a key found in one must give -1 in the other.
  for (const Case& c : cases) {
    EXPECT_EQ(CVelderDoc::FindSettingKey(c.key), c.setting) << c.key;
    EXPECT_EQ(CVelderDoc::FindValueKey(c.key), c.value) << c.key;
  }
}

TEST_F(SettingsValuesTest, DisplayCoordinatesAndLimits) {
  CVelderDoc doc;
  doc.m_nUnits = 1;
  doc.m_dScale = 2.0;
  // Unit 1 divides by 25.4, and the scale applies to x and y only: x = 25.4 * 2 / 25.4 = 2, but z
  // = 25.4 / 25.4 = 1.
  const C3dPoint p = doc.ToDisplayCoordinates(C3dPoint(25.4, 50.8, 25.4));
  EXPECT_DOUBLE_EQ(p.x, 2.0);
  EXPECT_DOUBLE_EQ(p.y, 4.0);
  EXPECT_DOUBLE_EQ(p.z, 1.0);

  // The corners are stored the wrong way round, so GetExtents has to sort each axis.
  doc.m_rcLimits.low = C3dPoint(100, 50, 0);
  doc.m_rcLimits.high = C3dPoint(-100, -50, 0);
  double x0, y0, x1, y1;
  doc.GetExtents(x0, y0, x1, y1);
  EXPECT_EQ(x0, -100);
  EXPECT_EQ(y0, -50);
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(y1, 50);
  doc.m_dBorderX = 5;
  doc.m_dBorderY = 10;
  // The border moves the extents inwards: -100 + 5 = -95 and 50 - 10 = 40.
  doc.GetBorderedExtents(x0, y0, x1, y1);
  EXPECT_EQ(x0, -95);
  EXPECT_EQ(y1, 40);
}

TEST_F(SettingsValuesTest, ApplyUnitsLoadsTheProgramsUnitState) {
  CVelderDoc doc;
  struct Case {
    int units;
    int lengthPlaces;
    const char* length;
    int densityPlaces;
    const char* density;
  } cases[] = {{1, 4, "\"", 4, "lb/ft^3"}, {0, 3, "mm", 3, "kg/m^3"}, {2, 3, "mm", 3, "kg/m^3"}};
  for (const Case& c : cases) {
    doc.m_nUnits = c.units;
    doc.m_dScale = 2.0;
    doc.ApplyUnits();
    double scale = 0.0;
    // These starting numbers differ from every expected result, so an output left unfilled fails
    // the checks.
    int units = -1, lengthPlaces = 0, anglePlaces = 0, densityPlaces = 0;
    CString length, angle, density;
    GetUnitSettings(scale, units, lengthPlaces, length, anglePlaces, angle, densityPlaces, density);
    EXPECT_EQ(scale, 2.0);
    EXPECT_EQ(units, c.units);
    EXPECT_EQ(lengthPlaces, c.lengthPlaces) << c.units;
    EXPECT_EQ(length, c.length) << c.units;
    EXPECT_EQ(anglePlaces, 3);
    EXPECT_EQ(angle, "Deg");
    EXPECT_EQ(densityPlaces, c.densityPlaces) << c.units;
    EXPECT_EQ(density, c.density) << c.units;
  }
}

}  // namespace
