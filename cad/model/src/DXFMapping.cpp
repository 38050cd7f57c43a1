// DXF colour numbers, text codes, the four name maps and the shape-font
// table of CDXFio.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cadmodel/ConvertName.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLayer.h"
#include "core/CodePage.h"

namespace {

// Red sits in the lowest byte, so pure red is 0x0000FF, the same layout as kFixed.
long Rgb(int r, int g, int b) { return static_cast<long>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16)); }

// Red, green and blue weights of the colour numbers 10-249 by their tens.
constexpr unsigned char kWeights[25][3] = {
    {0, 0, 0}, {8, 0, 0}, {8, 2, 0}, {8, 4, 0}, {8, 6, 0}, {6, 8, 0}, {4, 8, 0}, {2, 8, 0}, {0, 8, 0},
    {0, 8, 0}, {0, 8, 2}, {0, 8, 4}, {0, 8, 6}, {0, 6, 8}, {0, 4, 8}, {0, 2, 8}, {0, 0, 8}, {0, 0, 8},
    {2, 0, 8}, {4, 0, 8}, {6, 0, 8}, {8, 0, 6}, {8, 0, 4}, {8, 0, 2}, {8, 0, 0}};

// Entry 0 only fills the place; AciToColor answers number 0 before it reads the table.
constexpr long kFixed[10] = {0,
                             0x0000FF,   // 1 red
                             0x00FFFF,   // 2 yellow
                             0x00FF00,   // 3 green
                             0xFFFF00,   // 4 cyan
                             0xFF0000,   // 5 blue
                             0xFF00FF,   // 6 magenta
                             0x000000,   // 7 black
                             0x0000A4,   // 8
                             0x00A4A4};  // 9

struct ShxRow {
  const char* shx;
  const char* face;
  BYTE family;
};
constexpr ShxRow kShxFonts[] = {
    {"GOTHICE", "Times New Roman", 0x50}, {"GOTHICG", "Times New Roman", 0x50},
    {"GOTHICI", "Times New Roman", 0x50}, {"MONOTXT", "Consolas", 0x30},
    {"ROMANC", "Times New Roman", 0x10},  {"ROMANT", "Times New Roman", 0x10},
    {"ITALICC", "Times New Roman", 0x10}, {"ITALICT", "Times New Roman", 0x10},
    {"SCRIPTS", "Script", 0x40},          {"SCRIPTC", "Script", 0x40},
    {"ROMANS", "Calibri", 0x20},          {"ROMAND", "Calibri", 0x20},
    {"TXT", "Courier New", 0x00}};

// The whole name must match apart from case, so a name with a file extension is not found.
const ShxRow* FindShx(const char* name) {
  if (!name) return nullptr;
  for (const ShxRow& row : kShxFonts)
    if (strcasecmp(row.shx, name) == 0) return &row;
  return nullptr;
}

// The name with every letter in small case, as the maps index it.
std::string Fold(std::string_view name) {
  // Folds whole characters rather than bytes, so accented letters match in either case too.
  std::string out;
  out.reserve(name.size());
  for (size_t pos = 0; pos < name.size();) codepage::AppendUtf8(out, codepage::ToLower(codepage::DecodeUtf8(name, pos)));
  return out;
}

// The character of a Windows-1250 code, as UTF-8.
void AppendAnsi(std::string& out, int code) {
  if (code <= 0 || code > 255) {
    if (code > 255) out += '?';
    return;
  }
  const char byte = static_cast<char>(code);
  out += codepage::FromAnsi(std::string_view(&byte, 1));
}

// "%" and "%%" sequences at s[i] (s[i] is '%'); advances i past them.
void DecodePercent(const std::string& s, size_t& i, std::string& out) {
  // Each branch moves i on by at least one and not past the end, which keeps the callers' loops
  // finite. A letter without a meaning is dropped together with its percent signs.
  const size_t n = s.size();
  if (i + 1 < n && s[i + 1] != '%') {  // one percent sign
    const char c = s[i + 1];
    if (c == 'c') out += "\xC3\x98";       // diameter
    else if (c == 'd') out += "\xC2\xB0";  // degree
    else if (c == 'p') out += "\xC2\xB1";  // plus-minus
    i += 2;
    return;
  }
  if (i + 1 >= n) {  // final percent sign
    i = n;
    return;
  }
  // "%%"
  if (i + 2 >= n) {
    i = n;
    return;
  }
  const char c = s[i + 2];
  if (c == '%') {
    out += '%';
    i += 3;
  } else if (c == 'c' || c == 'd' || c == 'p') {
    out += c == 'c' ? "\xC3\x98" : c == 'd' ? "\xC2\xB0" : "\xC2\xB1";
    i += 3;
  } else if (c >= '0' && c <= '9') {
    int code = 0;
    size_t j = i + 2;
    // Reads at most three digits, the form EncodeByte writes: "%%065" gives 65, the letter A.
    for (; j < n && j < i + 5 && s[j] >= '0' && s[j] <= '9'; ++j) code = code * 10 + (s[j] - '0');
    AppendAnsi(out, code);
    i = std::min(n, i + 5);
  } else {
    i += 3;
  }
}

std::string DecodeDxfText(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '%') {
      DecodePercent(s, i, out);
    } else if (c == '^') {
      // A caret and a capital stand for a control character: ^J is 74 - 64 = 10, a line feed.
      if (i + 1 < s.size() && s[i + 1] >= 'A' && s[i + 1] <= 'Z') out += static_cast<char>(s[i + 1] - 64);
      i += 2;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Keeps the plain text and drops the formatting, so "{\fArial;Hi}\PYou" becomes Hi, a line break
// and You.
std::string DecodeMText(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const char c = s[i];
    if (c == '%') {
      DecodePercent(s, i, out);
    } else if (c == '\\') {
      if (i + 1 >= n) break;
      const char k = s[i + 1];
      if (std::strchr("ACFHQSTWacfhqstw", k)) {
        // These codes carry a value that ends at a semicolon. It is skipped with the code, and
        // when the semicolon is absent the rest of the text goes too.
        const size_t semicolon = s.find(';', i + 2);
        i = semicolon == std::string::npos ? n : semicolon + 1;
        continue;
      }
      if (k == 'P' || k == 'p') out += '\n';
      else if (k == '\\' || k == '{' || k == '}') out += k;
      else if (k == '~') out += ' ';
      i += 2;
    } else if (c == '{' || c == '}') {
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

void EncodeByte(unsigned char b, std::string& out) {
  char digits[8];
  // The single characters must be tested before the ranges: 176 is also above 127 and would
  // otherwise be written as a number.
  if (b == '%') out += "%%%";
  else if (b == 176) out += "%%d";
  else if (b == 216) out += "%%c";
  else if (b == '^') out += "^^";
  else if (b <= 25) {
    out += '^';
    out += static_cast<char>(b + 64);
  } else if (b > 127 || (b >= 27 && b <= 31)) {
    // Each doubled percent sign in the format prints one, so byte 200 comes out as "%%200".
    std::snprintf(digits, sizeof digits, "%%%%%.3d", b);
    out += digits;
  } else {
    out += static_cast<char>(b);
  }
}

// UTF-8 text to the DXF codes of its Windows-1250 bytes; the diameter sign
// takes the diameter code, a character outside the code page is "?".
std::string EncodeDxfText(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 8);
  std::string one;
  for (size_t pos = 0; pos < s.size();) {
    const size_t start = pos;
    const char32_t cp = codepage::DecodeUtf8(s, pos);
    if (cp < 0x80) {
      EncodeByte(static_cast<unsigned char>(cp), out);
    } else if (cp == 0xD8) {
      out += "%%c";
    } else {
      one = codepage::ToAnsi(std::string_view(s).substr(start, pos - start));
      for (char b : one) EncodeByte(static_cast<unsigned char>(b), out);
    }
  }
  return out;
}

}  // namespace

long AciToColor(int aci) {
  // A negative number gives the colour of its positive twin, and 0 gives -1, which is no colour.
  const int n = std::abs(aci);
  if (n == 0) return -1;
  if (n <= 9) return kFixed[n];
  if (n >= 250 && n <= 255) {
    // The greys darken as the number rises, from 216 at 250 to 96 at 255.
    const int grey = (259 - n) * 24;
    return Rgb(grey, grey, grey);
  }
  const int tens = n / 10;
  // Keeps 256 and above from reading past the last row of the weights.
  if (tens > 24) return 0;
  // The last digit sets the shade, from 31 down to 19 in steps of 3 for each pair, and an odd
  // number is paler because bits are added to each channel. So 10 gives (248, 0, 0) and 11 gives
  // (252, 124, 124).
  const int shade = 31 - 3 * ((n % 10) / 2);
  int rgb[3];
  for (int k = 0; k < 3; ++k) {
    rgb[k] = kWeights[tens][k] * shade;
    if (n % 2) rgb[k] |= 4 * shade;
  }
  return Rgb(rgb[0], rgb[1], rgb[2]);
}

int ColorToAci(long rgb) {
  const int red = static_cast<int>(rgb & 0xFF), green = static_cast<int>((rgb >> 8) & 0xFF),
            blue = static_cast<int>((rgb >> 16) & 0xFF);
  // The fixed colours are matched exactly first, so numbers 1 to 9 survive the way through
  // AciToColor and back.
  switch (rgb & 0xFFFFFF) {
    case 0x000000: return 7;
    case 0x0000A4: return 8;
    case 0x0000FF: return 1;
    case 0x00A4A4: return 9;
    case 0x00FF00: return 3;
    case 0x00FFFF: return 2;
    case 0xFF0000: return 5;
    case 0xFF00FF: return 6;
    case 0xFFFF00: return 4;
    default: break;
  }
  // Reduces each channel to steps from 0 to 8: 255 gives 8, 31 gives 1 and 30 gives 0.
  const int R = (red + 1) / 32, G = (green + 1) / 32, B = (blue + 1) / 32;
  // Equal channels must leave here, since black would divide by k = 0 below and a grey has no hue
  // to measure.
  if (R == G && G == B) return R < 7 ? 249 + R : 7;
  const int m = std::min(R, std::min(G, B));
  const int k = (R != 0) + (G != 0) + (B != 0);
  const int a = (R + G + B) / k;
  const int shade = ((8 - a) / 2) * 2;
  // Taking off the common part leaves at least one channel at zero, and that channel picks the
  // third of the colour circle.
  const int r = R - m, g = G - m, b = B - m;
  auto hue = [](int hi1, int hi2, int diff) {
    // Yields 0 when only the second channel is present, 4 when both are equal and 8 when only the
    // first is. For (248, 0, 0) the red step is 7, shade and hue are 0 and the result is 10.
    return static_cast<int>(std::round(((8.0 / std::max(hi1, hi2)) * diff + 8.0) * 0.5));
  };
  if (b == 0) return shade + 10 * hue(g, r, g - r) + 10 + (m > 4 ? 3 : 0);
  if (r == 0) return shade + 10 * hue(b, g, b - g) + 90 + (m > 3 ? 1 : 0);
  return shade + 10 * hue(r, b, r - b) + 170 + (m > 3 ? 1 : 0);
}

// Changes the text in place; direction 0 decodes and other values encode, except that mtext is
// then left as it is. The result is the length in bytes, not characters.
int CDXFio::ConvertText(CString& text, int direction, BOOL mtext) {
  std::string& s = text.str();
  if (mtext) {
    if (direction == 0) s = DecodeMText(s);
  } else {
    s = direction == 0 ? DecodeDxfText(s) : EncodeDxfText(s);
  }
  return static_cast<int>(s.size());
}

// ---- Name maps -----------------------------------------------------------------

void CDXFio::FoldedIndex::Add(const CString& name, int index) {
  // emplace keeps an existing entry, so of two names that differ only in case the first one added
  // wins.
  byName.emplace(Fold(name.str()), index);
  asGiven.clear();  // a name not found before may be found now
}

int CDXFio::FoldedIndex::Find(const char* name) const {
  if (!name || !*name) return -1;
  const std::string_view given(name);
  // Remembers results by exact spelling, misses included, to save folding the name again. The size
  // limit only stops the remembering, not the search. As a const search can write here, searches
  // from several threads need a lock.
  if (const auto known = asGiven.find(given); known != asGiven.end()) return known->second;
  const auto it = byName.find(Fold(given));
  const int index = it == byName.end() ? -1 : it->second;
  if (asGiven.size() < kMostAsGiven) asGiven.emplace(given, index);
  return index;
}

CString CDXFio::GetLineTypeName(const CLineType* lineType) const {
  const auto it = m_LineTypeByObject.find(lineType);
  return it == m_LineTypeByObject.end() ? CString("SOLID") : m_LineTypes[it->second].name;
}

CString CDXFio::GetLayerName(const CVelderLayer* layer) const {
  if (!layer) return "DEFAULT";
  // Layers are found by their own name rather than by pointer, so another layer object with the
  // same name gets the same entry.
  const auto it = m_LayerWriteIndex.find(layer->GetName().str());
  return it == m_LayerWriteIndex.end() ? CString("DEFAULT") : m_Layers[it->second].name;
}

CString CDXFio::GetStyleName(const CTextStyle* style) const {
  const auto it = m_StyleByObject.find(style);
  return it == m_StyleByObject.end() ? CString("STANDARD") : m_Styles[it->second].name;
}

CString CDXFio::GetBlockName(const CObject* symbol) const {
  const auto it = m_BlockByObject.find(symbol);
  return it == m_BlockByObject.end() ? CString("MISSING_BLOCK") : m_Blocks[it->second].name;
}

CLineType* CDXFio::FindLineType(const char* name) const {
  const int i = m_LineTypeIndex.Find(name);
  return i < 0 ? nullptr : m_LineTypes[i].object;
}

CVelderLayer* CDXFio::FindLayer(const char* name) const {
  const int i = m_LayerIndex.Find(name);
  // An unknown layer name falls back to the import layer, whereas the other three searches return
  // null.
  return i < 0 ? m_pImportLayer : m_Layers[i].object;
}

CTextStyle* CDXFio::FindStyle(const char* name) const {
  const int i = m_StyleIndex.Find(name);
  return i < 0 ? nullptr : m_Styles[i].object;
}

CObject* CDXFio::FindBlock(const char* name) const {
  const int i = m_BlockIndex.Find(name);
  return i < 0 ? nullptr : m_Blocks[i].object;
}

void CDXFio::AddLineTypeMap(CLineType* lineType, const char* name) {
  // The index is taken before the entry is appended, so it is the new entry's position.
  const int index = static_cast<int>(m_LineTypes.size());
  m_LineTypes.push_back({lineType, name});
  m_LineTypeIndex.Add(m_LineTypes.back().name, index);
  m_LineTypeByObject.emplace(lineType, index);
}

void CDXFio::AddLayerMap(CVelderLayer* layer, const char* name, IVelderDocument* document) {
  // Merging may return a different layer, so it has to come first: the entry and the write index
  // must both use the layer that was returned.
  if (document && layer) layer = document->MergeLayer(layer);
  const int index = static_cast<int>(m_Layers.size());
  m_Layers.push_back({layer, name});
  m_LayerIndex.Add(m_Layers.back().name, index);
  if (layer) m_LayerWriteIndex.emplace(layer->GetName().str(), index);
}

int CDXFio::AddStyleMap(CTextStyle* style, const char* name) {
  // Styles are compared by their own names, not by the name given here; a second one with the same
  // name is refused with -1. A null style skips the test.
  if (style)
    for (const CStyleMap& e : m_Styles)
      if (e.object && e.object->GetName() == style->GetName()) return -1;
  const int index = static_cast<int>(m_Styles.size());
  m_Styles.push_back({style, name});
  m_StyleIndex.Add(m_Styles.back().name, index);
  m_StyleByObject.emplace(style, index);
  return index;
}

void CDXFio::AddBlockMap(CObject* symbol, const char* name) {
  const int index = static_cast<int>(m_Blocks.size());
  m_Blocks.push_back({symbol, name});
  m_BlockIndex.Add(m_Blocks.back().name, index);
  m_BlockByObject.emplace(symbol, index);
}

bool CDXFio::IsBlockMapped(const CObject* symbol) const { return m_BlockByObject.count(symbol) != 0; }

void CDXFio::MapSymbol(CObject* symbol, const char* symbolName) {
  // Only the first call for a symbol adds an entry, so its block name stays the same however often
  // it is mapped.
  if (IsBlockMapped(symbol)) return;
  AddBlockMap(symbol, velder::ConvertName(symbolName ? symbolName : "", false, true, false));
}

// ---- Shape fonts ---------------------------------------------------------------

const char* CDXFio::MapShxFont(const char* shxName) {
  const ShxRow* row = FindShx(shxName);
  return row ? row->face : "Arial";
}

BYTE CDXFio::GetShxFontFamily(const char* shxName) const {
  // In this mode the table is not used: MONOTXT gives 1 and everything else, a null name included,
  // gives 2.
  if (m_bStrokeFontsOnly) return (shxName && strcasecmp(shxName, "MONOTXT") == 0) ? 1 : 2;
  const ShxRow* row = FindShx(shxName);
  // An unknown font gives 0, the same value as the TXT row, so 0 does not tell the two apart.
  return row ? row->family : 0;
}
