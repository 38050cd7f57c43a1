// A post-processor definition: how CL records become NC blocks for one
// machine controller. Five lists of records (titles, address words, modal
// groups, macros and rules), axis scales, output settings and the table of
// cycle modes; stored as a compiled definition file (".ppx").
//
// The running program holds at most one definition, reached through the
// current-definition pointer below; every reader of the rule language goes
// through it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CObject.h"
#include "core/CString.h"
#include "post/PPRword.h"

// Modal group: the codes of one group separated by blanks ("G00 G01 G02").
class CPPRgroup : public CObject {
  DECLARE_SERIAL(CPPRgroup)
 public:
  CPPRgroup() = default;
  CPPRgroup(const char* name, const char* members) : m_strName(name), m_strMembers(members) {}
  void Serialize(CArchive& ar) override;

  CString m_strName;
  CString m_strMembers;
  CString m_strCurrent;  // run time only: the member last selected
};

// Named statement text: a macro (included by "#name") or a rule (run for a
// CL record). Both have one layout.
class CPPRmacro : public CObject {
  DECLARE_SERIAL(CPPRmacro)
 public:
  CPPRmacro() = default;
  CPPRmacro(const char* name, const char* text)
      : m_strName(name), m_strText(text), m_nTextSize(CString(text).GetLength()) {}
  void Serialize(CArchive& ar) override;

  CString m_strName;
  CString m_strText;
  // Sizes the scanner buffer when the definition is saved. Read from the
  // file as it stands: size buffers from m_strText, never from this.
  int32_t m_nTextSize = 0;
};

class CPPRrule : public CPPRmacro {
  DECLARE_SERIAL(CPPRrule)
 public:
  using CPPRmacro::CPPRmacro;
};

// Title record: two texts, stored and restored; nothing reads them.
class CPPRtitle : public CObject {
  DECLARE_SERIAL(CPPRtitle)
 public:
  CPPRtitle() = default;
  CPPRtitle(const char* first, const char* second) : m_strFirst(first), m_strSecond(second) {}
  void Serialize(CArchive& ar) override;

  CString m_strFirst;
  CString m_strSecond;
};

// Version markers of the definition file.
constexpr uint32_t kPPRVersion8 = 0xA5A50008;
constexpr uint32_t kPPRVersion9 = 0xA5A50009;
constexpr uint32_t kPPRVersion10 = 0xA5A5000A;  // written

constexpr int kPPRCycleModes = 26;

class CPPRdata : public CObject {
  DECLARE_SERIAL(CPPRdata)
 public:
  CPPRdata();
  CPPRdata(const CPPRdata&) = delete;
  CPPRdata& operator=(const CPPRdata&) = delete;
  ~CPPRdata() override;

  // The definition file's form. Loading throws CArchiveException (cause 5
  // with m_nErrorCause 5 for a version marker it does not know).
  void Serialize(CArchive& ar) override;

  // Defaults of every setting, all five lists emptied. Returns true.
  virtual bool ResetDefaults();
  // Deletes every record of the five lists.
  virtual void ClearLists();
  // Reads a definition file. A failure is reported (file, archive or memory
  // message naming the file) and leaves the definition as it was; an empty
  // file counts as success and changes nothing.
  virtual bool Load(const char* path);
  // Writes the definition file through a temporary file, so that a failure
  // leaves the old file as it was; reported like Load.
  virtual bool Save(const char* path);

  // Cycle mode 0..25, 0 for any other index.
  int GetCycleMode(int index) const;
  // 0 as the program, 1 millimetres, 2 inches.
  int GetOutputUnits() const { return m_nOutputUnits; }

  // Look-ups, names compared without regard to case.
  // FindWord ignores a leading ':' and follows a word's MAP link.
  CPPRword* FindWord(const char* name) const;
  // The position in m_Words of the word of that name itself (no link
  // followed; a leading ':' ignored), -1 when there is none.
  int FindWordPosition(const char* name) const;
  CPPRgroup* FindGroup(const char* name) const;
  // FindMacro ignores a leading '#'.
  CPPRmacro* FindMacro(const char* name) const;
  CPPRrule* FindRule(const char* name) const;
  // Makes the look-ups go through an index of the names until the lists
  // change length. A run does this once its definition is fixed: while the
  // index is in use, records are neither renamed nor their texts changed.
  void IndexNames();
  // Not 0 while the index is in use and the lists keep their lengths; each
  // IndexNames gives a new one.
  uint64_t GetNameIndexStamp() const;

  // MAP: `from` is written by `to` from now on (when both exist).
  void LinkWord(const char* from, const char* to);
  // UMAP: every word writes itself again.
  void UnlinkAllWords();
  // Forget the last output of one word or of all words.
  void ResetWord(const char* name);
  void ResetAllWords();

  // Selects `code` in the first group whose member text contains it:
  // -1 no group contains it, 0 it is already current, otherwise the group's
  // 1-based position.
  int SelectGroupMember(const char* code);
  // The same in two steps: the place of the first group whose member text
  // contains `code` (-1: none), then selecting it there (-1 for a place
  // that is no group's).
  int GroupOfCode(const char* code);
  int SelectGroupMemberAt(int place, const CString& code);
  void ResetGroup(const char* name);
  void ResetAllGroups();

  // Stored settings.
  int32_t m_nCycleModes[kPPRCycleModes];
  int32_t m_nScannerBufferSize = 0;  // computed when saved; read as it stands
  double m_dScaleX = 1.0;
  double m_dScaleY = 1.0;
  double m_dScaleZ = 1.0;
  int32_t m_bApplyXYOrigin = 0;        // ORIGINX/ORIGINY taken off X and Y
  int32_t m_bApplyZOrigin = 0;         // ORIGINZ taken off Z
  int32_t m_nOutputUnits = 0;          // 0 as the program, 1 mm, 2 inches
  int32_t m_nLatheOffsetMode = 0;      // 1 TDIM2/TDIM3, 2 XSET/YSET
  int32_t m_nSubroutinePlacement = 0;  // 2 before the main program, 3 after
  int32_t m_nToolFilePlacement = 0;    // 1 tool file after output, 2 before
  int32_t m_nSettingA = 900;
  int32_t m_nSettingB = 0;

  // Not stored: cause of the last archive failure (5: version refused).
  int32_t m_nErrorCause = 0;

  // The five lists; the definition owns their records.
  std::vector<std::unique_ptr<CPPRtitle>> m_Titles;
  std::vector<std::unique_ptr<CPPRword>> m_Words;
  std::vector<std::unique_ptr<CPPRgroup>> m_Groups;
  std::vector<std::unique_ptr<CPPRmacro>> m_Macros;
  std::vector<std::unique_ptr<CPPRrule>> m_Rules;

 private:
  void TakeFrom(CPPRdata& other);

  struct CNameIndex;
  std::unique_ptr<CNameIndex> m_pNameIndex;
};

// Makes the definition's record classes known to the archive (done by Load
// as well; registering again is harmless).
void RegisterPostDefinitionClasses();

// The current definition (none at start). The pointer does not own it.
// Read for every word and axis value a rule writes: inline.
extern CPPRdata* g_pCurrentPostDefinition;
inline CPPRdata* GetCurrentPostDefinition() { return g_pCurrentPostDefinition; }
void SetCurrentPostDefinition(CPPRdata* definition);

// What the CL records ask of the current definition; each answers false or
// 0 when there is none.
bool IsPostMacroDefined(const char* name);  // a rule of that name
int GetPostCycleMode(int index);
int GetPostOutputUnits();
int GetPostSubroutinePlacement();
int GetPostToolFilePlacement();
