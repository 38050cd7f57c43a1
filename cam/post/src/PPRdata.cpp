/*
 * Holds a post definition in memory, reads and writes it as an archive, and answers lookups of its
 * words, groups, macros and rules by name. Load reads into a separate object and moves the result
 * over; Save writes through the same Serialize. IndexNames builds hash maps over the lists, and
 * until it is called, or once a list's length has changed, lookups walk the list instead. Words
 * and groups also carry run state, such as links, last outputs and the current group member, which
 * the reset methods clear. The free functions at the end answer from the one current definition.
 */
#include "post/PPRdata.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/CodePage.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/SafeSave.h"
#include "post/PPBytes.h"
#include "post/PPRecentNames.h"

IMPLEMENT_SERIAL(CPPRdata, CObject, 0)
IMPLEMENT_SERIAL(CPPRgroup, CObject, 0)
IMPLEMENT_SERIAL(CPPRmacro, CObject, 0)
IMPLEMENT_SERIAL(CPPRrule, CPPRmacro, 0)
IMPLEMENT_SERIAL(CPPRtitle, CObject, 0)

namespace {

// The first record with the name wins, without regard to case. The list keeps ownership of the
// record returned.
template <class Record>
Record* FindByName(const std::vector<std::unique_ptr<Record>>& list, const char* name) {
  if (name == nullptr) return nullptr;
  for (const auto& record : list) {
    if (record->m_strName.CompareNoCase(name) == 0) return record.get();
  }
  return nullptr;
}

// A name as CString::CompareNoCase sees it: its code points lowered, ASCII
// as one byte, any other code point as 0xFF and three bytes, so that two
// names compare equal without case exactly when their keys are equal.
void FoldName(const char* name, std::string& key) {
  // The caller's string is reused as the buffer. "G1É" becomes the bytes 67 31 FF 00 00 E9: two
  // lowered ASCII bytes, then the mark and the three bytes of U+00E9.
  key.clear();
  const std::string_view text(name);
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const char32_t cp = codepage::ToLower(byte < 0x80 ? static_cast<char32_t>(text[i++]) : codepage::DecodeUtf8(text, i));
    if (cp < 0x80) {
      key += static_cast<char>(cp);
    } else {
      key += '\xFF';
      key += static_cast<char>((cp >> 16) & 0xFF);
      key += static_cast<char>((cp >> 8) & 0xFF);
      key += static_cast<char>(cp & 0xFF);
    }
  }
}

// Takes off one prefix character at most, and passes null on, which the finds answer with null.
const char* SkipPrefix(const char* name, char prefix) {
  return (name != nullptr && *name == prefix) ? name + 1 : name;
}

// Scanner buffer: the longest rule and the longest macro together, plus room
// for the tokens around them.
template <class Record>
int64_t LargestTextSize(const std::vector<std::unique_ptr<Record>>& list) {
  int64_t largest = 0;
  for (const auto& record : list) largest = std::max<int64_t>(largest, record->m_nTextSize);
  return largest;
}

// The count goes first, as LoadList reads it before the records.
template <class Record>
void StoreList(CArchive& ar, const std::vector<std::unique_ptr<Record>>& list) {
  ar.WriteCount(static_cast<DWORD>(list.size()));
  for (const auto& record : list) ar.WriteObject(record.get());
}

// The lists own their records: the archive refuses a null or a record named
// twice.
template <class Record>
void LoadList(CArchive& ar, std::vector<std::unique_ptr<Record>>& list) {
  list.clear();
  const DWORD count = ar.ReadCount(2);  // an object takes at least its two-byte tag
  for (DWORD i = 0; i < count; ++i)
    list.emplace_back(static_cast<Record*>(ar.ReadOwnedObject(Record::GetThisClass())));
}

// Reports a failure of Load or Save the way every file of the program does.
// Returns the archive cause, 0 for other failures.
int ReportFailure(const char* path) {
  // Works only when called from a catch block: the bare throw raises the exception being handled
  // again so that it can be sorted by type here. With none in flight it would end the program.
  try {
    throw;
  } catch (const CArchiveException& e) {
    ReportArchiveException(e.m_cause, path, TRUE);
    return e.m_cause;
  } catch (const CFileException& e) {
    ReportFileException(e.m_cause, path, TRUE);
  } catch (...) {
    RethrowUnlessOutOfMemory();
    ShowOutOfMemoryMessage();
  }
  return 0;
}

}  // namespace

// One map per list, from the folded name to the first record of that name,
// with the list's length when it was made.
struct CPPRdata::CNameIndex {
  template <class Record>
  struct List {
    // Plain pointers to records the lists own, so the map must go or be made again before those
    // records are destroyed.
    std::unordered_map<std::string, Record*> byName;
    size_t length = 0;
    // The last names asked for, before the name is folded and hashed.
    mutable CPPRecentNames<Record*> recent;

    // Keys are made from the names as they are now. A later rename is not seen until this runs
    // again.
    void Make(const std::vector<std::unique_ptr<Record>>& list) {
      byName.clear();
      // The recent names hold record pointers too, which may belong to the former list.
      recent.Clear();
      length = list.size();
      std::string key;
      for (const auto& record : list) {
        FoldName(record->m_strName.GetString(), key);
        // emplace leaves a key that is already there alone, so of two equal names the first record
        // stays, just as FindByName would pick it.
        byName.emplace(key, record.get());
      }
    }

    // Through the index while the list keeps its length, else by a walk.
    Record* Find(const std::vector<std::unique_ptr<Record>>& list, const char* name) const {
      if (name == nullptr) return nullptr;
      // A changed length means records were added or removed since Make, so the map may lack names
      // or hold dead pointers.
      if (list.size() != length) return FindByName(list, name);
      Record* record = nullptr;
      if (recent.Find(name, record)) return record;
      // One buffer per thread, so that a lookup need not allocate a new key each time.
      thread_local std::string key;
      FoldName(name, key);
      const auto found = byName.find(key);
      record = found == byName.end() ? nullptr : found->second;
      // A miss is remembered as well, as a null record, so asking again for an unknown name is
      // also quick.
      recent.Add(name, record);
      return record;
    }
  };
  List<CPPRword> words;
  List<CPPRgroup> groups;
  List<CPPRmacro> macros;
  List<CPPRrule> rules;
  uint64_t stamp = 0;
  // Group codes to the place of the group that takes them (-1: none),
  // found as codes are selected.
  std::unordered_map<std::string, int> groupOfCode;
};

// To be called once the lists are filled, and again after any change that keeps their lengths,
// such as a renamed record, an exchanged one or edited group members: the length check cannot
// notice those.
void CPPRdata::IndexNames() {
  if (!m_pNameIndex) m_pNameIndex = std::make_unique<CNameIndex>();
  m_pNameIndex->words.Make(m_Words);
  m_pNameIndex->groups.Make(m_Groups);
  m_pNameIndex->macros.Make(m_Macros);
  m_pNameIndex->rules.Make(m_Rules);
  // The remembered places depend on the order and the members of the groups, which may have
  // changed.
  m_pNameIndex->groupOfCode.clear();
  // One counter serves all definitions, so a stamp taken from one does not match another. It is
  // raised before use, so the first stamp is 1 and 0 stays free to mean no valid index.
  static uint64_t s_nLastStamp = 0;
  m_pNameIndex->stamp = ++s_nLastStamp;
}

// Returns 0 when there is no index or when one of the four indexed lists has changed its length.
// Titles are not indexed and so do not count. A nonzero result also tells the caller that
// m_pNameIndex is not null.
uint64_t CPPRdata::GetNameIndexStamp() const {
  const CNameIndex* index = m_pNameIndex.get();
  if (!index || index->words.length != m_Words.size() || index->groups.length != m_Groups.size() ||
      index->macros.length != m_Macros.size() || index->rules.length != m_Rules.size())
    return 0;
  return index->stamp;
}

void CPPRgroup::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_strName << m_strMembers;
  } else {
    ar >> m_strName >> m_strMembers;
    // The current member is run state and is not stored; a group just read starts with none
    // selected.
    m_strCurrent.Empty();
  }
}

void CPPRmacro::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_strName << m_strText << m_nTextSize;
  else
    ar >> m_strName >> m_strText >> m_nTextSize;
}

void CPPRtitle::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << m_strFirst << m_strSecond;
  else
    ar >> m_strFirst >> m_strSecond;
}

CPPRdata::CPPRdata() { ResetDefaults(); }

CPPRdata::~CPPRdata() {
  // The current-definition pointer must not outlive what it points at.
  if (g_pCurrentPostDefinition == this) g_pCurrentPostDefinition = nullptr;
}

bool CPPRdata::ResetDefaults() {
  // Modes 12 and 13 start at 0, the others at 1.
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
  // Serialize gives these two settings the same values when it reads a version 8 file, which does
  // not contain them. Change both places together.
  m_nSettingA = 900;
  m_nSettingB = 0;
  ClearLists();
  return true;
}

void CPPRdata::ClearLists() {
  // The index goes first, since it points at the records cleared below.
  m_pNameIndex.reset();
  m_Rules.clear();
  m_Titles.clear();
  m_Groups.clear();
  m_Macros.clear();
  m_Words.clear();
}

// The order of the fields and lists is the file format: the loading half has to read exactly what
// the storing half writes, in the same order. Storing always writes version 10, whichever version
// was read.
void CPPRdata::Serialize(CArchive& ar) {
  m_nErrorCause = 0;
  if (ar.IsStoring()) {
    // Added up in 64 bits and then capped, so two huge sizes cannot overflow the 32-bit field. A
    // longest rule of 500 and a longest macro of 200 give 724. Storing thus also updates the
    // member in memory.
    const int64_t size = LargestTextSize(m_Rules) + LargestTextSize(m_Macros) + 24;
    m_nScannerBufferSize = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
    ar << kPPRVersion10 << m_nScannerBufferSize << m_dScaleX << m_dScaleY << m_dScaleZ;
    ar << m_bApplyXYOrigin << m_bApplyZOrigin << m_nOutputUnits << m_nLatheOffsetMode << m_nSubroutinePlacement
       << m_nToolFilePlacement << m_nSettingA << m_nSettingB;
    // No count is written for the modes, so the length of the array is part of the format.
    for (int32_t mode : m_nCycleModes) ar << mode;
    StoreList(ar, m_Titles);
    StoreList(ar, m_Words);
    StoreList(ar, m_Groups);
    StoreList(ar, m_Macros);
    StoreList(ar, m_Rules);
    return;
  }

  uint32_t version = 0;
  ar >> version;
  // Checked before anything else is read, because the layout of what follows depends on the
  // version.
  if (version != kPPRVersion8 && version != kPPRVersion9 && version != kPPRVersion10) {
    m_nErrorCause = CArchiveException::badIndex;
    AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
  }
  ar >> m_nScannerBufferSize >> m_dScaleX >> m_dScaleY >> m_dScaleZ;
  ar >> m_bApplyXYOrigin >> m_bApplyZOrigin >> m_nOutputUnits >> m_nLatheOffsetMode >> m_nSubroutinePlacement >>
      m_nToolFilePlacement;
  // Version 8 has no bytes for the two settings. Reading them anyway would take the cycle modes
  // for settings and shift all that follows.
  if (version == kPPRVersion8) {
    m_nSettingA = 900;
    m_nSettingB = 0;
  } else {
    ar >> m_nSettingA >> m_nSettingB;
  }
  for (int32_t& mode : m_nCycleModes) ar >> mode;
  LoadList(ar, m_Titles);
  LoadList(ar, m_Words);
  LoadList(ar, m_Groups);
  LoadList(ar, m_Macros);
  LoadList(ar, m_Rules);
}

// Returns false after reporting the failure to the user. A definition loaded with success has no
// name index yet, so IndexNames is left to the caller.
bool CPPRdata::Load(const char* path) {
  RegisterPostDefinitionClasses();
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    ReportFileException(error.m_cause, path, TRUE);
    return false;
  }
  try {
    // An empty file counts as success and leaves this definition unchanged.
    if (file.GetLength() == 0) return true;
    // Read apart and take over only what was read whole: a damaged file
    // leaves the definition in use as it was.
    auto fresh = std::make_unique<CPPRdata>();
    CArchive ar(&file, CArchive::load);
    fresh->Serialize(ar);
    // Closed before the takeover, so that a failure while closing also leaves this definition as
    // it was.
    ar.Close();
    TakeFrom(*fresh);
    return true;
  } catch (...) {
    // Holds the archive cause, or 0 when the failure was of another kind, so 0 alone does not
    // prove success; the return value does.
    m_nErrorCause = ReportFailure(path);
  }
  return false;
}

bool CPPRdata::Save(const char* path) {
  try {
    SafeSaveArchive(path, [this](CArchive& ar) { Serialize(ar); });
    return true;
  } catch (...) {
    m_nErrorCause = ReportFailure(path);
  }
  return false;
}

// Copies the settings and moves the lists, which leaves the other object without its records. The
// records stay at their addresses, so links between words remain valid, and so does a
// current-definition pointer to this object. A new stored setting has to be added here too, or
// Load would drop it.
void CPPRdata::TakeFrom(CPPRdata& other) {
  // The index points at the old records, which the moves below destroy.
  m_pNameIndex.reset();
  std::copy(std::begin(other.m_nCycleModes), std::end(other.m_nCycleModes), std::begin(m_nCycleModes));
  m_nScannerBufferSize = other.m_nScannerBufferSize;
  m_dScaleX = other.m_dScaleX;
  m_dScaleY = other.m_dScaleY;
  m_dScaleZ = other.m_dScaleZ;
  m_bApplyXYOrigin = other.m_bApplyXYOrigin;
  m_bApplyZOrigin = other.m_bApplyZOrigin;
  m_nOutputUnits = other.m_nOutputUnits;
  m_nLatheOffsetMode = other.m_nLatheOffsetMode;
  m_nSubroutinePlacement = other.m_nSubroutinePlacement;
  m_nToolFilePlacement = other.m_nToolFilePlacement;
  m_nSettingA = other.m_nSettingA;
  m_nSettingB = other.m_nSettingB;
  m_nErrorCause = 0;
  m_Titles = std::move(other.m_Titles);
  m_Words = std::move(other.m_Words);
  m_Groups = std::move(other.m_Groups);
  m_Macros = std::move(other.m_Macros);
  m_Rules = std::move(other.m_Rules);
}

// An index out of range gives 0, the same answer as a mode that is off.
int CPPRdata::GetCycleMode(int index) const {
  return (index >= 0 && index < kPPRCycleModes) ? m_nCycleModes[index] : 0;
}

CPPRword* CPPRdata::FindWord(const char* name) const {
  CPPRword* word = m_pNameIndex ? m_pNameIndex->words.Find(m_Words, SkipPrefix(name, ':'))
                                : FindByName(m_Words, SkipPrefix(name, ':'));
  // One step only: with A linked to B and B linked to C, asking for A gives B.
  if (word != nullptr && word->m_pLink != nullptr) return word->m_pLink;
  return word;
}

// Gives the place of the word itself and not of the one it is linked to; the caller follows the
// link when it uses the place. The name is looked up first, and the list is then walked for that
// record.
int CPPRdata::FindWordPosition(const char* name) const {
  const CPPRword* word = m_pNameIndex ? m_pNameIndex->words.Find(m_Words, SkipPrefix(name, ':'))
                                      : FindByName(m_Words, SkipPrefix(name, ':'));
  for (size_t i = 0; word != nullptr && i < m_Words.size(); ++i)
    if (m_Words[i].get() == word) return static_cast<int>(i);
  return -1;
}

CPPRgroup* CPPRdata::FindGroup(const char* name) const {
  return m_pNameIndex ? m_pNameIndex->groups.Find(m_Groups, name) : FindByName(m_Groups, name);
}

CPPRmacro* CPPRdata::FindMacro(const char* name) const {
  // A macro may be asked for with or without its leading '#'.
  name = SkipPrefix(name, '#');
  return m_pNameIndex ? m_pNameIndex->macros.Find(m_Macros, name) : FindByName(m_Macros, name);
}

CPPRrule* CPPRdata::FindRule(const char* name) const {
  return m_pNameIndex ? m_pNameIndex->rules.Find(m_Rules, name) : FindByName(m_Rules, name);
}

void CPPRdata::LinkWord(const char* from, const char* to) {
  // The words themselves, not what they are mapped to now.
  CPPRword* source = FindByName(m_Words, SkipPrefix(from, ':'));
  // Nothing is linked unless both names are found. Linking a word again replaces its former link.
  CPPRword* target = FindByName(m_Words, SkipPrefix(to, ':'));
  if (source != nullptr && target != nullptr) source->m_pLink = target;
}

void CPPRdata::UnlinkAllWords() {
  for (auto& word : m_Words) word->m_pLink = nullptr;
}

// Clears the output of the word linked to, if there is a link, since FindWord follows it.
// ResetAllWords instead goes through the records themselves.
void CPPRdata::ResetWord(const char* name) {
  if (CPPRword* word = FindWord(name)) word->ForgetLastOutput();
}

void CPPRdata::ResetAllWords() {
  for (auto& word : m_Words) word->ForgetLastOutput();
}

// Finds the group and selects in one call. A caller that has kept the place from GroupOfCode can
// go straight to SelectGroupMemberAt. Both give the same results.
int CPPRdata::SelectGroupMember(const char* code) {
  if (code == nullptr) return -1;
  return SelectGroupMemberAt(GroupOfCode(code), CString(code));
}

int CPPRdata::GroupOfCode(const char* code) {
  if (code == nullptr) return -1;
  const auto groupOf = [this](const char* member) {
    for (size_t i = 0; i < m_Groups.size(); ++i) {
      // A plain substring search in the member text, with regard to case. The first group in list
      // order that contains the code takes it.
      if (m_Groups[i]->m_strMembers.Find(member) >= 0) return static_cast<int>(i);
    }
    return -1;
  };
  // While the index stands the groups keep their members: a code's group
  // is searched for once.
  int place = -1;
  if (GetNameIndexStamp() != 0) {
    // The entry goes in as -1 and is filled only when it is new, so a code that no group takes is
    // also searched for just once.
    const auto [found, added] = m_pNameIndex->groupOfCode.try_emplace(code, -1);
    if (added) found->second = groupOf(code);
    place = found->second;
  } else {
    place = groupOf(code);
  }
  return place;
}

// Returns -1 for no such group, 0 when the code is already the current one, and otherwise the
// place counted from 1. For the group at place 2, a new code gives 3, and the same code straight
// after gives 0.
int CPPRdata::SelectGroupMemberAt(int place, const CString& code) {
  if (place < 0 || static_cast<size_t>(place) >= m_Groups.size()) return -1;
  CPPRgroup& group = *m_Groups[static_cast<size_t>(place)];
  if (SameText(group.m_strCurrent.str(), code.str())) return 0;
  group.m_strCurrent = code;
  return place + 1;
}

// With the current member emptied, the next code selected in the group counts as a change again,
// even if it is the one used before.
void CPPRdata::ResetGroup(const char* name) {
  if (CPPRgroup* group = FindGroup(name)) group->m_strCurrent.Empty();
}

void CPPRdata::ResetAllGroups() {
  for (auto& group : m_Groups) group->m_strCurrent.Empty();
}

// Points at a definition without owning it. The destructor of that definition sets it back to
// null.
CPPRdata* g_pCurrentPostDefinition = nullptr;

void SetCurrentPostDefinition(CPPRdata* definition) { g_pCurrentPostDefinition = definition; }

// Looks among the rules, not the macros. Without a current definition the answer is false.
bool IsPostMacroDefined(const char* name) {
  return g_pCurrentPostDefinition != nullptr && g_pCurrentPostDefinition->FindRule(name) != nullptr;
}

// This and the three getters below give 0 when there is no current definition, which a caller
// cannot tell from a stored 0.
int GetPostCycleMode(int index) { return g_pCurrentPostDefinition ? g_pCurrentPostDefinition->GetCycleMode(index) : 0; }

int GetPostOutputUnits() { return g_pCurrentPostDefinition ? g_pCurrentPostDefinition->m_nOutputUnits : 0; }

int GetPostSubroutinePlacement() { return g_pCurrentPostDefinition ? g_pCurrentPostDefinition->m_nSubroutinePlacement : 0; }

int GetPostToolFilePlacement() { return g_pCurrentPostDefinition ? g_pCurrentPostDefinition->m_nToolFilePlacement : 0; }

// Load calls this before it opens the file. It names the definition itself and the record classes
// of its five lists.
void RegisterPostDefinitionClasses() {
  CRuntimeClass::Register({RUNTIME_CLASS(CPPRdata), RUNTIME_CLASS(CPPRword), RUNTIME_CLASS(CPPRtitle),
                           RUNTIME_CLASS(CPPRgroup), RUNTIME_CLASS(CPPRmacro), RUNTIME_CLASS(CPPRrule)});
}
