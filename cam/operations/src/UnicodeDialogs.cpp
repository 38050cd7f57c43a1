#include "operations/UnicodeDialogs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Clipboard.h"
#include "core/CodePage.h"
#include "core/Exceptions.h"
#include "core/Folders.h"
#include "core/HandleTable.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/OutOfMemory.h"
#include "core/Process.h"
#include "core/StringTable.h"
#include "model/NcData.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "toolpath/Geometry.h"

namespace {

constexpr const char* kProgramName = "Glyphery.exe";
constexpr UINT kStreamGrowth = 4096;

void RegisterUnicodeMessages() {
  static const bool done = [] {
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "106 \"Nie udało się pobrać danych schowka!\"\n"
        "107 \"Nie można otworzyć Schowka.\"\n"
        "33705 \"Cannot execute\\n\\\"%1\\\"\\nThe file is missing.\"\n");
    return true;
  }();
  (void)done;
}

// The program's text folded to the repertoire of its code page.
std::string InCodePage(const std::string& utf8) { return codepage::FromAnsi(codepage::ToAnsi(utf8)); }

}  // namespace

CUnicodeDialogs::CUnicodeDialogs() : m_nFormat(CClipboard::RegisterFormat(kUnicodeExchangeFormat)) {
  RegisterUnicodeMessages();
}

CUnicodeDialogs::~CUnicodeDialogs() = default;

int CUnicodeDialogs::EngraveText(ENGRAVETEXTDATA* record) {
  if (!record || !IsAvailable()) return ENGRAVE_STATUS_CANCEL;
  record->nStatus = ENGRAVE_STATUS_NONE;
  DWORD command = UNICODE_ENGRAVE_TEXT;
  FillUnitRecord();
  m_pEngrave = record;
  // An exchange that brings no answer is a cancel: neither a missing or
  // damaged answer nor the request read back (status 0) may pass for an
  // accepted text.
  int result = ENGRAVE_STATUS_CANCEL;
  if (WriteExchange(command)) {
    RunProgram();
    ENGRAVETEXTDATA answer = *record;
    m_pEngrave = &answer;
    if (ReadExchange(command) && command == UNICODE_ENGRAVE_TEXT && answer.nStatus != ENGRAVE_STATUS_NONE) {
      *record = answer;
      result = answer.nStatus;
    }
    m_pEngrave = record;
  }
  ClearClipboard();
  return result;
}

BOOL CUnicodeDialogs::IsAvailable() {
  return GetOperationSettings().GetUnicodeEnable() != 0 && !GetProgramPath().IsEmpty();
}

CString CUnicodeDialogs::GetProgramPath() {
  const process::ArgList command = process::ResolveProgram(kProgramName);
  if (command.empty()) return {};
  return folders::PathKind(command.front()) == 3 ? command.front() : CString();
}

BOOL CUnicodeDialogs::RunProgram() {
  RegisterUnicodeMessages();
  const CString path = GetProgramPath();
  if (path.IsEmpty()) {
    ShowErrorMessage(IDS_UNICODE_PROGRAM_MISSING, kProgramName);
    return FALSE;
  }
  process::LaunchOptions options;
  options.wait = true;
  const process::LaunchResult run = process::Launch(process::ResolveProgram(kProgramName), options);
  if (run.started) return TRUE;
  if (run.error == ENOENT) ShowErrorMessage(IDS_UNICODE_PROGRAM_MISSING, path);
  else ErrorMessageBox(process::ErrorText(run.error));
  return FALSE;
}

void CUnicodeDialogs::ClearClipboard() {
  const UINT format = CClipboard::RegisterFormat(kUnicodeExchangeFormat);
  CClipboard clipboard;
  if (!clipboard.Open()) return;
  clipboard.Remove(format);
  clipboard.Close();
}

void CUnicodeDialogs::FillUnitRecord() {
  m_Units = UNITSDATA{};
  double scale = 1.0;
  int units = 0, lengthDecimals = 0, angleDecimals = 0;
  CString lengthText, angleText;
  GetUnitSettings(scale, units, lengthDecimals, lengthText, angleDecimals, angleText);
  m_Units.dScale = scale;
  m_Units.nUnits = units;
  m_Units.nLengthDecimals = lengthDecimals;
  m_Units.nAngleDecimals = angleDecimals;
  // Room of 32 bytes: a longer text is not converted and stays empty.
  MultiByteToWide(lengthText, m_Units.szLengthUnit, 32);
  MultiByteToWide(angleText, m_Units.szAngleUnit, 32);
}

BOOL CUnicodeDialogs::SerializeExchange(CArchive& ar, DWORD& command) {
  if (ar.IsStoring()) {
    ar << static_cast<uint32_t>(command);
    if (command != UNICODE_ENGRAVE_TEXT || !m_pEngrave) return TRUE;
    unicodex::WriteRecord(ar, *m_pEngrave);
    // The names of the requesting document's contours, in its order.
    std::vector<std::u16string> names;
    void* owner = CHandleTable::Resolve(static_cast<LONG>(m_pEngrave->hOwner), kUnicodeDocumentHandle, 1);
    if (CNcOperationDocument* doc = GetNcOperationDocument(static_cast<CNcDocument*>(owner))) {
      for (int i = 0; i < doc->GetGeometryCount(); ++i) {
        const CGeometry* g = doc->GetGeometryAt(i);
        if (g && (g->m_nType & CGeometry::kContour)) names.push_back(codepage::ToUtf16(g->m_strName.str()));
      }
    }
    ar << static_cast<uint32_t>(names.size());
    for (const std::u16string& name : names) unicodex::WriteName(ar, name);
    unicodex::WriteRecord(ar, m_Units);
    return TRUE;
  }
  uint32_t word = 0;
  ar >> word;
  command = word;
  if (command != UNICODE_ENGRAVE_TEXT || !m_pEngrave) return TRUE;
  return unicodex::ReadRecord(ar, *m_pEngrave) ? TRUE : FALSE;
}

BOOL CUnicodeDialogs::WriteExchange(DWORD command) {
  return unicodex::PutExchangeOnClipboard(
             m_nFormat, [&](CArchive& ar) { SerializeExchange(ar, command); }, IDS_UNICODE_CLIPBOARD_OPEN)
             ? TRUE
             : FALSE;
}

BOOL CUnicodeDialogs::ReadExchange(DWORD& command) {
  if (!CClipboard::IsFormatAvailable(m_nFormat)) return FALSE;
  CClipboard clipboard;
  if (!clipboard.Open()) {
    AfxMessageBox(IDS_UNICODE_CLIPBOARD_OPEN);
    return FALSE;
  }
  std::string data;
  if (!clipboard.GetData(m_nFormat, data)) {
    AfxMessageBox(IDS_UNICODE_CLIPBOARD_DATA);
    clipboard.Close();
    return FALSE;
  }
  clipboard.Close();
  CMemFile file(std::vector<BYTE>(data.begin(), data.end()), kStreamGrowth);
  BOOL read = FALSE;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    read = SerializeExchange(ar, command);
    ar.Close();
  } catch (const CArchiveException&) {
    // An answer that ends early is no answer.
    read = FALSE;
  }
  return read;
}

// ---------------------------------------------------------------------------
// Conversions

int MultiByteToWide(const char* text, char16_t* buffer, int size) {
  if (!text) {
    if (buffer && size >= 2) buffer[0] = 0;
    return 0;
  }
  const std::u16string wide = codepage::ToUtf16(text);
  const int needed = static_cast<int>(2 * (wide.size() + 1));
  if (!buffer || size < needed) return needed;
  std::memset(buffer, 0, static_cast<size_t>(size));
  std::memcpy(buffer, wide.data(), 2 * wide.size());
  return static_cast<int>(wide.size() + 1);
}

int WideToMultiByte(const char16_t* text, char* buffer, int size) {
  if (!text) {
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  const std::string narrow = InCodePage(codepage::FromUtf16(text));
  if (!buffer) return static_cast<int>(narrow.size());
  if (size <= 0) return 0;
  std::memset(buffer, 0, static_cast<size_t>(size));
  // The terminator belongs inside the given size.
  size_t count = std::min(narrow.size(), static_cast<size_t>(size - 1));
  while (count > 0 && count < narrow.size() && (static_cast<unsigned char>(narrow[count]) & 0xC0) == 0x80) --count;
  std::memcpy(buffer, narrow.data(), count);
  buffer[count] = 0;
  return static_cast<int>(count);
}

int MultiByteToWideAlloc(const char* text, char16_t** out) {
  const int needed = MultiByteToWide(text, nullptr, 0);
  if (!out) return needed;
  const size_t bytes = needed > 0 ? static_cast<size_t>(needed) : 2;
  auto* buffer = static_cast<char16_t*>(std::malloc(bytes));
  if (!buffer) AfxThrowMemoryException();
  buffer[0] = 0;
  if (text) MultiByteToWide(text, buffer, static_cast<int>(bytes));
  *out = buffer;
  return static_cast<int>(bytes / 2) - 1;
}

int WideToCString(const char16_t* text, CString& string) {
  int count = 0;
  const bool done = ReportOutOfMemory([&] {
    const int needed = WideToMultiByte(text, nullptr, 0);
    std::string bytes(static_cast<size_t>(needed) + 1, '\0');
    count = WideToMultiByte(text, bytes.data(), needed + 1);
    bytes.resize(static_cast<size_t>(count));
    string = CString(bytes);
  });
  return done ? count : 0;
}
