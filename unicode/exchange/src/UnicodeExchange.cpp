/*
 * Frames records and UTF-16 names as a 32-bit byte count followed by the data, and puts an archive
 * filled by a callback on the clipboard. Separate helpers read and fill fixed-size text fields
 * within their capacity.
 */
#include "unicodex/UnicodeExchange.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Clipboard.h"
#include "core/MessageService.h"

namespace unicodex {

void WriteRecord(CArchive& ar, const void* record, uint32_t size) {
  ar << size;
  ar.Write(record, size);
}

bool ReadRecord(CArchive& ar, void* record, uint32_t size) {
  uint32_t length = 0;
  ar >> length;
  // The length is already consumed on refusal, so the archive then stands at the unread body.
  if (length != size) return false;
  // Read into a copy so that a stream ending inside the record leaves the
  // caller's record as it was.
  std::vector<BYTE> bytes(size);
  ar.ReadExact(bytes.data(), size);
  std::memcpy(record, bytes.data(), size);
  return true;
}

void WriteName(CArchive& ar, std::u16string_view name) {
  // Counts bytes, terminator included: "Ab" gives 2 * (2 + 1) = 6.
  ar << static_cast<uint32_t>(2 * (name.size() + 1));
  for (char16_t unit : name) ar << static_cast<WORD>(unit);
  ar << static_cast<WORD>(0);
}

// The view points into text, so it lives no longer than that buffer; a full field needs no
// terminator.
std::u16string_view FixedText(const char16_t* text, size_t capacity) {
  size_t n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return {text, n};
}

void SetFixedText(char16_t* text, size_t capacity, std::u16string_view value) {
  if (capacity == 0) return;
  size_t n = std::min(value.size(), capacity - 1);
  // Never half of a surrogate pair.
  if (n < value.size() && n > 0 && value[n - 1] >= 0xD800 && value[n - 1] < 0xDC00) --n;
  // Zeroing first terminates the text and clears old characters behind it, so value must not point
  // into text.
  std::fill(text, text + capacity, char16_t{0});
  std::copy(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(n), text);
}

bool PutExchangeOnClipboard(UINT format, const std::function<void(CArchive&)>& store, UINT openFailedId) {
  if (format == 0) return false;
  CMemFile file(4096);
  file.SetFilePath("Unicode_data");
  {
    CArchive ar(&file, CArchive::store, 4096);
    store(ar);
    // Closing flushes buffered bytes into the file before Detach takes them.
    ar.Close();
  }
  const std::vector<BYTE> block = file.Detach();
  CClipboard clipboard;
  if (!clipboard.Open()) {
    AfxMessageBox(openFailedId);
    return false;
  }
  const bool placed =
      clipboard.SetData(format, std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
  clipboard.Close();
  return placed;
}

}  // namespace unicodex
