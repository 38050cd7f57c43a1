/*
 * Keeps the interpreter's message texts by id and fills them in. GetPPMessageText finds the raw
 * text with its %1 and %2 places, and FormatPPMessage starts from that text and puts in the two
 * inserts the PPMessage carries.
 */
#include "post/PPInterpMessages.h"

namespace {

struct MessageRow {
  UINT id;
  const char* text;
};

const MessageRow kMessages[] = {
    {PPMSG_SCAN_ERROR, "%1"},
    {PPMSG_UNDEFINED_VARIABLE,
     "Post processor error 3 :\nVariable \"%1\" is not a defined PostProcessor variable name.\nIn Rule : %2"},
    {PPMSG_INVALID_OPERATOR, "Post processor error 4 :\nInvalid operator passed to arithmetic routine (%1)\nIn Rule : %2"},
    {PPMSG_UNDEFINED_FLAG, "Post processor error 5 :\nFlag  \"%1\" is not a defined PostProcessor Flag name.\nIn Rule : %2"},
    {PPMSG_ERRMSG, "Post Processor Error Message:\n\n%1\nIn Rule : %2"},
    {PPMSG_UNDEFINED_WORD,
     "Post processor error 7 :\n\"%1\" is not a defined PostProcessor  word format name.\nIn Rule : %2"},
    {PPMSG_UNDEFINED_MACRO, "Post processor error 8 :\n\"%1\" is not a defined PostProcessor  MACRO name.\nIn Rule : %2"},
    {PPMSG_UNRECOGNISED, "Post processor error 10:\nUnrecognised word or command (%1)\nIn Rule : %2"},
    {PPMSG_TOOLFILE_COMMAND, "Post processor error 11:\nUnrecognised TOOLFILE command\nIn Rule : %2"},
    {PPMSG_OPEN_FAILED, "Post processor error 12:\nFailed to open file\n(%1)\nIn Rule : %2"},
    {PPMSG_PPSTRING_UNDEFINED, "PPRSTRING no %1 has not been defined."},
};

}  // namespace

// The result is not null even for an id without a row, so callers can walk it or make a
// string_view of it unchecked.
const char* GetPPMessageText(UINT id) {
  for (const MessageRow& row : kMessages) {
    if (row.id == id) return row.text;
  }
  return "";
}

CString FormatPPMessage(const PPMessage& message) {
  const std::string_view text = GetPPMessageText(message.id);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Any other '%', also one at the very end, is copied as it stands. With insert2 "START", "In
    // Rule : %2" gives "In Rule : START". An insert is not scanned again, so a "%1" inside it
    // stays.
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += (text[i + 1] == '1' ? message.insert1 : message.insert2).str();
      ++i;
      continue;
    }
    out += text[i];
  }
  return CString(std::move(out));
}
