// The CAD program's preferences: option words cached and written back on
// demand, the ISO/US new-drawing defaults with their text forms, the
// ellipse-segment limits, the spline tolerance kept as text, and the
// sections and defaults of the other accessors.
#include <gtest/gtest.h>

#include <string>

#include "cadmodel/VelderSettings.h"
#include "core/Settings.h"

namespace {

// Checks the CAD preferences from both sides: through the accessors of CVelderSettings and
// directly in the settings store beneath them. The fixture gives a test its own folder and an
// empty "Software" key, so built-in defaults show until the test stores something. Option words
// are cached in the settings object and reach the store only when saved, whereas the drawing
// defaults are written by their setter at once. Lengths pass through the accessors in millimetres,
// whatever unit their stored text uses.
constexpr const char* kKey = "Software\\Corvane Tessaly\\CAD\\";

class VelderSettingsTest : public testing::Test {
 protected:
  // The folder is named after the running test, which keeps tests apart. It must be selected
  // before the key is deleted, or the deletion would act on the previously selected store.
  void SetUp() override {
    m_folder = testing::TempDir() + "cad_settings_" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
    SetSettingsFolder(m_folder.c_str());
    CSettingsStore().DeleteKey("Software");
  }
  // Deletes while the test's folder is still selected; only then is the folder setting reset.
  void TearDown() override {
    CSettingsStore().DeleteKey("Software");
    SetSettingsFolder(nullptr);
  }
  static std::string Key(const char* section) { return std::string(kKey) + section; }
  // Reads the raw text past CVelderSettings, so that the number format and unit suffix can be
  // checked before an accessor converts them.
  static CString StoredText(const char* section, const char* entry) {
    CString value;
    CSettingsStore().GetString(Key(section), entry, value);
    return value;
  }

  std::string m_folder;
};

TEST_F(VelderSettingsTest, OptionWordsLoadOnDemandAndAreWrittenOnlyBySave) {
  CVelderSettings app;
  EXPECT_EQ(app.GetOptionsWord(), CVelderSettings::kNotLoaded);
  // This first query loads the word; reading GetOptionsWord() alone left it at kNotLoaded.
  EXPECT_TRUE(app.GetOption(0x10));  // template data read-only: on by default
  EXPECT_EQ(app.GetOptionsWord(), 0x106C31FFu);
  EXPECT_FALSE(app.GetOptionEx(0x8));
  EXPECT_EQ(app.GetOptionsExWord(), 0x1163u);

  EXPECT_TRUE(app.SetOption(0x200, TRUE));
  // The result is the bit's new state, not its old one: bit 0x1 was on in the default word, and
  // clearing it returns FALSE.
  EXPECT_FALSE(app.SetOption(0x1, FALSE));
  EXPECT_TRUE(app.SetOptionEx(0x2000, TRUE));
  DWORD stored = 0;
  EXPECT_FALSE(CSettingsStore().GetDword(Key("Settings"), "Options", stored)) << "a set bit is not written at once";

  ASSERT_TRUE(app.SaveOptions());
  ASSERT_TRUE(app.SaveOptionsEx());
  ASSERT_TRUE(CSettingsStore().GetDword(Key("Settings"), "Options", stored));
  // The default 0x106C31FF with 0x200 added and 0x1 removed.
  EXPECT_EQ(stored, 0x106C33FEu);
  ASSERT_TRUE(CSettingsStore().GetDword(Key("Settings"), "OptionsEx", stored));
  EXPECT_EQ(stored, 0x3163u);

  // A second object has no cached words, so its answers must come from the store.
  CVelderSettings next;
  EXPECT_TRUE(next.GetOption(0x200));
  EXPECT_FALSE(next.GetOption(0x1));
  EXPECT_TRUE(next.GetOptionEx(0x2000));
}

TEST_F(VelderSettingsTest, StandardDefaultsInMillimetres) {
  CVelderSettings app;
  struct Case {
    int item;
    // The US lengths are round inch values, such as 0.25 in = 6.35 and 18 in = 457.2. Item 32 is a
    // segment count and is the same for both standards.
    double us, iso;  // millimetres
  } cases[] = {
      {1, 0.0, 0.0},        {2, 0.254, 0.25},      {4, 6.35, 5.0},   {8, 12.7, 10.0},
      {16, 5.08, 5.0},      {32, 24.0, 24.0},      {64, 457.2, 297.0}, {128, 304.8, 210.0},
      {256, 6.35, 5.0},     {512, 6.35, 5.0},      {4096, 0.0127, 0.001},
      {1024, 0.0, 0.0},  // no such item
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(app.GetDefaultValue(CVelderSettings::kStandardUS, c.item), c.us, 1e-9) << c.item;
    EXPECT_NEAR(app.GetDefaultValue(CVelderSettings::kStandardISO, c.item), c.iso, 1e-9) << c.item;
    EXPECT_NEAR(app.GetDefaultValue(7, c.item), c.iso, 1e-9) << "any other standard is ISO";
  }

  ASSERT_TRUE(app.SetDefaultValue(CVelderSettings::kStandardUS, 64, 457.2));
  // Written in inches, 457.2 / 25.4 = 18, and turned back into millimetres when read.
  EXPECT_EQ(StoredText("Defaults", "PageWidth US"), "18.00000000 IN");
  EXPECT_NEAR(app.GetDefaultUS(64), 457.2, 1e-9);
  ASSERT_TRUE(app.SetDefaultValue(CVelderSettings::kStandardISO, 4, 2.5));
  EXPECT_EQ(StoredText("Defaults", "FilletRad ISO"), "2.50000000 mm");
  EXPECT_DOUBLE_EQ(app.GetDefaultISO(4), 2.5);

  EXPECT_FALSE(app.SetDefaultValue(CVelderSettings::kStandardISO, 1024, 1.0));
  // The two entries are the page width and fillet radius set above, so reading the defaults in the
  // loop stored nothing either.
  EXPECT_EQ(CSettingsStore().EnumValues(Key("Defaults")).size(), 2u) << "an unknown item writes nothing";
}

// The stored text is read as a real, rounded, kept between 4 and 90 (US) or 360 (ISO), and raised
// to an even number. So "24.5" becomes 25 and then 26, and "91" gives 92 for ISO but 90 for US.
// Text that is no number ends at the lower limit.
TEST_F(VelderSettingsTest, EllipseSegmentsAreLimitedRoundedAndEven) {
  CVelderSettings app;
  struct Case {
    const char* stored;
    double us, iso;
  } cases[] = {
      {"3", 4, 4}, {"91", 90, 92}, {"400", 90, 360}, {"25", 26, 26}, {"24.5", 26, 26}, {"24.4", 24, 24},
      {"-7", 4, 4}, {"junk", 4, 4},
  };
  for (const Case& c : cases) {
    // Both standards share this one entry. The same object serves all rows, so it has to read the
    // store again after every change.
    ASSERT_TRUE(CSettingsStore().SetString(Key("Defaults"), "EllipseSeg", c.stored));
    EXPECT_EQ(app.GetDefaultValue(CVelderSettings::kStandardUS, 32), c.us) << c.stored;
    EXPECT_EQ(app.GetDefaultValue(CVelderSettings::kStandardISO, 32), c.iso) << c.stored;
  }
  ASSERT_TRUE(app.SetDefaultValue(CVelderSettings::kStandardUS, 32, 36));
  EXPECT_EQ(StoredText("Defaults", "EllipseSeg"), "36.00000000") << "a count is not scaled";
}

TEST_F(VelderSettingsTest, SplineToleranceIsATextHoldingAReal) {
  CVelderSettings app;
  EXPECT_DOUBLE_EQ(app.GetSplineTolerance(), 0.01);
  ASSERT_TRUE(app.SetSplineTolerance(0.005));
  EXPECT_EQ(StoredText("Defaults", "Spline Tolerance"), "0.005000");
  EXPECT_DOUBLE_EQ(app.GetSplineTolerance(), 0.005);
  EXPECT_EQ(CSettingsStore().GetValueType(Key("Defaults"), "Spline Tolerance"), SettingsType::String);
}

TEST_F(VelderSettingsTest, AccessorDefaultsAndSections) {
  CVelderSettings app;
  EXPECT_EQ(app.GetMarkerColor(), 0x0000FFu);
  EXPECT_EQ(app.GetFontSelection(), 1);
  EXPECT_EQ(app.GetCharset(), 1);
  EXPECT_EQ(app.GetPaperColor(), 0xFFFFFFu);
  EXPECT_EQ(app.GetPenColor(), 0u);
  EXPECT_EQ(app.GetDefaultDescription(CVelderSettings::kStandardISO), "A4");
  EXPECT_EQ(app.GetDefaultDescription(CVelderSettings::kStandardUS), "C");
  EXPECT_EQ(app.GetDimensionFormat(3), 3);
  EXPECT_EQ(app.GetNcOptions(), 0);
  EXPECT_EQ(app.GetNcPostProcessor(), "");
  EXPECT_EQ(app.GetNcOutputExt(), "");
  EXPECT_EQ(app.GetNcOutputFolder(), app.GetDrawingsFolder());
  EXPECT_EQ(app.GetUserName(), "");
  EXPECT_EQ(app.GetUserCompany(), "");
  // With no stored entry the units follow the locale, so the expected value is worked out on the
  // machine running the test.
  EXPECT_EQ(app.GetDefaultUnits(), CVelderSettings::LocaleIsMetric() ? 0 : 1);

  // These entries are written behind the object's back; the checks below pass only if the
  // accessors read the store on every call.
  CSettingsStore store;
  store.SetDword(Key("Defaults"), "MarkerColor", 0x00FF00);
  store.SetDword(Key("Defaults\\NC"), "Options", 5);
  store.SetString(Key("Defaults\\NC"), "PostProcessor", "Fanuc");
  store.SetString(Key("User"), "Company", "Kowalski Sp. z o.o.");
  store.SetDword(Key("Defaults"), "Units", 1);
  store.SetDword("Software\\Corvane Tessaly\\Common\\Unicode", "Enable", 1);
  EXPECT_EQ(app.GetMarkerColor(), 0x00FF00u);
  EXPECT_EQ(app.GetNcOptions(), 5);
  EXPECT_EQ(app.GetNcPostProcessor(), "Fanuc");
  EXPECT_EQ(app.GetUserCompany(), "Kowalski Sp. z o.o.");
  EXPECT_EQ(app.GetDefaultUnits(), 1);
  EXPECT_EQ(app.GetUnicodeEnable(), 1) << "shared entry under Common";
  // The Unicode entry lies outside the CAD key, so reading it must not leave the profile pointing
  // at Common.
  EXPECT_EQ(app.Profile().GetProfileName(), "CAD") << "the profile is restored";
}

TEST_F(VelderSettingsTest, InstalledSetStandsInForTheBuiltInOne) {
  CVelderSettings mine;
  CVelderSettings* previous = SetVelderSettings(&mine);
  EXPECT_EQ(&VelderSettings(), &mine);
  // The local object must be uninstalled before it goes out of scope, or VelderSettings() would
  // refer to a destroyed object. The check above is non-fatal, so this line runs even if it fails.
  SetVelderSettings(previous);
  EXPECT_NE(&VelderSettings(), &mine);
}

}  // namespace
