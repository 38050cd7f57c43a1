// Checks the expression evaluator: values and result flags of plain numbers,
// expressions, functions in degrees and variables; failures leave the preset
// result; assignments go through the callback.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "kintor/Kintor.h"

namespace {

// The callback is a plain function pointer with no context argument, so its variables and switches
// have to be globals; SetUp resets them before each test.
std::map<std::string, double> g_vars;
bool g_refuseSet = false;
int g_setCalls = 0;

int Callback(int op, const char* name, double* value) {
  if (op == kExprReadVariable) {
    auto it = g_vars.find(name);
    if (it == g_vars.end()) return 0;
    *value = it->second;
    return 1;
  }
  if (op == kExprSetVariable) {
    // Refused requests are counted too, so the counter shows whether the evaluator asked at all.
    ++g_setCalls;
    if (g_refuseSet) return 0;
    g_vars[name] = *value;
    return 1;
  }
  return 0;
}

class Kintor : public ::testing::Test {
 protected:
  void SetUp() override {
    // The map compares names exactly, unlike the evaluator's own function names. The last entry
    // covers names with non-ASCII letters.
    g_vars = {{"depth", 12.5}, {"R1", 4}, {"głębokość", 3}};
    g_refuseSet = false;
    g_setCalls = 0;
  }
};

}  // namespace

TEST_F(Kintor, ValuesAndFlags) {
  struct Case {
    const char* text;
    int flags;
    double value;
  };
  // The rounding case adds 3, -2 and 1 to give 2, which shows that halves round away from zero and
  // that floor goes down for negatives.
  const Case cases[] = {
      {"10", 0, 10},
      {"  -2.5  ", 0, -2.5},
      {"+.5", 0, 0.5},
      {"1e3", 0, 1000},
      {"12,5", 0, 12.5},  // decimal comma
      {"1+2*3", kExprIsExpression, 7},
      {"(1+2)*3", kExprIsExpression, 9},
      {"10/4", kExprIsExpression, 2.5},
      {"2^3^2", kExprIsExpression, 512},  // right-associative
      {"-2^2", kExprIsExpression, -4},
      {"2^-1", kExprIsExpression, 0.5},
      {"--3", kExprIsExpression, 3},
      {"(5)", kExprIsExpression, 5},
      {"1,5*2", kExprIsExpression, 3},
      {"sin(30)", kExprIsExpression, 0.5},
      {"COS(90)", kExprIsExpression, 0},
      {"cos(180)", kExprIsExpression, -1},
      {"sin(-90)", kExprIsExpression, -1},
      {"tan(45)", kExprIsExpression, 1},
      {"atan(1)", kExprIsExpression, 45},
      {"atan2(1, 0)", kExprIsExpression, 90},
      {"atan2(1; -1)", kExprIsExpression, 135},
      {"max(1,5)", kExprIsExpression, 5},  // inside a call the comma separates
      {"min(3, max(1, 2))", kExprIsExpression, 2},
      {"sqrt(16) + abs(-2)", kExprIsExpression, 6},
      {"round(2.5) + floor(-1.5) + ceil(0.1)", kExprIsExpression, 2},
      {"2*pi", kExprIsExpression, 2 * 3.14159265358979323846},
      {"depth/2", kExprIsExpression, 6.25},
      {"R1", kExprIsExpression, 4},
      {"głębokość*2", kExprIsExpression, 6},
  };
  for (const Case& c : cases) {
    // Starting from 1e32 makes a success that forgets to write its value fail the comparison
    // below.
    double result = 1e32;
    EXPECT_EQ(EvaluateExpression(Callback, c.text, &result), c.flags) << c.text;
    EXPECT_NEAR(result, c.value, 1e-12) << c.text;
  }
}

TEST_F(Kintor, FailuresLeaveThePresetResult) {
  struct Case {
    const char* text;
    int flags;
  };
  const int kArith = kExprFailed | kExprFurtherError;
  // The first group breaks the grammar, a name or an argument count; "10mm" fails because "mm" is
  // left over after the number. The second group reads correctly but has no finite value, so it
  // carries both failure flags.
  const Case cases[] = {
      {"", kExprFailed},
      {"   ", kExprFailed},
      {"unknown + 1", kExprFailed},
      {"1 +", kExprFailed},
      {"(1+2", kExprFailed},
      {"1 2", kExprFailed},
      {"10mm", kExprFailed},
      {"frobnicate(2)", kExprFailed},
      {"sin(1, 2)", kExprFailed},
      {"max(1)", kExprFailed},
      {".", kExprFailed},
      {"$(rm -rf /)", kExprFailed},
      {"1/0", kArith},
      {"1/(2-2)", kArith},
      {"sqrt(-1)", kArith},
      {"asin(2)", kArith},
      {"ln(0)", kArith},
      {"tan(90)", kArith},
      {"0^-1", kArith},
      {"1e308*10", kArith},
      {"1e999", kArith},
  };
  for (const Case& c : cases) {
    double result = 1e32;
    EXPECT_EQ(EvaluateExpression(Callback, c.text, &result), c.flags) << c.text;
    // An exact comparison is right here, as the preset must not be touched at all.
    EXPECT_EQ(result, 1e32) << c.text;
  }
  double result = 1e32;
  // With no callback even a name present in the map is unknown.
  EXPECT_EQ(EvaluateExpression(nullptr, "depth", &result), kExprFailed);
  EXPECT_EQ(EvaluateExpression(Callback, nullptr, &result), kExprFailed);
  EXPECT_EQ(result, 1e32);
}

TEST_F(Kintor, AssignmentsGoThroughTheCallback) {
  double result = 1e32;
  EXPECT_EQ(EvaluateExpression(Callback, "width = depth * 2", &result), kExprIsExpression);
  // depth is 12.5 from SetUp, so the doubled value is exactly 25.
  EXPECT_EQ(result, 25);
  EXPECT_EQ(g_vars["width"], 25);
  EXPECT_EQ(EvaluateExpression(Callback, "width=3", &result), kExprIsExpression);
  EXPECT_EQ(g_vars["width"], 3);

  // A failed right-hand side sets nothing; a refused set is a further error.
  EXPECT_EQ(EvaluateExpression(Callback, "width = nothing", &result), kExprFailed);
  // The variable keeps the 3 from the assignment before.
  EXPECT_EQ(g_vars["width"], 3);
  g_refuseSet = true;
  result = 1e32;
  EXPECT_EQ(EvaluateExpression(Callback, "width = 7", &result), kExprFailed | kExprFurtherError);
  EXPECT_EQ(result, 1e32);
  g_refuseSet = false;

  // Function names and pi are not variables.
  int calls = g_setCalls;
  // All three must fail before the callback is reached, which the unchanged counter confirms
  // below.
  EXPECT_EQ(EvaluateExpression(Callback, "pi = 3", &result), kExprFailed);
  EXPECT_EQ(EvaluateExpression(Callback, "sin = 3", &result), kExprFailed);
  EXPECT_EQ(EvaluateExpression(Callback, "a == 3", &result), kExprFailed);
  EXPECT_EQ(g_setCalls, calls);
}

TEST_F(Kintor, HostileTextsAreRefusedWithoutHarm) {
  double result = 1e32;
  // At 200001 bytes this text is refused for its length, before any bracket is parsed.
  std::string deep(100000, '(');
  deep += "1";
  deep += std::string(100000, ')');
  EXPECT_EQ(EvaluateExpression(Callback, deep.c_str(), &result), kExprFailed);
  // 3001 bytes pass the length check, so here the depth limit has to stop the recursion.
  std::string minus(3000, '-');
  minus += "1";
  EXPECT_EQ(EvaluateExpression(Callback, minus.c_str(), &result), kExprFailed);
  std::string nested;
  // 90 levels stay under kExprMaxDepth, which shows that legitimate nesting still works.
  for (int i = 0; i < 90; ++i) nested += "(";
  nested += "2";
  for (int i = 0; i < 90; ++i) nested += ")";
  EXPECT_EQ(EvaluateExpression(Callback, nested.c_str(), &result), kExprIsExpression);
  EXPECT_EQ(result, 2);
  // One byte above the limit is the shortest text refused for its length.
  std::string longText(kExprMaxLength + 1, '1');
  result = 1e32;
  EXPECT_EQ(EvaluateExpression(Callback, longText.c_str(), &result), kExprFailed);
  EXPECT_EQ(result, 1e32);
}

// The seed is fixed, so each run tries the same texts and a failure can be repeated. Assignments
// that happen to succeed stay in g_vars for the later rounds.
TEST_F(Kintor, RandomTextsGiveAValueOrAFailure) {
  // The last two bytes form one UTF-8 letter but are drawn separately, so broken sequences occur
  // as well.
  const char alphabet[] = "0123456789.,+-*/^() eE_depthsincoRmax;=\xC5\x82";
  unsigned seed = 777;
  // The comma operator advances the seed first, then yields 15 of its higher bits; unsigned
  // overflow wraps by definition.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // Lengths run from 0 to 23, and the - 1 keeps the terminating zero of the alphabet out of the
    // texts.
    for (int n = next() % 24; n > 0; --n) text += alphabet[next() % (sizeof alphabet - 1)];
    double result = 1e32;
    const int flags = EvaluateExpression(Callback, text.c_str(), &result);
    if (flags & kExprFailed) {
      EXPECT_EQ(result, 1e32) << text;
    } else {
      EXPECT_TRUE(std::isfinite(result)) << text;
      // With the failure bit clear, only 0 or kExprIsExpression may remain, so a stray
      // kExprFurtherError is caught.
      EXPECT_EQ(flags & ~kExprIsExpression, 0) << text;
    }
  }
}
