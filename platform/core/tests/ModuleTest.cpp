// Checks the plug-in loader: names mapped to ".so" files without regard to
// case, the refusals that keep code from untrusted places out (and leave
// nothing loaded), counted loading and freeing, exports found only in the
// module itself, and the module's string table standing in front of the
// program's while its scope is active, also when an export throws.
#include "core/Module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/StringTable.h"

namespace {

namespace fs = std::filesystem;

const char kProgramText[] = "Program text";
const char kModuleText[] = "Kerfline1 needs a newer host";

std::string BuiltModule(const char* file) { return std::string(TESSALY_TEST_MODULE_DIR) + "/" + file; }

// Whether the process has the file mapped (asking does not load it).
bool IsMapped(const std::string& path) {
  void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!h) return false;
  ::dlclose(h);
  return true;
}

class ModuleLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TEST_TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/modulesXXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    // A private folder whatever the umask, so that the checks pass.
    m_folder = m_root + "/private";
    ASSERT_TRUE(fs::create_directory(m_folder));
    ::chmod(m_folder.c_str(), 0700);
    Install("Kerfline1.so", "Kerfline1.so");
  }
  void TearDown() override { fs::remove_all(m_root); }

  std::string Install(const char* built, const char* as, const std::string& folder = {}, mode_t mode = 0644) {
    const std::string to = (folder.empty() ? m_folder : folder) + "/" + as;
    fs::copy_file(BuiltModule(built), to, fs::copy_options::overwrite_existing);
    ::chmod(to.c_str(), mode);
    return to;
  }
  // A folder anybody may write to.
  std::string OpenFolder() {
    const std::string open = m_root + "/open";
    fs::create_directories(open);
    ::chmod(open.c_str(), 0777);
    return open;
  }

  std::string m_root;
  std::string m_folder;
};

TEST_F(ModuleLoader, MapsNamesToSharedObjectsWithoutCase) {
  struct Case {
    const char* folder;
    const char* name;
    std::string expected;
  };
  const std::string f = m_folder;
  const Case cases[] = {
      {f.c_str(), "Kerfline1.dll", f + "/Kerfline1.so"},
      {f.c_str(), "KERFLINE1.DLL", f + "/Kerfline1.so"},
      {f.c_str(), "Kerfline1", f + "/Kerfline1.so"},
      {f.c_str(), "dxfimport.DLL", f + "/dxfimport.so"},  // not installed: the name as mapped
      {f.c_str(), "Kerf.line.dll", f + "/Kerf.line.so"},
      {f.c_str(), "sub/Kerfline1.dll", ""},
      {f.c_str(), "..", ""},
      {"relative/folder", "Kerfline1.dll", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AfxModuleFilePath(c.folder, c.name).str(), c.expected) << c.name;
}

TEST_F(ModuleLoader, FindsModuleFilesByPatternWithoutCase) {
  for (const char* file : {"dxfimport.so", "DwgImport.SO", "import.so", ".hiddenimport.so", "other.so",
                           "xImport.dll", "notes.txt"})
    std::ofstream(m_folder + "/" + file) << "x";
  std::vector<std::string> found;
  for (const CString& name : AfxFindModuleFiles(m_folder.c_str(), "*import.DLL")) found.push_back(name.str());
  EXPECT_EQ(found, (std::vector<std::string>{"DwgImport.SO", "dxfimport.so", "import.so"}));
  EXPECT_TRUE(AfxFindModuleFiles(m_folder.c_str(), "../*import.DLL").empty());
  EXPECT_TRUE(AfxFindModuleFiles("relative", "*import.DLL").empty());
  EXPECT_TRUE(AfxFindModuleFiles((m_folder + "/missing").c_str(), "*import.DLL").empty());
}

TEST_F(ModuleLoader, LoadsByAnyCaseAndFindsOnlyItsOwnExports) {
  HMODULE h = AfxLoadLibrary(m_folder.c_str(), "kERFLINE1.dll");
  ASSERT_NE(h, nullptr) << AfxGetLastLibraryError().str();
  auto entry = reinterpret_cast<int (*)()>(GetProcAddress(h, "Kerfline1"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(), 17);

  // A missing export, and symbols of what the module links (the core, the C
  // library), are not the module's exports.
  for (const char* name : {"Create", "printf", "_Z13LoadResStringj", "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(GetProcAddress(h, name), nullptr) << (name ? name : "null");
  }
  EXPECT_NE(AfxGetLastLibraryError().Find("no export named"), -1) << AfxGetLastLibraryError().str();
  EXPECT_TRUE(AfxFreeLibrary(h));
}

TEST_F(ModuleLoader, CountsUsersPerFile) {
  const std::string file = m_folder + "/Kerfline1.so";
  HMODULE first = AfxLoadLibrary(m_folder.c_str(), "Kerfline1.dll");
  HMODULE second = AfxLoadLibrary(m_folder.c_str(), "KERFLINE1.DLL");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);

  EXPECT_TRUE(AfxFreeLibrary(first));
  EXPECT_TRUE(IsMapped(file));
  EXPECT_NE(GetProcAddress(second, "Kerfline1"), nullptr);

  EXPECT_TRUE(AfxFreeLibrary(second));
  EXPECT_FALSE(IsMapped(file));

  // A second free, a freed or invented handle: an error, nothing else.
  EXPECT_FALSE(AfxFreeLibrary(first));
  EXPECT_NE(AfxGetLastLibraryError().Find("not valid"), -1);
  EXPECT_EQ(GetProcAddress(first, "Kerfline1"), nullptr);
  EXPECT_EQ(AfxGetModule(first), nullptr);
  EXPECT_FALSE(AfxFreeLibrary(nullptr));
  EXPECT_FALSE(AfxFreeLibrary(reinterpret_cast<HMODULE>(uintptr_t{0x7777})));

  // Loaded again, the file gets a new handle: the old one stays dead.
  HMODULE again = AfxLoadLibrary(m_folder.c_str(), "Kerfline1.dll");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_FALSE(AfxFreeLibrary(first));
  EXPECT_TRUE(AfxFreeLibrary(again));
}

TEST_F(ModuleLoader, RefusesWhatTheUserDidNotInstall) {
  struct Case {
    const char* what;
    std::function<std::string()> setUp;  // gives the folder
    const char* name;
    const char* reason;  // part of the error text
  };
  const std::string f = m_folder;
  const Case cases[] = {
      {"separator", [&] { return f; }, "sub/Kerfline1.dll", "plain file name"},
      {"backslash", [&] { return f; }, "..\\Kerfline1.dll", "plain file name"},
      {"parent", [&] { return f; }, "..", "plain file name"},
      {"no name", [&] { return f; }, "", "plain file name"},
      {"relative folder", [&] { return std::string("."); }, "Kerfline1.dll", "not an absolute path"},
      {"missing file", [&] { return f; }, "Missing.dll", "No such file"},
      {"group-writable file",
       [&] {
         Install("Kerfline1.so", "Shared.so", f, 0664);
         return f;
       },
       "Shared.dll", "Other users can change the module"},
      {"writable folder",
       [&] {
         const std::string open = OpenFolder();
         Install("Kerfline1.so", "Kerfline1.so", open);
         return open;
       },
       "Kerfline1.dll", "folder that other users can change"},
      {"link into a writable folder",
       [&] {
         const std::string target = Install("Kerfline1.so", "Kerfline1.so", OpenFolder());
         fs::create_symlink(target, f + "/Linked.so");
         return f;
       },
       "Linked.dll", "folder that other users can change"},
      {"a folder",
       [&] {
         fs::create_directory(f + "/Dir.so");
         return f;
       },
       "Dir.dll", "not a regular file"},
      {"not a shared object",
       [&] {
         std::ofstream(f + "/Broken.so") << "not a library\n";
         ::chmod((f + "/Broken.so").c_str(), 0644);
         return f;
       },
       "Broken.dll", "Broken.so"},
      {"no module information",
       [&] {
         Install("Bareline.so", "Bareline.so");
         return f;
       },
       "Bareline.dll", "no module information"},
      {"other interface version",
       [&] {
         Install("Newerline.so", "Newerline.so");
         return f;
       },
       "Newerline.dll", "core interface"},
  };
  for (const Case& c : cases) {
    const std::string folder = c.setUp();
    EXPECT_EQ(AfxLoadLibrary(folder.c_str(), c.name), nullptr) << c.what;
    const CString error = AfxGetLastLibraryError();
    EXPECT_NE(error.Find(c.reason), -1) << c.what << ": " << error.str();
  }
  // Only root can give a file away; as root, a module of another user is
  // refused too.
  if (::geteuid() == 0) {
    const std::string other = Install("Kerfline1.so", "Foreign.so");
    ASSERT_EQ(::chown(other.c_str(), 4242, 4242), 0);
    EXPECT_EQ(AfxLoadLibrary(f.c_str(), "Foreign.dll"), nullptr);
    EXPECT_NE(AfxGetLastLibraryError().Find("belongs to another user"), -1) << AfxGetLastLibraryError().str();
  }
  // A refused module leaves nothing loaded.
  for (const char* file : {"Bareline.so", "Newerline.so", "Shared.so", "Linked.so", "Foreign.so"})
    EXPECT_FALSE(IsMapped(m_folder + "/" + file)) << file;
  EXPECT_FALSE(IsMapped(m_root + "/open/Kerfline1.so"));
  EXPECT_EQ(AfxLoadLibrary(m_folder.c_str(), nullptr), nullptr);
  EXPECT_EQ(AfxLoadLibrary(nullptr, "Kerfline1.dll"), nullptr);
}

TEST_F(ModuleLoader, ModuleTablesComeFirstOnlyWithinTheScope) {
  ASSERT_TRUE(AppStringTable().AddResource("17008 \"Program text\"\n"));
  HMODULE h = AfxLoadLibrary(m_folder.c_str(), "Kerfline1.dll");
  ASSERT_NE(h, nullptr) << AfxGetLastLibraryError().str();

  // The export switches to its module itself.
  auto text = reinterpret_cast<int (*)(UINT, char*, int)>(GetProcAddress(h, "ModuleText"));
  ASSERT_NE(text, nullptr);
  char buf[128];
  text(17008, buf, sizeof buf);
  EXPECT_STREQ(buf, kModuleText);
  EXPECT_EQ(LoadResString(17008), kProgramText);

  {
    CModuleStateScope state(h);
    EXPECT_EQ(LoadResString(17008), kModuleText);
    EXPECT_EQ(LoadResString(17032), "Straight slot");
    // Ids the module lacks come from the program's tables.
    EXPECT_EQ(LoadResString(33564), "Cannot find file\n\"%1\"");
    EXPECT_EQ(FindModuleResource(kResourceBitmap, 300).str(), m_folder + "/Kerfline1.png");
    {
      CModuleStateScope host(nullptr);  // a host callback inside the export
      EXPECT_EQ(LoadResString(17008), kProgramText);
    }
    EXPECT_EQ(LoadResString(17008), kModuleText);
  }
  EXPECT_EQ(LoadResString(17008), kProgramText);
  EXPECT_TRUE(FindModuleResource(kResourceBitmap, 300).IsEmpty());

  // An export that throws inside its scope leaves the program's tables
  // in front again.
  auto fail = reinterpret_cast<void (*)(UINT)>(GetProcAddress(h, "FailInside"));
  ASSERT_NE(fail, nullptr);
  try {
    fail(17008);
    ADD_FAILURE() << "the export did not throw";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), kModuleText);
  }
  EXPECT_EQ(LoadResString(17008), kProgramText);
  EXPECT_EQ(AfxGetCurrentModule(), nullptr);

  // A scope keeps the module's record even past the last free.
  {
    CModuleStateScope state(h);
    EXPECT_TRUE(AfxFreeLibrary(h));
    EXPECT_EQ(LoadResString(17008), kModuleText);
  }
  EXPECT_EQ(LoadResString(17008), kProgramText);
}

}  // namespace
