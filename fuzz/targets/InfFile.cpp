// An INF button file of the start and about dialogs decoded.
#include "FuzzSupport.h"
#include "services/InfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietMessages();
  const CString path = fuzz::WriteInput("input.inf", data, size);
  CInfFile inf;
  inf.DecodeFile(path);
  inf.DecodeVarious(path, "Various", "Title", "");
  return 0;
}
