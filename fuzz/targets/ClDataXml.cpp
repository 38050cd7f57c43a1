// A CL-data exchange file read into records.
#include "FuzzSupport.h"
#include "core/AbortFlag.h"
#include "model/CLdata.h"
#include "model/ClXmlExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietMessages();
  fuzz::RegisterAllClasses();
  const CString path = fuzz::WriteInput("input.xml", data, size);
  CXmlExchange exchange;
  // The result is not looked at: whatever records were read stay in m_RecordList, and the next
  // line frees them on success and failure alike.
  exchange.ReadClDataFile(path);
  DeleteClList(exchange.m_RecordList);
  g_AbortFlag = false;
  return 0;
}
