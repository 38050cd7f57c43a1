// The clipboard service: one holder at a time, text and registered private
// formats kept per user across holders (and so across programs), emptying,
// private files, refusal of oversized data, and the GUI layer's text hook.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/Clipboard.h"

namespace {

// Gives each test a clipboard folder of its own, then checks holders, formats, removal, the size
// limit and the text hook against it. The folder and the hook are set through static calls and
// shared by all CClipboard objects, so TearDown resets the folder and the hook test takes its hook
// out again. Data is stored and read through an opened object, while format registration and
// availability are asked of the class itself.
class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template must be a writable array, and
    // the path is built from it afterwards.
    char folder[] = "/tmp/tessaly-clipboard-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    m_folder = std::string(folder) + "/clip";  // made by the first Open
    CClipboard::SetFolder(m_folder.c_str());
  }
  void TearDown() override {
    CClipboard::SetFolder(nullptr);
    // m_folder is the "clip" folder inside the temporary one, so the parent is what has to be
    // removed.
    std::filesystem::remove_all(std::filesystem::path(m_folder).parent_path());
  }
  std::string m_folder;
};

TEST_F(ClipboardTest, OneHolderAtATime) {
  CClipboard first;
  ASSERT_TRUE(first.Open());
  CClipboard second;
  // Open returns false at once while another object holds the clipboard; it succeeds after
  // first.Close().
  EXPECT_FALSE(second.Open());
  CString text;
  EXPECT_FALSE(second.SetText("x"));  // not open: refused
  EXPECT_FALSE(second.GetText(text));
  first.Close();
  EXPECT_TRUE(second.Open());
}

TEST_F(ClipboardTest, DataOutlivesItsHolderAndEmptyClearsEveryFormat) {
  const UINT points = CClipboard::RegisterFormat("Tessaly_DrillReamTapRandom_dll");
  // The slash cannot stand in a file name, yet data under this format must be stored like any
  // other.
  const UINT unicode = CClipboard::RegisterFormat("Tessaly Unicode/Text");
  ASSERT_GE(points, 0xC000u);
  // Names are matched without regard to case: the other spelling yields the same number, and
  // GetFormatName still returns the first spelling.
  EXPECT_EQ(CClipboard::RegisterFormat("tessaly_drillreamtaprandom_DLL"), points);
  EXPECT_NE(unicode, points);
  EXPECT_EQ(CClipboard::GetFormatName(points), "Tessaly_DrillReamTapRandom_dll");
  EXPECT_EQ(CClipboard::RegisterFormat(""), 0u);
  EXPECT_EQ(CClipboard::GetFormatName(0xC000 + 5000), "");

  // The length is given because the text holds a NUL; without it the string would end after one
  // byte.
  const std::string bytes("\x01\x00\xFFpunkty", 9);
  {
    // The block ends the writer's life, which releases the clipboard; the reader below could not
    // open it otherwise.
    CClipboard writer;
    ASSERT_TRUE(writer.Open());
    ASSERT_TRUE(writer.Empty());
    ASSERT_TRUE(writer.SetText("Zażółć\r\n"));
    ASSERT_TRUE(writer.SetData(points, bytes));
    ASSERT_TRUE(writer.SetData(unicode, "ü"));
  }
  EXPECT_TRUE(CClipboard::IsFormatAvailable(CF_TEXT));
  EXPECT_TRUE(CClipboard::IsFormatAvailable(points));
  EXPECT_FALSE(CClipboard::IsFormatAvailable(CClipboard::RegisterFormat("Ombrix Program")));

  CClipboard reader;
  ASSERT_TRUE(reader.Open());
  CString text;
  std::string data;
  EXPECT_TRUE(reader.GetText(text));
  EXPECT_EQ(text, "Zażółć\r\n");
  EXPECT_TRUE(reader.GetData(points, data));
  EXPECT_EQ(data, bytes);

  // Private to the user.
  struct stat st {};
  ASSERT_EQ(::stat(m_folder.c_str(), &st), 0);
  // The mask picks the permission bits of group and others, all of which must be clear.
  EXPECT_EQ(st.st_mode & 077, 0u);

  ASSERT_TRUE(reader.Empty());
  EXPECT_FALSE(reader.GetText(text));
  EXPECT_FALSE(reader.GetData(points, data));
  EXPECT_FALSE(CClipboard::IsFormatAvailable(unicode));
}

TEST_F(ClipboardTest, RemoveTakesOneFormatAndLeavesTheRest) {
  const UINT mine = CClipboard::RegisterFormat("Tessaly Unicode");
  const UINT other = CClipboard::RegisterFormat("Tessaly CAM V12");
  CClipboard clipboard;
  EXPECT_FALSE(clipboard.Remove(mine));  // not open
  ASSERT_TRUE(clipboard.Open());
  ASSERT_TRUE(clipboard.SetText("user's text"));
  ASSERT_TRUE(clipboard.SetData(other, "ops"));
  ASSERT_TRUE(clipboard.SetData(mine, "request"));
  EXPECT_TRUE(clipboard.Remove(mine));
  // Remove reports whether the format is absent afterwards, not whether it deleted something, so a
  // repeat succeeds.
  EXPECT_TRUE(clipboard.Remove(mine));  // already gone: still none left
  EXPECT_FALSE(CClipboard::IsFormatAvailable(mine));
  EXPECT_TRUE(CClipboard::IsFormatAvailable(other));
  CString text;
  EXPECT_TRUE(clipboard.GetText(text));
  EXPECT_EQ(text, "user's text");
}

TEST_F(ClipboardTest, OversizedDataIsRefused) {
  CClipboard clipboard;
  ASSERT_TRUE(clipboard.Open());
  ASSERT_TRUE(clipboard.SetText("small"));
  // A damaged or hostile file larger than the limit is not read.
  const std::string file = m_folder + "/text";
  // truncate lengthens the stored text file to one byte over the limit without writing that much
  // data.
  ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(CClipboard::kMaxDataSize + 1)), 0);
  CString text = "kept";
  EXPECT_FALSE(clipboard.GetText(text));
  // A refused read leaves the caller's string as it was.
  EXPECT_EQ(text, "kept");
}

TEST_F(ClipboardTest, TextGoesThroughTheHookWhenOneIsInstalled) {
  // Stands in for a desktop clipboard: has records whether text is present, and Clear drops that
  // flag but keeps the string.
  struct Desktop : CClipboardTextHook {
    CString text;
    bool has = false;
    bool HasText() override { return has; }
    bool GetText(CString& out) override {
      out = text;
      return has;
    }
    bool SetText(const CString& in) override {
      text = in;
      return has = true;
    }
    void Clear() override { has = false; }
  } desktop;
  CClipboard::SetTextHook(&desktop);
  {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    EXPECT_TRUE(clipboard.SetText("A\r\n"));
    EXPECT_EQ(desktop.text, "A\r\n");
    EXPECT_TRUE(CClipboard::IsFormatAvailable(CF_TEXT));
    // With a hook installed the text goes to the hook alone, so no text file appears in the
    // folder.
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/text"));
    EXPECT_TRUE(clipboard.Empty());
    // Empty reaches the hook's Clear, and availability of text is then answered from the cleared
    // flag.
    EXPECT_FALSE(CClipboard::IsFormatAvailable(CF_TEXT));
  }
  // The hook is a local object, so the class must let go of its pointer before this function
  // returns.
  CClipboard::SetTextHook(nullptr);
}

}  // namespace
