// Feeds the rule language random token soup, mutated copies of the case
// files' rules and very deep or very long texts. Every text must end either
// normally or in a reported error with its place: never a crash, a hang or
// an unreported failure. WHILE is left out: a loop that never ends runs to
// its round limit, far longer than a round of this test should take.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "PPInterpTestSupport.h"

namespace {

// Mixes names that RunText defines, such as $USR0, :X, (G01) and #M1, with names it does not, such
// as :NOPE and #NOPE, so lookups both succeed and fail. The lone quote opens a text that may never
// close. No entry may bring in WHILE, because the token soup test does not call HasWhile.
const char* const kVocabulary[] = {
    "SET", "$USR0", "$USR1", "$X", "$NOPE", "$BLOCK", ":X", ":NOPE", "RAPID", "CYCLE", "NOPE", "=", "(", ")", "[",
    "]", "?", "/", "+", "-", "*", ",", ":", "1", "-5", ".5", "0", "2.5", "IF", "THEN", "ELSE", "ENDIF", "SWITCH",
    "CASE", "BREAK", "ENDSWITCH", "EOB", "EXIT", "NULL", "MAP", "UMAP", "UNSET", "UNSETALL", "FILE", "CLOSE",
    "NEWFILE", "TOOLFILE", "START", "PRINT", "CHR", "ERRMSG", "$ppstring", "$jobtext", "$date", "$time",
    "\"text\"", "\"a\\\"b\"", "\"", "(G01)", "(65)", "(M_3)", "#M1", "#LOOP", "#NOPE", "&", "!", "@", "GT", "AND",
    "OR", "ne", "<=", "==", "SQRT", "ASIN", "INT", "SIGN", "imageX", "deletefile", ";", "//", "\n", "Łódź",
};

// Matches in either case and anywhere, so ENDWHILE or a quoted "while" also counts; that skips a
// few harmless texts but lets no loop through.
bool HasWhile(std::string text) {
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
  // outside ASCII can give where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find("while") != std::string::npos;
}

// Runs the text as a rule against a small definition and checks that a
// failed parse was reported with its place.
void RunText(const std::string& text) {
  // A new fixture for each text resets the process-wide tables and the abort flag, so a failure
  // depends on its own text alone.
  CPPTestRun run;
  run.AddWord("X", "\"X\"DDD.ddd", "\"X\"DDD.ddd");
  run.AddGroup("MOTION", "G00 G01 G02 G03");
  run.AddMacro("M1", "(G01) 5 :X\nEOB");
  // This macro calls itself, so a text with #LOOP checks that endless expansion still comes back
  // with a result.
  run.AddMacro("LOOP", "\"x\" #LOOP");
  run.AddRule("FUZZ", text.c_str());
  run.host.ppStrings[1] = "PP";
  const int result = run.Run("FUZZ");
  // A failed ASSERT leaves only this helper; the calling loop goes on with the next text.
  ASSERT_TRUE(result == 0 || result == 1) << text;
  if (result == 1) {
    EXPECT_FALSE(run.host.messages.empty()) << text;
    EXPECT_TRUE(run.interp.GetErrorPlace().Failed()) << text;
  }
}

std::vector<std::string> CaseRules() {
  std::vector<std::string> rules;
  for (const char* name : {"PPScanner.cases", "PPGrammar.cases", "PPInterp.cases", "PPBlock.cases"}) {
    std::ifstream in(std::filesystem::path(TESSALY_TEST_DATA) / name);
    std::string line, rule;
    bool inRule = false;
    while (std::getline(in, line)) {
      if (line.rfind("== ", 0) == 0 || line.rfind("-- ", 0) == 0) {
        // A rule is stored at the first header after it. Later "-- " sections of the same case
        // find it empty, so it is not stored twice.
        if (!rule.empty()) rules.push_back(rule);
        rule.clear();
        inRule = line.rfind("== ", 0) == 0;
      } else if (inRule && line.rfind("@", 0) != 0) {
        // The @ lines are dropped, so these rules run against RunText's definition and many names
        // may be unknown; a reported error is as good as a normal end.
        rule += line + "\n";
      }
    }
  }
  return rules;
}

TEST(PPGrammarFuzz, RandomTokenSoupNeverCrashes) {
  // The fixed seed repeats the same texts on each run with the same standard library.
  std::mt19937 random(20261214);
  std::uniform_int_distribution<size_t> word(0, std::size(kVocabulary) - 1);
  // Three of the five choices are a blank; the empty one glues neighbours together, as in "IF" and
  // "THEN" giving "IFTHEN".
  const char* const separators[] = {" ", " ", " ", "", "\n"};
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 40);
    for (int j = 0; j < length; ++j) {
      text += kVocabulary[word(random)];
      text += separators[random() % std::size(separators)];
    }
    RunText(text);
  }
}

TEST(PPGrammarFuzz, MutatedRulesNeverCrash) {
  const std::vector<std::string> rules = CaseRules();
  // Stops here if the case files were not found; an empty list would make the modulo below divide
  // by zero.
  ASSERT_GT(rules.size(), 20u);
  std::mt19937 random(4711);
  const std::string alphabet = "()[]=?-+/,:*;\"#$\\ \n0123456789.ABCXYZabc_&!<>";
  for (int i = 0; i < 3000; ++i) {
    std::string text = rules[random() % rules.size()];
    const int edits = 1 + static_cast<int>(random() % 4);
    // An erase can empty the text, and the next position would then be taken modulo zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text.erase(at, 1 + random() % 5); break;
        case 1: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
        case 2: text.insert(at, text.substr(at, random() % 12)); break;
        default: text[at] = alphabet[random() % alphabet.size()]; break;
      }
    }
    // Tested after the edits, since an edit can complete or break the word.
    if (HasWhile(text)) continue;
    RunText(text);
  }
}

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

TEST(PPGrammarFuzz, DeepAndLongTextsEndInAReportOrRun) {
  // Each text strains one thing: nesting depth, chain length, number of statements, token length
  // or number range.
  const std::vector<std::string> texts = {
      Repeat("(", 100000) + "1",
      "SET $USR0 = " + Repeat("- ", 100000) + "1",
      Repeat("IF ( 1 ) THEN ", 5000) + "EOB",
      Repeat("[CYCLE ? ", 5000),
      Repeat("#NOPE ", 3),
      "SET $USR0 = 1" + Repeat(" + 1", 200000) + "\nPRINT $USR0 EOB",
      "IF ( 1 ) THEN " + Repeat("(G01) (G02) ", 100000) + "EOB ENDIF",
      "SWITCH ( 1 ) " + Repeat("CASE 1 : NULL BREAK ", 50000) + "ENDSWITCH",
      "[CYCLE ? " + Repeat("(A) / ", 50000) + "(B)]",
      Repeat("&", 200000),
      "\"" + Repeat("x", 1000000) + "\" EOB",
      "$ppstring( 1, 1000000000 ) $ppstring( 1, -2147483648 ) CHR( 99999999999999999999 ) EOB",
  };
  for (const std::string& text : texts) RunText(text);
}

TEST(PPGrammarFuzz, LongOperatorChainIsEvaluatedInFull) {
  CPPTestRun run;
  // RunText would accept a reported error for this same chain, so the value is checked here: 1
  // plus 200000 ones gives 200001.
  run.AddRule("R", ("SET $USR0 = 1" + Repeat(" + 1", 200000) + "\nPRINT $USR0 EOB").c_str());
  EXPECT_EQ(run.Run("R"), 0);
  EXPECT_EQ(run.Output(), "[$USR0 = 200001.000] \n");
}

}  // namespace
