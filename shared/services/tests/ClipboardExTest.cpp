// The clipboard lines object "Corvane32.Clipboardx", created by ProgID and
// driven only through its dispatch ids, as scripts drive it: splitting the
// clipboard text into CR LF lines, the stored count, writing lines back, the
// cut at 1024 characters and a busy clipboard.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/Automation.h"
#include "core/Clipboard.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "services/ClipboardEx.h"
#include "services/Corvane32.h"

namespace {

enum : DISPID { kGetCount = 1, kGetString = 2, kSetCount = 3, kSetString = 4 };

class ClipboardExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/tessaly-clipboardx-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    m_folder = folder;
    CClipboard::SetFolder(m_folder.c_str());
    ASSERT_TRUE(CCorvane32App::Get().InitInstance());
    ASSERT_TRUE(m_object.CreateDispatch("Corvane32.Clipboardx"));
  }
  void TearDown() override {
    m_object.ReleaseDispatch();
    CClipboard::SetFolder(nullptr);
    std::filesystem::remove_all(m_folder);
  }

  static void PutText(const CString& text) {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.Empty());
    ASSERT_TRUE(clipboard.SetText(text));
  }
  static CString ClipboardText() {
    CClipboard clipboard;
    CString text;
    EXPECT_TRUE(clipboard.Open());
    EXPECT_TRUE(clipboard.GetText(text));
    return text;
  }

  SHORT GetCount() {
    SHORT n = -99;
    m_object.InvokeHelper(kGetCount, DISPATCH_METHOD, VT_I2, &n, VTS_NONE);
    return n;
  }
  CString GetString(SHORT index) {
    CString s = "unset";
    m_object.InvokeHelper(kGetString, DISPATCH_METHOD, VT_BSTR, &s, VTS_I2, index);
    return s;
  }
  SHORT SetCount() {
    SHORT n = -99;
    m_object.InvokeHelper(kSetCount, DISPATCH_METHOD, VT_I2, &n, VTS_I2, SHORT(0));
    return n;
  }
  SHORT SetString(const char* text) {
    SHORT n = -99;
    m_object.InvokeHelper(kSetString, DISPATCH_METHOD, VT_I2, &n, VTS_BSTR, text);
    return n;
  }

  std::string m_folder;
  COleDispatchDriver m_object;
  CHeadlessMessageService m_messages;
  CScopedMessageService m_installed{m_messages};
};

TEST_F(ClipboardExTest, MembersHaveTheirInterfacePositions) {
  const char* names[] = {"ClipboardVBSGetCount", "ClipboardVBSGetString", "ClipboardVBSSetCount",
                         "ClipboardVBSSetString"};
  for (DISPID expected = 1; const char* name : names) {
    DISPID id = 0;
    EXPECT_EQ(m_object.m_lpDispatch->GetIDOfName(name, id), S_OK);
    EXPECT_EQ(id, expected++);
  }
  // Also creatable by class id.
  COleDispatchDriver byId;
  EXPECT_TRUE(byId.CreateDispatch("{7F76B121-D4E6-4E29-BD46-A8B7FBBA97AF}"));
}

TEST_F(ClipboardExTest, LinesAreTheTextsBeforeEachCrLf) {
  struct Case {
    const char* text;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\r\nB", {"A"}},  // B has no CR LF: not a line
      {"AB", {}},
      {"", {}},
      {"\r\n\r\n", {"", ""}},
      {"a\nb\r\nc\rd\r\n", {"a\nb", "c\rd"}},
      {"Wiercenie ąę\r\n", {"Wiercenie ąę"}},
  };
  for (const Case& c : cases) {
    PutText(c.text);
    ASSERT_TRUE(m_object.CreateDispatch("Corvane32.Clipboardx"));  // a fresh object reads anew
    EXPECT_EQ(GetCount(), static_cast<SHORT>(c.lines.size())) << c.text;
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(GetString(static_cast<SHORT>(i + 1)), c.lines[i]);
    EXPECT_EQ(GetString(0), "");
    EXPECT_EQ(GetString(static_cast<SHORT>(c.lines.size() + 1)), "");
    EXPECT_EQ(GetString(-1), "");
  }
}

TEST_F(ClipboardExTest, NoTextOnTheClipboardGivesNoLines) {
  EXPECT_EQ(GetCount(), 0);
  EXPECT_EQ(GetString(1), "");
}

TEST_F(ClipboardExTest, TheCountIsKeptUntilSetCount) {
  PutText("A\r\nB\r\n");
  EXPECT_EQ(GetCount(), 2);
  PutText("X\r\nY\r\nZ\r\n");
  EXPECT_EQ(GetCount(), 2);
  EXPECT_EQ(GetString(1), "A");
  EXPECT_EQ(SetCount(), 0);
  EXPECT_EQ(GetCount(), 3);
  EXPECT_EQ(GetString(3), "Z");
}

TEST_F(ClipboardExTest, SetCountTwiceAnswersZeroBothTimes) {
  PutText("A\r\n");
  EXPECT_EQ(GetCount(), 1);
  EXPECT_EQ(SetCount(), 0);
  EXPECT_EQ(SetCount(), 0);
}

TEST_F(ClipboardExTest, SetCountAfterAnEmptyReadKeepsTheCount) {
  PutText("no line");
  EXPECT_EQ(GetCount(), 0);
  EXPECT_EQ(SetCount(), 1);  // count was 0: nothing changed
  PutText("A\r\n");
  EXPECT_EQ(GetCount(), 0);
}

TEST_F(ClipboardExTest, AddedLinesRewriteTheClipboard) {
  PutText("old\r\n");
  EXPECT_EQ(SetCount(), 0);
  EXPECT_EQ(SetString("X"), 1);
  EXPECT_EQ(ClipboardText(), "X\r\n");
  EXPECT_EQ(SetString("Y"), 2);
  EXPECT_EQ(ClipboardText(), "X\r\nY\r\n");
  PutText("changed outside\r\n");
  EXPECT_EQ(GetCount(), 2);  // not read again
  EXPECT_EQ(GetString(2), "Y");
  // Without SetCount the new line goes after the lines read.
  ASSERT_EQ(SetCount(), 0);
  EXPECT_EQ(SetString("Z"), 1);
  EXPECT_EQ(ClipboardText(), "Z\r\n");
}

TEST_F(ClipboardExTest, OnlyTheFirst1024CharactersAreRead) {
  // 400 lines of three characters (four bytes): 1024 characters hold 341
  // whole lines; counting bytes would give 256.
  CString text;
  for (int i = 0; i < 400; ++i) text += "ą\r\n";
  PutText(text);
  EXPECT_EQ(GetCount(), 341);
  EXPECT_EQ(GetString(341), "ą");
}

TEST_F(ClipboardExTest, ABusyClipboardAsksAndCancelGivesUp) {
  PutText("A\r\nB\r\n");
  {
    CClipboard holder;
    ASSERT_TRUE(holder.Open());
    m_messages.QueueAnswer(IDRETRY);
    m_messages.QueueAnswer(IDCANCEL);
    EXPECT_EQ(GetCount(), 0);
    ASSERT_EQ(m_messages.Calls().size(), 2u);
    EXPECT_EQ(m_messages.Calls()[0].id, 33200u);
    EXPECT_EQ(m_messages.Calls()[0].text, "This program cannot access the Clipboard because it is busy");
    EXPECT_EQ(m_messages.Calls()[0].style, static_cast<UINT>(MB_RETRYCANCEL | MB_ICONQUESTION));

    // Writing gives up too; the lines are kept and counted.
    m_messages.QueueAnswer(IDCANCEL);
    EXPECT_EQ(SetString("X"), 1);
  }
  EXPECT_EQ(ClipboardText(), "A\r\nB\r\n");
  EXPECT_EQ(GetCount(), 1);  // the added line; the clipboard is not read again
}

TEST_F(ClipboardExTest, RegisteringTheLibraryWritesItsClassIntoTheSettingsStore) {
  const std::string settings = m_folder + "/settings";
  SetSettingsFolder(settings.c_str());
  EXPECT_TRUE(CCorvane32App::Get().RegisterServer("/opt/tessaly/libCorvane32.so"));
  CSettingsStore store;
  CString value;
  EXPECT_TRUE(store.GetString("Software\\Classes\\Corvane32.Clipboardx\\CLSID", "", value));
  EXPECT_EQ(value, "{7F76B121-D4E6-4E29-BD46-A8B7FBBA97AF}");
  EXPECT_TRUE(
      store.GetString("Software\\Classes\\CLSID\\{7F76B121-D4E6-4E29-BD46-A8B7FBBA97AF}\\InprocServer32", "", value));
  EXPECT_EQ(value, "/opt/tessaly/libCorvane32.so");
  SetSettingsFolder(nullptr);
}

}  // namespace
