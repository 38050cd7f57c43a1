/*
 * Supplies character outlines and advance widths from one of two sources: a system face found by
 * fontconfig and read by FreeType, or a stroke font file. Both forms of CreateFontA first call
 * Reset, so at most one source is held and a failed creation leaves none. Outlines and advances
 * are in font units; SetHeightEx only records the scale and line spacing that go with a text
 * height. CreateOutline fills the point list that GetPoint and GetFlag then read by index, and the
 * next CreateOutline or Reset empties it.
 */
#include "quadrel/OutlineText.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "core/CodePage.h"
#include "quadrel/TessalyFont.h"

namespace {

// Stroke fonts use the same 6, 2 and 4 as point types, so CreateOutline passes those on unchanged.
// The two closing values are the plain one plus 1 and mark the last point of a closed contour.
enum : int { kStart = 6, kLine = 2, kLineClose = 3, kBezier = 4, kBezierClose = 5 };

// The face file fontconfig picks for a family, weight and slant; empty when
// there is none.
std::string FindFaceFile(const char* family, bool bold, bool italic) {
  FcConfig* config = FcConfigGetCurrent();
  if (!config && !FcInit()) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions have to come before the match: the first applies the configured aliases,
  // the second fills in the properties left unset. The match is the nearest face, so an unknown
  // family normally still yields a file.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  FcChar8* path = nullptr;
  // The path belongs to the match and dies with it, so it is copied into the string before the
  // pattern is destroyed.
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

// Receives the decomposed outline: two entries in xy for each one in flags. The last point is kept
// in cx and cy because FreeType passes a curve without its start, which ConicTo needs.
struct Collector {
  std::vector<double> xy;
  std::vector<int> flags;
  double cx = 0, cy = 0;
  void Put(double x, double y, int flag) {
    xy.push_back(x);
    xy.push_back(y);
    flags.push_back(flag);
    cx = x;
    cy = y;
  }
  // Turns the flag of the last point into its closing form and adds no point. A contour that
  // consists of a start alone stays as it is.
  void Close() {
    if (flags.empty()) return;
    int& last = flags.back();
    if (last == kLine) last = kLineClose;
    else if (last == kBezier) last = kBezierClose;
  }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto* c = static_cast<Collector*>(user);
  // FreeType does not announce the end of a contour, so the start of the next one closes it. On
  // the first contour the list is empty and nothing happens.
  c->Close();
  c->Put(to->x, to->y, kStart);
  return 0;
}
int LineTo(const FT_Vector* to, void* user) {
  static_cast<Collector*>(user)->Put(to->x, to->y, kLine);
  return 0;
}
// Raises a quadratic curve to the equal cubic by placing each control point two thirds of the way
// from an end to the single control. From (0,0) over (30,60) to (60,0) the controls become (20,40)
// and (40,40).
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* c = static_cast<Collector*>(user);
  const double x0 = c->cx, y0 = c->cy;
  c->Put(x0 + 2.0 / 3.0 * (control->x - x0), y0 + 2.0 / 3.0 * (control->y - y0), kBezier);
  c->Put(to->x + 2.0 / 3.0 * (control->x - to->x), to->y + 2.0 / 3.0 * (control->y - to->y), kBezier);
  c->Put(to->x, to->y, kBezier);
  return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* c = static_cast<Collector*>(user);
  c->Put(c1->x, c1->y, kBezier);
  c->Put(c2->x, c2->y, kBezier);
  c->Put(to->x, to->y, kBezier);
  return 0;
}

// A stroke font holds its characters under their codes in the suite's 8-bit
// code page; a character the code page lacks has no code there (-1).
int StrokeCode(int ch) {
  if (ch < 0x80) return ch;
  std::string utf8;
  codepage::AppendUtf8(utf8, static_cast<char32_t>(ch));
  const std::string ansi = codepage::ToAnsi(utf8);
  // A '?' here means that the conversion found no match. A real question mark never gets this far,
  // as codes below 0x80 have already returned.
  if (ansi.size() != 1 || ansi[0] == '?') return -1;
  // Without the unsigned step, codes from 0x80 up would turn negative where char is signed and
  // could be mistaken for -1.
  return static_cast<unsigned char>(ansi[0]);
}

}  // namespace

struct COutlineText::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes first, since closing the library also frees the faces opened in it. The null
  // checks let a half-finished CreateFontA clean up by just dropping the object.
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  // Advance of a character in font units; 0 when the face lacks it.
  double Advance(int ch) const {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) return 0.0;
    return static_cast<double>(face->glyph->metrics.horiAdvance);
  }
};

COutlineText::COutlineText() = default;
COutlineText::~COutlineText() = default;

void COutlineText::Reset() {
  m_face.reset();
  m_stroke.reset();
  m_points.clear();
  m_dScale = 1.0;
  m_nCellHeight = 0;
  m_dLineSpacing = 0.0;
}

BOOL COutlineText::CreateFontA(const LOGFONT& lf, int lineSpacingPercent) {
  Reset();
  const std::string file = FindFaceFile(lf.lfFaceName, lf.lfWeight >= FW_BOLD, lf.lfItalic != 0);
  if (file.empty()) return FALSE;
  auto face = std::make_unique<Face>();
  // The order matters: each test runs only if the one before it succeeded, so the scalable check
  // always has an open face.
  if (FT_Init_FreeType(&face->library) || FT_New_Face(face->library, file.c_str(), 0, &face->face) ||
      !FT_IS_SCALABLE(face->face))
    return FALSE;
  m_face = std::move(face);
  // The descender is normally negative, so subtracting adds it: 1900 and -500 give a cell of 2400.
  // Should the result not be positive, the em size stands in.
  m_nCellHeight = m_face->face->ascender - m_face->face->descender;
  if (m_nCellHeight <= 0) m_nCellHeight = m_face->face->units_per_EM;
  m_dLinePercent = lineSpacingPercent > 0 ? lineSpacingPercent : 100.0;
  m_dWidthFactor = 1.0;
  m_bItalic = false;
  // The sign of lfHeight is ignored, and 0 means the cell height itself, which gives a scale of 1.
  SetHeightEx(std::abs(lf.lfHeight) > 0 ? std::abs(lf.lfHeight) : m_nCellHeight);
  return TRUE;
}

BOOL COutlineText::CreateFontA(const char* path, int /*quality*/, double lineSpacingPercent, double widthFactor,
                               BOOL italic, int& error) {
  Reset();
  auto font = std::make_unique<CTessalyFont>();
  error = font->LoadFont(path);
  if (error != FONT_OK) return FALSE;
  m_stroke = std::move(font);
  // The design height: one font unit is m_dUnitScale of a text height of 1.
  const double design = m_stroke->m_dUnitScale > 0 ? 1.0 / m_stroke->m_dUnitScale : m_stroke->m_dBoxHeight;
  // A unit scale of 0.05 gives a design height of 20. The lower limit of 1 keeps the division in
  // SetHeightEx valid.
  m_nCellHeight = std::max(1, static_cast<int>(design + 0.5));
  m_dLinePercent = lineSpacingPercent > 0 ? lineSpacingPercent : 100.0;
  m_dWidthFactor = widthFactor > 0 ? widthFactor : 1.0;
  m_bItalic = italic != 0;
  SetHeightEx(m_nCellHeight);
  return TRUE;
}

// Uses the cell height and line percentage, so the creators set those first. With a cell of 20 and
// 150 percent, a height of 10 gives scale 0.5 and line spacing 15.
void COutlineText::SetHeightEx(double height) {
  if (m_nCellHeight > 0) m_dScale = height / m_nCellHeight;
  m_dLineSpacing = height * m_dLinePercent / 100.0;
}

double COutlineText::GetExtent(int ch) const {
  if (m_face) return m_face->Advance(ch);
  if (!m_stroke) return 0.0;
  ch = StrokeCode(ch);
  // A blank takes its advance from the font's own setting before any glyph is looked up.
  if (ch == ' ') return m_stroke->m_dSpaceAdvance * m_dWidthFactor;
  if (CTessalyChar* c = m_stroke->GetChar(ch)) {
    TESSALYCHARMETRICS m;
    c->GetMetrics(m);
    return static_cast<uint32_t>(m.nWidth) * m_dWidthFactor;
  }
  return m_stroke->m_dMissingAdvance * m_dWidthFactor;
}

double COutlineText::GetExtent(const char* text) const {
  double sum = 0.0;
  const std::string_view utf8 = text ? text : "";
  // DecodeUtf8 moves the position on past the character it read, so the loop has no step of its
  // own. Only advances are summed; the gap between characters comes from GetICspaces.
  for (size_t at = 0; at < utf8.size();) sum += GetExtent(static_cast<int>(codepage::DecodeUtf8(utf8, at)));
  return sum;
}

double COutlineText::GetICspaces() const { return m_stroke ? m_stroke->m_dCharGap * m_dWidthFactor : 0.0; }

// TRUE does not promise points: a glyph that is not an outline, or a character the stroke font
// lacks, succeeds with an empty list and a valid advance. FALSE is left for a negative code, no
// font or a FreeType failure.
BOOL COutlineText::CreateOutline(int ch, double& glyphWidth, double& advance) {
  m_points.clear();
  glyphWidth = advance = 0.0;
  if (ch < 0) return FALSE;
  if (m_face) {
    FT_Face f = m_face->face;
    const FT_UInt index = FT_Get_Char_Index(f, static_cast<FT_ULong>(ch));
    if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) return FALSE;
    advance = static_cast<double>(f->glyph->metrics.horiAdvance);
    glyphWidth = static_cast<double>(f->glyph->metrics.width);
    if (f->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return TRUE;
    Collector c;
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    if (FT_Outline_Decompose(&f->glyph->outline, &funcs, &c)) return FALSE;
    // No further MoveTo follows the last contour, so it is closed here.
    c.Close();
    m_points.reserve(c.flags.size());
    for (size_t i = 0; i < c.flags.size(); ++i) m_points.push_back({c.xy[2 * i], c.xy[2 * i + 1], c.flags[i]});
    return TRUE;
  }
  if (!m_stroke) return FALSE;
  advance = GetExtent(ch);
  CTessalyChar* c = m_stroke->GetChar(StrokeCode(ch));
  if (!c) return TRUE;
  glyphWidth = advance;
  const double slant = m_bItalic ? m_stroke->m_dSlant : 0.0;
  for (const CTessalyChar::Point& p : c->m_points) {
    int flag = p.type;
    if (flag != kStart && flag != kLine && flag != kBezier) continue;
    // The slant shifts x in proportion to the height above the baseline, before the width factor:
    // (0,20) with slant 0.175 and factor 2 lands at x = 3.5 * 2 = 7. The flags stay in their open
    // form.
    m_points.push_back({(p.x + p.y * slant) * m_dWidthFactor, static_cast<double>(p.y), flag});
  }
  return TRUE;
}

BOOL COutlineText::GetPoint(int i, double& x, double& y) const {
  if (i < 0 || i >= GetNumPoints()) return FALSE;
  x = m_points[static_cast<size_t>(i)].x;
  y = m_points[static_cast<size_t>(i)].y;
  return TRUE;
}

int COutlineText::GetFlag(int i) const {
  // 0 is none of the flag values, so it tells an index outside the list from a real point.
  return i < 0 || i >= GetNumPoints() ? 0 : m_points[static_cast<size_t>(i)].flag;
}
