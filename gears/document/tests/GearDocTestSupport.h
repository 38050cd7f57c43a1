// Test support: a solved design with its profile, a shell that records what
// the document shows and asks, and a scratch folder per test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gears/GearDesigner.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"

namespace geartest {

// A solved gear (or rack) of module 1 with its profile built.
inline void SolvedDesign(zovor::CGearsDoc& doc, int gearType, int teeth) {
  doc.m_Designer.SetDefaults(1);
  doc.m_Designer.m_GearType = gearType;
  doc.m_Designer.m_Teeth = teeth;
  doc.m_Designer.ApplyPitchRelations(zovor::kGivenModule | zovor::kGivenTeeth);
  ASSERT_TRUE(doc.m_Designer.Modify(zovor::kModifyNominal, 0, 0).Succeeded());
  doc.ClearProfiles(false);
  ASSERT_TRUE(doc.m_Designer.BuildProfile(doc.m_ProfileList));
  doc.m_HasDesign = 1;
  doc.SetTitle("kolo");
}

struct RecordingShell : zovor::CGearsShell {
  std::vector<UINT> errors;
  std::vector<std::string> infos;
  int thickness = 3;
  bool lineTypes = true;
  bool radius = false;
  bool acceptProperties = false;
  zovor::GearProperties shown;
  CString newNote;
  int framesShown = 0;
  void ShowError(UINT id, const char*) override { errors.push_back(id); }
  void ShowInfo(const char* text) override { infos.emplace_back(text); }
  int GeometryThickness() const override { return thickness; }
  bool UseVelderLineTypes() const override { return lineTypes; }
  bool UseRadius() const override { return radius; }
  CString VersionText() const override { return "14"; }
  bool EditProperties(zovor::GearProperties& p) override {
    shown = p;
    p.note = newNote;
    return acceptProperties;
  }
  void ShowViewFrames(zovor::CGearsDoc&) override { ++framesShown; }
};

// Installs the recording shell and a scratch folder for one test.
class GearDocFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    zovor::RegisterGearEngineClasses();
    zovor::SetGearsShell(&shell);
    dir = std::filesystem::temp_directory_path() /
          ("gearout-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    zovor::SetGearsShell(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::string Path(const char* name) const { return (dir / name).string(); }

  RecordingShell shell;
  std::filesystem::path dir;
};

}  // namespace geartest
