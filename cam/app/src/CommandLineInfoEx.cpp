/*
 * Turns the command line into the members the program starts from. Plain parameters and flags come
 * in one at a time through ParseParam: the first plain one becomes the program file, and flags are
 * matched against names and "name=" prefixes without regard to case. Options that start a job set
 * m_nMode, so when several are given the last accepted one decides it. Most paths are kept only
 * when they name an existing file. After the last parameter FinishParsing settles the shell
 * command and the start windows from what was collected, so the order of the parameters matters.
 */
#include "camapp/CommandLineInfoEx.h"

#include <charconv>
#include <cstring>

#include "camapp/OmbrixApp.h"
#include "core/MessageService.h"
#include "core/WinApp.h"
#include "norvat/Folder.h"

namespace {

// A folder of that name does not count, nor does an empty path.
bool IsExistingFile(const CString& path) {
  return !path.IsEmpty() && CFolder::Exists(path.GetString()) == CFolder::IsFile;
}

// The rest of the flag after a prefix compared without regard to case, or
// false when the flag does not begin with it.
bool TakePrefix(const CString& text, const char* prefix, CString& rest) {
  // The callers keep the equals sign in the prefix, so "OffsetPath=a.txt" is not taken for
  // "Offset=". When the prefix does not match, rest keeps its old value.
  const int length = static_cast<int>(std::strlen(prefix));
  if (text.GetLength() < length || text.Left(length).CompareNoCase(prefix) != 0) return false;
  rest = text.Mid(length);
  return true;
}

CString Trimmed(const CString& text) {
  CString copy = text;
  copy.Trim();
  return copy;
}

// The number the leading characters form, locale aside; fallback when none.
template <typename T>
T LeadingNumber(const CString& text, T fallback) {
  const char* first = text.GetString();
  const char* last = first + text.GetLength();
  // from_chars accepts neither a leading plus nor leading blanks, so the plus is skipped here and
  // the callers trim first. "+2.5mm" gives 2.5 for a double; "abc" or a number out of range gives
  // the fallback.
  if (first != last && *first == '+') ++first;
  T value{};
  const auto result = std::from_chars(first, last, value);
  return result.ec == std::errc() ? value : fallback;
}

// With no COmbrixApp running the folder is empty, and ParseOption then skips its second lookup of
// a script.
CString DefaultScriptsFolder() {
  if (auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp())) return app->GetScriptsFolder();
  return CString();
}

}  // namespace

CCommandLineInfoEx::CCommandLineInfoEx() : m_strScriptsFolder(DefaultScriptsFolder()) {}

CCommandLineInfoEx::CCommandLineInfoEx(const char* scriptsFolder) : m_strScriptsFolder(scriptsFolder) {}

// ParseOption returns false even for options it knows, so flags also go on to the base class. Only
// a plain parameter taken as the program file skips the base class, which is why ParseLast is
// called here for it. FinishParsing comes after both, so its choice of shell command stands.
void CCommandLineInfoEx::ParseParam(const char* param, BOOL flag, BOOL last) {
  const CString text(param ? param : "");
  // A plain parameter taken here as the program's file is not also the
  // framework's printer name.
  if (flag ? ParseOption(text) : ParsePlain(text))
    ParseLast(last);
  else
    CCommandLineInfo::ParseParam(param, flag, last);
  FinishParsing(last);
}

bool CCommandLineInfoEx::ParsePlain(const CString& text) {
  // Only the first plain parameter is taken; a later one, or one after a dxf option that already
  // supplied the name, goes to the base class.
  if (!m_strFileName.IsEmpty()) return false;
  m_strFileName = text;
  CFolder::SetExtension(m_strFileName, "cnc");
  m_bShowSplash = FALSE;
  m_bShowStartDialog = FALSE;
  return true;
}

bool CCommandLineInfoEx::ParseOption(const CString& text) {
  CString rest;
  if (text.CompareNoCase("embedding") == 0) m_bRunEmbedded = TRUE;
  if (text.CompareNoCase("automation") == 0) m_bRunAutomated = TRUE;
  if (text.CompareNoCase("register") == 0 || text.CompareNoCase("regserver") == 0) m_bRegister = TRUE;
  if (TakePrefix(text, "link=", rest)) {
    m_strLink = rest;
    if (!rest.IsEmpty()) {
      m_nMode = kModeLink;
      m_bShowStartDialog = FALSE;
    }
  }
  if (TakePrefix(text, "machine=", rest)) {
    if (rest.CompareNoCase("mill") == 0)
      m_nMachine = 1;
    else if (rest.CompareNoCase("turn") == 0)
      m_nMachine = 2;
    else if (rest.CompareNoCase("wedm") == 0)
      m_nMachine = 3;
  }
  if (TakePrefix(text, "Offset=", rest)) {
    rest = Trimmed(rest);
    if (!rest.IsEmpty()) m_dOffset = LeadingNumber(rest, 0.0);
  }
  if (TakePrefix(text, "OffsetPath=", rest)) {
    m_strOffsetPath = Trimmed(rest);
    // A path that names no file is emptied and leaves the mode and the start dialog as they were.
    if (IsExistingFile(m_strOffsetPath)) {
      m_nMode = kModeOffset;
      m_bShowStartDialog = FALSE;
    } else {
      m_strOffsetPath.Empty();
    }
  }
  if (TakePrefix(text, "OffsetOptions=", rest)) {
    rest = Trimmed(rest);
    if (!rest.IsEmpty()) m_nOffsetOptions = LeadingNumber(rest, 0);
  }
  if (TakePrefix(text, "ExportPath=", rest)) {
    // Shares its member with OffsetPath, so the later of the two options wins; the path is not
    // checked for existence.
    m_strOffsetPath = Trimmed(rest);
    m_nMode = kModeExportXml;
    m_bShowStartDialog = FALSE;
  }
  if (TakePrefix(text, "vorn3d=", rest)) {
    m_strVorn3D = Trimmed(rest);
    if (IsExistingFile(m_strVorn3D)) {
      m_nMode = kModeVorn3D;
      m_bShowStartDialog = FALSE;
    } else {
      m_strVorn3D.Empty();
    }
  }
  if (TakePrefix(text, "template=", rest)) {
    m_strTemplate = rest;
    AfxMessageBox(m_strTemplate.GetString(), MB_OK);
    if (!m_strTemplate.IsEmpty()) {
      CFolder::SetExtension(m_strTemplate, ".cnc");
      AfxMessageBox(m_strTemplate.GetString(), MB_OK);
      if (IsExistingFile(m_strTemplate))
        m_bTemplate = TRUE;
      else
        m_strTemplate.Empty();
    }
    AfxMessageBox(m_strTemplate.GetString(), MB_OK);
  }
  if (TakePrefix(text, "dxf=", rest)) {
    m_strDxf = rest;
    if (!m_strDxf.IsEmpty()) {
      CFolder::SetExtension(m_strDxf, ".dxf");
      if (IsExistingFile(m_strDxf)) {
        // A program file already named is kept. Otherwise "dxf=part" looks for part.dxf and names
        // the program part.cnc beside it.
        if (m_strFileName.IsEmpty()) {
          m_strFileName = m_strDxf;
          CFolder::SetExtension(m_strFileName, ".cnc");
        }
        m_nMode = kModeDxf;
        m_bShowStartDialog = FALSE;
      }
    }
  }
  if (TakePrefix(text, "layer=", rest)) m_strLayer = rest;
  if (TakePrefix(text, "units=", rest) && !rest.IsEmpty()) {
    // Only the first letter counts: "inch" gives 1, "mm" gives 0, and other text leaves the units
    // unchanged.
    if (rest[0] == 'I' || rest[0] == 'i')
      m_nUnits = 1;
    else if (rest[0] == 'M' || rest[0] == 'm')
      m_nUnits = 0;
  }
  if (TakePrefix(text, "vbs=", rest)) {
    m_strScript = rest;
    if (!m_strScript.IsEmpty()) {
      CFolder::SetExtension(m_strScript, ".vbs");
      if (IsExistingFile(m_strScript)) {
        m_nMode = kModeScript;
      } else if (!m_strScriptsFolder.IsEmpty()) {
        // The path as given is tried first; only when it names no file is the script looked for in
        // the scripts folder.
        const CString inFolder = CFolder::ChangePathTo(m_strScriptsFolder.GetString(), m_strScript.GetString());
        if (IsExistingFile(inFolder)) {
          m_strScript = inFolder;
          m_nMode = kModeScript;
          m_bShowStartDialog = FALSE;
        }
      }
    }
  }
  return false;
}

void CCommandLineInfoEx::FinishParsing(BOOL last) {
  if (!last) return;
  if (!m_strFileName.IsEmpty() || !m_strLink.IsEmpty() || !m_strVorn3D.IsEmpty() || m_nShellCommand == FileDDE) {
    m_bShowSplash = FALSE;
    m_bShowStartDialog = FALSE;
  }
  // The test relies on the numeric order of the mode constants: a new mode gets this treatment
  // only if its value lies between these two. An existing program file is opened and overrides a
  // template; otherwise a new document is started.
  if (m_nMode >= kModeLink && m_nMode <= kModeExportXml) {
    if (IsExistingFile(m_strFileName)) {
      m_nShellCommand = FileOpen;
      m_bTemplate = FALSE;
      m_strTemplate.Empty();
    } else {
      m_nShellCommand = FileNew;
    }
    m_bShowSplash = FALSE;
    m_bShowStartDialog = FALSE;
  }
}
