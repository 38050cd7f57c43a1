#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gears/GearDesigner.h"
#include "gears/ProfileSpans.h"
#include "gearsdoc/GearDxf.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"

using namespace zovor;
namespace fs = std::filesystem;

namespace {

struct Group {
  int code;
  std::string value;
};

std::vector<Group> ReadGroups(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<Group> groups;
  std::string code, value;
  // Lines end with CR LF.
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    groups.push_back({std::stoi(code), value});
  }
  return groups;
}

// How often each (code, value) pair occurs.
int Count(const std::vector<Group>& g, int code, const std::string& value) {
  int n = 0;
  for (const Group& x : g) n += (x.code == code && x.value == value) ? 1 : 0;
  return n;
}

// The values of the first entity of a kind, by group code.
std::map<int, std::string> FirstEntity(const std::vector<Group>& g, const std::string& kind, int skip = 0) {
  std::map<int, std::string> values;
  for (size_t i = 0; i < g.size(); ++i) {
    if (g[i].code != 0 || g[i].value != kind || skip-- > 0) continue;
    for (size_t j = i + 1; j < g.size() && g[j].code != 0; ++j) values[g[j].code] = g[j].value;
    break;
  }
  return values;
}

class GearDxfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGearEngineClasses();
    SetGearsShell(&shell);
    dir = fs::temp_directory_path() / ("geardxf-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    SetGearsShell(nullptr);
    fs::remove_all(dir);
  }

  static void Design(CGearsDoc& doc, int gearType, int units, int teeth = 12) {
    doc.m_Units = units;
    doc.m_Designer.SetDefaults(1);
    doc.m_Designer.m_GearType = gearType;
    doc.m_Designer.m_Teeth = teeth;
    doc.m_Designer.ApplyPitchRelations(kGivenModule | kGivenTeeth);
    ASSERT_TRUE(doc.m_Designer.Modify(kModifyNominal, 0, 0).Succeeded());
    doc.ClearProfiles(false);
    ASSERT_TRUE(doc.m_Designer.BuildProfile(doc.m_ProfileList));
    doc.m_HasDesign = 1;
    doc.SetTitle("kolo");
  }

  std::vector<Group> Export(CGearsDoc& doc, const char* name, bool full) {
    CDXFio dxf;
    dxf.m_DateText = "DATE";
    const fs::path path = dir / name;
    dxf.Open(&doc, path.string().c_str());
    EXPECT_TRUE(dxf.WriteFile(full));
    EXPECT_TRUE(doc.m_LineTypes.IsEmpty());  // freed after the export
    return ReadGroups(path);
  }

  struct Shell : CGearsShell {
    std::vector<UINT> errors;
    void ShowError(UINT id, const char*) override { errors.push_back(id); }
  } shell;
  fs::path dir;
};

TEST_F(GearDxfTest, CompleteDrawingLayout) {
  CGearsDoc doc;
  Design(doc, kGearWheel, 1);
  doc.m_DisplayFlags = kShowPitchCircle | kShowBaseCircle | kShowRootAxis | kShowCentreCross;
  const auto g = Export(doc, "gear.dxf", true);
  ASSERT_FALSE(g.empty());
  std::vector<std::string> sections;
  for (size_t i = 0; i + 1 < g.size(); ++i)
    if (g[i].code == 0 && g[i].value == "SECTION") sections.push_back(g[i + 1].value);
  EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "TABLES", "BLOCKS", "ENTITIES"}));
  EXPECT_EQ(g.back().value, "EOF");
  EXPECT_EQ(Count(g, 999, "Original drawing name : kolo"), 1);
  EXPECT_EQ(Count(g, 999, "Exported from Tessaly Gear Designer: DATE"), 1);
  EXPECT_EQ(Count(g, 999, "UNITS::MM"), 1);
  EXPECT_EQ(Count(g, 2, "LAYER"), 1);
  EXPECT_EQ(Count(g, 2, "INVOLUTE"), 1);
  EXPECT_EQ(Count(g, 0, "LTYPE"), 2);
  // The dashed line type: six elements, lengths from a fortieth of the width.
  const auto ltype = FirstEntity(g, "LTYPE");
  EXPECT_EQ(ltype.at(2), "DASHDOTDOT");
  EXPECT_EQ(ltype.at(73), "6");
  const double d = doc.GetExtents(true).Width() / 40.0;
  EXPECT_NEAR(std::stod(ltype.at(40)), 1.0 * d, 1e-6);
  // Two arcs per circle shown, the cross, then one tooth.
  int lines = 0, arcs = 0;
  for (const C3dBase* span : doc.m_ProfileList) (span->Identify() == quadrel::kSpanArc ? arcs : lines)++;
  EXPECT_EQ(Count(g, 0, "ARC"), 4 + arcs);
  EXPECT_EQ(Count(g, 0, "LINE"), 2 + lines);
  const auto cross = FirstEntity(g, "LINE");
  EXPECT_EQ(cross.at(10), "0.000000E+00");  // zero in the exponential form
  EXPECT_EQ(cross.at(62), "6");
  for (const Group& x : g) EXPECT_NE(x.value, "0.0");
}

TEST_F(GearDxfTest, InchAndBlockAndWholeGear) {
  CGearsDoc mm, inch;
  Design(mm, kGearWheel, 1);
  Design(inch, kGearWheel, 2);
  mm.m_DisplayFlags = inch.m_DisplayFlags = 0;
  const auto a = Export(mm, "mm.dxf", true);
  const auto b = Export(inch, "inch.dxf", true);
  EXPECT_EQ(Count(b, 999, "UNITS::INCH"), 1);
  // With no display bits only the teeth are written.
  EXPECT_EQ(Count(a, 0, "LINE") + Count(a, 0, "ARC"), mm.m_ProfileList.GetCount());
  const auto lineMm = FirstEntity(a, "LINE"), lineIn = FirstEntity(b, "LINE");
  for (int code : {10, 20, 11, 21}) {
    SCOPED_TRACE(code);
    EXPECT_NEAR(std::stod(lineIn.at(code)), std::stod(lineMm.at(code)) / 25.4, 2e-6);
  }

  const auto block = Export(mm, "tooth.dxf", false);
  EXPECT_EQ(Count(block, 2, "HEADER"), 0);
  EXPECT_EQ(Count(block, 2, "LAYER"), 0);
  EXPECT_EQ(Count(block, 2, "ENTITIES"), 0);
  EXPECT_EQ(Count(block, 0, "BLOCK"), 1);
  EXPECT_EQ(Count(block, 2, "tooth"), 1);
  EXPECT_EQ(Count(block, 0, "ENDBLK"), 1);

  mm.m_SingleTooth = 0;
  const auto whole = Export(mm, "whole.dxf", true);
  EXPECT_EQ(Count(whole, 0, "LINE") + Count(whole, 0, "ARC"), 12 * mm.m_ProfileList.GetCount());
}

// Rack teeth repeat at one circular pitch, m pi, the width of one tooth's
// profile, whatever thickness the tooth was given: copies twice the pitch
// thickness apart would overlap or leave gaps once the thickness changes.
TEST_F(GearDxfTest, RackCopiesRepeatAtThePitch) {
  CGearsDoc doc;
  Design(doc, kGearRack, 1, 6);
  // One tooth runs from gap centre to gap centre.
  EXPECT_NEAR(doc.m_ProfileList.GetHead()->GetStartPoint().x, -doc.RackPitch() / 2.0, 1e-9);
  EXPECT_NEAR(doc.RackPitch(), kPi * doc.m_Designer.m_Module, 1e-12);

  doc.m_Designer.m_ArcThickness[0] *= 0.8;  // a thinned tooth
  doc.m_SingleTooth = 0;
  doc.m_DisplayFlags = 0;
  const C3dRect one = doc.GetDesignExtents(true), all = doc.GetDesignExtents(false);
  EXPECT_NEAR(all.high.x - one.high.x, 5.5 * doc.RackPitch(), 1e-9);
  const auto g = Export(doc, "rack.dxf", true);
  const int perTooth = static_cast<int>(doc.m_ProfileList.GetCount());
  ASSERT_EQ(Count(g, 0, "LINE") + Count(g, 0, "ARC"), 6 * perTooth);
  // The first line of the second copy is the first line moved by a pitch.
  const int linesPerTooth = Count(g, 0, "LINE") / 6;
  const auto a = FirstEntity(g, "LINE"), b = FirstEntity(g, "LINE", linesPerTooth);
  EXPECT_NEAR(std::stod(b.at(10)) - std::stod(a.at(10)), doc.RackPitch(), 2e-6);
  EXPECT_EQ(b.at(20), a.at(20));
}

TEST_F(GearDxfTest, UnwritablePathIsReported) {
  CGearsDoc doc;
  Design(doc, kGearWheel, 1);
  CDXFio dxf;
  dxf.Open(&doc, (dir / "no-such-folder" / "x.dxf").string().c_str());
  EXPECT_FALSE(dxf.WriteFile(true));
  EXPECT_EQ(shell.errors.size(), 1u);
  EXPECT_TRUE(doc.m_LineTypes.IsEmpty());
}

}  // namespace

namespace {

// The files read back by an outside DXF reader (ezdxf), which also audits
// them: complete and block, millimetres and inches, gear and rack.
TEST_F(GearDxfTest, OutsideReaderAcceptsTheFiles) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-ezdxf is not installed";
  std::string args;
  for (int gearType : {kGearWheel, kGearRack}) {
    for (int units : {1, 2}) {
      for (bool full : {true, false}) {
        CGearsDoc doc;
        Design(doc, gearType, units, 9);
        doc.m_SingleTooth = 0;
        doc.m_DisplayFlags = 0x2F;
        const std::string name = "g" + std::to_string(gearType) + "u" + std::to_string(units) + (full ? "f" : "b") + ".dxf";
        const auto groups = Export(doc, name.c_str(), full);
        args += " " + (dir / name).string() + " " + std::to_string(Count(groups, 0, "LINE") + Count(groups, 0, "ARC"));
      }
    }
  }
  const std::string command = "/usr/bin/python3 " TESSALY_TEST_DATA "/check_dxf.py" + args;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
