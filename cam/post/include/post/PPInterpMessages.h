// The messages of the rule language: one table of texts by string id, the
// inserts %1 and %2 filled in at the point of failure. Rule errors are shown,
// never thrown; the sink decides how (a message box, a log, a test record).
#pragma once

#include "core/CString.h"
#include "core/Types.h"

enum : UINT {
  PPMSG_SCAN_ERROR = 33643,          // scanner and parser errors with their place
  PPMSG_UNDEFINED_VARIABLE = 34354,
  PPMSG_INVALID_OPERATOR = 34355,
  PPMSG_UNDEFINED_FLAG = 34356,
  PPMSG_ERRMSG = 34357,
  PPMSG_UNDEFINED_WORD = 34358,
  PPMSG_UNDEFINED_MACRO = 34359,
  PPMSG_UNRECOGNISED = 34361,
  PPMSG_TOOLFILE_COMMAND = 34362,
  PPMSG_OPEN_FAILED = 34363,
  PPMSG_PPSTRING_UNDEFINED = 34365,
};

struct PPMessage {
  UINT id = 0;
  CString insert1;
  CString insert2;
};

// The text of a message id with its %1 and %2 still in place; "" for an id
// that is not a rule-language message.
const char* GetPPMessageText(UINT id);
// The text with the inserts filled in.
CString FormatPPMessage(const PPMessage& message);

class CPPMessageSink {
 public:
  virtual ~CPPMessageSink() = default;
  virtual void ShowMessage(const PPMessage& message) = 0;
};
