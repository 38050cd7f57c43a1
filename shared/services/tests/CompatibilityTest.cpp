// Compatibility marks: the "~RUNASADMIN" values written per program (and
// per optional program present) into the current user's settings, removal
// from both roots that leaves other values alone, the version threshold,
// and the 64-bit question.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "core/Settings.h"
#include "services/Compatibility.h"
#include "services/Cv32Exports.h"

namespace {

// Each test gets its own settings folder and program folder. Both settings roots are read and
// written with the redirection in place, and TearDown lifts it before the member folders are
// deleted.
class CompatibilityTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSettingsFolder(m_settings.Path().c_str()); }
  void TearDown() override { SetSettingsFolder(nullptr); }

  // Lists the value names under the layers key whose data is exactly "~RUNASADMIN", in the order
  // EnumValues gives them; the first test indexes into that order.
  static std::vector<CString> Marks(SettingsRoot root) {
    CSettingsStore store(root);
    std::vector<CString> marked;
    for (const CString& name : store.EnumValues(CCompatability::kLayersKey)) {
      CString value;
      if (store.GetString(CCompatability::kLayersKey, name.str(), value) && value == "~RUNASADMIN")
        marked.push_back(name);
    }
    return marked;
  }

  CTestFolder m_settings;
  CTestFolder m_root;  // <root>/suite/bin holds the programs
  // Must stay declared after m_root, whose path it uses; being destroyed first, it also restores
  // the variable before the folder goes.
  CScopedEnv m_install{"TESSALY_INSTALL_DIR", m_root / "suite/bin"};
};

TEST_F(CompatibilityTest, SettingMarksEveryProgramAndThePresentOptionalOnes) {
  m_root.Write("suite/bin/Ombrix.exe", "");
  m_root.Write("Simulator/Kestrova.exe", "");
  EXPECT_TRUE(Cv32_Compatibility_Win10(0, TRUE));

  const std::vector<CString> marked = Marks(SettingsRoot::CurrentUser);
  // Ten fixed programs plus the one optional program present, Kestrova.exe; creating Ombrix.exe
  // adds no eleventh fixed entry.
  ASSERT_EQ(marked.size(), 11u);
  EXPECT_EQ(marked[0], CString(m_root / "suite/bin/Velder.exe"));  // need not exist
  EXPECT_EQ(marked[9], CString(m_root / "suite/bin/Glyphery.exe"));
  EXPECT_EQ(marked[10], CString(m_root / "Simulator/Kestrova.exe"));
  EXPECT_TRUE(Marks(SettingsRoot::LocalMachine).empty());
}

TEST_F(CompatibilityTest, AnOlderSystemChangesNothing) {
  // The second argument is the system version: 2 does not even create the key, 3 is the first to
  // write the ten marks.
  CCompatability().Win10(TRUE, 2);
  EXPECT_FALSE(CSettingsStore().KeyExists(CCompatability::kLayersKey));
  CCompatability().Win10(TRUE, 3);
  EXPECT_EQ(Marks(SettingsRoot::CurrentUser).size(), 10u);
}

TEST_F(CompatibilityTest, RemovingClearsBothRootsAndKeepsOtherValues) {
  ASSERT_TRUE(Cv32_Compatibility_Win10(0, TRUE));
  CSettingsStore machine(SettingsRoot::LocalMachine);
  // Written by hand because setting the marks fills only the current user's root, so removal would
  // otherwise have nothing to clear here.
  ASSERT_TRUE(machine.SetString(CCompatability::kLayersKey, CCompatability::ProgramPath(1).str(), "~RUNASADMIN"));
  for (SettingsRoot root : {SettingsRoot::CurrentUser, SettingsRoot::LocalMachine})
    ASSERT_TRUE(CSettingsStore(root).SetString(CCompatability::kLayersKey, "/usr/bin/other", "~RUNASADMIN"));

  DeleteRegistryAppCompatFlags(FALSE);
  // Ten program marks plus /usr/bin/other: a call with FALSE leaves the user's marks in place.
  EXPECT_EQ(Marks(SettingsRoot::CurrentUser).size(), 11u);

  EXPECT_TRUE(Cv32_Compatibility_Win10(0, FALSE));
  for (SettingsRoot root : {SettingsRoot::CurrentUser, SettingsRoot::LocalMachine}) {
    const std::vector<CString> left = Marks(root);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], "/usr/bin/other");
  }
}

TEST_F(CompatibilityTest, NeverA32BitProcessOnA64BitSystem) { EXPECT_FALSE(Cv32_IsWow64(0)); }

}  // namespace
