// The settings accessors: defaults over an empty store, the values written
// on first read, the parsing and clamping of stored texts, the values
// named by machine type and unit code, and the profile switching.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AppTestSupport.h"
#include "camapp/OmbrixShell.h"
#include "core/CFile.h"

using namespace apptest;

namespace {

class SettingsTest : public AppFixture {};

TEST_F(SettingsTest, EmptyStoreGivesDefaultsAndKeepsOnlyTheTimerIntervals) {
  // Every plain getter over an empty store, with the profile left as it was.
#define SETTING_GET(profile, section, value, kind, def, getter) \
  (void)app.getter();                                           \
  EXPECT_EQ(app.GetProfileName(), CString("CAM")) << #getter;
// Setters expand to nothing, so the list only reads. An entry with both a getter and a setter goes
// through SETTING_GET as well. The macros must exist before the .def is included and are removed
// after it, so that another include can define them differently.
#define SETTING_SET(profile, section, value, kind, setter)
#define SETTING(profile, section, value, kind, def, getter, setter) SETTING_GET(profile, section, value, kind, def, getter)
#include "camapp/OmbrixSettings.def"
#undef SETTING
#undef SETTING_GET
#undef SETTING_SET
  // The store is still empty here, because the getters above write nothing; the check of AllValues
  // at the end depends on that.
  EXPECT_EQ(app.GetImportExtension(), CString("*.xml"));
  EXPECT_EQ(app.GetSetupFileOption(), 113);
  EXPECT_EQ(app.GetKeepCldata(), 2);
  EXPECT_EQ(app.GetSimulatorOptions(), 32);
  EXPECT_DOUBLE_EQ(app.GetToolImageArctol(), 0.05);
  EXPECT_EQ(app.GetScreenFontName(), CString("MS Sans Serif"));
  EXPECT_EQ(app.GetPrinterFontSize(), 16);

  // The number is a machine type for the files and the tool change (1 milling, 2 turning) and a
  // unit code for the descriptors (1 inch, 2 centimetre).
  EXPECT_EQ(app.GetMruPostProcessor(1), CString("None"));
  EXPECT_EQ(app.GetPostProcessorString("Fanuc"), CString("pun"));
  EXPECT_EQ(app.GetToolFile(2), CString("MyToolFile-Turning"));
  EXPECT_EQ(app.GetSetupFile(1), CString("MySetupFile-Milling"));
  EXPECT_EQ(app.GetUnitsDescriptor(1), CString("\""));
  EXPECT_EQ(app.GetDecimalPlaces(0), 3);
  EXPECT_EQ(app.GetFeedPerMinDescriptor(2), CString("cm/min"));
  EXPECT_EQ(app.GetSurfaceSpeedDescriptor(1), CString("ft/min"));
  EXPECT_EQ(app.GetSpindleDescriptor(7), CString("rpm"));
  EXPECT_EQ(app.GetShowCycleLimits(3), 1);
  EXPECT_EQ(app.GetDxfImport(2), 2);
  EXPECT_TRUE(app.GetDxfPolylineFormat());
  EXPECT_EQ(app.GetAutoSave(), 1);
  EXPECT_EQ(app.GetShowTips(), 1);
  double l = 0, r = 0, t = 0, b = 0;
  app.GetMargins(l, r, t, b);
  EXPECT_DOUBLE_EQ(l, 25.4);
  EXPECT_DOUBLE_EQ(b, 12.7);
  C3dPoint first, second;
  double clear = 0, feed = 0;
  app.GetToolChangePositions(2, first, second, clear, feed);
  EXPECT_EQ(first.x, 50.0);
  EXPECT_EQ(second.z, 0.0);
  EXPECT_EQ(clear, 50.0);
  EXPECT_EQ(feed, 3.0);
  CString face;
  // height and justify start at 0, so the 10s checked below can only have come from the getter.
  int kind = -1, justify = 0;
  double width = -1, height = 0;
  BYTE charset = 9;
  app.GetEngraveFont(face, kind, width, height, justify, charset);
  EXPECT_EQ(face, CString("Arial"));
  EXPECT_EQ(height, 10.0);
  EXPECT_EQ(justify, 10);
  LOGFONT font;
  app.GetEditViewFont(font);
  EXPECT_STREQ(font.lfFaceName, "Courier New");
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfOutPrecision, 4);
  EXPECT_EQ(app.GetProfileName(), CString("CAM"));

  // Unlike the getters before, these three store the default they return. They are read last,
  // after everything that must leave the store empty.
  EXPECT_EQ(app.GetSaveInterval(), 5);
  EXPECT_EQ(app.GetWaitKeyInterval(), 5);
  EXPECT_EQ(app.GetFeedrateInterval(), 1);
  // Listed in the order of the three reads above; keep the two in step.
  const std::vector<CString> expected = {
      "Software\\Corvane Tessaly\\CAM\\Settings|Save interval",
      "Software\\Corvane Tessaly\\CAM\\Settings|WaitKey interval",
      "Software\\Corvane Tessaly\\CAM\\Settings|Feedrate interval",
  };
  // Compares the whole store, so a getter that begins to write its default makes this list longer
  // and fails here.
  EXPECT_EQ(AllValues(), expected);
  EXPECT_EQ(StoredInt("CAM", "Settings", "Feedrate interval"), 1u);
}

TEST_F(SettingsTest, MissingValueSentinelIsOverwritten) {
  // 43981 marks a missing value. Although it is really stored, the getter answers the default 5
  // and puts 5 in its place. The 20 beside it is an ordinary value and is kept.
  StoreInt("CAM", "Settings", "Save interval", 43981);
  StoreInt("CAM", "Settings", "WaitKey interval", 20);
  EXPECT_EQ(app.GetSaveInterval(), 5);
  EXPECT_EQ(StoredInt("CAM", "Settings", "Save interval"), 5u);
  EXPECT_EQ(app.GetWaitKeyInterval(), 20);
}

TEST_F(SettingsTest, GettersThatWriteBackLeaveTheValueBehind) {
  EXPECT_EQ(app.GetEnablePlugContourTest(), 0);
  EXPECT_EQ(StoredInt("CAM", "Defaults", "EnablePlugContourTest"), 0u);
  // This setting lives in the Common profile, so the getter has to switch there and back; the last
  // check would show Common if it did not return.
  StoreInt("Common", "Unicode", "Enable", 1);
  EXPECT_EQ(app.GetUnicodeEnable(), 1);
  EXPECT_EQ(app.GetProfileName(), CString("CAM"));
}

// One stored text and what an accessor makes of it.
struct ParseCase {
  const char* profile;
  const char* section;
  const char* value;
  const char* stored;
  // Turns whatever the accessor yields into text, so that numbers, points, fonts and flags can
  // share one table.
  CString (*read)(COmbrixApp&);
  const char* expected;
};

// A thickness may be at most 12. 13 falls to 1, a negative one to 0, and a text without a number
// reads as 0.
CString Thickness(COmbrixApp& a) { return CString::Formatted("%d", a.GetGeometryThickness()); }
// Machine type 1 selects the ToolChange-Milling section used in the table. Clear planes from 0 to
// 1000 are taken; 1000.5 and -1 give the default 50.
CString ClearPlane(COmbrixApp& a) {
  C3dPoint p, q;
  double clear = 0, feed = 0;
  a.GetToolChangePositions(1, p, q, clear, feed);
  return CString::Formatted("%g", clear);
}
// Out of range and unreadable differ: 1001 gives the default 3, while "high" parses as 0, which is
// in range and stays.
CString FeedPlane(COmbrixApp& a) {
  C3dPoint p, q;
  double clear = 0, feed = 0;
  a.GetToolChangePositions(1, p, q, clear, feed);
  return CString::Formatted("%g", feed);
}
// A coordinate missing from the text keeps its own fallback: "1.5, -2" gives z = 150, and an empty
// text gives 0 0 150.
CString FirstPoint(COmbrixApp& a) {
  C3dPoint p, q;
  double clear = 0, feed = 0;
  a.GetToolChangePositions(1, p, q, clear, feed);
  return CString::Formatted("%g %g %g", p.x, p.y, p.z);
}
// 1 means expand. Letter case does not matter, and a text need not say expand to count as such:
// "Apple" reads as 1 too.
CString Polyline(COmbrixApp& a) { return a.GetDxfPolylineFormat() ? "1" : "0"; }
// Prints the six fields in their stored order. A text with only four fields is dropped as a whole
// for the default font, not filled up. Charset 238 is kept, whereas 123 becomes 0.
CString Font(COmbrixApp& a) {
  CString face;
  int kind = 0, justify = 0;
  double width = 0, height = 0;
  BYTE charset = 0;
  a.GetEngraveFont(face, kind, width, height, justify, charset);
  return CString::Formatted("%d %s %g %g %d %d", kind, face.GetString(), width, height, justify, charset);
}
// flag starts as true, so the 0 in the failing rows shows that the getter clears it. Blanks around
// the fields are trimmed; an extension that is only a blank makes the call fail and leaves both
// texts empty. A flag of -2 reads as false.
CString Plugin(COmbrixApp& a) {
  CString program, extension;
  bool flag = true;
  const bool ok = a.GetPostProcessorPlugin("Fanuc", program, extension, flag);
  return CString::Formatted("%d [%s] [%s] %d", ok, program.GetString(), extension.GetString(), flag);
}
CString SimPlugin(COmbrixApp& a) {
  CString program, extension;
  bool flag = false;
  const bool ok = a.GetSimulatorPostProcessorPlugin("Fanuc", program, extension, flag);
  return CString::Formatted("%d [%s] [%s] %d", ok, program.GetString(), extension.GetString(), flag);
}
CString MruWire(COmbrixApp& a) { return a.GetMruPostProcessor(3); }
// Type 7 has no entry of its own and falls back to MRU_Mill, here in the Tovex profile.
CString MruOther(COmbrixApp& a) { return a.GetSimulatorMruPostProcessor(7); }
// Wire has its own recent post-processor but shares the tool file of milling.
CString ToolFileWire(COmbrixApp& a) { return a.GetToolFile(3); }
CString Margins(COmbrixApp& a) {
  double l = 0, r = 0, t = 0, b = 0;
  a.GetMargins(l, r, t, b);
  return CString::Formatted("%g %g %g %g", l, r, t, b);
}
// An empty stored text counts as missing and gives the default 1.
CString CycleLimits2(COmbrixApp& a) { return CString::Formatted("%d", a.GetShowCycleLimits(2)); }
// Only the leading number counts: "0.125mm" reads as 0.125.
CString Arctol(COmbrixApp& a) { return CString::Formatted("%g", a.GetToolImageArctol()); }

class ParseTest : public AppFixture, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, StoredTextReadsAsExpected) {
  const ParseCase& c = GetParam();
  // Each row runs on its own fixture, so this is the single value set for it and everything else
  // the accessor reads falls back to defaults.
  Store(c.profile, c.section, c.value, c.stored);
  EXPECT_EQ(c.read(app), CString(c.expected)) << c.value << " = " << c.stored;
  EXPECT_EQ(app.GetProfileName(), CString("CAM"));
}

// The profile column is where the value is stored, not the active one: the CAD and Tovex rows
// check as well that the accessor switches over and returns to CAM.
const ParseCase kParseCases[] = {
    {"CAM", "Rulers", "Geometry Thickness", "-3", Thickness, "0"},
    {"CAM", "Rulers", "Geometry Thickness", "13", Thickness, "1"},
    {"CAM", "Rulers", "Geometry Thickness", "12", Thickness, "12"},
    {"CAM", "Rulers", "Geometry Thickness", "wide", Thickness, "0"},
    {"CAM", "ToolChange-Milling", "ClearPlane", "1000", ClearPlane, "1000"},
    {"CAM", "ToolChange-Milling", "ClearPlane", "1000.5", ClearPlane, "50"},
    {"CAM", "ToolChange-Milling", "ClearPlane", "-1", ClearPlane, "50"},
    {"CAM", "ToolChange-Milling", "FeedPlane", "1001", FeedPlane, "3"},
    {"CAM", "ToolChange-Milling", "FeedPlane", "high", FeedPlane, "0"},
    {"CAM", "ToolChange-Milling", "Toolchange", "1.5, -2", FirstPoint, "1.5 -2 150"},
    {"CAM", "ToolChange-Milling", "Toolchange", "", FirstPoint, "0 0 150"},
    {"CAD", "Settings", "DXF Polyline Format", "expand", Polyline, "1"},
    {"CAD", "Settings", "DXF Polyline Format", "EXPAND", Polyline, "1"},
    {"CAD", "Settings", "DXF Polyline Format", "Preserve", Polyline, "0"},
    {"CAD", "Settings", "DXF Polyline Format", "Apple", Polyline, "1"},
    {"CAD", "Defaults", "EngraveFont", "1,Courier New,2.5,8.25,4,238", Font, "1 Courier New 2.5 8.25 4 238"},
    {"CAD", "Defaults", "EngraveFont", "0,Arial,0.0,10.0,10,123", Font, "0 Arial 0 10 10 0"},
    {"CAD", "Defaults", "EngraveFont", "0,Arial,1.1,10.0,10,0", Font, "0 Arial 1.1 10 10 0"},
    {"CAD", "Defaults", "EngraveFont", "2,Simplex,3.0,7.0", Font, "0 Arial 0 10 10 0"},
    {"CAM", "PostProcessor\\Plugin", "Fanuc", " post.exe | nc |1||", Plugin, "1 [post.exe] [nc] 1"},
    {"CAM", "PostProcessor\\Plugin", "Fanuc", "post.exe|nc|-2||", Plugin, "1 [post.exe] [nc] 0"},
    {"CAM", "PostProcessor\\Plugin", "Fanuc", "post.exe| |1||", Plugin, "0 [] [] 0"},
    {"CAM", "PostProcessor\\Plugin", "Fanuc", "post.exe", Plugin, "0 [] [] 0"},
    {"Tovex", "PostProcessor\\Plugin", "Fanuc", "sim|cl|0||", SimPlugin, "1 [sim] [cl] 0"},
    {"CAM", "PostProcessor", "MRU_Wire", "Agie", MruWire, "Agie"},
    {"Tovex", "PostProcessor", "MRU_Mill", "Heid", MruOther, "Heid"},
    {"CAM", "Defaults", "ToolFile Mill", "Mills", ToolFileWire, "Mills"},
    {"CAM", "Defaults", "ShowCycleLimits", "", CycleLimits2, "1"},
    {"Tovex", "Tool Image", "Arctol", "0.125mm", Arctol, "0.125"},
};
INSTANTIATE_TEST_SUITE_P(Table, ParseTest, ::testing::ValuesIn(kParseCases));

TEST_F(SettingsTest, IntegerRules) {
  // Mask 3 is met only by word 3. Testing for any common bit would answer 1 for words 1 and 2 as
  // well.
  const struct {
    DWORD word;
    int mask2;
    int mask3;
  } limits[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}};
  for (const auto& c : limits) {
    StoreInt("CAM", "Defaults", "ShowCycleLimits", c.word);
    EXPECT_EQ(app.GetShowCycleLimits(2), c.mask2) << c.word;
    EXPECT_EQ(app.GetShowCycleLimits(3), c.mask3) << c.word;
  }

  // Margins are stored as whole hundredths: 1000 reads as 10 and 5 as 0.05. Right and bottom are
  // missing and stay at 12.7.
  StoreInt("CAM", "Margins", "Left", 1000);
  StoreInt("CAM", "Margins", "Top", 5);
  EXPECT_EQ(Margins(app), CString("10 12.7 0.05 12.7"));
  // Writing rounds to the nearest hundredth, halves away from zero: 12.345 is stored as 1235,
  // -0.005 as -1 and 0.004 as 0. The -1 sits in an unsigned DWORD, hence the cast below.
  app.SetMargins(12.345, -0.005, 0.004, 1.0);
  EXPECT_EQ(StoredInt("CAM", "Margins", "Left"), 1235u);
  EXPECT_EQ(StoredInt("CAM", "Margins", "Right"), static_cast<DWORD>(-1));
  EXPECT_EQ(StoredInt("CAM", "Margins", "Top"), 0u);

  // Only the low 16 bits are the language; the upper half 0x1234 is cut off.
  StoreInt("Common", "App Data", "LanguageID", 0x12340415);
  EXPECT_EQ(app.GetLanguageId(), 0x0415);
}

TEST_F(SettingsTest, WritersUseTheStoredForms) {
  // Type 2 writes to the turning section, where the first point is called RearTurret. Numbers are
  // stored as text with six decimals.
  app.SetToolChangePositions(2, C3dPoint(1, 2.5, -3), C3dPoint(0, 0, 0), 40.0, 2.0);
  EXPECT_EQ(Stored("CAM", "ToolChange-Turning", "RearTurret"), CString("1.000000, 2.500000, -3.000000"));
  EXPECT_EQ(Stored("CAM", "ToolChange-Turning", "ClearPlane"), CString("40.000000"));
  app.SetGlobalFeedScale(0.5);
  EXPECT_EQ(Stored("CAM", "Defaults", "GblFeedScale"), CString("0.500000"));
  // The flag is stored as 1 and the text closes with two bars, the form that the plugin rows of
  // the parse table read back.
  app.SetPostProcessorPlugin("Fanuc", "post.exe", "nc", true);
  EXPECT_EQ(Stored("CAM", "PostProcessor\\Plugin", "Fanuc"), CString("post.exe|nc|1||"));
  // Only the file name is stored; the folder is dropped.
  app.SetPortConfig("/home/u/ports/Com1.cfg");
  EXPECT_EQ(Stored("CAM", "Defaults", "PortConfig"), CString("Com1.cfg"));
  app.SetGeometryThickness(4);
  EXPECT_EQ(Stored("CAM", "Rulers", "Geometry Thickness"), CString("4"));
  app.SetDxfPolylineFormat(false);
  EXPECT_EQ(Stored("CAD", "Settings", "DXF Polyline Format"), CString("Preserve"));
  // The font is one text, so changing the charset rewrites all six fields. The other five come
  // from the defaults, as nothing was stored before.
  app.SetEngraveFontCharset(238);
  EXPECT_EQ(Stored("CAD", "Defaults", "EngraveFont"), CString("0,Arial,0.000000,10.000000,10,238"));

  // A malformed font is mended in the store on the next read.
  Store("CAD", "Defaults", "EngraveFont", "1,Simplex,2,3");
  // Reading is enough to mend it: with four fields, the kind 1 and the face Simplex are given up
  // too, and the full default text replaces them.
  EXPECT_EQ(app.GetEngraveFontCharset(), 0);
  EXPECT_EQ(Stored("CAD", "Defaults", "EngraveFont"), CString("0,Arial,0.000000,10.000000,10,0"));
  EXPECT_EQ(app.GetProfileName(), CString("CAM"));
}

TEST_F(SettingsTest, NcFileExtensionJoinsTheCommunicationsList) {
  // A missing list becomes just the new extension, and an existing one gets it appended after a
  // bar. "pun|nc1" stays as it is, since "nc" already occurs within it.
  const struct {
    const char* list;  // null: missing
    const char* expected;
  } cases[] = {{nullptr, "nc"}, {"pun|tap", "pun|tap|nc"}, {"pun|nc1", "pun|nc1"}};
  for (const auto& c : cases) {
    // The store is shared by all rounds, so the null case deletes the value instead of relying on
    // being first.
    if (c.list)
      Store("LNVR", "CNC File", "Extension", c.list);
    else
      store.DeleteValue(Key("LNVR", "CNC File").GetString(), "Extension");
    EXPECT_TRUE(app.SetNcFileExtension("Fanuc", "nc"));
    EXPECT_EQ(Stored("LNVR", "CNC File", "Extension"), CString(c.expected));
  }
  // The same call also records the extension for the post-processor itself, in place of the
  // default "pun".
  EXPECT_EQ(app.GetPostProcessorString("Fanuc"), CString("nc"));
  EXPECT_EQ(app.GetProfileName(), CString("CAM"));
}

TEST_F(SettingsTest, HiddenProgramHasNoTimersOrTips) {
  // All four switches are stored as on, so a sum of 0 can only come from the hidden window state,
  // and a sum of 4 means that each one answers 1.
  for (const char* entry : {"AutoSave", "WaitKey", "Feedrate"}) StoreInt("CAM", "Settings", entry, 1);
  StoreInt("CAM", "Defaults", "ShowTips", 1);
  app.m_nCmdShow = CWinApp::kShowHidden;
  EXPECT_EQ(app.GetAutoSave() + app.GetWaitKey() + app.GetFeedrate() + app.GetShowTips(), 0);
  // The stored switches survived the hidden reads: showing the window is enough to bring them
  // back.
  app.m_nCmdShow = CWinApp::kShowNormal;
  EXPECT_EQ(app.GetAutoSave() + app.GetWaitKey() + app.GetFeedrate() + app.GetShowTips(), 4);
}

TEST_F(SettingsTest, DefaultUnitsFollowTheLocaleMeasurement) {
  const char* saved[3] = {};
  const char* names[3] = {"LC_ALL", "LC_MEASUREMENT", "LANG"};
  // Copies of the texts, because a pointer from getenv may become invalid once the environment
  // changes. saved is used afterwards only to tell whether a variable was set at all.
  CString keep[3];
  // All three are cleared first. LC_ALL takes precedence over LC_MEASUREMENT and would hide the
  // values set below.
  for (int i = 0; i < 3; ++i) {
    saved[i] = std::getenv(names[i]);
    if (saved[i]) keep[i] = saved[i];
    ::unsetenv(names[i]);
  }
  ::setenv("LC_MEASUREMENT", "en_US.UTF-8", 1);
  EXPECT_EQ(app.GetDefaultUnits(), 1);
  // With no setting of its own stored, the DXF input unit follows the same locale.
  EXPECT_EQ(app.GetDxfInputUnits(), 1);
  ::setenv("LC_MEASUREMENT", "pl_PL.UTF-8", 1);
  EXPECT_EQ(app.GetDefaultUnits(), 0);
  // A stored unit wins over the locale, which still says metric at this point.
  StoreInt("CAM", "Defaults", "Units", 1);
  EXPECT_EQ(app.GetDefaultUnits(), 1);
  // Puts the environment back for later tests. The checks above are EXPECT and not ASSERT, so a
  // failed one does not leave the test before this loop.
  for (int i = 0; i < 3; ++i) {
    if (saved[i])
      ::setenv(names[i], keep[i], 1);
    else
      ::unsetenv(names[i]);
  }
}

TEST_F(SettingsTest, PenWidthDefaultFollowsTheScreen) {
  CHeadlessOmbrixShell shell;
  // The shell is a local object, so the previous one must be put back before the test ends or the
  // program would keep a pointer to a destroyed shell.
  COmbrixShell* previous = SetOmbrixShell(&shell);
  // No thickness is stored, so the work area decides: a bottom of 600 gives 2 and 640 gives 1.
  shell.m_workAreaBottom = 600;
  EXPECT_EQ(app.GetGeometryThickness(), 2);
  shell.m_workAreaBottom = 640;
  EXPECT_EQ(app.GetGeometryThickness(), 1);
  SetOmbrixShell(previous);
}

TEST_F(SettingsTest, FoldersFallBackAndFollowFiles) {
  const CString drawing = folder.Child("part.dra");
  { CFile file(drawing, CFile::modeCreate | CFile::modeWrite); }
  // The stored path names an existing file, not a folder; the getter answers the folder that holds
  // it. The file is created beforehand for that reason.
  Store("CAD", "Folders", "CNC Programs", drawing);
  EXPECT_EQ(app.GetProgramsFolder(), folder.GetPath());
  // The import folder has no entry here and falls back to the programs folder.
  EXPECT_EQ(app.GetImportFolder(), folder.GetPath());
  app.SetProgramsFolder(drawing);
  EXPECT_EQ(Stored("CAD", "Folders", "CNC Programs"), folder.GetPath());
  // The setter shortens a path only if it names an existing file, as above; one that does not
  // exist is stored unchanged.
  app.SetProgramsFolder("/no/such/folder");
  EXPECT_EQ(Stored("CAD", "Folders", "CNC Programs"), CString("/no/such/folder"));

  // The path passed below leaves out the leading "Software", and its last part, Fonts, is the
  // value's name rather than a key. The file name is simply joined on: a.strk is never created.
  Store("Velder", "Folders", "Fonts", folder.GetPath());
  EXPECT_EQ(COmbrixApp::GetRegistryFolderPath("Corvane Tessaly\\Velder\\Folders\\Fonts", "a.strk"),
            folder.Child("a.strk"));
  EXPECT_TRUE(COmbrixApp::GetRegistryFolderPath("Corvane Tessaly\\Velder\\Folders\\None", "a").IsEmpty());
  EXPECT_TRUE(COmbrixApp::GetRegistryFolderPath("Nothing", "a").IsEmpty());
}

}  // namespace
