/*
 * Holds stroke fonts in memory, reads and writes their archive record, and measures text with
 * them. LoadFont reads a file into a temporary font through Serialize, which reads the characters
 * one by one and then has BuildCharTable index them by code. TakeContent moves the finished result
 * into the target, so a failed read leaves the old font in place. GetTextExtent looks characters
 * up through that table and scales their widths with the attributes set on the font.
 */
#include "quadrel/TessalyFont.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"

#ifdef TESSALY_STROKE_FONT_NAMESPACE
namespace TESSALY_STROKE_FONT_NAMESPACE {
#endif

// The schema number 1 is the one ReadCharTag expects in front of the first character.
IMPLEMENT_SERIAL(CTessalyChar, CObject, 1)
IMPLEMENT_SERIAL(CTessalyFont, CObject, 1)

void RegisterStrokeFontClasses() {
  CRuntimeClass::Register({RUNTIME_CLASS(CTessalyChar), RUNTIME_CLASS(CTessalyFont)});
}

namespace {

// Codes 32 to 255 give the 224 slots of kTableSize; these bounds and the table size must change
// together.
constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
// One type byte and two 32-bit coordinates, as written in the file without padding.
constexpr UINT kPointBytes = 9;
// Tag, reserved word, six fields and the point count.
constexpr UINT kMinCharRecordBytes = 2 + 32;

[[noreturn]] void Refuse(CArchive& ar) { AfxThrowArchiveException(CArchiveException::genericException, ar.GetFileName()); }

// The class tag before a character's fields: the first names the class
// (0xFFFF, schema 1, "CTessalyChar"), every later one refers back to it
// (0x8001). The tags are read here rather than through the class registry,
// so a copy of these classes in another namespace reads the same files.
void ReadCharTag(CArchive& ar, bool first) {
  constexpr WORD kNewClassTag = 0xFFFF, kFirstClassTag = 0x8001;
  constexpr char kClassName[] = "CTessalyChar";
  WORD tag = 0;
  ar >> tag;
  if (!first) {
    if (tag != kFirstClassTag) AfxThrowArchiveException(CArchiveException::badClass, ar.GetFileName());
    return;
  }
  if (tag != kNewClassTag) AfxThrowArchiveException(CArchiveException::badClass, ar.GetFileName());
  WORD schema = 0, length = 0;
  ar >> schema >> length;
  if (schema != 1) AfxThrowArchiveException(CArchiveException::badSchema, ar.GetFileName());
  char name[sizeof kClassName] = {};
  // The length is checked before the read, so the name cannot run past its buffer.
  if (length != sizeof kClassName - 1) AfxThrowArchiveException(CArchiveException::badClass, ar.GetFileName());
  ar.ReadExact(name, length);
  if (std::memcmp(name, kClassName, length) != 0) AfxThrowArchiveException(CArchiveException::badClass, ar.GetFileName());
}

}  // namespace

// ---- CTessalyChar ----------------------------------------------------------------

BOOL CTessalyChar::GetPoint(int i, BYTE& type, POINT& point) const {
  if (i < 0 || i >= EnumPoints()) return FALSE;
  const Point& p = m_points[static_cast<size_t>(i)];
  type = p.type;
  point.x = p.x;
  point.y = p.y;
  return TRUE;
}

void CTessalyChar::GetMetrics(TESSALYCHARMETRICS& metrics) {
  // A width of 0 stands for not computed. A single vertical stroke really is 0 wide and is
  // measured again on each call, with the same result.
  if (m_nWidth == 0) ComputeExtent();
  metrics.nWidth = m_nWidth;
  metrics.nHeight = m_nHeight;
  metrics.nReserved1 = m_nReserved1;
  metrics.nReserved2 = m_nReserved2;
  metrics.nRight = m_nRight;
  metrics.nReserved3 = m_nReserved3;
}

RECT CTessalyChar::ComputeExtent() {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Starts inside out, so that the first point replaces all four sides; y points up, hence top
  // starts at the lowest value.
  RECT box{kMax, -kMax, -kMax, kMax};
  RECT ink = box;
  m_nReserved1 = m_nReserved2 = 0;
  m_nReserved3 = 0;
  if (m_points.empty()) {
    m_nWidth = m_nHeight = 0;
    m_nRight = 0;
    // The box is still inside out here; callers have to check for points before using its sides.
    return box;
  }
  const Point* prev = nullptr;
  for (const Point& p : m_points) {
    // A segment adds both its ends, so a move counts as ink only once something is drawn from it.
    // Move (0,0), line (10,5), move (30,0) gives width 10 but a box reaching to 30. Bézier control
    // points are taken in like line ends, so the ink box can be larger than the curve.
    if (p.type != quadrel::kStrokeMoveTo && prev) {
      ink.left = std::min({ink.left, prev->x, p.x});
      ink.right = std::max({ink.right, prev->x, p.x});
      ink.top = std::max({ink.top, prev->y, p.y});
      ink.bottom = std::min({ink.bottom, prev->y, p.y});
    }
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.top = std::max(box.top, p.y);
    box.bottom = std::min(box.bottom, p.y);
    prev = &p;
  }
  // No segment touched the ink box, so left still exceeds right.
  if (ink.left > ink.right) {
    // Moves only: nothing is drawn.
    m_nWidth = m_nHeight = 0;
  } else {
    // The difference of two 32-bit coordinates can exceed 32 bits, so it is formed in 64 bits
    // first.
    m_nWidth = static_cast<int32_t>(static_cast<int64_t>(ink.right) - ink.left);
    m_nHeight = static_cast<int32_t>(static_cast<int64_t>(ink.top) - ink.bottom);
  }
  // Keeps the low 16 bits, as the field in the file is that wide: 40000 is stored as -25536.
  m_nRight = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(box.right) & 0xFFFF));
  return box;
}

void CTessalyChar::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{0} << m_nChar << m_nWidth << m_nHeight << m_nRight << m_nReserved3 << m_nReserved1
       << m_nReserved2 << static_cast<int32_t>(m_points.size());
    for (const Point& p : m_points) ar << p.type << p.x << p.y;
    return;
  }
  int32_t reserved, code, width, height, reserved1, reserved2, n;
  int16_t right, reserved3;
  // The order must match the storing branch exactly, with the two 16-bit fields between height and
  // the first 32-bit reserved one.
  ar >> reserved >> code >> width >> height >> right >> reserved3 >> reserved1 >> reserved2 >> n;
  if (code < kFirstCode || code > kLastCode) Refuse(ar);
  // Checked before the vector is allocated, so a damaged count cannot ask for more points than the
  // file can hold. The product is formed in 64 bits: 1000 points need 9000 bytes.
  if (n < 0 || static_cast<ULONGLONG>(n) * kPointBytes > ar.GetBytesRemaining())
    AfxThrowArchiveException(CArchiveException::endOfFile, ar.GetFileName());
  // Points go into a local vector and the members are set last, so a read that throws leaves this
  // character as it was.
  std::vector<Point> points(static_cast<size_t>(n));
  for (Point& p : points) ar >> p.type >> p.x >> p.y;
  m_nChar = code;
  m_nWidth = width;
  m_nHeight = height;
  m_nRight = right;
  m_nReserved3 = reserved3;
  m_nReserved1 = reserved1;
  m_nReserved2 = reserved2;
  m_points = std::move(points);
}

// ---- CTessalyFont ----------------------------------------------------------------

void CTessalyFont::InitAttributes() {
  m_strName.Empty();
  m_strComment.Empty();
  m_nTableSize = kTableSize;
  m_dSpacing = m_dHeight = m_dBoxHeight = m_dBaseline = 0.0;
  m_dMissingAdvance = m_dSpaceAdvance = m_dReserved = m_dCharGap = 0.0;
  m_dLineFactor = 1.0;
  m_dAspect = 1.0;
  m_dSlant = 0.175;
  m_dWidthFactor = 1.0;
  m_dUnitScale = 0.0;
  m_nAlign = 7;
  m_bItalic = m_bBold = 0;
  m_crColour = 0;
  m_nState = 0;
}

void CTessalyFont::RemoveAll() {
  m_charList.clear();
  m_charTable.clear();
  InitAttributes();
}

// To be called after each change to m_charList, since the table stores positions in it.
void CTessalyFont::BuildCharTable() {
  try {
    m_charTable.assign(kTableSize, -1);
    m_nTableSize = kTableSize;
    for (size_t i = 0; i < m_charList.size(); ++i) {
      const int slot = m_charList[i]->m_nChar - kFirstCode;
      // 'A' (65) goes to slot 33. When two characters share a code, the later one wins.
      if (slot >= 0 && slot < kTableSize) m_charTable[static_cast<size_t>(slot)] = static_cast<int>(i);
    }
  } catch (const std::bad_alloc&) {
    // Without memory for the table the font stays usable, but GetChar finds nothing.
    m_charTable.clear();
    m_nTableSize = 0;
  }
}

CTessalyChar* CTessalyFont::GetChar(int code) const {
  const int slot = code - kFirstCode;
  // The size of the vector is tested as well because RemoveAll empties the table while resetting
  // m_nTableSize to 224.
  if (slot < 0 || slot >= m_nTableSize || static_cast<size_t>(slot) >= m_charTable.size()) return nullptr;
  const int index = m_charTable[static_cast<size_t>(slot)];
  // The font keeps ownership; the pointer is no longer valid once RemoveAll or a successful load
  // has replaced the characters.
  return index < 0 ? nullptr : m_charList[static_cast<size_t>(index)].get();
}

void CTessalyFont::Attribute(double height, double widthFactor, int spacing, COLORREF colour, int align,
                             BOOL bold, BOOL italic) {
  m_dHeight = height;
  m_dWidthFactor = widthFactor;
  // Spacing is passed in tenths: 15 becomes 1.5.
  m_dSpacing = spacing / 10.0;
  m_crColour = colour;
  m_nAlign = align;
  m_bBold = bold;
  m_bItalic = italic;
}

void CTessalyFont::GetXYscale(double& xs, double& ys) const {
  // Unit scale 1/21 and height 10 make a 21-unit capital 10 high; a width factor of 0.8 then
  // narrows x alone.
  ys = m_dUnitScale * m_dHeight;
  xs = ys * m_dWidthFactor * m_dAspect;
}

C3dPoint CTessalyFont::GetTextExtent(const char* text) const {
  return GetTextExtent(text, text ? static_cast<int>(std::strlen(text)) : 0);
}

C3dPoint CTessalyFont::GetTextExtent(const char* text, int length) const {
  double xs, ys;
  GetXYscale(xs, ys);
  double sum = 0.0;
  for (int i = 0; text && i < length; ++i) {
    // Through unsigned char, codes above 127 stay positive and find their slot even where char is
    // signed.
    const int code = static_cast<unsigned char>(text[i]);
    if (code == ' ') {
      // The space takes its advance from the font, even when the list holds a character for it.
      sum += m_dSpaceAdvance;
    } else if (CTessalyChar* ch = GetChar(code)) {
      TESSALYCHARMETRICS m;
      ch->GetMetrics(m);
      sum += static_cast<uint32_t>(m.nWidth);
    } else {
      sum += m_dMissingAdvance;
    }
  }
  const double f = m_bBold ? 1.1 : 1.0;
  // Gaps lie between characters, one fewer than their number, and bold widens them by a tenth.
  // Three letters 10 wide with gap 4 give 30 + 8 = 38 units, times xs.
  return C3dPoint(xs * (sum + m_dCharGap * f * (length - 1)), m_dLineFactor * m_dHeight, 0.0);
}

// Moves the characters and the table together, as the indexes fit only that list, and copies the
// rest. The source is left without characters and is meant to be discarded. A member added to the
// class must be added here too, or loading loses it.
void CTessalyFont::TakeContent(CTessalyFont& o) {
  m_strName = o.m_strName;
  m_strComment = o.m_strComment;
  m_charList = std::move(o.m_charList);
  m_charTable = std::move(o.m_charTable);
  m_nTableSize = o.m_nTableSize;
  m_dSpacing = o.m_dSpacing;
  m_dHeight = o.m_dHeight;
  m_dBoxHeight = o.m_dBoxHeight;
  m_dBaseline = o.m_dBaseline;
  m_dMissingAdvance = o.m_dMissingAdvance;
  m_dSpaceAdvance = o.m_dSpaceAdvance;
  m_dReserved = o.m_dReserved;
  m_dCharGap = o.m_dCharGap;
  m_dLineFactor = o.m_dLineFactor;
  m_dAspect = o.m_dAspect;
  m_dSlant = o.m_dSlant;
  m_dWidthFactor = o.m_dWidthFactor;
  m_dUnitScale = o.m_dUnitScale;
  m_nAlign = o.m_nAlign;
  m_bItalic = o.m_bItalic;
  m_bBold = o.m_bBold;
  m_crColour = o.m_crColour;
  m_nState = o.m_nState;
}

void CTessalyFont::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t{0} << m_nTableSize << m_dSpacing << m_dHeight << m_dBoxHeight << m_dBaseline << m_dAspect
       << m_dSlant << m_dWidthFactor << m_dUnitScale << m_dMissingAdvance << m_dSpaceAdvance << m_dReserved
       << m_dCharGap << m_dLineFactor << m_nAlign << m_bItalic << m_bBold << m_crColour << m_strName
       << m_strComment;
    ar.WriteCount(static_cast<DWORD>(m_charList.size()));
    // Each object is preceded by its class tag, which ReadCharTag takes up again on loading.
    for (const auto& ch : m_charList) ar.WriteObject(ch.get());
    return;
  }
  // Read whole into a fresh font; this one changes only when all was read.
  CTessalyFont f;
  int32_t reserved;
  ar >> reserved >> f.m_nTableSize >> f.m_dSpacing >> f.m_dHeight >> f.m_dBoxHeight >> f.m_dBaseline >>
      f.m_dAspect >> f.m_dSlant >> f.m_dWidthFactor >> f.m_dUnitScale >> f.m_dMissingAdvance >>
      f.m_dSpaceAdvance >> f.m_dReserved >> f.m_dCharGap >> f.m_dLineFactor >> f.m_nAlign >> f.m_bItalic >>
      f.m_bBold >> f.m_crColour >> f.m_strName >> f.m_strComment;
  const DWORD count = ar.ReadCount(kMinCharRecordBytes);
  f.m_charList.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    // The tag has to be consumed first, because the character's own Serialize starts at its
    // fields.
    ReadCharTag(ar, i == 0);
    auto ch = std::make_unique<CTessalyChar>();
    ch->Serialize(ar);
    f.m_charList.push_back(std::move(ch));
  }
  // The table itself is not in the file; building it also replaces the table size just read.
  f.BuildCharTable();
  // The state is not in the file either, so this font's own is handed over for TakeContent to copy
  // back.
  f.m_nState = m_nState;
  TakeContent(f);
}

FontError CTessalyFont::LoadFont(const char* path) {
  if (!path || !*path) return FONT_NOT_OPENED;
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  // Only the file name is compared, not its folder. Calling RemoveAll first clears the name and so
  // forces a fresh read.
  if (!m_strName.IsEmpty() && m_strName.CompareNoCase(name) == 0) return FONT_OK;

  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return FONT_NOT_OPENED;
  try {
    CTessalyFont f;
    CArchive ar(&file, CArchive::load, 4096);
    f.Serialize(ar);
    ar.Close();
    // Must follow Serialize, which fills in the name stored in the file; the test for an already
    // loaded font relies on the file name.
    f.m_strName = name;
    f.m_nState = 8;
    // Last step of the load: whatever throws before it leaves this font untouched.
    TakeContent(f);
  } catch (const CException&) {
    return FONT_NOT_READABLE;
  } catch (const std::bad_alloc&) {
    return FONT_NOT_READABLE;
  }
  return FONT_OK;
}

#ifdef TESSALY_STROKE_FONT_NAMESPACE
}  // namespace TESSALY_STROKE_FONT_NAMESPACE
#endif
