/*
 * Treats a text as fields between separators and edits it in place. GetLine and SetLine share
 * FieldBounds, so they agree on where a field lies, and each call scans from the start of the
 * text.
 */
#include "norvat/StringUtils.h"

#include <string>
#include <string_view>

namespace {

// The bounds of the index-th field; false when there is none.
bool FieldBounds(std::string_view text, int index, char separator, size_t& begin, size_t& end) {
  if (index < 0) return false;
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    size_t sep = text.find(separator, start);
    // In "a|b|" field 2 starts at 4, the text's end, and is found as an empty field; field 3 has
    // no separator before it and fails.
    if (sep == std::string_view::npos) return false;
    start = sep + 1;
  }
  size_t sep = text.find(separator, start);
  begin = start;
  end = sep == std::string_view::npos ? text.size() : sep;
  return true;
}

}  // namespace

bool CStringUtils::GetLine(const char* text, int index, CString& field, char separator) {
  std::string_view t = text ? std::string_view(text) : std::string_view();
  size_t begin = 0, end = 0;
  if (!FieldBounds(t, index, separator, begin, end)) {
    field.Empty();
    return false;
  }
  // The end > begin test keeps an empty field from looking at a character outside itself.
  if (separator == '\n' && end > begin && t[end - 1] == '\r') --end;
  field = CString(t.substr(begin, end - begin));
  return true;
}

CString CStringUtils::GetLine(const char* text, int index, char separator) {
  CString field;
  GetLine(text, index, field, separator);
  return field;
}

int CStringUtils::GetLineCount(const char* text, char separator) {
  // Starting at one makes a null text count as one empty field, as GetLine sees it.
  int count = 1;
  for (const char* p = text; p && *p; ++p)
    if (*p == separator) ++count;
  return count;
}

bool CStringUtils::SetLine(CString& text, int index, const char* field, char separator) {
  size_t begin = 0, end = 0;
  std::string& s = text.str();
  if (!FieldBounds(s, index, separator, begin, end)) return false;
  if (separator == '\n' && end > begin && s[end - 1] == '\r') --end;
  // A carriage return stays because the end was moved before it. A field that holds the separator
  // itself adds fields.
  s.replace(begin, end - begin, field ? field : "");
  return true;
}

void CStringUtils::MergeLine(CString& text, const char* field, char separator) {
  // An empty first field leaves no trace: merging "" and then "a" gives "a".
  if (!text.IsEmpty()) text += separator;
  text += field;
}

void CStringUtils::InsertChar(CString& text, int index, char ch) {
  // An index equal to the length is allowed and appends.
  if (index < 0 || index > text.GetLength()) return;
  text.str().insert(static_cast<size_t>(index), 1, ch);
}

void CStringUtils::DeleteChar(CString& text, int index) {
  if (index < 0 || index >= text.GetLength()) return;
  text.str().erase(static_cast<size_t>(index), 1);
}

int CStringUtils::ReplaceChar(CString& text, char from, char to) { return text.Replace(from, to); }
