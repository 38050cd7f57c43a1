/*
 * Turns the program's arguments into a shell command, a file name and printer details held in
 * CCommandLineInfo. ParseCommandLine starts at index 1, past the program name, asks
 * IsCommandLineFlag whether each argument is a switch, and hands it to ParseParam; the call marked
 * as last lets ParseLast settle the final state.
 */
#include "core/CommandLineInfo.h"

#include <cstring>

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last) {
  const CString text(param ? param : "");
  if (flag) {
    if (text.CompareNoCase("p") == 0)
      m_nShellCommand = FilePrint;
    else if (text.CompareNoCase("pt") == 0)
      m_nShellCommand = FilePrintTo;
    else if (text.CompareNoCase("dde") == 0)
      m_nShellCommand = FileDDE;
    else if (text.CompareNoCase("embedding") == 0)
      m_bRunEmbedded = TRUE;
    else if (text.CompareNoCase("automation") == 0)
      m_bRunAutomated = TRUE;
    else if (text.CompareNoCase("unregister") == 0 || text.CompareNoCase("unregserver") == 0)
      m_nShellCommand = AppUnregister;
  } else if (m_strFileName.IsEmpty()) {
    // The first plain argument is the file; later ones count only if a "pt" switch came before
    // them, in the order printer, driver, port.
    m_strFileName = text;
  } else if (m_nShellCommand == FilePrintTo) {
    if (m_strPrinterName.IsEmpty())
      m_strPrinterName = text;
    else if (m_strDriverName.IsEmpty())
      m_strDriverName = text;
    else if (m_strPortName.IsEmpty())
      m_strPortName = text;
  }
  ParseLast(last);
}

void CCommandLineInfo::ParseLast(BOOL last) {
  if (!last) return;
  // Decided after the last argument, since a switch that follows the file name can still change
  // the command.
  if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
  m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

bool IsCommandLineFlag(const char* param, CString& text) {
  text = param ? param : "";
  if (text.IsEmpty()) return false;
  if (text[0] == '-') {
    text = text.Mid(1);
    return true;
  }
  if (text[0] != '/') return false;
  // A second slash before any '=' marks a path: "/home/a.txt" is left whole, while "/out=/tmp/a"
  // is a switch.
  const int equals = text.Find('=');
  const CString head = equals < 0 ? text : text.Left(equals);
  if (head.Find('/', 1) >= 0) return false;
  text = text.Mid(1);
  return true;
}

void ParseCommandLine(CCommandLineInfo& info, const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size(); ++i) {
    CString text;
    const bool flag = IsCommandLineFlag(args[i].c_str(), text);
    info.ParseParam(text.GetString(), flag ? TRUE : FALSE, i + 1 == args.size() ? TRUE : FALSE);
  }
}

void ParseCommandLine(CCommandLineInfo& info, int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  ParseCommandLine(info, args);
}
