// Any object of any registered class read from an archive, as a document,
// a tool library or a definition file starts.
#include "FuzzSupport.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietMessages();
  fuzz::RegisterAllClasses();
  // Objects one after another, as a document's members are read: each
  // owned by the document, and freed only when the archive is done, since a
  // later object may refer back to an earlier one.
  std::vector<std::unique_ptr<CObject>> read;
  CMemFile file(std::vector<BYTE>(data, data + size));
  CArchive ar(&file, CArchive::load);
  try {
    while (ar.GetBytesRemaining() > 0) read.emplace_back(ar.ReadOwnedObject(nullptr));
  } catch (const CException&) {
  }
  ar.Abort();
  return 0;
}
