// Checks profile (INI) files: the reading rules (case, comments, blanks,
// quotes, present sections) on a table of files, and writing back that
// keeps comments, layout, line ends and code page.
#include "core/ProfileFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/TempFile.h"

namespace {

// The tests pass INI text either straight to CProfileText or through a file in a CTempFolder and
// the private profile calls, which take a path each time. Results of writes are compared as raw
// bytes, so a changed line end, a re-encoded letter or a moved comment fails the test. The helpers
// therefore open files in binary mode, and a file that cannot be opened reads as an empty string.
std::string ReadBytes(const CString& path) {
  std::ifstream f(path.c_str(), std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteBytes(const CString& path, const std::string& bytes) {
  std::ofstream f(path.c_str(), std::ios::binary);
  f << bytes;
}

// GetValue leaves v alone when it finds nothing, so the preset text "<default>" tells a missing
// key from one that was found.
CString Get(const char* text, const char* section, const char* key) {
  CString v("<default>");
  CProfileText(text).GetValue(section, key, v);
  return v;
}

}  // namespace

// Sections of the same name are not merged: More=x stands in the second [Title] and is not found.
// Quotes come off only as a pair, so a lone opening quote stays in the value. Bytes that are not
// valid UTF-8 are taken as Windows-1250, where BF F3 B3 E6 reads as żółć.
TEST(ProfileFile, ReadingRules) {
  struct Case {
    const char* text;
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"[Title]\nText=Hello\n", "Title", "Text", "Hello"},
      {"[TITLE]\ntext=Hello\n", "title", "TEXT", "Hello"},
      {"  [ Title ]  \n  Text  =   Hello world  \n", "Title", "Text", "Hello world"},
      {"[Title]\nText=\"  quoted  \"\n", "Title", "Text", "  quoted  "},
      {"[Title]\nText=\"\"inner\"\"\n", "Title", "Text", "\"inner\""},  // one pair only
      {"[Title]\nText=\"open\n", "Title", "Text", "\"open"},
      {"[Title]\nText=\"\n", "Title", "Text", "\""},
      {"[Title]\nText=a=b\n", "Title", "Text", "a=b"},
      {"[Title]\nText=\n", "Title", "Text", ""},
      {"[Title]\n;Text=commented\n", "Title", "Text", "<default>"},
      {"[Title]\n  ; Text=commented\nText=real\n", "Title", "Text", "real"},
      {"Text=before any section\n[Title]\n", "Title", "Text", "<default>"},
      {"[Title]\nText=first\nText=second\n", "Title", "Text", "first"},
      {"[Title]\nText=one\n[Title]\nText=two\nMore=x\n", "Title", "More", "<default>"},
      {"[Title]\r\nText=crlf\r\n", "Title", "Text", "crlf"},
      {"\xEF\xBB\xBF[Title]\nText=bom\n", "Title", "Text", "bom"},
      {"[Title]\nText=Zaż\xC3\xB3\xC5\x82\xC4\x87\n", "Title", "Text", "Zażółć"},
      {"[Title]\nText=Za\xBF\xF3\xB3\xE6\n", "Title", "Text", "Zażółć"},  // Windows-1250
      {"[Button1]\nText=A\n[Button2]\nText=B\n", "Button2", "Text", "B"},
      {"[Button1\nText=no bracket\n", "Button1", "Text", "no bracket"},
      {"", "Title", "Text", "<default>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.text, c.section, c.key), c.expected) << c.text;
}

TEST(ProfileFile, SectionPresentOnlyWithContent) {
  // Four cases in one text: a section with only a blank line and a comment, a normal one, one
  // whose single line has no equals sign, and a repeat of Button1 in other letter case.
  const CProfileText t(
      "[Empty]\n\n; only a comment\n"
      "[Button1]\nText=Go\nHelp=Tip\n"
      "[Bare]\nlinewithoutequals\n"
      "[button1]\nExtra=ignored\n");
  EXPECT_FALSE(t.HasSection("Empty"));
  EXPECT_FALSE(t.HasSection("Missing"));
  EXPECT_TRUE(t.HasSection("BUTTON1"));
  EXPECT_TRUE(t.HasSection("Bare"));
  // The later [button1] adds nothing: its Extra line shows up neither here nor among the key
  // names.
  EXPECT_EQ(t.SectionLines("button1"), (std::vector<CString>{"Text=Go", "Help=Tip"}));
  EXPECT_EQ(t.KeyNames("Button1"), (std::vector<CString>{"Text", "Help"}));
  // Empty is listed here although HasSection denies it, and the repeated section appears once,
  // under its first spelling.
  EXPECT_EQ(t.SectionNames(), (std::vector<CString>{"Empty", "Button1", "Bare"}));
}

TEST(ProfileFile, FileCallsAndDefaults) {
  CTempFolder folder("profile_test");
  const CString path = folder.Child("Start.INI");
  WriteBytes(path, "[Title]\nSize=16\nText=Zażółć gęślą\nBad=12abc\n");
  EXPECT_EQ(GetPrivateProfileString("Title", "Text", "x", path.c_str()), "Zażółć gęślą");
  // The limit counts characters, not bytes: "Zaż" is three characters but four bytes in UTF-8, so
  // a byte limit of 3 would cut the last letter in half.
  EXPECT_EQ(GetPrivateProfileString("Title", "Text", "x", path.c_str(), 3), "Zaż");
  EXPECT_EQ(GetPrivateProfileString("Title", "Font", "Arial", path.c_str()), "Arial");
  EXPECT_EQ(GetPrivateProfileInt("Title", "Size", 0, path.c_str()), 16u);
  // Reading a number stops at the first character that is no digit, so 12abc gives 12. The default
  // is used when the key is missing, as in the next check.
  EXPECT_EQ(GetPrivateProfileInt("Title", "Bad", 0, path.c_str()), 12u);
  EXPECT_EQ(GetPrivateProfileInt("Title", "Missing", 5, path.c_str()), 5u);
  // The Windows spelling of a name finds the file in any letter case.
  EXPECT_EQ(GetPrivateProfileString("title", "size", "", folder.Child("start.ini").c_str()), "16");
  EXPECT_EQ(GetPrivateProfileString("Title", "Size", "none", folder.Child("Other.INI").c_str()), "none");
  EXPECT_TRUE(GetPrivateProfileSection("Title", folder.Child("Other.INI").c_str()).empty());
  EXPECT_EQ(GetPrivateProfileSectionNames(path.c_str()), (std::vector<CString>{"Title"}));
}

TEST(ProfileFile, WriteBackKeepsTheRestOfTheFile) {
  CTempFolder folder("profile_test");
  const CString path = folder.Child("About.INI");
  WriteBytes(path,
             "; About box\r\n"
             "[Title]\r\n"
             "Text = Old ; kept as value\r\n"
             "Color=RGB(0,0,0)\r\n"
             "\r\n"
             "; next section\r\n"
             "[Button1]\r\n"
             "Text=Go\r\n");
  // A semicolon after a value belongs to the value, so the whole rest of the line is replaced. The
  // new line takes the caller's spelling of the key and has no blanks around the equals sign.
  EXPECT_TRUE(WritePrivateProfileString("TITLE", "text", "New", path.c_str()));
  // A new key goes after the last entry of its section, ahead of the blank line and the comment
  // that lead to the next one.
  EXPECT_TRUE(WritePrivateProfileString("Title", "Size", "16", path.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("Button2", "Text", "Stop", path.c_str()));
  // A null value removes the key's line but leaves the [Button1] header, even with nothing under
  // it.
  EXPECT_TRUE(WritePrivateProfileString("Button1", "Text", nullptr, path.c_str()));
  EXPECT_EQ(ReadBytes(path),
            "; About box\r\n"
            "[Title]\r\n"
            "text=New\r\n"
            "Color=RGB(0,0,0)\r\n"
            "Size=16\r\n"
            "\r\n"
            "; next section\r\n"
            "[Button1]\r\n"
            "[Button2]\r\n"
            "Text=Stop\r\n");
  // A null key removes the section from its header up to the next header, and with it the blank
  // line and the "; next section" comment. The comment above [Title] stays.
  EXPECT_TRUE(WritePrivateProfileString("Title", nullptr, nullptr, path.c_str()));
  EXPECT_EQ(ReadBytes(path), "; About box\r\n[Button1]\r\n[Button2]\r\nText=Stop\r\n");
}

TEST(ProfileFile, WriteKeepsCodePageAndRefusesBrokenLines) {
  CTempFolder folder("profile_test");
  const CString path = folder.Child("Old.INI");
  WriteBytes(path, "[Title]\nText=Za\xBF\xF3\xB3\xE6\n");
  // The file is not valid UTF-8, so the new line is written in Windows-1250 too, one byte per
  // letter: Łódź becomes A3 F3 64 9F.
  EXPECT_TRUE(WritePrivateProfileString("Title", "Copy", "Łódź", path.c_str()));
  EXPECT_EQ(ReadBytes(path), "[Title]\nText=Za\xBF\xF3\xB3\xE6\nCopy=\xA3\xF3\x64\x9F\n");

  const std::string before = ReadBytes(path);
  EXPECT_FALSE(WritePrivateProfileString("Title", "Text", "two\nlines", path.c_str()));
  // Written as it stands, this would read back as key "Key" with the value "x=v", since the first
  // equals sign ends the key.
  EXPECT_FALSE(WritePrivateProfileString("Title", "Key=x", "v", path.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("Bad]Section", "Key", "v", path.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("Title", "", "v", path.c_str()));
  EXPECT_EQ(ReadBytes(path), before);
}

TEST(ProfileFile, MissingFileIsMadeOnlyBySettingAValue) {
  CTempFolder folder("profile_test");
  const CString path = folder.Child("New.INI");
  // Deleting from a file that does not exist counts as success, as the value is already absent.
  EXPECT_TRUE(WritePrivateProfileString("A", "k", nullptr, path.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, path.c_str()));
  EXPECT_TRUE(ReadBytes(path).empty());
  EXPECT_TRUE(WritePrivateProfileString("A", "k", "v", path.c_str()));
  EXPECT_EQ(ReadBytes(path), "[A]\nk=v\n");
  // The write does not create missing folders, so it fails here.
  EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", folder.Child("no/such/folder.ini").c_str()));
}
