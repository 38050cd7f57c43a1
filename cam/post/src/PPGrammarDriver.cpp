#include "PPGrammarDriver.h"

#include <cstring>

#include "PPGrammar.hpp"

void CPPParseDriver::Error(const char* message) {
  // The scanner has already reported why its input ended.
  if (m_scanner.HasFailed()) return;
  // The generated parser names a full state stack "memory exhausted".
  m_scanner.ReportError(std::strcmp(message, "memory exhausted") == 0 ? "Parser stack overflow" : "Syntax error");
}

bool CPPParseDriver::RunStatement(CPPNode* statement) {
  const bool stop = m_runner.RunStatement(statement);
  if (!m_bKeep) m_tree.FreeNodes();
  return stop;
}

int ppyylex(PPYYSTYPE* value, CPPParseDriver& drv) {
  PPToken token;
  const int code = drv.Lex(token);
  switch (code) {
    case _DOUBLE:
      value->number = token.number;
      break;
    case _STRING:
    case _GROUPNAME:
    case _MACRONAME:
    case _ERRORCHR:
      value->text = drv.KeepText(token.text);
      break;
    default:
      value->symbol = token.symbol;
      break;
  }
  return code;
}

void ppyyerror(CPPParseDriver& drv, const char* message) { drv.Error(message); }

CPPParseStatus CPPParseStatus::NoRule() {
  CPPParseStatus status;
  status.m_nResult = kNoRule;
  return status;
}

CPPParseStatus CPPParseStatus::Failure(int line, const CString& name) {
  CPPParseStatus status;
  status.m_nResult = kFailed;
  status.m_nLine = line;
  status.m_strName = name;
  return status;
}

CPPParseStatus PPParse(CPostScan& scanner, CPPStatementRunner& runner, CPPTree* keep) {
  CPPParseDriver driver(scanner, runner, keep);
  const int result = ppyyparse(driver);
  if (result == 0 && !driver.ScannerFailed()) return CPPParseStatus();
  // Every way the parse fails goes through the scanner's report; a runner
  // that refused a macro without one fails where the scanner stands.
  const CPPParseStatus& place = scanner.GetErrorPlace();
  if (place.Failed()) return place;
  return CPPParseStatus::Failure(scanner.GetLine(), scanner.InMacro() ? "#" + scanner.GetMacroName()
                                                                      : ":" + scanner.GetRuleName());
}
