/*
 * Records drawing calls as an enhanced metafile in memory. Begin clears the recording, the output
 * methods append records, and Close puts the header in front and returns the finished bytes;
 * drawing outside that span is ignored. Before each output the current pen, brush, font and modes
 * are compared with m_written, which mirrors what the records have set so far, and only
 * differences are written. Bounds are gathered along the way for the header. The helpers at the
 * end convert surface sizes and rectangles to physical units.
 */
#include "core/EnhMetaFileDC.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/CodePage.h"
#include "core/FixedTextMetrics.h"

namespace {

constexpr DWORD kVersion = 0x00010000;
constexpr DWORD kCompatibleGraphics = 1;  // GM_COMPATIBLE
constexpr DWORD kSolidBrush = 0;          // BS_SOLID
constexpr DWORD kHollowBrush = 1;         // BS_NULL
// A font object: the font request, then the full name, style and the rest
// of the panose form, all unused.
constexpr size_t kFontObjectSize = 320;

// Writes the lowest byte first, whatever the byte order of the machine, as the format requires.
void Put32(std::vector<BYTE>& out, DWORD v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>((v >> (8 * i)) & 0xFF));
}
void Put32(std::vector<BYTE>& out, int v) { Put32(out, static_cast<DWORD>(v)); }
void Put16(std::vector<BYTE>& out, unsigned v) {
  out.push_back(static_cast<BYTE>(v & 0xFF));
  out.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}
void PutFloat(std::vector<BYTE>& out, float f) {
  DWORD v = 0;
  // Copies the bit pattern; a cast would convert the value to an integer.
  std::memcpy(&v, &f, sizeof v);
  Put32(out, v);
}
void PutRect(std::vector<BYTE>& out, const RECT& r) {
  Put32(out, r.left);
  Put32(out, r.top);
  Put32(out, r.right);
  Put32(out, r.bottom);
}
void PadTo4(std::vector<BYTE>& out) {
  while (out.size() % 4) out.push_back(0);
}
// Overwrites four bytes that must already exist; Close uses it for sizes known only later.
void Set32(std::vector<BYTE>& out, size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<BYTE>((v >> (8 * i)) & 0xFF);
}

// Compares the raw bytes, including those behind the end of the face name. A difference there
// costs an extra font object but never leaves a wrong font in use.
bool SameFont(const LOGFONT& a, const LOGFONT& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SamePen(const LOGPEN& a, const LOGPEN& b) {
  return a.lopnStyle == b.lopnStyle && a.lopnWidth == b.lopnWidth && a.lopnColor == b.lopnColor;
}

RECT Normalised(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

}  // namespace

// A surface is at least one pixel in each direction.
CEnhMetaFileDC::CEnhMetaFileDC(int width, int height, int dpi) : m_size{std::max(1, width), std::max(1, height)} {
  SetResolution(dpi);
}

CEnhMetaFileDC::~CEnhMetaFileDC() = default;

void CEnhMetaFileDC::Begin(const RECT& frame, std::string_view description) {
  m_records.clear();
  m_nRecords = 0;
  // Handle 0 stands for the metafile itself, so objects are numbered from 1 and a slot of 0 can
  // mean that no object exists yet.
  m_nHandles = 1;
  m_penSlot = m_brushSlot = m_fontSlot = 0;
  m_freeSlots.clear();
  m_bHasBounds = false;
  m_bounds = RECT{0, 0, -1, -1};
  m_written = Written{};
  m_frame = frame;
  const std::u16string text = codepage::ToUtf16(description);
  m_description.assign(text.begin(), text.end());
  // The closing zero counts as part of the description's length.
  m_description.push_back(0);
  m_bOpen = true;
}

std::vector<BYTE> CEnhMetaFileDC::Close() {
  if (!m_bOpen) return {};
  m_bOpen = false;
  // Type, size and three words make 5 * 4 = 20 bytes, the value of the last word.
  Record(EMR_EOF, {0u, 16u, 20u});  // no palette; the record's own size last

  std::vector<BYTE> file;
  Put32(file, EMR_HEADER);
  Put32(file, 0u);  // size, below
  PutRect(file, m_bHasBounds ? m_bounds : RECT{0, 0, -1, -1});
  PutRect(file, m_frame);
  Put32(file, kSignature);
  Put32(file, kVersion);
  Put32(file, 0u);  // bytes, below
  // The header counts as a record too but did not pass through Record; the end record did and is
  // already in m_nRecords.
  Put32(file, m_nRecords + 1);
  Put16(file, m_nHandles);
  Put16(file, 0);
  Put32(file, static_cast<DWORD>(m_description.size()));
  Put32(file, kHeaderSize);
  Put32(file, 0u);  // palette entries
  Put32(file, m_size.cx);
  Put32(file, m_size.cy);
  const SIZE mm = SurfaceMillimetres(*this);
  const int widthMm = mm.cx, heightMm = mm.cy;
  Put32(file, widthMm);
  Put32(file, heightMm);
  Put32(file, 0u);  // no pixel format
  Put32(file, 0u);
  Put32(file, 0u);  // no OpenGL records
  Put32(file, widthMm * 1000);
  Put32(file, heightMm * 1000);
  for (char16_t c : m_description) Put16(file, c);
  PadTo4(file);
  // The header record includes the description and its padding, so its size is fixed here, before
  // the records are appended. Offset 4 is the size field written as 0 above.
  Set32(file, 4, static_cast<DWORD>(file.size()));
  file.insert(file.end(), m_records.begin(), m_records.end());
  // Offset 48 holds the length of the whole file, known only now.
  Set32(file, 48, static_cast<DWORD>(file.size()));
  m_records.clear();
  return file;
}

// OnText takes its character advance from the same function, so measured and recorded widths have
// one source.
SIZE CEnhMetaFileDC::MeasureText(const CString& text) const { return FixedTextExtent(GetCurrentLogFont(), text); }

// ---------------------------------------------------------------------------
// Records

void CEnhMetaFileDC::Record(DWORD type, std::initializer_list<DWORD> words) {
  Put32(m_records, type);
  // The size covers the two leading words: a record with one data word has 12 bytes.
  Put32(m_records, static_cast<DWORD>(8 + 4 * words.size()));
  for (DWORD w : words) Put32(m_records, w);
  ++m_nRecords;
}

void CEnhMetaFileDC::RecordBytes(DWORD type, const std::vector<BYTE>& payload) {
  // A payload of 10 bytes is padded to 12 and the record has 20. Padding m_records as a whole
  // works because each record before it ended on a multiple of four.
  const size_t padded = (payload.size() + 3) / 4 * 4;
  Put32(m_records, type);
  Put32(m_records, static_cast<DWORD>(8 + padded));
  m_records.insert(m_records.end(), payload.begin(), payload.end());
  PadTo4(m_records);
  ++m_nRecords;
}

// The caller's written value is updated along with the record, so the same value is not recorded
// twice in a row.
void CEnhMetaFileDC::SetAttribute(DWORD type, DWORD value, DWORD& written) {
  if (value == written) return;
  Record(type, {value});
  written = value;
}

// Creates and selects the new object before deleting the old one, which must not be deleted while
// selected. The old index is freed last and can be reused by a later object. After pen 1 and brush
// 2, a new pen gets 3 and frees 1, which the first font then takes. m_nHandles therefore stays one
// above the highest index used.
DWORD CEnhMetaFileDC::ReplaceObject(DWORD& slot, DWORD createType, const std::vector<BYTE>& object) {
  DWORD index = 0;
  if (!m_freeSlots.empty()) {
    index = m_freeSlots.back();
    m_freeSlots.pop_back();
  } else {
    index = m_nHandles++;
  }
  std::vector<BYTE> payload;
  Put32(payload, index);
  payload.insert(payload.end(), object.begin(), object.end());
  RecordBytes(createType, payload);
  Record(EMR_SELECTOBJECT, {index});
  if (slot) {
    Record(EMR_DELETEOBJECT, {slot});
    m_freeSlots.push_back(slot);
  }
  slot = index;
  return index;
}

void CEnhMetaFileDC::SyncMapping() {
  if (GetMapMode() != m_written.mapMode) {
    Record(EMR_SETMAPMODE, {static_cast<DWORD>(GetMapMode())});
    m_written.mapMode = GetMapMode();
  }
  const POINT org = GetViewportOrg();
  if (org.x != m_written.viewportOrg.x || org.y != m_written.viewportOrg.y) {
    Record(EMR_SETVIEWPORTORGEX, {static_cast<DWORD>(org.x), static_cast<DWORD>(org.y)});
    m_written.viewportOrg = org;
  }
}

void CEnhMetaFileDC::SyncLine() {
  SyncMapping();
  const LOGPEN& pen = GetCurrentLogPen();
  // A new handle or a changed value is enough to write the pen again.
  if (!m_written.penValid || m_written.penHandle != GetCurrentPenHandle() || !SamePen(m_written.pen, pen)) {
    std::vector<BYTE> object;
    Put32(object, pen.lopnStyle);
    Put32(object, pen.lopnWidth);
    // The format stores the pen width as a point whose y part is unused.
    Put32(object, 0u);
    Put32(object, pen.lopnColor);
    ReplaceObject(m_penSlot, EMR_CREATEPEN, object);
    m_written.penValid = true;
    m_written.pen = pen;
    m_written.penHandle = GetCurrentPenHandle();
  }
  // SetAttribute needs a DWORD reference but m_written.rop is an int, so the value goes through a
  // local and back.
  DWORD rop = static_cast<DWORD>(m_written.rop);
  SetAttribute(EMR_SETROP2, static_cast<DWORD>(GetROP2()), rop);
  m_written.rop = static_cast<int>(rop);
}

void CEnhMetaFileDC::SyncFill() {
  // Filled shapes are outlined as well, so the pen has to be current too.
  SyncLine();
  const COLORREF colour = GetCurrentBrushColor();
  const bool hollow = IsBrushHollow();
  if (!m_written.brushValid || m_written.brush != colour || m_written.brushHollow != hollow) {
    std::vector<BYTE> object;
    Put32(object, hollow ? kHollowBrush : kSolidBrush);
    Put32(object, colour);
    Put32(object, 0u);
    ReplaceObject(m_brushSlot, EMR_CREATEBRUSHINDIRECT, object);
    m_written.brushValid = true;
    m_written.brush = colour;
    m_written.brushHollow = hollow;
  }
  DWORD mode = static_cast<DWORD>(m_written.fillMode);
  SetAttribute(EMR_SETPOLYFILLMODE, static_cast<DWORD>(GetPolyFillMode()), mode);
  m_written.fillMode = static_cast<int>(mode);
}

void CEnhMetaFileDC::SyncText() {
  SyncMapping();
  const LOGFONT& font = GetCurrentLogFont();
  if (!m_written.fontValid || m_written.fontHandle != GetCurrentFontHandle() || !SameFont(m_written.font, font)) {
    std::vector<BYTE> object;
    Put32(object, font.lfHeight);
    Put32(object, font.lfWidth);
    Put32(object, font.lfEscapement);
    Put32(object, font.lfOrientation);
    Put32(object, font.lfWeight);
    for (BYTE b : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                   font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
      object.push_back(b);
    // The length is bounded because a name that fills the whole array has no closing zero.
    std::u16string face = codepage::ToUtf16(std::string_view(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)));
    // The format has exactly 32 UTF-16 units for the name. The last is forced to zero, so a longer
    // name is cut to 31.
    face.resize(32, u'\0');
    face[31] = u'\0';
    for (char16_t c : face) Put16(object, c);
    // The fields so far take 92 bytes; the rest of the object is filled with zeros.
    object.resize(kFontObjectSize, 0);
    ReplaceObject(m_fontSlot, EMR_EXTCREATEFONTINDIRECTW, object);
    m_written.fontValid = true;
    m_written.font = font;
    m_written.fontHandle = GetCurrentFontHandle();
  }
  DWORD value = m_written.textColor;
  SetAttribute(EMR_SETTEXTCOLOR, GetTextColor(), value);
  m_written.textColor = value;
  value = m_written.bkColor;
  SetAttribute(EMR_SETBKCOLOR, GetBkColor(), value);
  m_written.bkColor = value;
  value = static_cast<DWORD>(m_written.bkMode);
  SetAttribute(EMR_SETBKMODE, static_cast<DWORD>(GetBkMode()), value);
  m_written.bkMode = static_cast<int>(value);
  value = m_written.textAlign;
  SetAttribute(EMR_SETTEXTALIGN, GetTextAlign(), value);
  m_written.textAlign = value;
}

void CEnhMetaFileDC::EmitMove(POINT pt) {
  // Joined lines need only one move: (0,0) to (10,0) followed by (10,0) to (10,5) records one move
  // and two lines.
  if (m_written.positionValid && m_written.position.x == pt.x && m_written.position.y == pt.y) return;
  Record(EMR_MOVETOEX, {static_cast<DWORD>(pt.x), static_cast<DWORD>(pt.y)});
  m_written.positionValid = true;
  m_written.position = pt;
}

void CEnhMetaFileDC::AddBounds(const RECT& logical) {
  RECT device = logical;
  LPtoDP(&device);
  // The mapping may turn an axis round, so left and right or top and bottom can change places.
  device = Normalised(device);
  if (!m_bHasBounds) {
    m_bounds = device;
    m_bHasBounds = true;
    return;
  }
  m_bounds.left = std::min(m_bounds.left, device.left);
  m_bounds.top = std::min(m_bounds.top, device.top);
  m_bounds.right = std::max(m_bounds.right, device.right);
  m_bounds.bottom = std::max(m_bounds.bottom, device.bottom);
}

// Needs at least one point; OnFigures checks this before calling.
RECT CEnhMetaFileDC::BoundsOf(const std::vector<POINT>& points) const {
  RECT r{points.front().x, points.front().y, points.front().x, points.front().y};
  for (const POINT& p : points) {
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::min(r.top, p.y);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

// ---------------------------------------------------------------------------
// Output

void CEnhMetaFileDC::OnLine(POINT from, POINT to) {
  if (!m_bOpen) return;
  SyncLine();
  EmitMove(from);
  Record(EMR_LINETO, {static_cast<DWORD>(to.x), static_cast<DWORD>(to.y)});
  // A line ends at its target, so a line that starts there needs no move.
  m_written.position = to;
  AddBounds(RECT{from.x, from.y, to.x, to.y});
}

void CEnhMetaFileDC::OnRectangle(const RECT& rect) {
  if (!m_bOpen) return;
  SyncFill();
  Record(EMR_RECTANGLE, {static_cast<DWORD>(rect.left), static_cast<DWORD>(rect.top), static_cast<DWORD>(rect.right),
                         static_cast<DWORD>(rect.bottom)});
  AddBounds(rect);
}

void CEnhMetaFileDC::OnFigures(const std::vector<Figure>& figures, bool bFill, bool bStroke) {
  if (!m_bOpen || (!bFill && !bStroke)) return;
  // Pen, brush and modes are brought up to date before the path begins, so that the path bracket
  // holds only moves, lines and closings.
  SyncFill();
  std::vector<POINT> all;
  Record(EMR_BEGINPATH, {});
  for (const Figure& f : figures) {
    if (f.points.empty()) continue;
    // Forces a move even if the figure starts at the last known position, since without one it
    // would run on from the figure before.
    m_written.positionValid = false;
    EmitMove(f.points.front());
    for (size_t i = 1; i < f.points.size(); ++i)
      Record(EMR_LINETO, {static_cast<DWORD>(f.points[i].x), static_cast<DWORD>(f.points[i].y)});
    if (f.closed) Record(EMR_CLOSEFIGURE, {});
    all.insert(all.end(), f.points.begin(), f.points.end());
  }
  Record(EMR_ENDPATH, {});
  // The line records above did not update the stored position, so the next line must write its own
  // move.
  m_written.positionValid = false;
  // Stays empty if no figure has any points.
  RECT device{0, 0, -1, -1};
  if (!all.empty()) {
    const RECT logical = BoundsOf(all);
    AddBounds(logical);
    device = logical;
    LPtoDP(&device);
    device = Normalised(device);
  }
  const DWORD type = bFill && bStroke ? EMR_STROKEANDFILLPATH : bFill ? EMR_FILLPATH : EMR_STROKEPATH;
  Record(type, {static_cast<DWORD>(device.left), static_cast<DWORD>(device.top), static_cast<DWORD>(device.right),
                static_cast<DWORD>(device.bottom)});
}

void CEnhMetaFileDC::OnText(POINT ref, const RECT& box, const CString& text) {
  if (!m_bOpen) return;
  SyncText();
  const std::u16string units = codepage::ToUtf16(text.str());
  const SIZE cell = FixedTextExtent(GetCurrentLogFont(), CString("x"));
  RECT device = box;
  LPtoDP(&device);
  device = Normalised(device);
  // Hundredths of a millimetre per logical unit. At 96 dpi with one logical unit per pixel this is
  // 2540 / 96, about 26.46.
  const float scale = static_cast<float>(2540.0 / GetDeviceCaps(LOGPIXELSX) / LogicalPerPixel());
  // Counted from the start of the record: 8 bytes of type and size plus the 68 bytes of fields
  // that precede the string.
  constexpr DWORD kStringOffset = 76;
  // Three units take 6 bytes, padded to 8, so the spacing array then starts at 76 + 8 = 84. PadTo4
  // below has to produce the same length.
  const DWORD stringBytes = static_cast<DWORD>((units.size() * 2 + 3) / 4 * 4);

  std::vector<BYTE> payload;
  PutRect(payload, device);
  Put32(payload, kCompatibleGraphics);
  PutFloat(payload, scale);
  PutFloat(payload, scale);
  Put32(payload, ref.x);
  Put32(payload, ref.y);
  Put32(payload, static_cast<DWORD>(units.size()));
  Put32(payload, kStringOffset);
  Put32(payload, 0u);  // no options, so no clipping rectangle applies
  PutRect(payload, RECT{0, 0, -1, -1});
  Put32(payload, kStringOffset + stringBytes);
  for (char16_t c : units) Put16(payload, c);
  PadTo4(payload);
  // One advance per UTF-16 unit, all equal, so a player spaces the text as it was measured,
  // whatever font it has.
  for (size_t i = 0; i < units.size(); ++i) Put32(payload, cell.cx);
  RecordBytes(EMR_EXTTEXTOUTW, payload);
  // AddBounds converts to device units itself, so it gets the logical box and not the converted
  // one.
  AddBounds(box);
}

// ---------------------------------------------------------------------------

SIZE SurfaceMillimetres(const CDC& dc) {
  const int dpiX = std::max(1, dc.GetDeviceCaps(LOGPIXELSX)), dpiY = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
  return SIZE{static_cast<int>(std::lround(dc.GetDeviceCaps(HORZRES) * 25.4 / dpiX)),
              static_cast<int>(std::lround(dc.GetDeviceCaps(VERTRES) * 25.4 / dpiY))};
}

// Turns a logical rectangle into hundredths of a millimetre. It uses the same whole millimetres as
// the header, so that a frame made here fits the surface size recorded there.
void RectToHimetric(const CDC& dc, RECT& rect) {
  const SIZE mm = SurfaceMillimetres(dc);
  const int32_t widthMm = mm.cx, heightMm = mm.cy;
  const int32_t widthPx = dc.GetDeviceCaps(HORZRES), heightPx = dc.GetDeviceCaps(VERTRES);
  dc.LPtoDP(&rect);
  // Without a surface size there is nothing to scale by, and the rectangle stays in device pixels.
  if (widthPx <= 0 || heightPx <= 0) return;
  // Adding half the divisor rounds values from zero up to the nearest unit. On a surface 960
  // pixels and 254 mm wide, pixel 96 gives (96 * 25400 + 480) / 960 = 2540, which is one inch.
  const auto x = [&](int32_t v) { return (v * widthMm * 100 + widthPx / 2) / widthPx; };
  const auto y = [&](int32_t v) { return (v * heightMm * 100 + heightPx / 2) / heightPx; };
  rect.left = x(rect.left);
  rect.right = x(rect.right);
  rect.top = y(rect.top);
  rect.bottom = y(rect.bottom);
}
