// Checks the scanner's own limits and the symbol table: the token buffer,
// the abort flag, identifier classes with and without the keyword table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/AbortFlag.h"
#include "post/PPGrammarTokens.h"
#include "post/PPScanner.h"

namespace {

// Keeps each message as the text FormatPPMessage makes of it, so tests compare the finished
// wording, place included.
class RecordingSink : public CPPMessageSink {
 public:
  void ShowMessage(const PPMessage& message) override { shown.push_back(FormatPPMessage(message)); }
  std::vector<CString> shown;
};

class PPScannerTest : public testing::Test {
 protected:
  // The abort flag is global and a token overflow sets it, so it is cleared before and after each
  // test; left set, it would end the next scan at once.
  void SetUp() override { g_AbortFlag = false; }
  void TearDown() override { g_AbortFlag = false; }

  // Stops at the 0 that ends the input and leaves it out. An overflow or an abort ends the input
  // the same way, so tests check those states separately.
  std::vector<int> Codes(CPostScan& scan) {
    std::vector<int> codes;
    PPToken token;
    while (scan.Lex(token) != 0) codes.push_back(token.code);
    return codes;
  }

  CPPSymbolTable symbols;
  RecordingSink sink;
};

// With its quotes the string takes 15 characters, more than the 8 allowed here, while SET, $X and
// = fit. Those three come out first, then Lex returns 0.
TEST_F(PPScannerTest, TokenLongerThanTheBufferIsReportedAndEndsTheInput) {
  symbols.Prepare();
  CPostScan scan(8, symbols, &sink);
  scan.SetRule("SET $X = \"much too long\" EOB", "R1");
  EXPECT_EQ(Codes(scan), (std::vector<int>{_SET, _VARIABLE, '='}));
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0], " \"\"much too long\"\"\n at line 1 in Rule R1:\nToken buffer overflow");
  EXPECT_TRUE(scan.HasFailed());
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(scan.GetErrorPlace().GetName(), ":R1");
}

TEST_F(PPScannerTest, AbortFlagEndsTheInputAtOnce) {
  CPostScan scan(100, symbols, &sink);
  scan.SetRule("$A $B", "R1");
  g_AbortFlag = true;
  EXPECT_TRUE(Codes(scan).empty());
  EXPECT_TRUE(sink.shown.empty());
}

TEST_F(PPScannerTest, WithoutThePreparedTableEveryIdentifierIsAVariable) {
  CPostScan scan(100, symbols, &sink);
  scan.SetRule("SET :X RAPID $Y", "R1");
  EXPECT_EQ(Codes(scan), (std::vector<int>{_VARIABLE, _VARIABLE, _VARIABLE, _VARIABLE}));
}

TEST_F(PPScannerTest, PreparedTableClassesByPrefixAndKnowsTheKeywordsInAnyCase) {
  symbols.Prepare();
  CPostScan scan(100, symbols, &sink);
  scan.SetRule("set Set :x RAPID $y $DATE sqrt imagex", "R1");
  EXPECT_EQ(Codes(scan), (std::vector<int>{_SET, _SET, _FORMATWORD, _FLAGNAME, _VARIABLE, _DATE, _SQR, _IMAGEX}));
  const CPPSymbol* x = symbols.Find(":x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->m_strName, ":X");
}

TEST_F(PPScannerTest, PreparingAgainStartsFresh) {
  symbols.Prepare();
  // The look-up adds a name it does not find, so its result can be used directly.
  symbols.LookupIdentifier("$OLD", 0)->m_dValue = 5.0;
  symbols.Prepare();
  EXPECT_EQ(symbols.Find("$OLD"), nullptr);
  symbols.Clear();
  EXPECT_EQ(symbols.Find("SET"), nullptr);
  EXPECT_FALSE(symbols.IsClassingByPrefix());
}

// Case is folded before the bucket is chosen: "ba" as typed would give (98 + 97) % 128 = 67, yet
// it is chained in front of "AB" in bucket 3.
TEST_F(PPScannerTest, BucketsChainNewestFirst) {
  // "AB" and "BA" share a bucket: (65 + 66) % 128.
  EXPECT_EQ(CPPSymbolTable::Bucket("AB"), 3);
  CPPSymbol* first = symbols.LookupIdentifier("AB", _VARIABLE);
  CPPSymbol* second = symbols.LookupIdentifier("ba", _VARIABLE);
  EXPECT_EQ(second->m_pNext, first);
  // A name already in the table gives its existing symbol, whatever class the caller passes.
  EXPECT_EQ(symbols.LookupIdentifier("Ab", _FLAGNAME), first);
}

TEST_F(PPScannerTest, KeywordTableIsSortedWithoutRegardToCase) {
  int count = 0;
  const PPKeyword* keywords = GetPPKeywords(count);
  ASSERT_EQ(count, 50);
  for (int i = 1; i < count; ++i) {
    // Strictly less, so a name listed twice, even in different case, fails too.
    EXPECT_LT(strcasecmp(keywords[i - 1].name, keywords[i].name), 0) << keywords[i].name;
  }
}

TEST_F(PPScannerTest, MacroLinesCountFromOneAndTheRuleLineComesBack) {
  symbols.Prepare();
  CPostScan scan(100, symbols, &sink);
  scan.SetRule("$A\n\n#M $B", "R1");
  PPToken token;
  scan.Lex(token);
  scan.Lex(token);
  ASSERT_EQ(token.code, _MACRONAME);
  EXPECT_EQ(scan.GetLine(), 3);
  // The macro's text is read before the rest of the rule. Its end returns no 0: the third Lex goes
  // straight on to $B.
  ASSERT_TRUE(scan.IncludeMacro("$C\n$D", "M"));
  scan.Lex(token);
  EXPECT_EQ(scan.GetLine(), 1);
  EXPECT_TRUE(scan.InMacro());
  scan.Lex(token);
  EXPECT_EQ(scan.GetLine(), 2);
  scan.Lex(token);
  EXPECT_EQ(token.symbol->m_strName, "$B");
  EXPECT_EQ(scan.GetLine(), 3);
  EXPECT_FALSE(scan.InMacro());
}

}  // namespace
