// Checks the settings store: values of each kind round-trip through the
// file, names ignore case, a second store object and concurrent writer
// processes see every write at once, damaged stores lose nothing, and the
// application's profile calls map sections to keys and switch profiles.
#include "core/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "core/ProfileFile.h"
#include "core/TempFile.h"

namespace {

// Tests run against a temporary settings folder that the fixture sets before each test and resets
// afterwards. CSettingsStore is driven by key path and value name, and some tests read or write
// its file directly to check the exact text or to plant damage. The last tests go through
// CAppProfile, which turns sections into keys of the same store once a registry key is set and
// uses an INI file in that folder until then.
constexpr char kKey[] = "Software\\Corvane Tessaly\\CAM\\Settings";

std::string ReadText(const CString& path) {
  std::ifstream f(path.c_str(), std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteText(const CString& path, const std::string& text) {
  std::ofstream f(path.c_str(), std::ios::binary);
  f << text;
}

// The framework builds a new fixture object for each test, so each gets its own m_folder and no
// values carry over from one to the next.
class Settings : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test goes on without its own folder.
    ASSERT_TRUE(m_folder.IsValid());
    SetSettingsFolder(m_folder.GetPath().c_str());
  }
  // TearDown runs before the members are destroyed, so the setting is reset while m_folder still
  // exists.
  void TearDown() override { SetSettingsFolder(nullptr); }

  CTempFolder m_folder{"settings_test"};
};

}  // namespace

TEST_F(Settings, ValuesRoundTripAndIgnoreCase) {
  CSettingsStore store;
  const BYTE blob[] = {0x00, 0xFF, 0x10};
  ASSERT_TRUE(store.SetDword(kKey, "Units", 0xFFFFFFFFu));
  // The backslashes, quotes and line break would each upset a file of quoted values on single
  // lines, so this passes only if they are escaped and restored.
  ASSERT_TRUE(store.SetString(kKey, "Last file", "C:\\Części\\\"a\".cnc\nline2"));
  ASSERT_TRUE(store.SetBinary(kKey, "BarState", blob, sizeof blob));
  ASSERT_TRUE(store.SetString(kKey, "", "default value"));

  DWORD d = 0;
  CString s;
  std::vector<BYTE> b;
  EXPECT_TRUE(store.GetDword("software\\CORVANE TESSALY\\cam\\settings", "UNITS", d));
  EXPECT_EQ(d, 0xFFFFFFFFu);
  // Leading, doubled and trailing backslashes do not count, so this path names the same key as
  // kKey.
  EXPECT_TRUE(store.GetString("\\Software\\\\Corvane Tessaly\\CAM\\Settings\\", "last FILE", s));
  EXPECT_EQ(s, "C:\\Części\\\"a\".cnc\nline2");
  EXPECT_TRUE(store.GetBinary(kKey, "barstate", b));
  EXPECT_EQ(b, std::vector<BYTE>(blob, blob + 3));
  EXPECT_TRUE(store.GetString(kKey, "", s));
  EXPECT_EQ(s, "default value");

  // Another kind, or nothing there, reads as missing.
  EXPECT_FALSE(store.GetString(kKey, "Units", s));
  EXPECT_FALSE(store.GetDword(kKey, "Last file", d));
  EXPECT_FALSE(store.GetDword(kKey, "Nothing", d));
  EXPECT_FALSE(store.GetDword("Software\\Other", "Units", d));
  EXPECT_EQ(store.GetValueType(kKey, "units"), SettingsType::Dword);

  // Setting again keeps the first spelling of the name and its place.
  ASSERT_TRUE(store.SetDword(kKey, "UNITS", 0));
  // Values are listed in the order they were first set, not sorted as EnumKeys does with key
  // names.
  EXPECT_EQ(store.EnumValues(kKey), (std::vector<CString>{"Units", "Last file", "BarState", ""}));
}

TEST_F(Settings, FileForm) {
  CSettingsStore store;
  const BYTE blob[] = {0x01, 0xAB};
  ASSERT_TRUE(store.SetString("Software\\Corvane Tessaly\\CAD\\Defaults", "EllipseSeg", "24.0"));
  ASSERT_TRUE(store.SetDword(kKey, "Units", 1));
  ASSERT_TRUE(store.SetBinary(kKey, "Bar", blob, 2));
  // A value of no bytes is still a value: it is written as "hex:" with nothing after it.
  ASSERT_TRUE(store.SetBinary(kKey, "Empty", nullptr, 0));
  ASSERT_TRUE(store.SetString(kKey, "Tab\"Name", "a\tb\\c"));
  // Numbers take eight hex digits and binary data takes lower-case pairs split by commas. In the
  // last value the tab is written as \t and the backslash is doubled, so five characters become
  // seven.
  EXPECT_EQ(ReadText(store.FilePath()),
            "; Tessaly settings. Written by the programs; keep the form when editing.\n"
            "[Software\\Corvane Tessaly\\CAD\\Defaults]\n"
            "\"EllipseSeg\"=\"24.0\"\n"
            "[Software\\Corvane Tessaly\\CAM\\Settings]\n"
            "\"Units\"=dword:00000001\n"
            "\"Bar\"=hex:01,ab\n"
            "\"Empty\"=hex:\n"
            "\"Tab\\\"Name\"=\"a\\tb\\\\c\"\n");
  struct stat st {};
  ASSERT_EQ(::stat(store.FilePath().c_str(), &st), 0);
  // The mask drops the file type bits; what is left must let only the owner read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Settings, KeysEnumerateAndDelete) {
  CSettingsStore store;
  ASSERT_TRUE(store.SetDword("Software\\Corvane Tessaly\\CAM\\PostProcessor\\Plugin", "Fanuc", 1));
  ASSERT_TRUE(store.SetDword("Software\\Corvane Tessaly\\CAM\\PostProcessor", "MRU_Mill", 2));
  ASSERT_TRUE(store.SetDword("Software\\Corvane Tessaly\\CAD\\Settings", "Options", 3));
  ASSERT_TRUE(store.CreateKey("Software\\Corvane Tessaly\\Common"));

  // This key was never set itself; it exists because keys lie below it.
  EXPECT_TRUE(store.KeyExists("Software\\Corvane Tessaly"));
  EXPECT_TRUE(store.KeyExists("software\\corvane tessaly\\common"));
  // Paths match by whole names: "Corvane" is only the beginning of "Corvane Tessaly" and so is no
  // key.
  EXPECT_FALSE(store.KeyExists("Software\\Corvane"));
  EXPECT_EQ(store.EnumKeys("Software\\Corvane Tessaly"), (std::vector<CString>{"CAD", "CAM", "Common"}));
  EXPECT_EQ(store.EnumKeys("Software\\Corvane Tessaly\\CAM"), (std::vector<CString>{"PostProcessor"}));
  // A sibling whose name extends the key's sorts between the key and its
  // subkeys.
  ASSERT_TRUE(store.SetDword("Software\\Corvane Tessaly\\CAM Old", "x", 1));
  // In plain character order a blank (0x20) comes before a backslash (0x5C), so "CAM Old" falls
  // between "CAM" and "CAM\Dialogs". A search that stops at the first name not below CAM would
  // miss the subkeys.
  ASSERT_TRUE(store.SetDword("Software\\Corvane Tessaly\\CAM\\Dialogs", "x", 1));
  EXPECT_TRUE(store.DeleteValue("Software\\Corvane Tessaly\\CAM\\Dialogs", "x"));
  EXPECT_TRUE(store.KeyExists("Software\\Corvane Tessaly\\CAM"));
  EXPECT_FALSE(store.KeyExists("Software\\Corvane Tessaly\\CAM\\Post"));
  EXPECT_EQ(store.EnumKeys("Software\\Corvane Tessaly"), (std::vector<CString>{"CAD", "CAM", "CAM Old", "Common"}));
  EXPECT_TRUE(store.DeleteKey("Software\\Corvane Tessaly\\CAM Old"));

  EXPECT_TRUE(store.DeleteValue("Software\\Corvane Tessaly\\CAM\\PostProcessor", "mru_mill"));
  // The second call finds nothing to remove and says so by returning false; DeleteKey does the
  // same below.
  EXPECT_FALSE(store.DeleteValue("Software\\Corvane Tessaly\\CAM\\PostProcessor", "mru_mill"));
  // Deleting a key takes its whole subtree along, while the sibling CAD keeps its values.
  EXPECT_TRUE(store.DeleteKey("Software\\Corvane Tessaly\\CAM"));
  EXPECT_FALSE(store.KeyExists("Software\\Corvane Tessaly\\CAM\\PostProcessor\\Plugin"));
  EXPECT_FALSE(store.DeleteKey("Software\\Corvane Tessaly\\CAM"));
  DWORD d = 0;
  EXPECT_TRUE(store.GetDword("Software\\Corvane Tessaly\\CAD\\Settings", "Options", d));

  // Names that would break the file are refused.
  EXPECT_FALSE(store.SetDword("Software\\Bad]Key", "x", 1));
  // A line break would split the key's header line in two, just as a closing bracket would end it
  // early.
  EXPECT_FALSE(store.SetDword("Software\\Bad\nKey", "x", 1));
  EXPECT_FALSE(store.SetDword("", "x", 1));
}

TEST_F(Settings, RootsAreSeparateFiles) {
  CSettingsStore user(SettingsRoot::CurrentUser), machine(SettingsRoot::LocalMachine);
  ASSERT_TRUE(user.SetDword("Software\\X", "v", 1));
  // Key and value name are the same in both stores, so with a shared file this write would replace
  // the 1.
  ASSERT_TRUE(machine.SetDword("Software\\X", "v", 2));
  DWORD a = 0, b = 0;
  EXPECT_TRUE(user.GetDword("Software\\X", "v", a));
  EXPECT_TRUE(machine.GetDword("Software\\X", "v", b));
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 2u);
  EXPECT_NE(user.FilePath(), machine.FilePath());
}

TEST_F(Settings, SecondStoreSeesWritesAtOnce) {
  CSettingsStore a, b;
  ASSERT_TRUE(a.SetString(kKey, "Tool file", "first"));
  CString s;
  EXPECT_TRUE(b.GetString(kKey, "Tool file", s));
  EXPECT_EQ(s, "first");
  // Both stores stay open, and each reads what the other has just written; one that kept its first
  // view of the file would miss the change.
  ASSERT_TRUE(b.SetString(kKey, "Tool file", "second"));
  EXPECT_TRUE(a.GetString(kKey, "Tool file", s));
  EXPECT_EQ(s, "second");
}

// Four processes write 40 values each under one key, 160 different names in all. If two of them
// changed the file from the same old state, one update would be lost and its name missing at the
// end.
TEST_F(Settings, ConcurrentWriterProcessesLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kValues = 40;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit: returning would run the fixture's teardown and the
    // remaining tests a second time. Its exit status carries the result, because a failed check in
    // the child would not reach the parent.
    if (pid == 0) {
      CSettingsStore store;
      bool ok = true;
      for (int i = 0; i < kValues; ++i) {
        // The call stands before "&& ok", so the remaining values are still written after a
        // failure. The value tells writer and index: writer 2, index 7 stores 2007.
        ok = store.SetDword(kKey, CString::Formatted("w%d_%d", w, i).str(), static_cast<DWORD>(w * 1000 + i)) && ok;
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  // Readers meanwhile always find a whole file.
  CSettingsStore reader;
  // The value may not be written yet, so not finding it is fine here; once found, it must be 0,
  // which is 0 * 1000 + 0.
  for (int i = 0; i < 200; ++i) {
    DWORD d = 0;
    if (reader.GetDword(kKey, "w0_0", d)) {
      EXPECT_EQ(d, 0u);
    }
  }
  // All writers must have ended before the final count. WIFEXITED also rules out a child that was
  // killed by a signal.
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kValues; ++i) {
      DWORD d = 0;
      ASSERT_TRUE(reader.GetDword(kKey, CString::Formatted("w%d_%d", w, i).str(), d)) << w << " " << i;
      EXPECT_EQ(d, static_cast<DWORD>(w * 1000 + i));
    }
  }
}

TEST_F(Settings, DamagedStoreIsReadAroundAndKeptAside) {
  CSettingsStore store;
  // One sound value stands before the damage and one after it, so both show whether reading goes
  // on past bad lines. 2a in hex is 42.
  const std::string damaged =
      "[Software\\A]\n"
      "\"Good\"=dword:0000002a\n"
      "\"Bad\"=dword:xyz\n"
      "garbage line\n"
      "[unterminated\n"
      "\"Orphan\"=\"no key\"\n"
      "[Software\\B]\n"
      "\"Text\"=\"kept\"\n";
  WriteText(store.FilePath(), damaged);
  DWORD d = 0;
  CString s;
  EXPECT_TRUE(store.GetDword("Software\\A", "Good", d));
  EXPECT_EQ(d, 42u);
  EXPECT_FALSE(store.GetDword("Software\\A", "Bad", d));
  EXPECT_TRUE(store.GetString("Software\\B", "Text", s));

  // The first write to a damaged store keeps the old text byte for byte beside it, unreadable
  // lines included, and carries the readable values over.
  ASSERT_TRUE(store.SetDword("Software\\A", "New", 1));
  EXPECT_EQ(ReadText(store.FilePath() + ".damaged"), damaged);
  EXPECT_TRUE(store.GetDword("Software\\A", "Good", d));
  EXPECT_TRUE(store.GetString("Software\\B", "Text", s));
}

TEST_F(Settings, StoreThatIsNoFileFailsWithoutBlocking) {
  CSettingsStore folder(m_folder.Child("folder.settings").c_str());
  CSettingsStore fifo(m_folder.Child("fifo.settings").c_str());
  ASSERT_EQ(::mkdir(folder.FilePath().c_str(), 0700), 0);
  // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
  // here, so a plain open would hang the test.
  ASSERT_EQ(::mkfifo(fifo.FilePath().c_str(), 0600), 0);
  for (CSettingsStore* store : {&folder, &fifo}) {
    DWORD d = 0;
    EXPECT_FALSE(store->GetDword("Software\\A", "v", d));
    EXPECT_FALSE(store->SetDword("Software\\A", "v", 1));
  }
  EXPECT_EQ(GetPrivateProfileString("A", "k", "default", fifo.FilePath().c_str()), "default");
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", fifo.FilePath().c_str()));
}

TEST_F(Settings, ProfileCallsMapSectionsToKeys) {
  CAppProfile app("CAM");
  // From here on the profile calls go to the settings store instead of an INI file.
  app.SetRegistryKey("Corvane Tessaly");
  EXPECT_EQ(app.SectionKey("PostProcessor\\Plugin"), "Software\\Corvane Tessaly\\CAM\\PostProcessor\\Plugin");

  EXPECT_EQ(app.GetProfileInt("Defaults", "SetupFile", 113), 113u);
  EXPECT_EQ(app.GetProfileString("Defaults", "PortConfig", "MyPortConfig"), "MyPortConfig");
  EXPECT_TRUE(app.WriteProfileInt("Defaults", "SetupFile", -1));
  // The result is unsigned, so the stored -1 comes back with the same 32 bits as 0xFFFFFFFF.
  EXPECT_EQ(app.GetProfileInt("Defaults", "SetupFile", 113), 0xFFFFFFFFu);
  EXPECT_TRUE(app.WriteProfileString("Defaults", "PortConfig", "Port2"));
  {
    // The switch lasts for this block: PortConfig, written under CAM, is not seen under Common,
    // and the old profile name is back once the object is destroyed.
    CProfileSwitch common(app, "Common");
    EXPECT_TRUE(app.WriteProfileString("App Data", "LanguageID", "x"));
    EXPECT_EQ(app.GetProfileString("Defaults", "PortConfig", "none"), "none");
  }
  EXPECT_EQ(app.GetProfileName(), "CAM");
  EXPECT_EQ(app.GetProfileString("Defaults", "PortConfig"), "Port2");

  // A separate store checks where the value went, independent of the mapping in CAppProfile.
  CSettingsStore store;
  CString s;
  EXPECT_TRUE(store.GetString("Software\\Corvane Tessaly\\Common\\App Data", "LanguageID", s));

  const BYTE bar[] = {1, 2, 3};
  std::vector<BYTE> back;
  EXPECT_TRUE(app.WriteProfileBinary("Toolbars\\BarStatus", "Bar0", bar, 3));
  EXPECT_TRUE(app.GetProfileBinary("Toolbars\\BarStatus", "Bar0", back));
  EXPECT_EQ(back, std::vector<BYTE>(bar, bar + 3));

  // A null value deletes the entry, and a null entry name, as below, deletes the section's whole
  // key.
  EXPECT_TRUE(app.WriteProfileString("Defaults", "PortConfig", nullptr));
  EXPECT_EQ(app.GetProfileString("Defaults", "PortConfig", "gone"), "gone");
  EXPECT_TRUE(app.WriteProfileString("Defaults", nullptr, nullptr));
  EXPECT_FALSE(store.KeyExists("Software\\Corvane Tessaly\\CAM\\Defaults"));
}

TEST_F(Settings, ProfileCallsUseProfileFileUntilRegistryKeyIsSet) {
  CAppProfile app("CAM");
  EXPECT_EQ(app.GetProfileInt("Tuning", "Tolerance", 7), 7u);
  EXPECT_TRUE(app.WriteProfileInt("Tuning", "Tolerance", 5));
  EXPECT_EQ(app.GetProfileInt("Tuning", "Tolerance", 7), 5u);
  // The file is named after the profile and lies in the settings folder, so the plain INI calls
  // can read the same value.
  EXPECT_EQ(GetPrivateProfileInt("Tuning", "Tolerance", 0, m_folder.Child("CAM.INI").c_str()), 5u);
  const BYTE data[] = {0xDE, 0xAD};
  std::vector<BYTE> back;
  EXPECT_TRUE(app.WriteProfileBinary("Tuning", "Blob", data, 2));
  EXPECT_TRUE(app.GetProfileBinary("Tuning", "Blob", back));
  EXPECT_EQ(back, std::vector<BYTE>(data, data + 2));
  // None of the writes above reached the settings store; not even its top key exists.
  EXPECT_FALSE(CSettingsStore().KeyExists("Software"));
}
