// A .ppx definition file loaded, then a short program posted with it.
#include "FuzzSupport.h"
#include "core/AbortFlag.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"
#include "postrun/PostDriver.h"
#include "postrun/PostProcessor.h"
#include "quadrel/C3dPoint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietMessages();
  fuzz::RegisterAllClasses();
  const CString path = fuzz::WriteInput("input.ppx", data, size);
  std::unique_ptr<CPPRdata> definition = LoadPostDefinition(path);
  // Leaves before any record is allocated, so there is nothing to free.
  if (!definition) return 0;
  CCLdataList list;
  // A fixed program, so that only the definition varies with the input: a clearance record, a
  // move, a quarter arc around (10,10) and a plunge from Z5 to Z-2.
  list.AddTail(new CCL_Clearp(10.0));
  list.AddTail(new CCL_Goto(C3dPoint(0, 0, 10), C3dPoint(10, 20, 5), 1));
  list.AddTail(new CCL_Gocirc(C3dPoint(10, 20, 5), C3dPoint(10, 10, 5), C3dPoint(20, 10, 5), 1));
  list.AddTail(new CCL_Goto(C3dPoint(20, 10, 5), C3dPoint(20, 10, -2), 0));
  PostRunSettings settings;
  settings.outputFile = fuzz::Folder().Child("prog.pun");
  settings.machineKind = 1;
  static CPostProcessor pp;
  // The definition is moved into the run and must not be used afterwards; the list stays with this
  // function, which frees it below.
  PostClList(pp, std::move(definition), list, settings);
  DeleteClList(list);
  g_AbortFlag = false;
  return 0;
}
