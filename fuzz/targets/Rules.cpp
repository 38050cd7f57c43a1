// A rule of the rule language run in a post-processor run.
#include "FuzzSupport.h"
#include "core/AbortFlag.h"
#include "postrun/PostProcessor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietMessages();
  std::unique_ptr<CPPRdata> definition = fuzz::SmallDefinition();
  // Gives input rules a macro to call, as the seed text #M1 does.
  definition->m_Macros.push_back(std::make_unique<CPPRmacro>("M1", "(G01) 5 :X\nEOB"));
  // The input becomes the body of a rule named FUZZ, which RunMacro starts by that name once the
  // run has opened.
  definition->m_Rules.push_back(std::make_unique<CPPRrule>("FUZZ", CString(fuzz::Text(data, size))));
  PostRunSettings settings;
  settings.outputFile = fuzz::Folder().Child("prog.pun");
  settings.machineKind = 1;
  static CPostProcessor pp;
  // Cleared before the run as well as after it, so the rule starts with the flag down.
  g_AbortFlag = false;
  if (pp.StartRun(std::move(definition), settings)) {
    pp.RunMacro("FUZZ");
    pp.Finish();
  }
  g_AbortFlag = false;
  return 0;
}
