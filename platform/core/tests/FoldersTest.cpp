// Checks the folder services: Windows-style paths made native, per-component
// resolution without regard to case, and the application-data, install and
// XDG folders with their environment overrides.
#include "core/Folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "core/TempFile.h"

namespace {

// Sets an environment variable for a scope and restores the old value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
      m_had = true;
      m_old = old;
    }
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_had) {
      ::setenv(m_name, m_old.c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }

 private:
  const char* m_name;
  bool m_had = false;
  std::string m_old;
};

void Touch(const CString& path) { std::ofstream(path.c_str()) << "x"; }

}  // namespace

TEST(Folders, NativeAndJoinedPaths) {
  struct Case {
    const char* in;
    const char* native;
  } cases[] = {
      {"Autorun\\Start.INI", "Autorun/Start.INI"},
      {"\\\\server\\\\share\\", "/server/share"},
      {"a//b/", "a/b"},
      {"/", "/"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(folders::ToNativePath(c.in), c.native) << c.in;
  EXPECT_EQ(folders::JoinPath("/data", "Fonts"), "/data/Fonts");
  EXPECT_EQ(folders::JoinPath("/data/", "\\Fonts"), "/data/Fonts");
  EXPECT_EQ(folders::JoinPath("", "Fonts"), "Fonts");
}

TEST(Folders, ResolvesEachComponentWithoutCase) {
  CTempFolder root("folders_test");
  const std::string r = root.GetPath().str();
  ASSERT_TRUE(folders::CreateFolderPath((r + "/Help/PostProcessors").c_str()));
  ASSERT_EQ(::mkdir((r + "/Help/postprocessors").c_str(), 0700), 0);
  Touch(root.Child("Help/Quickaid.CHM"));

  struct Case {
    std::string in;
    std::string expected;
  } cases[] = {
      {r + "\\help\\QUICKAID.chm", r + "/Help/Quickaid.CHM"},
      // An exact match wins over another spelling.
      {r + "/Help/postprocessors", r + "/Help/postprocessors"},
      // Without an exact match the first in name order is taken.
      {r + "/HELP/POSTPROCESSORS", r + "/Help/PostProcessors"},
      // From the first missing component on, the rest stays as given.
      {r + "/help/New Folder/Part.cnc", r + "/Help/New Folder/Part.cnc"},
      {r + "/help/../Help/quickaid.chm", r + "/Help/../Help/Quickaid.CHM"},
  };
  for (const auto& c : cases) EXPECT_EQ(folders::ResolvePath(c.in), c.expected) << c.in;
  EXPECT_EQ(folders::PathKind((r + "/HELP").c_str()), 2);
  EXPECT_EQ(folders::PathKind((r + "\\help\\quickaid.chm").c_str()), 3);
  EXPECT_EQ(folders::PathKind((r + "/nothing").c_str()), 0);
}

TEST(Folders, ApplicationDataFolders) {
  CTempFolder root("folders_test");
  ScopedEnv data("TESSALY_DATA_DIR", root.GetPath().c_str());
  EXPECT_EQ(folders::AppDataRoot(), root.GetPath());
  ASSERT_TRUE(folders::CreateUserFolders());
  EXPECT_EQ(folders::GetUserFolder(folders::UserFolder::PostProcessors), root.Child("PostProcessors"));
  // The Windows spellings of the folder names find the same folders.
  EXPECT_EQ(folders::AppDataFolder("Postprocessors"), root.Child("PostProcessors"));
  EXPECT_EQ(folders::AppDataFolder("autorun"), root.Child("Autorun"));
  EXPECT_EQ(folders::AppDataFolder(""), root.GetPath());
  struct stat st {};
  ASSERT_EQ(::stat(root.Child("Fonts").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Folders, XdgFoldersAndInstallFolder) {
  {
    ScopedEnv home("HOME", "/home/operator");
    ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
    ScopedEnv dataHome("XDG_DATA_HOME", "/srv/data");
    ScopedEnv appData("TESSALY_DATA_DIR", nullptr);
    ScopedEnv dirs("XDG_CONFIG_DIRS", "/opt/etc:/etc/xdg");
    EXPECT_EQ(folders::ConfigHome(), "/home/operator/.config");
    EXPECT_EQ(folders::DataHome(), "/srv/data");
    EXPECT_EQ(folders::AppDataRoot(), "/srv/data/tessaly");
    EXPECT_EQ(folders::SystemConfigFolder(), "/opt/etc");
  }
  CTempFolder install("folders_test");
  Touch(install.Child("Velder.exe"));
  {
    ScopedEnv dir("TESSALY_INSTALL_DIR", install.GetPath().c_str());
    EXPECT_EQ(folders::InstallFolder(), install.GetPath());
    EXPECT_EQ(folders::ProgramFile("velder.EXE"), install.Child("Velder.exe"));
  }
  // Without the override it is the folder of the running test program.
  ScopedEnv dir("TESSALY_INSTALL_DIR", nullptr);
  EXPECT_EQ(folders::PathKind(folders::JoinPath(folders::InstallFolder().str(), "core_tests").c_str()), 3);
}
