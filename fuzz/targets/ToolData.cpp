// A tool record (tool library, document tool table) read from its archive.
#include "FuzzSupport.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "tooling/Tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietMessages();
  fuzz::RegisterAllClasses();
  CMemFile file(std::vector<BYTE>(data, data + size));
  CArchive ar(&file, CArchive::load);
  CTool tool;
  try {
    tool.Serialize(ar);
  } catch (const CException&) {
  }
  ar.Abort();
  return 0;
}
