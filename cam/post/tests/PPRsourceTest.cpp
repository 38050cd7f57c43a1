// The definition source: a definition written as text and read back is the
// same definition (its compiled form byte for byte), for the shipped
// definitions and for one whose names and texts need every escape.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/TempFile.h"
#include "post/PPRdata.h"
#include "post/PPRsource.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PPRsourceTest : public testing::Test {
 protected:
  PPRsourceTest() { RegisterPostDefinitionClasses(); }

  // The compiled form of a definition.
  std::string Compiled(CPPRdata& d) {
    const std::string path = m_folder.Child("d.ppx").str();
    EXPECT_TRUE(d.Save(path.c_str()));
    return ReadFile(path);
  }

  // Writes the definition, reads it back and checks both are the same.
  void ExpectRoundTrip(CPPRdata& d) {
    const std::string text = WritePostDefinitionSource(d);
    CPPRdata back;
    PPRSourceError error;
    ASSERT_TRUE(ReadPostDefinitionSource(text, back, error)) << error.line << ": " << error.message << "\n" << text;
    EXPECT_EQ(Compiled(back), Compiled(d));
    EXPECT_EQ(WritePostDefinitionSource(back), text);
  }

  CTempFolder m_folder{"pprsource"};
};

}  // namespace

TEST_F(PPRsourceTest, ShippedDefinitionsReadWriteAndParse) {
  for (const char* name : {"m_standard.ppr", "t_standard.ppr"}) {
    SCOPED_TRACE(name);
    CPPRdata d;
    PPRSourceError error;
    ASSERT_TRUE(ReadPostDefinitionSource(ReadFile(std::string(TESSALY_DEFINITIONS_SOURCE_DIR) + "/" + name), d, error))
        << error.line << ": " << error.message;
    EXPECT_FALSE(d.m_Rules.empty());
    EXPECT_TRUE(CheckPostDefinitionRules(d, error)) << error.message;
    ExpectRoundTrip(d);
  }
}

TEST_F(PPRsourceTest, EveryFieldAndAwkwardTextSurvivesTheRoundTrip) {
  CPPRdata d;
  d.m_Titles.push_back(std::make_unique<CPPRtitle>("it's \"quoted\"", "back\\slash\ttab"));
  d.m_Words.push_back(std::make_unique<CPPRword>("X", "\"X\"+DDDD.ddd", "\"X\"DDD.dddd"));
  d.m_Words.push_back(std::make_unique<CPPRword>("two words", "\"'\"DD", "ZDD"));
  d.m_Groups.push_back(std::make_unique<CPPRgroup>("#G", "G00 G01"));
  d.m_Macros.push_back(std::make_unique<CPPRmacro>("EMPTY", ""));
  d.m_Macros.push_back(std::make_unique<CPPRmacro>("NL", "\n"));
  // Lines that look like the end of a text, or start with its mark.
  d.m_Rules.push_back(std::make_unique<CPPRrule>("GOTO", ".\n..\n.x\n\"G01\" EOB\r\n# not a comment\n"));
  d.m_Rules.push_back(std::make_unique<CPPRrule>("Łódź", "\"ąę\" EOB"));
  d.m_dScaleX = 0.1;
  d.m_dScaleY = 1.0 / 3.0;
  d.m_dScaleZ = -2.5e-7;
  d.m_bApplyXYOrigin = 1;
  d.m_bApplyZOrigin = 1;
  d.m_nOutputUnits = 2;
  d.m_nLatheOffsetMode = 2;
  d.m_nSubroutinePlacement = 2;
  d.m_nToolFilePlacement = 1;
  d.m_nSettingA = -7;
  d.m_nSettingB = 12;
  for (int i = 0; i < kPPRCycleModes; ++i) d.m_nCycleModes[i] = i * 3 - 4;
  ExpectRoundTrip(d);
}

TEST_F(PPRsourceTest, AFaultKeepsItsLine) {
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"title a b\n\nbogus\n", 3},
      {"macro M\nx\n.\nrule R\n#M\n", 4},
      {"word X \"\\q\" 'x'\n", 1},
      {"subroutines two\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CPPRdata d;
    PPRSourceError error;
    EXPECT_FALSE(ReadPostDefinitionSource(c.text, d, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_FALSE(error.message.IsEmpty());
  }
}
