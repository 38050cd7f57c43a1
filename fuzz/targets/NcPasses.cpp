// The look-ahead and renumbering passes over the lines of an NC program.
#include "FuzzSupport.h"
#include "post/PPVariables.h"
#include "postrun/PostPasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetPostTables();
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(data[i]);
    }
  }
  lines.push_back(line);
  (void)RenumberLines(ResolveLookahead(lines));
  return 0;
}
