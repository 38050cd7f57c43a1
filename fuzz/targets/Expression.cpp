// An arithmetic expression of an operation's parameters evaluated.
#include "FuzzSupport.h"
#include "kintor/Kintor.h"

namespace {

// Reads any name starting with 'A' as 2.5 and refuses other names with 0; setting a variable is
// accepted but stores nothing.
int Variables(int operation, const char* name, double* value) {
  if (operation == kExprReadVariable && name && name[0] == 'A') {
    *value = 2.5;
    return 1;
  }
  return operation == kExprSetVariable ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);
  double result = 1e32;
  (void)EvaluateExpression(Variables, text.c_str(), &result);
  // The same text again with no callback, which takes the evaluator through names it has nobody to
  // ask about.
  result = 1e32;
  (void)EvaluateExpression(nullptr, text.c_str(), &result);
  return 0;
}
