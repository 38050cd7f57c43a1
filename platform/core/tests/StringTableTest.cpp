// Checks string-table resources (entry syntax, bad lines), language modules
// standing in front of the built-in texts, and %1/%2 insertion.
#include "core/StringTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Lookup's result is dropped, so a missing id and an entry with empty text both come back as ""; a
// test that must tell them apart has to call Lookup itself.
CString Get(const CStringTable& t, UINT id) {
  CString s;
  t.Lookup(id, s);
  return s;
}

}  // namespace

TEST(StringTable, ParsesEntriesCommentsAndEscapes) {
  CStringTable t;
  // One resource mixes the accepted layouts: a UTF-8 byte order mark before the first comment,
  // CRLF and LF line ends, an empty line, blanks before an id, a tab after it, and a last entry
  // without a line end.
  const char* text =
      "\xEF\xBB\xBF; heading comment\r\n"
      "100 \"Plain\"\r\n"
      "\n"
      "   101\t\"Tab\\there \\\"quoted\\\" back\\\\slash\\nnext\"  ; trailing comment\n"
      "102 \" leading blank kept\"\n"
      "103 \"Zażółć gęślą jaźń\"\n"
      "104 \"\\x01\"";
  ASSERT_TRUE(t.AddResource(text));
  EXPECT_EQ(Get(t, 100), "Plain");
  EXPECT_EQ(Get(t, 101), "Tab\there \"quoted\" back\\slash\nnext");
  EXPECT_EQ(Get(t, 102), " leading blank kept");
  EXPECT_EQ(Get(t, 103), "Zażółć gęślą jaźń");
  EXPECT_EQ(Get(t, 104), "\x01");
  // Starts non-empty, so the check below proves that a failed lookup clears the caller's string.
  CString missing("x");
  EXPECT_FALSE(t.Lookup(105, missing));
  EXPECT_TRUE(missing.IsEmpty());
}

TEST(StringTable, BadLineRejectsWholeResource) {
  struct Case {
    const char* line;
  } cases[] = {
      {"200 \"unterminated"},
      {"200 \"bad escape \\q\""},
      {"0 \"id zero\""},
      {"65536 \"id too large\""},
      {"200 \"text\" junk"},
      {"200\"no blank\""},
      {"abc \"no id\""},
      {"200 text without quotes"},
      {"1234567 \"too many digits\""},
      {"200 \"\\x4\""},
  };
  for (const auto& c : cases) {
    CStringTable t;
    const std::string text = std::string("199 \"good\"\n") + c.line + "\n";
    const StringTableResult r = t.AddResource(text);
    EXPECT_EQ(r.code, StringTableResult::BadEntry) << c.line;
    EXPECT_EQ(r.line, 2) << c.line;
    EXPECT_EQ(Get(t, 199), "") << c.line;
  }
}

TEST(StringTable, LaterResourceReplacesRepeatedIds) {
  CStringTable t;
  ASSERT_TRUE(t.AddResource("1 \"one\"\n2 \"two\""));
  // Resources merge id by id: this one replaces "two" and leaves id 1 alone.
  ASSERT_TRUE(t.AddResource("2 \"dwa\""));
  EXPECT_EQ(Get(t, 1), "one");
  EXPECT_EQ(Get(t, 2), "dwa");
}

TEST(StringTable, LanguageModuleStandsInFrontAndFallsBack) {
  CStringTable t;
  ASSERT_TRUE(t.AddResource("1 \"Cancel\"\n2 \"File\""));
  const std::string path = testing::TempDir() + "lang_module_test.txt";
  {
    // The stream has to be closed, and so flushed, by the end of this block before the file is
    // loaded by its path.
    std::ofstream f(path, std::ios::binary);
    f << "1 \"Anuluj\"\n";
  }
  ASSERT_TRUE(t.LoadLanguageModule(path.c_str()));
  EXPECT_TRUE(t.HasLanguageModule());
  EXPECT_EQ(Get(t, 1), "Anuluj");
  EXPECT_EQ(Get(t, 2), "File");

  // A module that fails leaves the loaded one in place.
  EXPECT_EQ(t.LoadLanguageText("1 \"Abbrechen\"\n2 oops").code, StringTableResult::BadEntry);
  EXPECT_EQ(t.LoadLanguageModule((path + ".missing").c_str()).code, StringTableResult::Unreadable);
  // The refused text began with a valid entry for id 1, so "Anuluj" here rules out a partial
  // replacement.
  EXPECT_EQ(Get(t, 1), "Anuluj");

  t.UnloadLanguageModule();
  EXPECT_FALSE(t.HasLanguageModule());
  // The module only hid the built-in text, so unloading brings "Cancel" back without adding the
  // resource again.
  EXPECT_EQ(Get(t, 1), "Cancel");
  std::remove(path.c_str());
}

TEST(StringTable, DescribeNamesTheFileAndLine) {
  const StringTableResult r{StringTableResult::BadEntry, 7};
  EXPECT_EQ(r.Describe("Ombrix_021.lng"), "\"Ombrix_021.lng\"\nLine 7 is not a valid message entry.");
  // A default-constructed result stands for success and has nothing to describe.
  EXPECT_TRUE(StringTableResult{}.Describe("x").IsEmpty());
}

TEST(StringTable, FormatInserts) {
  struct Case {
    const char* pattern;
    int count;
    const char* expected;
  } cases[] = {
      {"Tool %1 (%2)", 2, "Tool T1 (end mill %2)"},  // an insert's own %2 stays
      {"No insert here", 2, "No insert here"},
      {"%2 before %1", 2, "end mill %2 before T1"},
      {"%1 and %2", 1, "T1 and ?"},
      {"100%, %d and %% stay", 2, "100%, %d and %% stay"},
      {"trailing %", 1, "trailing %"},
      {"%1%1", 1, "T1T1"},
  };
  const char* inserts[] = {"T1", "end mill %2"};
  // The count, not the array's length, limits the inserts: with count 1, "%1 and %2" gives "T1 and
  // ?" although a second string is there.
  for (const auto& c : cases) EXPECT_EQ(FormatInserts(c.pattern, inserts, c.count), c.expected) << c.pattern;
  // A null insert within the count becomes empty text, unlike a number past the count, which
  // becomes "?".
  const char* nullInsert[] = {nullptr};
  EXPECT_EQ(FormatInserts("[%1]", nullInsert, 1), "[]");
}

TEST(StringTable, ProcessTableHoldsFrameworkMessages) {
  EXPECT_EQ(LoadResString(33564), "Cannot find file\n\"%1\"");
  EXPECT_EQ(LoadResString(33569), " \"%1\"\nNie można usunąć bieżącego katalogu roboczego");
  CString s;
  AfxFormatString1(s, 33564, "a.cnc");
  EXPECT_EQ(s, "Cannot find file\n\"a.cnc\"");
  // The pattern has no %2, so the second insert leaves no trace.
  AfxFormatString2(s, 33564, "a.cnc", "unused");
  EXPECT_EQ(s, "Cannot find file\n\"a.cnc\"");
  EXPECT_TRUE(LoadResString(1).IsEmpty());
}
