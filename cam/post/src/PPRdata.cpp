#include "post/PPRdata.h"

namespace {

CPPRdata* g_pCurrentDefinition = nullptr;

template <class Record>
Record* FindByName(const std::vector<std::unique_ptr<Record>>& list, const char* name) {
  if (name == nullptr) return nullptr;
  for (const auto& record : list) {
    if (record->m_strName.CompareNoCase(name) == 0) return record.get();
  }
  return nullptr;
}

const char* SkipPrefix(const char* name, char prefix) {
  return (name != nullptr && *name == prefix) ? name + 1 : name;
}

}  // namespace

CPPRdata::CPPRdata() { ResetDefaults(); }

CPPRdata::~CPPRdata() {
  // The current-definition pointer must not outlive what it points at.
  if (g_pCurrentDefinition == this) g_pCurrentDefinition = nullptr;
}

bool CPPRdata::ResetDefaults() {
  for (int i = 0; i < kPPRCycleModes; ++i) m_nCycleModes[i] = (i == 12 || i == 13) ? 0 : 1;
  m_nScannerBufferSize = 0;
  m_dScaleX = m_dScaleY = m_dScaleZ = 1.0;
  m_bApplyXYOrigin = 0;
  m_bApplyZOrigin = 0;
  m_nOutputUnits = 0;
  m_nLatheOffsetMode = 0;
  m_nSubroutinePlacement = 0;
  m_nToolFilePlacement = 0;
  m_nErrorCause = 0;
  m_nSettingA = 900;
  m_nSettingB = 0;
  ClearLists();
  return true;
}

void CPPRdata::ClearLists() {
  m_Rules.clear();
  m_Titles.clear();
  m_Groups.clear();
  m_Macros.clear();
  m_Words.clear();
}

int CPPRdata::GetCycleMode(int index) const {
  return (index >= 0 && index < kPPRCycleModes) ? m_nCycleModes[index] : 0;
}

CPPRword* CPPRdata::FindWord(const char* name) const {
  CPPRword* word = FindByName(m_Words, SkipPrefix(name, ':'));
  if (word != nullptr && word->m_pLink != nullptr) return word->m_pLink;
  return word;
}

CPPRgroup* CPPRdata::FindGroup(const char* name) const { return FindByName(m_Groups, name); }

CPPRmacro* CPPRdata::FindMacro(const char* name) const { return FindByName(m_Macros, SkipPrefix(name, '#')); }

CPPRrule* CPPRdata::FindRule(const char* name) const { return FindByName(m_Rules, name); }

void CPPRdata::LinkWord(const char* from, const char* to) {
  // The words themselves, not what they are mapped to now.
  CPPRword* source = FindByName(m_Words, SkipPrefix(from, ':'));
  CPPRword* target = FindByName(m_Words, SkipPrefix(to, ':'));
  if (source != nullptr && target != nullptr) source->m_pLink = target;
}

void CPPRdata::UnlinkAllWords() {
  for (auto& word : m_Words) word->m_pLink = nullptr;
}

void CPPRdata::ResetWord(const char* name) {
  if (CPPRword* word = FindWord(name)) word->m_strLastOutput.Empty();
}

void CPPRdata::ResetAllWords() {
  for (auto& word : m_Words) word->m_strLastOutput.Empty();
}

int CPPRdata::SelectGroupMember(const char* code) {
  if (code == nullptr) return -1;
  for (size_t i = 0; i < m_Groups.size(); ++i) {
    CPPRgroup& group = *m_Groups[i];
    if (group.m_strMembers.Find(code) < 0) continue;
    if (group.m_strCurrent == code) return 0;
    group.m_strCurrent = code;
    return static_cast<int>(i) + 1;
  }
  return -1;
}

void CPPRdata::ResetGroup(const char* name) {
  if (CPPRgroup* group = FindGroup(name)) group->m_strCurrent.Empty();
}

void CPPRdata::ResetAllGroups() {
  for (auto& group : m_Groups) group->m_strCurrent.Empty();
}

CPPRdata* GetCurrentPostDefinition() { return g_pCurrentDefinition; }

void SetCurrentPostDefinition(CPPRdata* definition) { g_pCurrentDefinition = definition; }

bool IsPostMacroDefined(const char* name) {
  return g_pCurrentDefinition != nullptr && g_pCurrentDefinition->FindRule(name) != nullptr;
}

int GetPostCycleMode(int index) { return g_pCurrentDefinition ? g_pCurrentDefinition->GetCycleMode(index) : 0; }

int GetPostOutputUnits() { return g_pCurrentDefinition ? g_pCurrentDefinition->m_nOutputUnits : 0; }

int GetPostSubroutinePlacement() { return g_pCurrentDefinition ? g_pCurrentDefinition->m_nSubroutinePlacement : 0; }

int GetPostToolFilePlacement() { return g_pCurrentDefinition ? g_pCurrentDefinition->m_nToolFilePlacement : 0; }
