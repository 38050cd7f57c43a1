// Files: open failures and their causes, reading and writing, paths with
// '\\', text lines with CR LF, the memory file, and whole-file saves that
// leave the old file when the writer fails.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/SafeSave.h"

namespace {

// A fresh folder per test, removed with its files afterwards.
class FileTest : public ::testing::Test {
 protected:
  // mkdtemp writes the chosen name over the X characters, so the template must be a writable array
  // and not a pointer to a literal.
  void SetUp() override {
    char tmpl[] = "/tmp/filetestXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    m_dir = tmpl;
  }
  // Removes plain files only. unlink does not delete a folder and rmdir needs an empty one, so a
  // test that makes a subfolder must remove it itself.
  void TearDown() override {
    for (const std::string& name : Names()) ::unlink((m_dir + "/" + name).c_str());
    ::rmdir(m_dir.c_str());
  }
  std::string Path(const char* name) const { return m_dir + "/" + name; }
  // Gives the names in the order readdir delivers them, which is not sorted, so comparing the
  // whole list is only reliable with a single entry. Hidden files are included, which lets the
  // save tests notice leftovers.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(m_dir.c_str())) {
      while (dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
      ::closedir(d);
    }
    return out;
  }
  // Reads in binary, so CR LF pairs stay visible. A file that cannot be opened gives an empty
  // string, the same as an empty file.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the next line of the test uses it.
  static void Put(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
  std::string m_dir;
};

TEST_F(FileTest, OpenFailuresGiveTheirCause) {
  ::mkdir(Path("sub").c_str(), 0755);
  struct Case {
    std::string path;
    UINT flags;
    int cause;
  };
  // The system reports ENOENT for a missing file and for a missing folder alike, yet the expected
  // causes differ: fileNotFound when only the last part is missing, badPath when its folder is.
  // The empty path counts as a bad path too.
  const Case cases[] = {
      {Path("missing.cnc"), CFile::modeRead, CFileException::fileNotFound},
      {Path("nofolder/x.cnc"), CFile::modeRead, CFileException::badPath},
      {Path("nofolder/x.cnc"), CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
      {Path("sub"), CFile::modeRead, CFileException::accessDenied},  // a folder is no file
      {"", CFile::modeRead, CFileException::badPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CFile f;
    CFileException e;
    // Open reports a failure through its result and the exception object passed in, while the
    // constructor form further down throws.
    EXPECT_FALSE(f.Open(c.path.c_str(), c.flags, &e));
    EXPECT_EQ(e.m_cause, c.cause);
    EXPECT_EQ(e.m_strFileName, c.path.c_str());
    EXPECT_FALSE(f.IsOpen());
  }
  try {
    CFile f(Path("missing.cnc").c_str(), CFile::modeRead);
    ADD_FAILURE();
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_lOsError, ENOENT);
  }
  ::rmdir(Path("sub").c_str());
}

TEST_F(FileTest, ErrnoMapsToCauses) {
  // Some pairs are a nearest match: a busy program file, ETXTBSY, counts as a sharing violation,
  // and EINVAL gets the generic cause.
  const std::pair<int, int> table[] = {
      {ENOENT, CFileException::fileNotFound}, {ENOTDIR, CFileException::badPath},
      {EMFILE, CFileException::tooManyOpenFiles}, {EACCES, CFileException::accessDenied},
      {EBADF, CFileException::invalidFile},    {ESPIPE, CFileException::badSeek},
      {EIO, CFileException::hardIO},           {ETXTBSY, CFileException::sharingViolation},
      {ENOLCK, CFileException::lockViolation}, {ENOSPC, CFileException::diskFull},
      {EINVAL, CFileException::genericException},
  };
  for (auto [err, cause] : table) EXPECT_EQ(CFileException::OsErrorToException(err), cause) << err;
}

TEST_F(FileTest, ReadWriteSeekAndBackslashPaths) {
  std::string windowsStyle = Path("data.bin");
  // Only the last separator is turned round. The file object keeps the spelling it was given, but
  // the file itself is created inside the test folder, as the later read through the slash path
  // shows.
  windowsStyle.replace(windowsStyle.rfind('/'), 1, "\\");
  CFile f(windowsStyle.c_str(), CFile::modeCreate | CFile::modeReadWrite);
  EXPECT_EQ(f.GetFilePath(), windowsStyle.c_str());
  EXPECT_EQ(f.GetFileName(), "data.bin");
  EXPECT_EQ(f.GetFileTitle(), "data");
  f.Write("hello world", 11);
  EXPECT_EQ(f.GetLength(), 11u);
  // Five back from the end of 11 bytes is position 6, the start of "world".
  EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
  // Zeroed because Read adds no terminator, and the string comparison below needs one.
  char buf[16] = {};
  EXPECT_EQ(f.Read(buf, sizeof buf), 5u);  // short only at the end
  EXPECT_STREQ(buf, "world");
  // The position was 11 after the read, beyond the new end, so it is set afresh before it is
  // checked.
  f.SetLength(5);
  EXPECT_EQ(f.SeekToEnd(), 5u);
  f.SeekToBegin();
  EXPECT_EQ(f.GetPosition(), 0u);
  EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
  CFileStatus st;
  EXPECT_TRUE(f.GetStatus(st));
  EXPECT_EQ(st.m_size, 5u);
  f.Close();
  EXPECT_EQ(Contents(Path("data.bin")), "hello");

  // modeNoTruncate keeps the content.
  CFile g(Path("data.bin").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
  // Five is the length of "hello", left by the first file object.
  EXPECT_EQ(g.GetLength(), 5u);
  g.Close();

  CFile::Rename(Path("data.bin").c_str(), Path("renamed.bin").c_str());
  EXPECT_TRUE(CFile::GetStatus(Path("renamed.bin").c_str(), st));
  EXPECT_FALSE(CFile::GetStatus(Path("data.bin").c_str(), st));
  CFile::Remove(Path("renamed.bin").c_str());
  try {
    CFile::Remove(Path("renamed.bin").c_str());
    ADD_FAILURE();
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  }
}

TEST_F(FileTest, FileNamesAndTitles) {
  // Each row is an array of one pair, hence row[0] below. The cases cover both separators, a name
  // with two dots, of which only the last starts the extension, and a leading dot, which starts
  // none.
  const std::pair<const char*, const char*> table[][1] = {
      {{"C:\\Programs\\part.cnc", "part"}},
      {{"/home/u/part.v2.cnc", "part.v2"}},
      {{"noext", "noext"}},
      {{"dir/.hidden", ".hidden"}},
  };
  for (const auto& row : table) {
    CFile f;
    // Only sets the name: nothing is opened, so the paths need not exist.
    f.SetFilePath(row[0].first);
    EXPECT_EQ(f.GetFileTitle(), row[0].second) << row[0].first;
  }
}

TEST_F(FileTest, TextModeLines) {
  {
    CStdioFile out(Path("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    out.WriteString("G01 X1\n\nŁuk\n");
    // WriteString adds no line end of its own, so the file stops right after the text.
    out.WriteString("no end");
    out.Close();
  }
  EXPECT_EQ(Contents(Path("t.txt")), "G01 X1\r\n\r\nŁuk\r\nno end");

  // Mixed line ends read back without their terminators.
  Put(Path("in.txt"), "one\r\ntwo\nthree\r\n\r\nlast");
  CStdioFile in(Path("in.txt").c_str(), CFile::modeRead);
  // Two line ends in a row give an empty line, and the last line counts although nothing ends it.
  // Only the call after it returns FALSE, so an empty line does not stop the loop.
  std::vector<std::string> lines;
  CString line;
  while (in.ReadString(line)) lines.push_back(line.str());
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "", "last"}));
  EXPECT_FALSE(in.ReadString(line));

  // Binary mode keeps the CR; the buffer form keeps the line feed.
  CStdioFile bin(Path("in.txt").c_str(), CFile::modeRead | CFile::typeBinary);
  EXPECT_TRUE(bin.ReadString(line));
  EXPECT_EQ(line, "one\r");
  CStdioFile text(Path("in.txt").c_str(), CFile::modeRead);
  char buf[8];
  EXPECT_STREQ(text.ReadString(buf, sizeof buf), "one\n");
  // A size of 3 leaves room for two characters and the terminator. The rest of the line stays
  // unread.
  EXPECT_STREQ(text.ReadString(buf, 3), "tw");  // at most nMax - 1 bytes
  // The position counts bytes of the file, not characters handed out or bytes read ahead: five for
  // "one" with its CR LF, then two for "tw".
  EXPECT_EQ(text.GetPosition(), 7u);
}

TEST_F(FileTest, TextLinesAcrossTheBuffer) {
  // A CR LF split by the read-ahead buffer, and a line longer than it.
  const std::string longLine(40000, 'a');
  // With 16383 bytes before it, the CR is the last byte of the first 16384 and the LF is the first
  // of the next block. If the buffer size changes, this number must follow, or the split is no
  // longer tested.
  std::string data(16383, 'x');
  data += "\r\n" + longLine + "\r\nend";
  Put(Path("big.txt"), data);
  CStdioFile in(Path("big.txt").c_str(), CFile::modeRead);
  CString line;
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line.GetLength(), 16383);
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line.str(), longLine);
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line, "end");
}

TEST_F(FileTest, MemoryFile) {
  CMemFile mem(16);
  mem.Write("abc", 3);
  // Seeking past the end is allowed and does not lengthen the file. The write at 5 does, to 6
  // bytes.
  mem.Seek(5, CFile::begin);
  mem.Write("z", 1);  // the gap is zero-filled
  EXPECT_EQ(mem.GetLength(), 6u);
  mem.SeekToBegin();
  char buf[8] = {};
  EXPECT_EQ(mem.Read(buf, 8), 6u);
  // The length is given explicitly because a plain literal would end at the first zero byte.
  EXPECT_EQ(std::string(buf, 6), std::string("abc\0\0z", 6));
  EXPECT_THROW(mem.Seek(-1, CFile::begin), CFileException);
  mem.SetLength(2);
  // The position was beyond the new end and is pulled back to it.
  EXPECT_EQ(mem.GetPosition(), 2u);
  // Detach hands over the bytes and leaves the file empty but usable, so Attach can give it a new
  // block, read from position 0.
  std::vector<BYTE> block = mem.Detach();
  EXPECT_EQ(block, (std::vector<BYTE>{'a', 'b'}));
  EXPECT_EQ(mem.GetLength(), 0u);
  mem.Attach({1, 2, 3});
  EXPECT_EQ(mem.GetPosition(), 0u);
  EXPECT_EQ(mem.Read(buf, 8), 3u);
  EXPECT_EQ(mem.Read(buf, 8), 0u);
}

TEST_F(FileTest, SafeSaveReplacesTheFileWhole) {
  const std::string target = Path("part.cnc");
  Put(target, "old");
  ::chmod(target.c_str(), 0640);
  SafeSave(target.c_str(), [](CFile& f) {
    // The writer sees the name of the target, whatever file its bytes go to first.
    EXPECT_STREQ(f.GetFileName(), "part.cnc");
    f.Write("new content", 11);
  });
  EXPECT_EQ(Contents(target), "new content");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's mode is kept
  EXPECT_EQ(Names(), std::vector<std::string>{"part.cnc"});

  SafeSaveArchive(target.c_str(), [](CArchive& ar) { ar << int32_t{15} << CString("ż"); });
  // The integer takes four bytes, low byte first. The string is a length byte of 1 and then the
  // letter as the single byte BF, where UTF-8 would take two.
  EXPECT_EQ(Contents(target), std::string("\x0F\0\0\0\x01\xBF", 6));
  SafeSaveText(Path("list.txt").c_str(), [](CStdioFile& f) { f.WriteString("a\n"); });
  EXPECT_EQ(Contents(Path("list.txt")), "a\r\n");
}

TEST_F(FileTest, AnInterruptedSaveLeavesTheOldFile) {
  const std::string target = Path("part.cnc");
  Put(target, "old");
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*writer)(CArchive&);
  };
  const Case cases[] = {
      {"writer throws", [](CArchive& ar) {
         // Data is written before the throw, so the failure arrives in the middle of a save and
         // not before it.
         ar.Write(std::string(10000, 'n').data(), 10000);
         throw std::runtime_error("stop");
       }},
      {"archive fault", [](CArchive& ar) {
         ar << int32_t{1};
         AfxThrowArchiveException(CArchiveException::genericException);
       }},
  };
  // The rounds share one target: the second relies on the first having left "old" in place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_ANY_THROW(SafeSaveArchive(target.c_str(), c.writer));
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"part.cnc"});  // no temporary file left
  }
  // A folder that does not exist.
  try {
    SafeSave(Path("none/part.cnc").c_str(), [](CFile& f) { f.Write("x", 1); });
    ADD_FAILURE();
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::badPath);
  }
}

TEST_F(FileTest, SafeSaveThroughALinkKeepsTheLink) {
  const std::string real = Path("real.cnc");
  const std::string link = Path("link.cnc");
  Put(real, "old");
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  // Renaming a finished file onto the link's own path would replace the link with a plain file, so
  // the save has to act on the file it points to.
  SafeSave(link.c_str(), [](CFile& f) { f.Write("new", 3); });
  struct stat st {};
  // lstat looks at the link itself. stat would follow it and could not show whether the link
  // survived.
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Contents(real), "new");
}

}  // namespace
