// CUnicodeDialogs: the CAM program's side of the Unicode text exchange with
// the text program Glyphery. The wide engraving operation hands it its
// engraving record; it writes the request onto the clipboard under the
// exchange's format, starts the text program, waits for it to end and
// reads the answer back into the record.
//
// Also here: the conversions between the program's 8-bit texts and the
// UTF-16 texts of the exchange. The 8-bit texts are the program's strings
// (UTF-8 in memory) over the repertoire of its code page, Windows-1250;
// buffer sizes are in bytes.
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "core/Types.h"
#include "unicodex/UnicodeExchange.h"

class CArchive;
class CNcDocument;

enum : UINT {
  IDS_UNICODE_CLIPBOARD_DATA = 106,     // "Nie udało się pobrać danych schowka!"
  IDS_UNICODE_CLIPBOARD_OPEN = 107,     // "Nie można otworzyć Schowka."
  IDS_UNICODE_PROGRAM_MISSING = 33705,  // "Cannot execute\n"%1"\nThe file is missing."
};

// The kind under which the engraving record's last word (hOwner) names the
// requesting document in the handle table: the wide operation registers
// its CNcDocument* with a CScopedHandle of this kind for the exchange.
inline constexpr uint32_t kUnicodeDocumentHandle = 0x454E4744;  // "ENGD"

class CUnicodeDialogs {
 public:
  CUnicodeDialogs();
  virtual ~CUnicodeDialogs();
  CUnicodeDialogs(const CUnicodeDialogs&) = delete;
  CUnicodeDialogs& operator=(const CUnicodeDialogs&) = delete;

  // The one exchange the wide engraving operation runs: the status of the
  // answer (1 accepted, 4 pick on the drawing, another value as the text
  // program set it). 2 (cancelled) when the text program is unavailable,
  // and when no answer came back: nothing on the clipboard, a damaged
  // answer, or the request itself read back with status 0. Only the
  // exchange's own format is written to and removed from the clipboard.
  int EngraveText(ENGRAVETEXTDATA* record);

  // Unicode text entry is switched on in the settings and the text program
  // is installed.
  static BOOL IsAvailable();
  // The full path of "Glyphery.exe" as the program table or the
  // installation gives it, when that is a file; else empty.
  static CString GetProgramPath();
  // Starts the text program and waits for it to end; message 33705 with
  // the path when it is missing or vanished before the start.
  static BOOL RunProgram();
  // Removes the exchange's data from the clipboard; the user's other data
  // stays. Nothing when the clipboard cannot be opened.
  static void ClearClipboard();

  void FillUnitRecord();
  // Writes the request of the command or reads the answer (the command
  // word then becomes the answer's). FALSE on loading when a record's
  // length is not its size; an archive that ends early throws.
  BOOL SerializeExchange(CArchive& ar, DWORD& command);
  BOOL WriteExchange(DWORD command);
  BOOL ReadExchange(DWORD& command);

  UINT GetFormat() const { return m_nFormat; }
  const UNITSDATA& GetUnitRecord() const { return m_Units; }
  void SetRecord(ENGRAVETEXTDATA* record) { m_pEngrave = record; }

 private:
  UINT m_nFormat = 0;
  UNITSDATA m_Units{};
  ENGRAVETEXTDATA* m_pEngrave = nullptr;  // the caller's, not owned
};

// 8-bit text to UTF-16. Null text: 0 (and an empty buffer when one is
// given). Without a buffer, or one smaller than the need, the bytes needed
// (terminator included) and the buffer untouched; else the buffer zeroed
// over its size and the units written, terminator included.
int MultiByteToWide(const char* text, char16_t* buffer, int size);
// UTF-16 to 8-bit text; a character the code page lacks becomes '?'.
// Without a buffer: the bytes needed without the terminator. With one: the
// buffer zeroed over its size, at most size - 1 bytes converted (never half
// a character) and a zero behind them, all within size; their count.
int WideToMultiByte(const char16_t* text, char* buffer, int size);
// Without out: the bytes MultiByteToWide needs. Otherwise a new buffer
// (malloc; the caller frees it) holding the converted text; the units
// without the terminator. Running out of memory throws CMemoryException.
int MultiByteToWideAlloc(const char* text, char16_t** out);
// UTF-16 into a string; the bytes converted. Running out of memory shows
// the memory message and gives 0.
int WideToCString(const char16_t* text, CString& string);
