// The framework's reading of a program's command line. Each parameter is
// handed to ParseParam in turn, flagged when it began with "/" or "-" (the
// mark removed), with `last` set for the final one. On Linux a parameter
// that begins with "/" is a path, not a flag, when its text before any "="
// holds a further "/" ("/home/u/part.cnc"; "/link=/tmp/a.geo" stays a flag).
#pragma once

#include <string>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"

class CCommandLineInfo {
 public:
  enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };

  CCommandLineInfo() = default;
  virtual ~CCommandLineInfo() = default;

  // The framework's own switches: "p" print, "pt" print to (then printer,
  // driver and port as plain parameters), "dde", "embedding", "automation",
  // "unregister"/"unregserver"; the first other plain parameter is the file.
  virtual void ParseParam(const char* param, BOOL flag, BOOL last);

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  ShellCommand m_nShellCommand = FileNew;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;

 protected:
  // The step for the final parameter: a named file is opened, and the
  // splash shows unless the program serves an automation client.
  void ParseLast(BOOL last);
};

// Whether a parameter is a flag, and its text without the mark.
bool IsCommandLineFlag(const char* param, CString& text);
// Hands every argument after the program's own name to info.
void ParseCommandLine(CCommandLineInfo& info, const std::vector<std::string>& args);
void ParseCommandLine(CCommandLineInfo& info, int argc, const char* const* argv);
