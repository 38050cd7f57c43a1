// A .cldata file read and posted as the post program does.
#include "FuzzSupport.h"
#include "core/AbortFlag.h"
#include "model/CLdata.h"
#include "postrun/ClDataFile.h"
#include "postrun/PostDriver.h"
#include "postrun/PostProcessor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietMessages();
  const CString path = fuzz::WriteInput("input.cldata", data, size);
  CCLdataList list;
  if (ReadClDataFile(path, list)) {
    PostRunSettings settings;
    settings.outputFile = fuzz::Folder().Child("prog.pun");
    settings.machineKind = 1;
    // Kept from one input to the next, while the definition and the settings are new each time.
    static CPostProcessor pp;
    PostClList(pp, fuzz::SmallDefinition(), list, settings);
  }
  // Done outside the branch, so that records read before a failure are freed too.
  DeleteClList(list);
  // The flag is global; cleared so that an aborted run does not stop the next input.
  g_AbortFlag = false;
  return 0;
}
