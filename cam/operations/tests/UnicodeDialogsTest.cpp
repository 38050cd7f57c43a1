// The Unicode text exchange from the CAM side: the request as bytes, the
// answers of a stub text program (accepted, pick, none, cut short, too
// long, the request left in place), the clipboard left with the user's
// data and without the exchange's, the refusals before anything is sent,
// and the text conversions.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OpsTestSupport.h"
#include "core/Clipboard.h"
#include "core/HandleTable.h"
#include "model/UnitFormat.h"
#include "operations/UnicodeDialogs.h"

namespace {

namespace fs = std::filesystem;

// Switched on unless a test sets enable to 0.
struct UnicodeOn : IOperationSettings {
  int GetUnicodeEnable() const override { return enable; }
  int enable = 1;
};

// A file that does not exist reads as an empty string, so a request that was never written fails
// the comparisons.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
// Low byte first, whatever the machine's own order.
std::string Word(uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}
// Copies the record as it lies in memory, embedded zeros and padding included.
std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

class UnicodeDialogsTest : public OpsTest {
 protected:
  UnicodeDialogsTest() {
    // The process id keeps test programs that run at the same time out of each other's clipboard
    // and stub files.
    dir = fs::temp_directory_path() / ("unicode-" + std::to_string(::getpid()));
    fs::create_directories(dir / "install");
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ::setenv("TESSALY_INSTALL_DIR", (dir / "install").c_str(), 1);
    ::setenv("STUB_DIR", dir.c_str(), 1);
    // Called after the variables are set, so that the clipboard folder comes from the new runtime
    // directory and not from the user's own.
    CClipboard::SetFolder(nullptr);
    clipFile = dir / "tessaly-clipboard" / "private-tessaly%20unicode";
    // The stub text program keeps the request and answers as told.
    WriteFile(dir / "install" / "Glyphery",
              "#!/bin/sh\n"
              "clip=\"$XDG_RUNTIME_DIR/tessaly-clipboard/private-tessaly%20unicode\"\n"
              "cp \"$clip\" \"$STUB_DIR/request.bin\"\n"
              "case \"$(cat \"$STUB_DIR/mode\")\" in\n"
              "  answer) cp \"$STUB_DIR/answer.bin\" \"$clip\" ;;\n"
              "  nothing) rm -f \"$clip\" ;;\n"
              "esac\n");
    // The script has to be executable to be started.
    fs::permissions(dir / "install" / "Glyphery", fs::perms::owner_all);
    previous = SetOperationSettings(&settings);
    SetUnitSettings(1.0, true, 0, 3, "mm", 2, "Deg", 3, "mm/rev", 0, "mm/min", 0, "rpm", 0, "m/min");

    tdoc.AddContour("K1", {C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)});
    tdoc.AddContour("Łuk", {C3dPoint(0, 0, 0), C3dPoint(1, 1, 0)});
    // A pattern among the contours, which must be left out of the names that are sent.
    tdoc.AddContour("holes", {C3dPoint(0, 0, 0)}).m_nType = CGeometry::kPattern;
    record.nSize = sizeof record;
    record.nStatus = 9;  // reset to 0 before sending
    record.nJustify = 11;
    record.dX = 12.5;
    // 12 bytes are the 5 characters and the terminator, at 2 bytes each.
    std::memcpy(record.szText, u"Tekst", 12);
    record.hOwner = static_cast<uint32_t>(owner.Get());
  }
  ~UnicodeDialogsTest() override {
    // The settings object is a member of this fixture, so the global pointer must leave it before
    // it is destroyed.
    SetOperationSettings(previous);
    ResetUnitSettings();
    ::unsetenv("TESSALY_INSTALL_DIR");
    ::unsetenv("STUB_DIR");
    ::unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(dir);
  }

  // Puts the user's own text on the clipboard.
  void UserText() {
    // The clipboard closes at the end of this function; left open, it would make the exchange find
    // it busy.
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.SetText("user's own"));
  }
  bool UserTextKept() {
    CClipboard clipboard;
    CString text;
    return clipboard.Open() && clipboard.GetText(text) && text == "user's own";
  }
  // The length is written as given and the bytes are padded to match. An answer of 3000 thus gets
  // 416 zeros after the 2584 byte record, and its length is the one thing wrong with it.
  std::string Answer(const ENGRAVETEXTDATA& a, uint32_t length = sizeof(ENGRAVETEXTDATA)) {
    std::string bytes = Word(UNICODE_ENGRAVE_TEXT) + Word(length) + Bytes(&a, sizeof a);
    bytes.resize(8 + length, '\0');
    return bytes;
  }

  fs::path dir, clipFile;
  UnicodeOn settings;
  IOperationSettings* previous = nullptr;
  OpsTestDocument tdoc;
  // Declared after the document it points to, so it is destroyed first. It also exists before the
  // constructor body copies its value into the record.
  CScopedHandle owner{static_cast<CNcDocument*>(&tdoc), 1, kUnicodeDocumentHandle};
  ENGRAVETEXTDATA record{};
};

TEST_F(UnicodeDialogsTest, RequestBytes) {
  WriteFile(dir / "mode", "nothing");
  CUnicodeDialogs dialogs;
  ENGRAVETEXTDATA sent = record;
  // The stale status 9 must go out as 0, the rest unchanged.
  sent.nStatus = 0;
  EXPECT_EQ(dialogs.EngraveText(&record), ENGRAVE_STATUS_CANCEL);

  // Zeroed first, because the whole 416 bytes are compared, including the unused ends of the
  // texts.
  UNITSDATA units{};
  units.dScale = 1.0;
  units.nLengthDecimals = 3;
  units.nAngleDecimals = 2;
  std::memcpy(units.szLengthUnit, u"mm", 6);
  std::memcpy(units.szAngleUnit, u"Deg", 8);
  // Names go out as a byte length with the terminator, then 2 bytes per character: K1 takes 6
  // bytes, and the first letter of the second name is 0x0141, stored as A and 0x01. The lengths
  // are given because of the embedded zeros, and the literals are split so that \0 followed by 1
  // is not read as one octal escape.
  const std::string expected = Word(4101) +                               // command
                               Word(2584) + Bytes(&sent, sizeof sent) +   // the engraving record
                               Word(2) +                                  // two contours, no pattern
                               Word(6) + std::string("K\0" "1\0" "\0\0", 6) +
                               Word(8) + std::string("A\x01" "u\0" "k\0" "\0\0", 8) +
                               Word(416) + Bytes(&units, sizeof units);  // the unit record
  EXPECT_EQ(ReadFile(dir / "request.bin"), expected);
}

TEST_F(UnicodeDialogsTest, RequestWithoutContoursOrOwner) {
  WriteFile(dir / "mode", "nothing");
  record.hOwner = 0;  // no document: no names
  CUnicodeDialogs dialogs;
  dialogs.EngraveText(&record);
  const std::string request = ReadFile(dir / "request.bin");
  ASSERT_EQ(request.size(), 4u + 4 + 2584 + 4 + 4 + 416);
  // The count of 0 is followed at once by the length of the unit record, with no empty name
  // between them.
  EXPECT_EQ(request.substr(4 + 4 + 2584, 8), Word(0) + Word(416));
}

TEST_F(UnicodeDialogsTest, AnswersOfTheTextProgram) {
  ENGRAVETEXTDATA accepted = record;
  accepted.nStatus = ENGRAVE_STATUS_OK;
  std::memcpy(accepted.szText, u"Żółw", 10);
  ENGRAVETEXTDATA pick = record;
  // A pick answer keeps the old text, which is why that case expects it.
  pick.nStatus = ENGRAVE_STATUS_PICK;
  pick.nPickRequest = ENGRAVE_PICK_CONTOUR;
  struct Case {
    const char* what;
    const char* mode;
    std::string answer;
    int status;
    bool taken;  // the record comes back as answered
  };
  const std::string good = Answer(accepted);
  // The rows from no answer on must end as a cancel with the record untouched. The short one holds
  // 1000 of 2592 bytes, so its header is right and only its data runs out.
  const std::vector<Case> cases = {
      {"accepted", "answer", good, ENGRAVE_STATUS_OK, true},
      {"pick", "answer", Answer(pick), ENGRAVE_STATUS_PICK, true},
      {"no answer", "nothing", "", ENGRAVE_STATUS_CANCEL, false},
      {"request left in place", "keep", "", ENGRAVE_STATUS_CANCEL, false},
      {"cut short", "answer", good.substr(0, 1000), ENGRAVE_STATUS_CANCEL, false},
      {"length 3000", "answer", Answer(accepted, 3000), ENGRAVE_STATUS_CANCEL, false},
      {"other command", "answer", Word(UNICODE_WELCOME_CAM), ENGRAVE_STATUS_CANCEL, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(dir / "mode", c.mode);
    WriteFile(dir / "answer.bin", c.answer);
    UserText();
    // A fresh copy for each case, so an accepted answer does not leak into the next one.
    ENGRAVETEXTDATA r = record;
    CUnicodeDialogs dialogs;
    EXPECT_EQ(dialogs.EngraveText(&r), c.status);
    if (c.taken) {
      EXPECT_EQ(r.nStatus, c.status);
      EXPECT_EQ(r.nPickRequest, c.status == ENGRAVE_STATUS_PICK ? ENGRAVE_PICK_CONTOUR : 0u);
      EXPECT_EQ(std::u16string(r.szText), c.status == ENGRAVE_STATUS_OK ? u"Żółw" : u"Tekst");
    } else {
      EXPECT_EQ(std::u16string(r.szText), u"Tekst");
      EXPECT_EQ(r.dX, 12.5);
    }
    // Only the exchange's data leaves the clipboard.
    EXPECT_FALSE(fs::exists(clipFile));
    EXPECT_TRUE(UserTextKept());
    // An unusable answer counts as a quiet cancel, with no message to the user.
    EXPECT_TRUE(messages.Calls().empty());
  }
}

TEST_F(UnicodeDialogsTest, NothingIsSentWithoutTheTextProgram) {
  // The order matters: the first round needs the program still installed, and the second removes
  // it for good.
  for (const char* what : {"switched off", "not installed"}) {
    SCOPED_TRACE(what);
    settings.enable = std::string(what) == "switched off" ? 0 : 1;
    if (settings.enable) fs::remove(dir / "install" / "Glyphery");
    {
      CClipboard clipboard;
      ASSERT_TRUE(clipboard.Open());
      // Data left under the exchange's own format. Finding it unchanged afterwards proves that the
      // clipboard was not touched at all.
      ASSERT_TRUE(clipboard.SetData(CClipboard::RegisterFormat("Tessaly Unicode"), "earlier"));
    }
    EXPECT_FALSE(CUnicodeDialogs::IsAvailable());
    CUnicodeDialogs dialogs;
    EXPECT_EQ(dialogs.EngraveText(&record), ENGRAVE_STATUS_CANCEL);
    EXPECT_EQ(ReadFile(clipFile), "earlier");
    // The stub writes this file as soon as it runs, so its absence shows that it was not started.
    EXPECT_FALSE(fs::exists(dir / "request.bin"));
  }
}

TEST_F(UnicodeDialogsTest, BusyClipboardIsReportedAndNothingStarts) {
  WriteFile(dir / "mode", "nothing");
  CClipboard holder;  // another holder keeps the clipboard open
  ASSERT_TRUE(holder.Open());
  CUnicodeDialogs dialogs;
  EXPECT_EQ(dialogs.EngraveText(&record), ENGRAVE_STATUS_CANCEL);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_UNICODE_CLIPBOARD_OPEN});
  EXPECT_FALSE(fs::exists(dir / "request.bin"));
  EXPECT_EQ(std::u16string(record.szText), u"Tekst");
}

TEST_F(UnicodeDialogsTest, ProgramThatVanishedIsReported) {
  EXPECT_TRUE(CUnicodeDialogs::IsAvailable());
  EXPECT_FALSE(CUnicodeDialogs::GetProgramPath().IsEmpty());
  fs::remove(dir / "install" / "Glyphery");
  // Called directly, as EngraveText checks for the program first and would not get this far. It
  // covers a program removed between that check and the start.
  EXPECT_FALSE(CUnicodeDialogs::RunProgram());
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_UNICODE_PROGRAM_MISSING});
}

TEST_F(UnicodeDialogsTest, LongUnitTextIsSentEmpty) {
  struct Case {
    const char* text;
    std::u16string sent;
  };
  // The field holds 16 characters with the terminator: 15 fit, and 16 are one too many. Such a
  // text is sent empty instead of cut, and the other fields are still filled.
  for (const Case& c : {Case{"fifteen chars..", u"fifteen chars.."}, Case{"sixteen chars...", u""}}) {
    SetUnitSettings(1.0, true, 0, 3, c.text, 2, "Deg", 3, "mm/rev", 0, "mm/min", 0, "rpm", 0, "m/min");
    CUnicodeDialogs dialogs;
    dialogs.FillUnitRecord();
    EXPECT_EQ(std::u16string(unicodex::FixedText(dialogs.GetUnitRecord().szLengthUnit)), c.sent);
    EXPECT_EQ(std::u16string(unicodex::FixedText(dialogs.GetUnitRecord().szAngleUnit)), u"Deg");
    EXPECT_EQ(dialogs.GetUnitRecord().nLengthDecimals, 3);
  }
}

TEST(UnicodeConversions, MultiByteToWide) {
  char16_t buffer[16];
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  // The size is given in bytes, 32 for 16 characters. On success the result counts characters with
  // the terminator, 15 + 1.
  EXPECT_EQ(MultiByteToWide("fifteen chars..", buffer, 32), 16);
  EXPECT_EQ(std::u16string(buffer), u"fifteen chars..");
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  // When the room is too small the result is the number of bytes needed, (16 + 1) * 2 = 34.
  // Callers must not take it for a count of characters.
  EXPECT_EQ(MultiByteToWide("sixteen chars...", buffer, 32), 34);
  EXPECT_EQ(buffer[0], u'x');  // untouched
  // Asking for the size alone: 4 letters and the terminator at 2 bytes make 10, however many bytes
  // the letters take in the source text.
  EXPECT_EQ(MultiByteToWide("Łódź", nullptr, 0), 10);
  EXPECT_EQ(MultiByteToWide(nullptr, buffer, 32), 0);
  EXPECT_EQ(buffer[0], 0);

  char16_t* alloc = nullptr;
  // Here the result leaves out the terminator, so an empty text gives 0 and still an allocated
  // string, which the caller releases with free.
  EXPECT_EQ(MultiByteToWideAlloc("", &alloc), 0);
  ASSERT_NE(alloc, nullptr);
  EXPECT_EQ(alloc[0], 0);
  std::free(alloc);
  EXPECT_EQ(MultiByteToWideAlloc("Łódź", &alloc), 4);
  EXPECT_EQ(std::u16string(alloc), u"Łódź");
  std::free(alloc);
  // With nowhere to store the string the result is a size in bytes, 2 for the lone terminator.
  EXPECT_EQ(MultiByteToWideAlloc("", nullptr), 2);
}

TEST(UnicodeConversions, WideToMultiByteKeepsWithinTheBuffer) {
  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // The size of 4 includes the terminator, so 3 characters fit and the result counts those.
  EXPECT_EQ(WideToMultiByte(u"abcdef", buffer, 4), 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], '#');  // nothing stored past the given size
  EXPECT_EQ(WideToMultiByte(u"abcdef", nullptr, 0), 6);
  std::memset(buffer, '#', sizeof buffer);
  // Each letter takes 2 bytes. Of the 3 left beside the terminator one letter uses 2, and the
  // spare byte stays unused.
  EXPECT_EQ(WideToMultiByte(u"łłł", buffer, 4), 2);  // never half a character
  EXPECT_STREQ(buffer, "ł");
  EXPECT_EQ(WideToMultiByte(nullptr, buffer, 4), 0);
  EXPECT_EQ(buffer[0], 0);

  CString text;
  // The result counts bytes: four of the letters take 2 each, and the other four characters, the
  // question mark among them, take 1.
  EXPECT_EQ(WideToCString(u"Zażółć Ж", text), 12);
  EXPECT_EQ(text, "Zażółć ?");  // outside the code page
  EXPECT_EQ(WideToCString(u"", text), 0);
  EXPECT_EQ(text, "");
}

}  // namespace
