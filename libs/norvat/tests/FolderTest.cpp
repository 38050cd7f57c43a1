// Checks the path helpers: the name rules (name with and without extension,
// extension, parent folder, numbered and backup names, quoting), the file
// contracts callers rely on (Exists codes, Remove's 256, IsNewer, copies,
// folder listings) and private unique temporary files; and the field
// splitter of texts.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/TempFile.h"
#include "norvat/Folder.h"
#include "norvat/StringUtils.h"

namespace fs = std::filesystem;

namespace {

// Gives a test its own folder. File only builds the path of a child and creates nothing, so tests
// also use it to name files that must not exist, such as "none.cnc".
class TempDir {
 public:
  CString File(const char* name) const { return folder_.Child(name); }
  std::string Path() const { return folder_.GetPath().str(); }

 private:
  CTempFolder folder_{"norvat"};
};

// The stream is a temporary, so the file is flushed and closed when the statement ends, and the
// next line can already check its size, time or content. An existing file is truncated. A failed
// open stays silent here and shows only in the expectations that follow.
void WriteFile(const char* path, const char* text) { std::ofstream(path, std::ios::binary) << text; }

// Sets access and modification time to the same whole second with zero nanoseconds, so two files
// given the same value have exactly equal times.
void SetTime(const char* path, time_t seconds) {
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  utimensat(AT_FDCWD, path, times, 0);
}

}  // namespace

TEST(FolderNames, SplitAPath) {
  struct Case {
    const char* path;
    const char* nameEx;
    const char* name;
    const char* ext;
    const char* parent;
  };
  // Both slash and backslash separate folders, and the extension starts at the last dot of the
  // last component: "archive.tar.gz" gives "archive.tar" and ".gz". A dot that opens the name or
  // stands in a folder name starts no extension. A trailing separator leaves the name empty and is
  // dropped before the parent is taken, so "/a/b/" has the parent "/a".
  const Case cases[] = {
      {"/a/b/part.cnc", "part.cnc", "part", ".cnc", "/a/b"},
      {"part.cnc", "part.cnc", "part", ".cnc", ""},
      {"/part", "part", "part", "", "/"},
      {"/a/archive.tar.gz", "archive.tar.gz", "archive.tar", ".gz", "/a"},
      {"/a.d/file", "file", "file", "", "/a.d"},
      {"/a/.profile", ".profile", ".profile", "", "/a"},
      {"/a/~$prog.cnc", "~$prog.cnc", "~$prog", ".cnc", "/a"},
      {"C:\\Tessaly\\Setup\\Frez.tlf", "Frez.tlf", "Frez", ".tlf", "C:\\Tessaly\\Setup"},
      {"/a/b/", "", "", "", "/a"},
      {"/a//b.txt", "b.txt", "b", ".txt", "/a"},
      {"Łódź/żółw.dra", "żółw.dra", "żółw", ".dra", "Łódź"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CFolder::GetNameEx(c.path), c.nameEx) << c.path;
    EXPECT_EQ(CFolder::GetName(c.path), c.name) << c.path;
    EXPECT_EQ(CFolder::GetExtension(c.path), c.ext) << c.path;
    EXPECT_EQ(CFolder::GetParentFolder(c.path), c.parent) << c.path;
  }
  CString parent = "unchanged";
  // This overload tells by its result whether the path has a folder part: 0 for a bare name, 1
  // with the folder stored in the argument.
  EXPECT_EQ(CFolder::GetParentFolder("bare.txt", parent), 0);
  EXPECT_EQ(CFolder::GetParentFolder("/x/bare.txt", parent), 1);
  EXPECT_EQ(parent, "/x");
  EXPECT_EQ(CFolder::GetName(nullptr), "");
}

TEST(FolderNames, ChangeANameInPlace) {
  struct Case {
    const char* path;
    const char* ext;
    const char* result;
  };
  // The dot of the new extension is optional, and null or an empty text removes the old one. The
  // last row has its only dot in the folder name, which must stay untouched.
  const Case extensions[] = {
      {"/a/drawing", "DRA", "/a/drawing.DRA"},
      {"/a/drawing.old", ".vbs", "/a/drawing.vbs"},
      {"/a/drawing.dra", nullptr, "/a/drawing"},
      {"/a/drawing.dra", "", "/a/drawing"},
      {"/a.b/drawing", "tlf", "/a.b/drawing.tlf"},
  };
  for (const Case& c : extensions) {
    CString p = c.path;
    CFolder::SetExtension(p, c.ext);
    EXPECT_EQ(p, c.result) << c.path;
  }
  CString p = "/sym/old.sym";
  CFolder::SetName(p, "Śruba");
  EXPECT_EQ(p, "/sym/Śruba.sym");

  // Case and the leading dot don't matter, but the whole extension must match: "cncx" is not
  // accepted for "cnc".
  EXPECT_TRUE(CFolder::ExtensionValid("/a/PROG.CNC", "cnc"));
  EXPECT_TRUE(CFolder::ExtensionValid("/a/prog.cnc", ".CNC"));
  EXPECT_FALSE(CFolder::ExtensionValid("/a/prog.cncx", "cnc"));
  EXPECT_FALSE(CFolder::ExtensionValid("/a/prog", "cnc"));

  // ChangePathTo keeps only the last component of the second path, even one with backslashes, and
  // adds no second separator after "Setup/". MakePathName below keeps the subfolder of its second
  // argument.
  EXPECT_EQ(CFolder::ChangePathTo("/home/u/Setup", "MyToolFile.tlf"), "/home/u/Setup/MyToolFile.tlf");
  EXPECT_EQ(CFolder::ChangePathTo("/home/u/Setup/", "C:\\old\\MyToolFile.tlf"), "/home/u/Setup/MyToolFile.tlf");
  EXPECT_EQ(CFolder::ChangePathTo("", "x.tlf"), "x.tlf");
  EXPECT_EQ(CFolder::MakePathName("/inst", "Simulator/Kestrova"), "/inst/Simulator/Kestrova");
}

TEST(FolderNames, NumberedBackupAndQuotedNames) {
  struct Case {
    const char* path;
    int n;
    const char* result;
  };
  // An index is an underscore and digits at the end of the name, with something before it. Setting
  // one first drops the old one, and 0 only drops it: "prog_12" becomes "prog".
  const Case indexes[] = {
      {"/nc/prog.pun", 1, "/nc/prog_1.pun"},
      {"/nc/prog_1.pun", 12, "/nc/prog_12.pun"},  // replaced, not appended
      {"/nc/prog_12.pun", 0, "/nc/prog.pun"},
      {"/nc/prog", 3, "/nc/prog_3"},
      {"/nc/_7.pun", 2, "/nc/_7_2.pun"},  // "_7" alone is a name, not an index
  };
  for (const Case& c : indexes) {
    CString p = c.path;
    CFolder::SetIndex(p, c.n);
    EXPECT_EQ(p, c.result) << c.path << " " << c.n;
  }

  EXPECT_EQ(CFolder::MakeBackupFileName("/nc/prog.cnc"), "/nc/~$prog.cnc");
  CString name;
  // The name handed back has lost both the prefix and the extension. The prefix counts only at the
  // start of the file name, not in a folder name.
  EXPECT_TRUE(CFolder::IsBackupFileName("/nc/~$prog.cnc", name));
  EXPECT_EQ(name, "prog");
  EXPECT_FALSE(CFolder::IsBackupFileName("/nc/prog.cnc", name));
  EXPECT_FALSE(CFolder::IsBackupFileName("/~$nc/prog.cnc", name));

  EXPECT_EQ(CFolder::Quote("/a b/c.nc"), "\"/a b/c.nc\"");
  EXPECT_EQ(CFolder::Quote("say \"hi\""), "\"say \\\"hi\\\"\"");
  // Backslashes are doubled only in front of a quote. The last one here precedes the closing quote
  // and would otherwise escape it, while the one after "C:" stays single. In the next case one
  // backslash and a quote become three backslashes and a quote.
  EXPECT_EQ(CFolder::Quote("C:\\dir\\"), "\"C:\\dir\\\\\"");
  EXPECT_EQ(CFolder::Quote("a\\\"b"), "\"a\\\\\\\"b\"");
}

TEST(FolderFiles, ExistsCreateAndRemove) {
  TempDir dir;
  CString file = dir.File("Part.cnc");
  WriteFile(file, "x");
  EXPECT_EQ(CFolder::Exists(dir.Path().c_str()), CFolder::IsFolder);
  EXPECT_EQ(CFolder::Exists(file), CFolder::IsFile);
  EXPECT_EQ(CFolder::Exists(dir.File("PART.CNC")), CFolder::IsFile);  // case ignored
  EXPECT_EQ(CFolder::Exists(dir.File("none.cnc")), CFolder::NotFound);
  EXPECT_EQ(CFolder::Exists(""), CFolder::InvalidPath);
  EXPECT_NE(CFolder::Exists(CFolder::GetWindowsFolder("System32/Calc.exe")), CFolder::IsFile);

  // Missing parent folders are made too, and a folder that is already there counts as created. A
  // file in the way is reported by its own code.
  EXPECT_EQ(CFolder::Create(dir.File("a/b/c")), CFolder::Created);
  EXPECT_EQ(CFolder::Exists(dir.File("a/b/c")), CFolder::IsFolder);
  EXPECT_EQ(CFolder::Create(dir.File("a/b/c")), CFolder::Created);
  EXPECT_EQ(CFolder::Create(file), CFolder::IsFile);
  EXPECT_EQ(CFolder::Create(""), CFolder::InvalidPath);

  EXPECT_EQ(CFolder::Touch(dir.File("x/y/Delete Me.txt")), 1);
  EXPECT_EQ(CFolder::Exists(dir.File("x/y/Delete Me.txt")), CFolder::IsFile);

  EXPECT_EQ(CFolder::Remove(file), CFolder::kRemoved);
  EXPECT_EQ(CFolder::Exists(file), CFolder::NotFound);
  EXPECT_EQ(CFolder::Remove(file), CFolder::kRemoved);  // already gone
  EXPECT_EQ(CFolder::Remove(dir.File("a")), 0);         // a folder stays
  EXPECT_EQ(CFolder::Exists(dir.File("a")), CFolder::IsFolder);
}

TEST(FolderFiles, NewerCopyRenameAndList) {
  TempDir dir;
  CString dra = dir.File("tool.dra");
  CString xml = dir.File("tool.xml");
  WriteFile(dra, "drawing");
  WriteFile(xml, "<x/>");
  // Fixed times make the order certain; two files written in quick succession could otherwise
  // carry the same time.
  SetTime(dra, 1000000);
  SetTime(xml, 2000000);
  // The question is whether the second file is newer than the first: 2000000 against 1000000 gives
  // 1. A missing file on either side gives 0.
  EXPECT_EQ(CFolder::IsNewer(dra, xml), 1);
  EXPECT_EQ(CFolder::IsNewer(xml, dra), 0);
  SetTime(xml, 1000000);
  EXPECT_EQ(CFolder::IsNewer(dra, xml), 0);  // equal times: not newer
  EXPECT_EQ(CFolder::IsNewer(dra, dir.File("none.xml")), 0);
  EXPECT_EQ(CFolder::IsNewer(dir.File("none.dra"), xml), 0);

  CString backup;
  SetTime(dra, 1000000);
  WriteFile(CFolder::MakeBackupFileName(dra), "newer");
  SetTime(CFolder::MakeBackupFileName(dra), 3000000);
  EXPECT_TRUE(CFolder::IsBackupNewer(dra, backup));
  EXPECT_EQ(backup, CFolder::MakeBackupFileName(dra));

  CString copy = dir.File("copy.dra");
  // The old content is longer than "drawing", so a copy that didn't truncate its target would
  // leave a tail in the text read back.
  WriteFile(copy, "old content that is longer");
  // Success is 0 here, while Rename reports it with 1. A missing target folder makes the copy
  // fail; it is not created as Touch does.
  EXPECT_EQ(CFolder::MakeFileCopy(dra, copy), 0);
  std::ifstream in(copy.c_str());
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "drawing");
  EXPECT_NE(CFolder::MakeFileCopy(dir.File("none"), copy), 0);
  EXPECT_NE(CFolder::MakeFileCopy(dra, dir.File("no/folder/copy.dra")), 0);

  EXPECT_EQ(CFolder::Rename(copy, dir.File("renamed.DRA")), 1);
  EXPECT_EQ(CFolder::Rename(dir.File("none"), dir.File("x")), 0);

  CStringArray names;
  // This entry must be gone after the listing, which leaves exactly the three matches. They come
  // as bare names in sorted order, and "*.dra" also finds "renamed.DRA".
  names.Add("stale");
  EXPECT_EQ(CFolder::GetAll(names, "*.dra", dir.Path().c_str(), 1), 3);
  ASSERT_EQ(names.GetSize(), 3);
  EXPECT_EQ(names[0], "renamed.DRA");
  EXPECT_EQ(names[1], "tool.dra");
  EXPECT_EQ(names[2], "~$tool.dra");
  EXPECT_EQ(CFolder::CountGetAll("*", dir.Path().c_str()), 4);
  EXPECT_EQ(CFolder::CountGetAll("*.dra", dir.File("none")), 0);
}

TEST(FolderFiles, TemporaryFilesArePrivateAndUnique) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    CString path;
    ASSERT_TRUE(CFolder::MakeTempFile("Ombrix", "tmp", path));
    // Each file is removed at the end of its round, so a repeated name would mean that a freed
    // name was handed out again.
    EXPECT_TRUE(seen.insert(path.str()).second);
    EXPECT_EQ(CFolder::GetExtension(path), ".tmp");
    EXPECT_EQ(CFolder::GetNameEx(path).Left(6), "Ombrix");
    EXPECT_EQ(CFolder::GetParentFolder(path), CFolder::GetTempFolder());
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask leaves the permission bits: read and write for the owner, nothing for group and
    // others. The file already exists, empty, when MakeTempFile returns.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(CFolder::Remove(path), CFolder::kRemoved);
  }
  CString path;
  // A prefix containing a folder step must still give a file directly in the temporary folder.
  ASSERT_TRUE(CFolder::MakeTempFile("../evil", "tmp", path));
  EXPECT_EQ(CFolder::GetParentFolder(path), CFolder::GetTempFolder());
  CFolder::Remove(path);
}

TEST(StringUtils, FieldsOfAText) {
  struct Case {
    const char* text;
    char sep;
    int count;
    const char* fields[4];
  };
  // The field count is the number of separators plus one, so an empty text has one empty field and
  // "A," has two. With a newline as separator, the carriage return before it is not part of the
  // field.
  const Case cases[] = {
      {"A,B,C", ',', 3, {"A", "B", "C"}},
      {"A", ',', 1, {"A"}},
      {"", ',', 1, {""}},
      {"A,", ',', 2, {"A", ""}},
      {"line 1\r\nline 2\n", '\n', 3, {"line 1", "line 2", ""}},
      {"Wiercenie|Gwintowanie", '|', 2, {"Wiercenie", "Gwintowanie"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CStringUtils::GetLineCount(c.text, c.sep), c.count) << c.text;
    CString field;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_TRUE(CStringUtils::GetLine(c.text, i, field, c.sep)) << c.text << i;
      EXPECT_EQ(field, c.fields[i]) << c.text << i;
    }
    // The count is the first index out of range. The call fails and also clears the field, which
    // still held the last one read.
    EXPECT_FALSE(CStringUtils::GetLine(c.text, c.count, field, c.sep));
    EXPECT_EQ(field, "");
    EXPECT_FALSE(CStringUtils::GetLine(c.text, -1, field, c.sep));
  }
  EXPECT_EQ(CStringUtils::GetLine("a\nb", 1), "b");

  CString text = "a|b|c";
  EXPECT_TRUE(CStringUtils::SetLine(text, 1, "żółć", '|'));
  EXPECT_EQ(text, "a|żółć|c");
  // Only fields 0 to 2 exist; SetLine refuses index 3 rather than adding a field.
  EXPECT_FALSE(CStringUtils::SetLine(text, 3, "x", '|'));
  CString merged;
  CStringUtils::MergeLine(merged, "one");
  CStringUtils::MergeLine(merged, "two");
  EXPECT_EQ(merged, "one\ntwo");

  CString s = "abc";
  // Position 3 equals the length, so this appends and gives "abcd". Position 9 is ignored,
  // deleting at 0 leaves "bcd", and -1 is ignored too.
  CStringUtils::InsertChar(s, 3, 'd');
  CStringUtils::InsertChar(s, 9, 'x');
  CStringUtils::DeleteChar(s, 0);
  CStringUtils::DeleteChar(s, -1);
  EXPECT_EQ(s, "bcd");
  EXPECT_EQ(CStringUtils::ReplaceChar(s, 'c', 'C'), 1);
  EXPECT_EQ(s, "bCd");
}

TEST(FolderKnown, DataAndInstallationFolders) {
  TempDir data, install;
  CFolder::Create(data.File("PostProcessors"));
  CFolder::Create(install.File("ExternalCmd"));
  WriteFile(install.File("ExternalCmd/Rigprep.dll"), "");
  // The environment belongs to the whole process, so both variables are unset at the end for the
  // tests that run later. The checks between are EXPECT ones, which go on after a failure; a
  // failed ASSERT would return before the unsetenv calls.
  setenv("TESSALY_DATA_DIR", data.Path().c_str(), 1);
  setenv("TESSALY_INSTALL_DIR", install.Path().c_str(), 1);

  EXPECT_EQ(CFolder::GetAppDataFolder("Postprocessors"), data.File("PostProcessors"));  // case ignored
  EXPECT_EQ(CFolder::GetAppDataFolder(), CString(data.Path()));
  EXPECT_EQ(CFolder::GetAppDataSimFolder("Setup"), data.File("Simulator/Setup"));
  CString dll = CFolder::GetProgramFilesSubFolder("ExternalCmd", "RIGPREP.DLL");
  // Exists ignores case itself, so this shows that the path leads to the file, not which spelling
  // it carries.
  EXPECT_EQ(CFolder::Exists(dll), CFolder::IsFile);
  EXPECT_EQ(CFolder::GetParentFolder(CFolder::GetProgramFiles("Velder.exe")), CString(install.Path()));

  unsetenv("TESSALY_DATA_DIR");
  unsetenv("TESSALY_INSTALL_DIR");
}
