/*
 * Gives the interpreter access to the current post definition and to the post variables and flags.
 * Calls that need the definition ask for it anew, and without one they return a failure value or
 * do nothing. A word can be written by name through FormatWordOutput, or by a position from
 * FindWordSlot through FormatWordOutputAt, which keeps the formatted text in the word for reuse.
 * Both ways update the same last output of the word, so they can be mixed.
 */
#include "post/PPInterpModelHost.h"

#include <algorithm>
#include <cstring>

#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "post/PPBytes.h"
#include "post/PPConvert.h"
#include "post/PPRdata.h"
#include "post/PPVariables.h"

namespace {

CPPRdata* Definition() { return GetCurrentPostDefinition(); }

template <class List>
int LongestText(const List& records) {
  int longest = 0;
  for (const auto& record : records) longest = std::max(longest, record->m_strText.GetLength());
  return longest;
}

// A message text in the string table's resource form.
std::string ResourceLine(UINT id, const char* text) {
  // Id 7 with the text Flag "X" becomes 7 "Flag \"X\"" and a line end. A raw quote or line break
  // would end the text or the line too early.
  std::string line = std::to_string(id) + " \"";
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '\n': line += "\\n"; break;
      case '"': line += "\\\""; break;
      case '\\': line += "\\\\"; break;
      default: line += *p; break;
    }
  }
  return line + "\"\n";
}

}  // namespace

void RegisterPPMessages() {
  // A new message needs its id here as well as a row in the table behind GetPPMessageText; with
  // the row alone it does not reach the string table.
  static const UINT kIds[] = {PPMSG_SCAN_ERROR,       PPMSG_UNDEFINED_VARIABLE, PPMSG_INVALID_OPERATOR,
                              PPMSG_UNDEFINED_FLAG,   PPMSG_ERRMSG,             PPMSG_UNDEFINED_WORD,
                              PPMSG_UNDEFINED_MACRO,  PPMSG_UNRECOGNISED,       PPMSG_TOOLFILE_COMMAND,
                              PPMSG_OPEN_FAILED,      PPMSG_PPSTRING_UNDEFINED};
  std::string resource;
  for (UINT id : kIds) resource += ResourceLine(id, GetPPMessageText(id));
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(resource);
}

CPPModelHost::CPPModelHost() {
  // A function-local static is initialised once, so the first host made registers the texts and
  // later ones skip it.
  static const bool registered = (RegisterPPMessages(), true);
  (void)registered;
}

void CPPModelHost::ShowMessage(const PPMessage& message) {
  ShowErrorMessage(message.id, message.insert1.c_str(), message.insert2.c_str());
}

// The text is left untouched when the rule is not found.
bool CPPModelHost::FindRule(const CString& name, CString& text) {
  const CPPRrule* rule = Definition() ? Definition()->FindRule(name) : nullptr;
  if (!rule) return false;
  text = rule->m_strText;
  return true;
}

bool CPPModelHost::FindMacro(const CString& name, CString& text) {
  const CPPRmacro* macro = Definition() ? Definition()->FindMacro(name) : nullptr;
  if (!macro) return false;
  text = macro->m_strText;
  return true;
}

// The size the definition was saved with, or the size its texts need when
// that is larger (a definition built in memory, or a damaged size).
uint64_t CPPModelHost::GetDefinitionStamp() { return Definition() ? Definition()->GetNameIndexStamp() : 0; }

int CPPModelHost::GetScannerBufferSize() {
  const CPPRdata* definition = Definition();
  if (!definition) return 0;
  // Measured on the texts as they are now, not on their stored sizes. With a longest rule of 300
  // and a longest macro of 100, 424 are needed, and a saved size of 200 gives way to that.
  const int needed = LongestText(definition->m_Rules) + LongestText(definition->m_Macros) + 24;
  return std::max(definition->m_nScannerBufferSize, needed);
}

int CPPModelHost::SelectGroupMember(const CString& code) {
  return Definition() ? Definition()->SelectGroupMember(code) : -1;
}

int CPPModelHost::GroupOfCode(const CString& code) { return Definition() ? Definition()->GroupOfCode(code) : -1; }

int CPPModelHost::SelectGroupMemberAt(int place, const CString& code) {
  return Definition() ? Definition()->SelectGroupMemberAt(place, code) : -1;
}

// FindWord follows a link, so the last output read and replaced here is that of the word linked
// to. The old output is handed out before the new one overwrites it.
bool CPPModelHost::FormatWordOutput(const CString& name, double value, CString& text, CString& lastOutput) {
  CPPRword* word = Definition() ? Definition()->FindWord(name) : nullptr;
  if (!word) return false;
  // An overflowing value is written with its '*' all the same.
  word->FormatValue(text, value, m_nFormatSelector);
  lastOutput = word->m_strLastOutput;
  word->m_strLastOutput = text;
  // The last output no longer comes from the memo, so FormatWordOutputAt has to compare texts
  // before it may report them as the same.
  word->m_bLastIsMemo = false;
  return true;
}

int CPPModelHost::FindWordSlot(const CString& name) {
  return Definition() ? Definition()->FindWordPosition(name) : -1;
}

// The slot is the word's own position, and the link is followed here on each call, so a slot stays
// usable when links change. On failure neither text nor same is set.
bool CPPModelHost::FormatWordOutputAt(int slot, double value, uint64_t stamp, const CString*& text, bool& same) {
  const CPPRdata* definition = Definition();
  if (!definition || slot < 0 || static_cast<size_t>(slot) >= definition->m_Words.size()) return false;
  CPPRword* word = definition->m_Words[static_cast<size_t>(slot)].get();
  if (word->m_pLink != nullptr) word = word->m_pLink;
  // A pointer into the word, not a copy: the next value formatted through this method for the same
  // word changes what the caller sees.
  text = &word->m_strMemoText;
  // A modal word is mostly given the value it wrote last.
  uint64_t bits = 0;
  // Comparing bits instead of doubles keeps 0.0 and -0.0 apart and lets a NaN match itself.
  std::memcpy(&bits, &value, sizeof bits);
  // Stamp 0 means there is no valid index, and then the value is formatted every time.
  if (stamp != 0 && word->m_nMemoStamp == stamp && word->m_nMemoValueBits == bits &&
      word->m_nMemoSelector == m_nFormatSelector) {
    if (word->m_bLastIsMemo) {
      same = true;
      return true;
    }
  } else {
    word->FormatValue(word->m_strMemoText, value, m_nFormatSelector);
    word->m_nMemoStamp = stamp;
    word->m_nMemoValueBits = bits;
    word->m_nMemoSelector = m_nFormatSelector;
  }
  // Different values can give the same text once formatted, so the texts decide, not the values.
  // After this the last output equals the memo in both cases, which is what m_bLastIsMemo records.
  same = SameText(word->m_strMemoText.str(), word->m_strLastOutput.str());
  if (!same) word->m_strLastOutput = word->m_strMemoText;
  word->m_bLastIsMemo = true;
  return true;
}

void CPPModelHost::LinkWord(const CString& from, const CString& to) {
  if (Definition()) Definition()->LinkWord(from, to);
}

void CPPModelHost::UnlinkAllWords() {
  if (Definition()) Definition()->UnlinkAllWords();
}

void CPPModelHost::ResetWord(const CString& name) {
  if (Definition()) Definition()->ResetWord(name);
}

void CPPModelHost::ResetGroup(const CString& name) {
  if (Definition()) Definition()->ResetGroup(name);
}

void CPPModelHost::ResetAllGroups() {
  if (Definition()) Definition()->ResetAllGroups();
}

void CPPModelHost::ResetAllWords() {
  if (Definition()) Definition()->ResetAllWords();
}

int CPPModelHost::LookupVariable(const CString& name) { return LookupPostVariable(name); }

double CPPModelHost::GetOutputValue(int index) { return GetPostOutputValue(index); }

void CPPModelHost::SetVariableFromOutput(int index, double value) {
  SetPostVariableFromOutput(index, value, m_nMachineKind);
}

int CPPModelHost::LookupFlag(const CString& name) { return LookupPostFlag(name); }

int CPPModelHost::GetFlag(int index) { return GetPostFlag(index); }

void CPPModelHost::SetFlag(int index, int value) { SetPostFlag(index, value); }

// Without the leading :: the name would mean this method, and the call would recurse without end.
void CPPModelHost::AdvanceBlockNumber() { ::AdvanceBlockNumber(); }

bool CPPModelHost::IsBlockLimitReached() {
  const double limit = GetPostVariable(PPV_MAXBLOCKS);
  // A limit of zero or less means no limit. With a limit of 100, a count of 99 goes on and a count
  // of 100 stops.
  return limit > 0.0 && GetPostVariable(PPV_BLOCKCNT) >= limit;
}
