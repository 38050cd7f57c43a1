// Checks the post-processor definition: defaults, word/group/macro/rule
// look-ups with MAP links and modal groups, the byte-exact definition file,
// older version markers, and that a refused, truncated or otherwise damaged
// file is reported and leaves the definition in use as it was.
#include "post/PPRdata.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>
#include <vector>

#include "core/MessageHelpers.h"
#include "core/MessageService.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }

void AppendInt(Bytes& out, int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// A definition with one record of each kind.
void FillSample(CPPRdata& d) {
  d.m_dScaleX = 2.0;
  d.m_nOutputUnits = 2;
  d.m_nSettingB = 7;
  d.m_nCycleModes[25] = 0x22;
  d.m_Titles.push_back(std::make_unique<CPPRtitle>("T", "v1"));
  d.m_Words.push_back(std::make_unique<CPPRword>("X", "\"X\"+DDDD.ddd", "\"X\"+DDD.dddd"));
  d.m_Groups.push_back(std::make_unique<CPPRgroup>("MOTION", "G00 G01"));
  d.m_Macros.push_back(std::make_unique<CPPRmacro>("M1", "A"));
  d.m_Rules.push_back(std::make_unique<CPPRrule>("GOTO", "BC"));
}

// The sample as a version-10 definition file.
Bytes SampleFile() {
  Bytes b;
  Append(b, {0x0A, 0x00, 0xA5, 0xA5});                          // version marker
  Append(b, {0x1B, 0x00, 0x00, 0x00});                          // scanner buffer: 2 + 1 + 24
  Append(b, {0, 0, 0, 0, 0, 0, 0x00, 0x40});                    // X scale 2.0
  Append(b, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});                    // Y scale 1.0
  Append(b, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});                    // Z scale 1.0
  Append(b, {0, 0, 0, 0, 0, 0, 0, 0});                          // apply X/Y origin, apply Z origin
  Append(b, {2, 0, 0, 0, 0, 0, 0, 0});                          // output units 2, lathe offset mode
  Append(b, {0, 0, 0, 0, 0, 0, 0, 0});                          // subroutine and tool file placement
  Append(b, {0x84, 0x03, 0, 0, 7, 0, 0, 0});                    // settings A 900 and B 7
  for (int i = 0; i < 25; ++i) AppendInt(b, (i == 12 || i == 13) ? 0 : 1);  // cycle modes 0..24
  AppendInt(b, 0x22);                                           // cycle mode 25
  Append(b, {0x01, 0x00});                                      // titles: 1
  Append(b, {0xFF, 0xFF, 0, 0, 9, 0, 'C', 'P', 'P', 'R', 't', 'i', 't', 'l', 'e'});  // new class 1, object 2
  Append(b, {1, 'T', 2, 'v', '1'});
  Append(b, {0x01, 0x00});                                      // words: 1
  Append(b, {0xFF, 0xFF, 0, 0, 8, 0, 'C', 'P', 'P', 'R', 'w', 'o', 'r', 'd'});  // class 3, object 4
  Append(b, {1, 'X'});
  Append(b, {12, '"', 'X', '"', '+', 'D', 'D', 'D', 'D', '.', 'd', 'd', 'd'});
  Append(b, {12, '"', 'X', '"', '+', 'D', 'D', 'D', '.', 'd', 'd', 'd', 'd'});
  for (int32_t v : {0x4802, 3, 4, 9, 1, int32_t{'+'}}) AppendInt(b, v);  // format 2: flags, D, d, width, step, sign
  for (int32_t v : {0x4802, 4, 3, 9, 1, int32_t{'+'}}) AppendInt(b, v);  // format 1
  Append(b, {0x01, 0x00});                                      // groups: 1
  Append(b, {0xFF, 0xFF, 0, 0, 9, 0, 'C', 'P', 'P', 'R', 'g', 'r', 'o', 'u', 'p'});  // class 5, object 6
  Append(b, {6, 'M', 'O', 'T', 'I', 'O', 'N', 7, 'G', '0', '0', ' ', 'G', '0', '1'});
  Append(b, {0x01, 0x00});                                      // macros: 1
  Append(b, {0xFF, 0xFF, 0, 0, 9, 0, 'C', 'P', 'P', 'R', 'm', 'a', 'c', 'r', 'o'});  // class 7, object 8
  Append(b, {2, 'M', '1', 1, 'A', 1, 0, 0, 0});
  Append(b, {0x01, 0x00});                                      // rules: 1
  Append(b, {0xFF, 0xFF, 0, 0, 8, 0, 'C', 'P', 'P', 'R', 'r', 'u', 'l', 'e'});  // class 9, object 10
  Append(b, {4, 'G', 'O', 'T', 'O', 2, 'B', 'C', 2, 0, 0, 0});
  return b;
}

constexpr size_t kSettingsOffset = 56;  // settings A and B
constexpr size_t kWordsOffset = 190;    // count of the word list

template <class List, class Fields>
void ExpectSameList(const List& a, const List& b, Fields fields) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(fields(*a[i]) == fields(*b[i])) << i;
}

// Every stored field of two definitions.
void ExpectSameDefinition(const CPPRdata& a, const CPPRdata& b) {
  EXPECT_TRUE(std::equal(std::begin(a.m_nCycleModes), std::end(a.m_nCycleModes), std::begin(b.m_nCycleModes)));
  EXPECT_EQ(a.m_dScaleX, b.m_dScaleX);
  EXPECT_EQ(a.m_dScaleY, b.m_dScaleY);
  EXPECT_EQ(a.m_dScaleZ, b.m_dScaleZ);
  EXPECT_EQ(a.m_bApplyXYOrigin, b.m_bApplyXYOrigin);
  EXPECT_EQ(a.m_bApplyZOrigin, b.m_bApplyZOrigin);
  EXPECT_EQ(a.m_nOutputUnits, b.m_nOutputUnits);
  EXPECT_EQ(a.m_nLatheOffsetMode, b.m_nLatheOffsetMode);
  EXPECT_EQ(a.m_nSubroutinePlacement, b.m_nSubroutinePlacement);
  EXPECT_EQ(a.m_nToolFilePlacement, b.m_nToolFilePlacement);
  EXPECT_EQ(a.m_nSettingA, b.m_nSettingA);
  EXPECT_EQ(a.m_nSettingB, b.m_nSettingB);
  ExpectSameList(a.m_Titles, b.m_Titles, [](const CPPRtitle& t) { return std::tie(t.m_strFirst, t.m_strSecond); });
  ExpectSameList(a.m_Words, b.m_Words, [](const CPPRword& w) {
    return std::tie(w.m_strName, w.m_strFormat1, w.m_strFormat2, w.m_Format1, w.m_Format2);
  });
  ExpectSameList(a.m_Groups, b.m_Groups, [](const CPPRgroup& g) { return std::tie(g.m_strName, g.m_strMembers); });
  const auto text = [](const CPPRmacro& m) { return std::tie(m.m_strName, m.m_strText, m.m_nTextSize); };
  ExpectSameList(a.m_Macros, b.m_Macros, text);
  ExpectSameList(a.m_Rules, b.m_Rules, text);
}

class PostDefinitionFile : public testing::Test {
 protected:
  void SetUp() override {
    m_ui.SetEcho(nullptr);
    m_dir = std::filesystem::path(testing::TempDir()) / "ppx_definition_test";
    std::filesystem::create_directories(m_dir);
    m_path = (m_dir / "sample.ppx").string();
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  void WriteFile(const Bytes& bytes) {
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Bytes ReadFile() const {
    std::ifstream in(m_path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  CHeadlessMessageService m_ui;
  CScopedMessageService m_scope{m_ui};
  std::filesystem::path m_dir;
  std::string m_path;
};

TEST(PostDefinition, Defaults) {
  CPPRdata d;
  FillSample(d);
  EXPECT_TRUE(d.ResetDefaults());
  EXPECT_TRUE(d.m_Words.empty() && d.m_Titles.empty() && d.m_Groups.empty() && d.m_Macros.empty() &&
              d.m_Rules.empty());
  for (int i = 0; i < kPPRCycleModes; ++i) EXPECT_EQ(d.GetCycleMode(i), (i == 12 || i == 13) ? 0 : 1) << i;
  EXPECT_EQ(d.GetCycleMode(26), 0);
  EXPECT_EQ(d.GetCycleMode(-1), 0);
  EXPECT_EQ(d.m_dScaleX, 1.0);
  EXPECT_EQ(d.m_nSettingA, 900);
  EXPECT_EQ(d.GetOutputUnits(), 0);
}

TEST(PostDefinition, FindWordsAndLinks) {
  CPPRdata d;
  d.m_Words.push_back(std::make_unique<CPPRword>("X", "DD", "DD"));
  d.m_Words.push_back(std::make_unique<CPPRword>("U", "DD", "DD"));
  CPPRword* x = d.m_Words[0].get();
  CPPRword* u = d.m_Words[1].get();
  EXPECT_EQ(d.FindWord("x"), x);
  EXPECT_EQ(d.FindWord(":X"), x);
  EXPECT_EQ(d.FindWord("Y"), nullptr);
  d.LinkWord("X", ":U");
  EXPECT_EQ(d.FindWord("X"), u);
  d.LinkWord("X", "NONE");  // nothing changes
  EXPECT_EQ(d.FindWord("X"), u);
  x->m_strLastOutput = "X1";
  u->m_strLastOutput = "U1";
  d.UnlinkAllWords();
  EXPECT_EQ(d.FindWord("X"), x);
  d.ResetWord("X");
  EXPECT_TRUE(x->m_strLastOutput.IsEmpty());
  EXPECT_EQ(u->m_strLastOutput, "U1");
  d.ResetAllWords();
  EXPECT_TRUE(u->m_strLastOutput.IsEmpty());
}

TEST(PostDefinition, FindMacrosRulesGroups) {
  CPPRdata d;
  d.m_Macros.push_back(std::make_unique<CPPRmacro>("HOME", "G28"));
  d.m_Rules.push_back(std::make_unique<CPPRrule>("GOTO", "X"));
  d.m_Groups.push_back(std::make_unique<CPPRgroup>("Motion", "G00 G01"));
  EXPECT_EQ(d.FindMacro("#home"), d.m_Macros[0].get());
  EXPECT_EQ(d.FindMacro("GOTO"), nullptr);
  EXPECT_EQ(d.FindRule("goto"), d.m_Rules[0].get());
  EXPECT_EQ(d.FindRule("#GOTO"), nullptr);
  EXPECT_EQ(d.FindGroup("MOTION"), d.m_Groups[0].get());
  EXPECT_EQ(d.m_Macros[0]->m_nTextSize, 3);
}

// A run looks names up through an index: every look-up answers as the walk
// through the list does (case folded as CompareNoCase folds it, the first of
// two equal names), and a list that changes length is walked again.
TEST(PostDefinition, IndexedLookUpsAnswerAsTheWalkDoes) {
  CPPRdata d;
  for (const char* name : {"GOTO", "Łódź", "goto", "HELIX", "Ärger", "K"})
    d.m_Rules.push_back(std::make_unique<CPPRrule>(name, "X"));
  d.m_Words.push_back(std::make_unique<CPPRword>("X", "DD", "DD"));
  d.m_Words.push_back(std::make_unique<CPPRword>("Ź", "DD", "DD"));
  d.m_Macros.push_back(std::make_unique<CPPRmacro>("HOME", "G28"));
  d.m_Groups.push_back(std::make_unique<CPPRgroup>("Motion", "G00 G01"));
  const char* names[] = {"goto", "GoTo", "ŁÓDŹ", "łódź", "lodz", "helix", "ärger", "ÄRGER", "k", "",
                         "GOTO ", "GOT", "#HOME", "home", ":x", "x", "ź", "Z", "motion", "MOTIONS"};
  struct Answers {
    std::vector<const void*> found;
  };
  const auto ask = [&] {
    Answers a;
    for (const char* name : names) {
      a.found.push_back(d.FindRule(name));
      a.found.push_back(d.FindWord(name));
      a.found.push_back(d.FindMacro(name));
      a.found.push_back(d.FindGroup(name));
    }
    return a;
  };
  const Answers walked = ask();
  EXPECT_EQ(d.GetNameIndexStamp(), 0u);
  d.IndexNames();
  const uint64_t stamp = d.GetNameIndexStamp();
  EXPECT_NE(stamp, 0u);
  EXPECT_EQ(ask().found, walked.found);
  EXPECT_EQ(d.FindRule("Goto"), d.m_Rules[0].get());
  EXPECT_EQ(d.FindRule(nullptr), nullptr);

  // A rule added after the index is found, and the stamp says the index is
  // no longer the definition's.
  d.m_Rules.push_back(std::make_unique<CPPRrule>("LATE", "X"));
  EXPECT_EQ(d.FindRule("late"), d.m_Rules.back().get());
  EXPECT_EQ(d.GetNameIndexStamp(), 0u);
  d.IndexNames();
  EXPECT_GT(d.GetNameIndexStamp(), stamp);
  d.ClearLists();
  EXPECT_EQ(d.GetNameIndexStamp(), 0u);
  EXPECT_EQ(d.FindRule("GOTO"), nullptr);
}

TEST(PostDefinition, SelectGroupMember) {
  CPPRdata d;
  d.m_Groups.push_back(std::make_unique<CPPRgroup>("MOTION", "G00 G01 G02 G03"));
  d.m_Groups.push_back(std::make_unique<CPPRgroup>("PLANE", "G17 G18 G19"));
  EXPECT_EQ(d.SelectGroupMember("G18"), 2);
  EXPECT_EQ(d.SelectGroupMember("G18"), 0);
  EXPECT_EQ(d.SelectGroupMember("G0"), 1);  // a substring of a member selects the group
  EXPECT_EQ(d.m_Groups[0]->m_strCurrent, "G0");
  EXPECT_EQ(d.SelectGroupMember("G01"), 1);
  EXPECT_EQ(d.SelectGroupMember("M03"), -1);
  d.ResetGroup("plane");
  EXPECT_EQ(d.SelectGroupMember("G18"), 2);
  d.ResetAllGroups();
  EXPECT_EQ(d.SelectGroupMember("G01"), 1);
}

TEST(PostDefinition, CurrentDefinitionQueries) {
  SetCurrentPostDefinition(nullptr);
  EXPECT_FALSE(IsPostMacroDefined("GOTO"));
  EXPECT_EQ(GetPostCycleMode(0), 0);
  EXPECT_EQ(GetPostOutputUnits(), 0);
  {
    CPPRdata d;
    FillSample(d);
    d.m_nSubroutinePlacement = 3;
    d.m_nToolFilePlacement = 1;
    SetCurrentPostDefinition(&d);
    EXPECT_TRUE(IsPostMacroDefined("goto"));
    EXPECT_FALSE(IsPostMacroDefined("M1"));  // a macro is no rule
    EXPECT_EQ(GetPostCycleMode(0), 1);
    EXPECT_EQ(GetPostCycleMode(25), 0x22);
    EXPECT_EQ(GetPostCycleMode(26), 0);
    EXPECT_EQ(GetPostOutputUnits(), 2);
    EXPECT_EQ(GetPostSubroutinePlacement(), 3);
    EXPECT_EQ(GetPostToolFilePlacement(), 1);
  }
  EXPECT_EQ(GetCurrentPostDefinition(), nullptr);  // a destroyed definition is no longer current
}

TEST_F(PostDefinitionFile, SaveWritesExactBytes) {
  CPPRdata d;
  FillSample(d);
  ASSERT_TRUE(d.Save(m_path.c_str()));
  EXPECT_EQ(ReadFile(), SampleFile());
  EXPECT_EQ(d.m_nScannerBufferSize, 27);
  EXPECT_TRUE(m_ui.Calls().empty());
}

TEST_F(PostDefinitionFile, SavedAndLoadedBackEqual) {
  CPPRdata saved;
  FillSample(saved);
  ASSERT_TRUE(saved.Save(m_path.c_str()));
  CPPRdata loaded;
  loaded.m_Words.push_back(std::make_unique<CPPRword>("OLD", "DD", "DD"));
  ASSERT_TRUE(loaded.Load(m_path.c_str()));
  ExpectSameDefinition(loaded, saved);
  EXPECT_EQ(loaded.m_nScannerBufferSize, 27);
  EXPECT_EQ(loaded.FindWord("OLD"), nullptr);
  CString text;
  EXPECT_TRUE(loaded.FindWord("X")->FormatValue(text, 1.5, 1));
  EXPECT_EQ(text, "X+1.5");
}

// The golden milling definition: several records of each class (known-class
// tags), Polish text in the 8-bit code page, every setting away from its
// default. It loads to what it describes and is written back unchanged.
TEST_F(PostDefinitionFile, GoldenFileLoadsAndSavesUnchanged) {
  const std::string golden = std::string(TESSALY_TEST_DATA) + "/milling.ppx";
  CPPRdata d;
  ASSERT_TRUE(d.Load(golden.c_str()));
  EXPECT_EQ(d.m_nScannerBufferSize, 47);
  EXPECT_EQ(d.m_dScaleZ, 0.5);
  EXPECT_EQ(d.m_bApplyXYOrigin, 1);
  EXPECT_EQ(d.m_nOutputUnits, 1);
  EXPECT_EQ(d.m_nLatheOffsetMode, 2);
  EXPECT_EQ(d.m_nSubroutinePlacement, 3);
  EXPECT_EQ(d.m_nToolFilePlacement, 1);
  EXPECT_EQ(d.GetCycleMode(12), 0x21);
  EXPECT_EQ(d.GetCycleMode(13), 0x40);
  ASSERT_EQ(d.m_Titles.size(), 2u);
  EXPECT_EQ(d.m_Titles[1]->m_strSecond, "Żółw");
  ASSERT_EQ(d.m_Words.size(), 3u);
  ASSERT_EQ(d.m_Groups.size(), 2u);
  ASSERT_EQ(d.m_Rules.size(), 2u);
  EXPECT_EQ(d.FindRule("tool")->m_strText, "OUTPUT T");
  EXPECT_EQ(d.FindMacro("#HOME")->m_nTextSize, 9);
  EXPECT_EQ(d.SelectGroupMember("G18"), 2);
  const struct {
    const char* word;
    double value;
    int selector;
    const char* text;
  } outputs[] = {{"X", -7.1, 0, "X-0007.1"}, {"X", 7.1, 1, "X+007.1"}, {"N", 20, 0, "N0020"}, {"F", 250, 1, "F250"}};
  for (const auto& o : outputs) {
    CString text;
    d.FindWord(o.word)->FormatValue(text, o.value, o.selector);
    EXPECT_EQ(text, o.text);
  }

  ASSERT_TRUE(d.Save(m_path.c_str()));
  std::ifstream in(golden, std::ios::binary);
  EXPECT_EQ(ReadFile(), Bytes(std::istreambuf_iterator<char>(in), {}));
}

TEST_F(PostDefinitionFile, OlderVersionMarkers) {
  CPPRdata expected;
  FillSample(expected);
  Bytes v9 = SampleFile();
  v9[0] = 0x09;
  WriteFile(v9);
  CPPRdata d;
  ASSERT_TRUE(d.Load(m_path.c_str()));
  ExpectSameDefinition(d, expected);

  Bytes v8 = SampleFile();
  v8[0] = 0x08;
  v8.erase(v8.begin() + kSettingsOffset, v8.begin() + kSettingsOffset + 8);  // no settings A and B
  WriteFile(v8);
  ASSERT_TRUE(d.Load(m_path.c_str()));
  expected.m_nSettingB = 0;
  ExpectSameDefinition(d, expected);
  EXPECT_EQ(d.m_nSettingA, 900);
}

// Altered copies of the sample file: each is refused with its archive
// cause, and the definition in use keeps what it had.
TEST_F(PostDefinitionFile, DamagedFilesLeaveDefinitionAsItWas) {
  struct Alteration {
    size_t offset;
    Bytes bytes;
    int cause;
  };
  const Alteration alterations[] = {
      {0, {0x0B}, 5},                       // unknown version marker
      {3, {0xA4}, 5},
      {kWordsOffset + 8, {'W'}, 6},         // unknown class name
      {kWordsOffset + 2, {0x01, 0x80}, 6},  // the title's class in the word list
      {kWordsOffset + 4, {0x01}, 7},        // schema 1
      {kWordsOffset, {0xFF, 0x7F}, 3},      // more words than the file holds
  };
  CPPRdata current;
  current.m_Rules.push_back(std::make_unique<CPPRrule>("KEEP", "X"));
  current.m_nSettingA = 5;
  for (const Alteration& a : alterations) {
    Bytes file = SampleFile();
    std::copy(a.bytes.begin(), a.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(a.offset));
    WriteFile(file);
    m_ui.Clear();
    EXPECT_FALSE(current.Load(m_path.c_str())) << a.offset;
    EXPECT_EQ(current.m_nErrorCause, a.cause) << a.offset;
    ASSERT_EQ(m_ui.Ids(), std::vector<UINT>{ArchiveExceptionMessageId(a.cause)}) << a.offset;
    ASSERT_EQ(current.m_Rules.size(), 1u);
    EXPECT_EQ(current.m_Rules[0]->m_strName, "KEEP");
    EXPECT_TRUE(current.m_Words.empty());
    EXPECT_EQ(current.m_nSettingA, 5);
  }
}

TEST_F(PostDefinitionFile, RefusedMarkerShowsBadIndexMessage) {
  Bytes file = SampleFile();
  file[1] = 0x01;
  WriteFile(file);
  CPPRdata d;
  EXPECT_FALSE(d.Load(m_path.c_str()));
  ASSERT_EQ(m_ui.Calls().size(), 1u);
  EXPECT_EQ(m_ui.Calls()[0].id, 33608u);
  EXPECT_EQ(m_ui.Calls()[0].text,
            CString("\"") + m_path.c_str() + "\"\nPlik ma nieprawidłowy format, nie można go odczytać\n(Złe indeksowanie)");
}

// Every cut of the sample is refused without touching the definition in
// use; a cut to nothing is an empty file, which changes nothing and counts
// as success.
TEST_F(PostDefinitionFile, TruncatedFilesRefused) {
  const Bytes whole = SampleFile();
  CPPRdata current;
  FillSample(current);
  current.m_nOutputUnits = 1;
  CPPRdata reference;
  FillSample(reference);
  reference.m_nOutputUnits = 1;
  for (size_t length = 0; length < whole.size(); ++length) {
    WriteFile(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
    m_ui.Clear();
    EXPECT_EQ(current.Load(m_path.c_str()), length == 0) << length;
    EXPECT_EQ(m_ui.Calls().size(), length == 0 ? 0u : 1u) << length;
    ExpectSameDefinition(current, reference);
  }
}

// A damaged file that names one record twice must not hand the same
// object to two owners.
TEST_F(PostDefinitionFile, RecordNamedTwiceRefused) {
  Bytes file = SampleFile();
  file[kWordsOffset] = 2;  // two words, the second a reference to the first (object 4)
  const size_t afterWord = kWordsOffset + 2 + 14 + 2 + 13 + 13 + 48;
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(afterWord), {0x04, 0x00});
  WriteFile(file);
  CPPRdata d;
  EXPECT_FALSE(d.Load(m_path.c_str()));
  EXPECT_EQ(d.m_nErrorCause, 5);
  EXPECT_TRUE(d.m_Words.empty());
}

TEST_F(PostDefinitionFile, MissingFileAndFolder) {
  CPPRdata d;
  FillSample(d);
  const std::string missing = (m_dir / "none.ppx").string();
  EXPECT_FALSE(d.Load(missing.c_str()));
  ASSERT_EQ(m_ui.Calls().size(), 1u);
  EXPECT_EQ(m_ui.Calls()[0].id, FileExceptionMessageId(2));
  EXPECT_EQ(d.m_Words.size(), 1u);

  m_ui.Clear();
  const std::string nowhere = (m_dir / "no" / "such" / "x.ppx").string();
  EXPECT_FALSE(d.Save(nowhere.c_str()));
  EXPECT_EQ(m_ui.Calls().size(), 1u);
}

}  // namespace
