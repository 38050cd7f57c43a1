// Fixture of the rule-language tests (see the header).
#include "PPInterpTestSupport.h"

#include "post/PPVariables.h"

CPPTestRun::CPPTestRun() {
  // Tables, abort flag and current definition are process-wide, so only one fixture should be
  // alive at a time.
  ResetPostTables();
  g_AbortFlag = false;
  SetCurrentPostDefinition(&definition);
  interp.PrepareSymbols();
  interp.GetOutput().OpenMemory();
}

CPPTestRun::~CPPTestRun() {
  // Runs before the members are destroyed, so the current definition never points at a dead
  // object.
  SetCurrentPostDefinition(nullptr);
  ResetPostTables();
  g_AbortFlag = false;
}

void CPPTestRun::AddRule(const char* name, const char* text) {
  definition.m_Rules.push_back(std::make_unique<CPPRrule>(name, text));
}

void CPPTestRun::AddMacro(const char* name, const char* text) {
  definition.m_Macros.push_back(std::make_unique<CPPRmacro>(name, text));
}

void CPPTestRun::AddWord(const char* name, const char* format1, const char* format2) {
  definition.m_Words.push_back(std::make_unique<CPPRword>(name, format1, format2));
}

void CPPTestRun::AddGroup(const char* name, const char* members) {
  definition.m_Groups.push_back(std::make_unique<CPPRgroup>(name, members));
}

// Leaves g_AbortFlag as it is; a test that runs again after a failure clears it first.
int CPPTestRun::Run(const char* name) { return interp.ExecuteMacro(name).GetResult(); }
