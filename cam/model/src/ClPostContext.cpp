/*
 * Keeps positions in the post variables and provides a context that records what is posted instead
 * of producing output. A saved position takes three groups of variables, for X, Y and Z, with one
 * slot per turret, so one pair of helpers serves the old, safe and tool load points. The recording
 * context fills its own variable and flag tables with defaults and registers them through
 * SetTables. Its output calls then append to one event log in call order, while macros, listing
 * lines and subroutines also go into lists of their own.
 */
#include "model/ClPostContext.h"

#include <strings.h>

#include "model/ClRecordingPostContext.h"
#include "post/PPVariables.h"
#include "quadrel/C3dArc.h"

// ---------------------------------------------------------------------------
// Saved position sets

void IClPostContext::StoreSet(const C3dPoint& p, int turret, int xRow, int yRow, int zRow) {
  // Turret slots follow each other from the base row, so turret 1 writes xRow + 1, yRow + 1 and
  // zRow + 1. A turret outside 0 to 2 writes nothing, which keeps the neighbouring variables
  // intact.
  if (turret < 0 || turret > 2) return;
  SetPostVariable(xRow + turret, p.x);
  SetPostVariable(yRow + turret, p.y);
  SetPostVariable(zRow + turret, p.z);
}

void IClPostContext::LoadSet(C3dPoint& p, int turret, int xRow, int yRow, int zRow) {
  // For a turret outside 0 to 2 the point keeps the values the caller gave it, so set it
  // beforehand if the number may be out of range.
  if (turret < 0 || turret > 2) return;
  p.x = GetPostVariable(xRow + turret);
  p.y = GetPostVariable(yRow + turret);
  p.z = GetPostVariable(zRow + turret);
}

void IClPostContext::SetOldPoint(const C3dPoint& p, int turret) { StoreSet(p, turret, PPV_OLDX, PPV_OLDY, PPV_OLDZ); }
void IClPostContext::GetOldPoint(C3dPoint& p, int turret) { LoadSet(p, turret, PPV_OLDX, PPV_OLDY, PPV_OLDZ); }
void IClPostContext::SetSafePosition(const C3dPoint& p, int turret) {
  StoreSet(p, turret, PPV_XSAFPOS, PPV_YSAFPOS, PPV_ZSAFPOS);
}
void IClPostContext::GetSafePosition(C3dPoint& p, int turret) {
  LoadSet(p, turret, PPV_XSAFPOS, PPV_YSAFPOS, PPV_ZSAFPOS);
}
void IClPostContext::SetToolLoadPoint(const C3dPoint& p, int turret) {
  StoreSet(p, turret, PPV_XTLOAD, PPV_YTLOAD, PPV_ZTLOAD);
}
void IClPostContext::GetToolLoadPoint(C3dPoint& p, int turret) {
  LoadSet(p, turret, PPV_XTLOAD, PPV_YTLOAD, PPV_ZTLOAD);
}

void IClPostContext::SetPosition(const C3dPoint& p) {
  // The current position has no turret slots, unlike the saved sets above.
  SetPostVariable(PPV_X, p.x);
  SetPostVariable(PPV_Y, p.y);
  SetPostVariable(PPV_Z, p.z);
}

C3dPoint IClPostContext::GetPosition() {
  return C3dPoint(GetPostVariable(PPV_X), GetPostVariable(PPV_Y), GetPostVariable(PPV_Z));
}

// ---------------------------------------------------------------------------
// Recording context

CClRecordingPostContext::CClRecordingPostContext() : m_variables(PPV_COUNT), m_flags(PPF_COUNT) {
  // Rows are filled before the tables are registered, so the first read already finds the
  // defaults.
  for (int i = 0; i < PPV_COUNT; ++i) m_variables[i] = GetPostVariableDefault(i);
  for (int i = 0; i < PPF_COUNT; ++i) m_flags[i] = GetPostFlagDefault(i);
  // The tables keep their size: their rows stay where they are.
  SetTables(m_variables.data(), m_flags.data());
}

std::vector<std::string> CClRecordingPostContext::MacroNames() const {
  std::vector<std::string> names;
  for (const MacroRun& run : m_macros) names.push_back(run.name);
  return names;
}

// Clears only the logs. Variables, flags, subroutines, the last text and the format selector stay
// as they are.
void CClRecordingPostContext::ClearRecord() {
  m_events.clear();
  m_macros.clear();
  m_listing.clear();
}

// Executes nothing: the run is logged and filed with the variable and flag tables, and it succeeds
// even for a name that is not in m_definedMacros. The name must not be null, as it is appended to
// a string.
bool CClRecordingPostContext::RunMacro(const char* name) {
  m_events.push_back(std::string("MACRO ") + name);
  m_macros.push_back(MacroRun{name, m_variables, m_flags});
  return true;
}

// Case does not matter: "pprint" finds "PPRINT".
bool CClRecordingPostContext::IsPostMacroDefined(const char* name) {
  for (const std::string& macro : m_definedMacros)
    if (strcasecmp(macro.c_str(), name) == 0) return true;
  return false;
}

int CClRecordingPostContext::GetPostCycleMode(int index) {
  // Indices 0 to 25 are valid; -1 or 26 gives 0.
  return index >= 0 && index < 26 ? m_nCycleModes[index] : 0;
}

void CClRecordingPostContext::SetFormatSelector(int selector) {
  m_nFormatSelector = selector;
  m_events.push_back("FORMAT " + std::to_string(selector));
}

void CClRecordingPostContext::SetText(const CString& text) {
  m_strText = text;
  m_events.push_back(std::string("TEXT ") + text.GetString());
}

void CClRecordingPostContext::WriteListingLine(const CString& line) {
  m_listing.push_back(line.GetString());
  m_events.push_back(std::string("LIST ") + line.GetString());
}

bool CClRecordingPostContext::AddSubroutine(const CString& name, int number) {
  // Both blocks start at -1, meaning not set yet.
  m_subroutines.push_back(Subroutine{name, number, -1, -1});
  m_events.push_back(std::string("SUBROUTINE ") + name.GetString() + " " + std::to_string(number));
  return true;
}

bool CClRecordingPostContext::StartSubroutineFile(const CString& name, int number) {
  m_events.push_back(std::string("SUBFILE ") + name.GetString() + " " + std::to_string(number));
  return true;
}

bool CClRecordingPostContext::ResumeOutput() {
  m_events.push_back("RESUME");
  return true;
}

// Returns the first entry with this number. The pointer goes into the vector, so it must not be
// kept across AddSubroutine, which can move the entries.
CClRecordingPostContext::Subroutine* CClRecordingPostContext::FindSubroutine(int number) {
  for (Subroutine& s : m_subroutines)
    if (s.number == number) return &s;
  return nullptr;
}

int CClRecordingPostContext::GetSubroutineStartBlock(int number) {
  const Subroutine* s = FindSubroutine(number);
  // The result is -1 both for an unknown number and for a block not set yet.
  return s ? s->start : -1;
}

int CClRecordingPostContext::GetSubroutineEndBlock(int number) {
  const Subroutine* s = FindSubroutine(number);
  return s ? s->end : -1;
}

void CClRecordingPostContext::SetSubroutineStartBlock(int number, int block) {
  // A number that was never added is ignored, so AddSubroutine has to come first.
  if (Subroutine* s = FindSubroutine(number)) s->start = block;
}

void CClRecordingPostContext::SetSubroutineEndBlock(int number, int block) {
  if (Subroutine* s = FindSubroutine(number)) s->end = block;
}
