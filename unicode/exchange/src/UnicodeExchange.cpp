#include "unicodex/UnicodeExchange.h"

#include <cstring>
#include <vector>

#include "core/CArchive.h"

namespace unicodex {

void WriteRecord(CArchive& ar, const void* record, uint32_t size) {
  ar << size;
  ar.Write(record, size);
}

bool ReadRecord(CArchive& ar, void* record, uint32_t size) {
  uint32_t length = 0;
  ar >> length;
  if (length != size) return false;
  // Read into a copy so that a stream ending inside the record leaves the
  // caller's record as it was.
  std::vector<BYTE> bytes(size);
  ar.ReadExact(bytes.data(), size);
  std::memcpy(record, bytes.data(), size);
  return true;
}

void WriteName(CArchive& ar, std::u16string_view name) {
  ar << static_cast<uint32_t>(2 * (name.size() + 1));
  for (char16_t unit : name) ar << static_cast<WORD>(unit);
  ar << static_cast<WORD>(0);
}

std::u16string_view FixedText(const char16_t* text, size_t capacity) {
  size_t n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return {text, n};
}

}  // namespace unicodex
