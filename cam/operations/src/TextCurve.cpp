/*
 * Turns a text into machined contours, one glyph at a time. Generate creates the font, works out
 * the scales and puts one temporary geometry into the document; the layouts refill it for each
 * character, place it on a line, arc or contour, and run a profile or area clearance on it. The
 * operations receive the contour by name, so the geometry must be in the document under its
 * current name before they run. Outline points are scaled as they are built, while widths and
 * advances come back in font units and are scaled by the layouts.
 */
#include "operations/TextCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "core/AbortFlag.h"
#include "core/CodePage.h"
#include "core/Folders.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "model/MachineTool.h"
#include "model/NcData.h"
#include "offset/OffsetTuning.h"
#include "operations/AreaClear.h"
#include "operations/Goround.h"
#include "operations/OperationDocument.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "quadrel/OutlineText.h"
#include "toolpath/ClipPolygon.h"
#include "toolpath/Geometry.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kQuarterTurn = std::numbers::pi / 2.0;
// The temporary glyph contour's name: a quote, a number sign, a quote.
constexpr const char* kGlyphName = "\"#\"";

// Point flags as COutlineText::GetFlag returns them. Each closing flag is its plain flag plus 1,
// and also asks for a line back to the start of the loop.
enum : int { kOutlineStart = 6, kLineTo = 2, kLineClose = 3, kBezierPoint = 4, kBezierClose = 5 };

// 2, 5, 8, 11 centre; 3, 6, 9, 12 right; anything else left.
int JustifyCode(int justify) {
  if (justify == 2 || justify == 5 || justify == 8 || justify == 11) return kTextJustifyCentre;
  if (justify == 3 || justify == 6 || justify == 9 || justify == 12) return kTextJustifyRight;
  return kTextJustifyLeft;
}

std::u16string LineOf(const char16_t* text, int index) {
  // GetLine is called twice, first for the length and then for the characters. The length counts
  // trailing blanks that the second call may drop, so the buffer is large enough and the string is
  // then cut at the terminator.
  const int length = CTextCurve::GetLine(text, index, nullptr);
  std::u16string line(static_cast<size_t>(length) + 1, u'\0');
  CTextCurve::GetLine(text, index, line.data());
  line.resize(std::char_traits<char16_t>::length(line.c_str()));
  return line;
}

// The character set of the engraving font setting: the last of its
// "kind,name,width,height,justification,charset" fields.
BYTE EngraveFontCharset() {
  const std::string text = GetOperationSettings().GetEngraveFont().str();
  const size_t comma = text.rfind(',');
  // Without a comma the charset is 0. A setting that ends in ",238" gives 238.
  if (comma == std::string::npos) return 0;
  return static_cast<BYTE>(std::atoi(text.c_str() + comma + 1));
}

// Where a glyph's loop breaks: a span starting farther than this from the
// end of the one before begins the next loop (the offset engine's join).
constexpr double kLoopJoin = 1e-5;

// One loop of a glyph outline: its spans as the geometry holds them, and
// its outline as a polygon (Béziers in chords).
struct GlyphLoop {
  std::vector<C3dBase*> spans;
  CClipPolygon ring;
};

std::vector<GlyphLoop> LoopsOf(const CGeometry& geometry) {
  std::vector<GlyphLoop> loops;
  C3dPoint end;
  for (POSITION pos = geometry.GetHeadPosition(); pos;) {
    C3dBase* span = geometry.GetNext(pos);
    if (!span) continue;
    // The empty test comes first because end holds no real span end until one span has been taken.
    if (loops.empty() || span->GetStartPoint().Distance(end) > kLoopJoin) loops.emplace_back();
    GlyphLoop& loop = loops.back();
    loop.spans.push_back(span);
    if (span->Identify() == quadrel::kSpanBezier) {
      C3dBezier curve(*static_cast<const C3dBezier*>(span));
      const int chords = curve.Vector();
      // Only start points go into the ring, since each span's end is the start of the next. The
      // chords come from a copy of the curve, so the glyph's own span is left alone.
      for (int i = 0; i < chords; ++i) loop.ring.AddPoint(curve.GetVector(i).start);
    } else {
      loop.ring.AddPoint(span->GetStartPoint());
    }
    end = span->GetEndPoint();
  }
  return loops;
}

// The parts of a glyph that area clearance fills one at a time: each loop
// that lies within an even number of others (an outline), first, with the
// loops lying directly within it (its holes). The outlines keep the font's
// order, and so do the holes of each.
std::vector<std::vector<C3dBase*>> GlyphParts(const CGeometry& geometry) {
  const std::vector<GlyphLoop> loops = LoopsOf(geometry);
  const size_t n = loops.size();
  std::vector<double> areas(n, 0.0);
  for (size_t j = 0; j < n; ++j) {
    C3dPoint centroid;
    loops[j].ring.GetCentroid(centroid, areas[j]);
  }
  // depth counts the loops around loop i, and parent is the smallest of them by area, which is the
  // one directly around it. Testing just the first point is enough as long as loops do not cross.
  // The absolute area makes the comparison independent of the direction a loop runs in.
  std::vector<int> depth(n, 0), parent(n, -1);
  for (size_t i = 0; i < n; ++i) {
    if (loops[i].ring.GetCount() == 0) continue;
    const C3dPoint& first = loops[i].ring.GetPoint(0);
    double smallest = 0.0;
    for (size_t j = 0; j < n; ++j) {
      if (i == j || loops[j].ring.GetCount() < 3 || !loops[j].ring.IsInside(first)) continue;
      ++depth[i];
      const double area = std::fabs(areas[j]);
      if (parent[i] < 0 || area < smallest) {
        smallest = area;
        parent[i] = static_cast<int>(j);
      }
    }
  }
  std::vector<std::vector<C3dBase*>> parts;
  for (size_t i = 0; i < n; ++i) {
    // Even depth is an outline, odd depth a hole. An "8" has depths 0, 1, 1 and gives one part
    // with two holes; an "i" has 0, 0 and gives two parts. A letter inside a ring has depth 2, so
    // it starts a part of its own, and its holes at depth 3 go to it and not to the ring.
    if (depth[i] % 2 != 0) continue;
    std::vector<C3dBase*> part = loops[i].spans;
    for (size_t j = 0; j < n; ++j) {
      if (depth[j] % 2 != 0 && parent[j] == static_cast<int>(i)) {
        part.insert(part.end(), loops[j].spans.begin(), loops[j].spans.end());
      }
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

// Holds a geometry's spans aside while it is given one part of them at a
// time, and gives them all back in their order.
class CSpansAside {
 public:
  explicit CSpansAside(CGeometry& geometry) : m_geometry(geometry) {
    for (POSITION pos = geometry.GetHeadPosition(); pos;) m_all.push_back(geometry.GetNext(pos));
  }
  // Restores the full list even when the caller leaves its loop early. The geometry must outlive
  // this object, and none of its spans may be deleted meanwhile, or dead pointers would be put
  // back.
  ~CSpansAside() { Set(m_all); }
  CSpansAside(const CSpansAside&) = delete;
  CSpansAside& operator=(const CSpansAside&) = delete;

  // The geometry holds these spans only (they stay owned by it).
  void Set(const std::vector<C3dBase*>& spans) {
    // Only the list of pointers is emptied here; the span objects live on and can be listed again.
    m_geometry.m_Spans.RemoveAll();
    for (C3dBase* span : spans) m_geometry.m_Spans.AddTail(span);
  }

 private:
  CGeometry& m_geometry;
  std::vector<C3dBase*> m_all;
};

}  // namespace

IMPLEMENT_DYNCREATE(CTextCurve, CObject)

void RegisterTextCurveMessages() {
  static const bool done = [] {
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33990 \"Tekstu nie można zamienić na kontury obróbki czcionką \\\"%1\\\".\\n"
        "Wybierz czcionkę TrueType lub OpenType.\"\n");
    return true;
  }();
  (void)done;
}

CTextCurve::CTextCurve() { Reset(); }

CTextCurve::~CTextCurve() = default;

void CTextCurve::Reset() {
  m_pDoc = nullptr;
  m_pContour = nullptr;
  std::memset(m_szFaceName, 0, sizeof m_szFaceName);
  std::strcpy(m_szFaceName, "Arial");
  m_pszText.reset();
  m_ptOrigin = C3dPoint(0.0, 0.0, 0.0);
  m_dArcDiameter = m_dStartAngle = m_dAngle = 0.0;
  m_dWorkSurface = m_dDepth = m_dWidth = m_dFeedChangePlane = m_dTolerance = 0.0;
  m_bInsideOutline = m_bAreaClear = 0;
  m_bTravelOnFeedPlane = 1;
  m_dHeight = 0.0;
  m_dScaleX = m_dScaleY = 1.0;
  m_dContourLength = 0.0;
  m_nJustify = kTextJustifyLeft;
  m_nDirection = 0;
  m_nLineSpacing = 0;
  m_nCharset = EngraveFontCharset();
  m_bVertical = m_bClosedSmooth = m_bAlongContour = m_bMirror = m_bItalic = m_bOnArc = m_bStrokeFont = 0;
}

void CTextCurve::SetText(const char* text) {
  const std::u16string wide = codepage::ToUtf16(text ? text : "");
  SetTextW(wide.c_str());
}

void CTextCurve::SetTextW(const char16_t* text) {
  if (!text) {
    m_pszText.reset();
    return;
  }
  const size_t n = std::char_traits<char16_t>::length(text);
  // The copy is complete before the old buffer is released, so text may point into the current
  // m_pszText.
  auto copy = std::make_unique<char16_t[]>(n + 1);
  std::copy(text, text + n + 1, copy.get());
  m_pszText = std::move(copy);
}

void CTextCurve::SetFontName(const char* name) {
  std::memset(m_szFaceName, 0, sizeof m_szFaceName);
  if (!name) return;
  // One byte is held back for the terminator, which the cleared buffer already supplies.
  size_t n = std::min(std::strlen(name), sizeof m_szFaceName - 1);
  // Never keep half of a character of the UTF-8 name.
  while (n > 0 && n < std::strlen(name) && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  std::memcpy(m_szFaceName, name, n);
}

int CTextCurve::CountLines(const char16_t* text) {
  // A text has one line more than it has newlines, so a null or empty text counts as one line, and
  // "A\n" as two with the second empty.
  int n = 1;
  for (const char16_t* p = text; p && *p; ++p) n += *p == u'\n';
  return n;
}

int CTextCurve::GetLine(const char16_t* text, int index, char16_t* buffer) {
  if (buffer) buffer[0] = 0;
  if (!text || !*text || index < 0) return 0;
  const char16_t* p = text;
  for (int i = 0; i < index; ++i) {
    while (*p && *p != u'\n') ++p;
    if (!*p) return 0;
    ++p;
  }
  const char16_t* end = p;
  while (*end && *end != u'\n') ++end;
  // The returned length is the untrimmed one, while the buffer gets the trimmed line. For "AB
  // \nC", index 0 returns 3 but stores "AB". Trimming applies only to lines that end in a newline,
  // so blanks at the end of the last line are kept. The buffer needs room for the returned length
  // plus a terminator.
  const int length = static_cast<int>(end - p);
  if (buffer) {
    int keep = length;
    if (*end == u'\n') {
      while (keep > 0 && (p[keep - 1] == 8 || p[keep - 1] == 10 || p[keep - 1] == 13 || p[keep - 1] == 32)) --keep;
    }
    std::copy(p, p + keep, buffer);
    buffer[keep] = 0;
  }
  return length;
}

CNcOperationDocument* CTextCurve::OperationDocument() const { return GetNcOperationDocument(m_pDoc); }

bool CTextCurve::CreateFont(COutlineText& font) {
  // m_szFaceName has two readings: a face name for an outline font, or a file name in the user's
  // Fonts folder for a stroke font. The two failures differ as well: the first shows a message,
  // the second raises g_AbortFlag.
  if (!m_bStrokeFont) {
    LOGFONT lf{};
    lf.lfHeight = 72;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = m_bItalic ? 1 : 0;
    lf.lfCharSet = m_nCharset;
    lf.lfOutPrecision = 4;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", m_szFaceName);
    if (font.CreateFontA(lf, m_nLineSpacing)) return true;
    RegisterTextCurveMessages();
    ShowErrorMessage(IDS_TEXT_NEEDS_OUTLINE_FONT, m_szFaceName);
    return false;
  }
  const CString path = folders::ResolvePath(
      folders::JoinPath(folders::GetUserFolder(folders::UserFolder::Fonts), m_szFaceName).str());
  int error = 0;
  if (font.CreateFontA(path, 120, static_cast<double>(m_nLineSpacing), 1.0, m_bItalic, error)) return true;
  g_AbortFlag = true;
  return false;
}

void CTextCurve::Generate(CNcDocument* pDoc) {
  m_pDoc = pDoc;
  CNcOperationDocument* doc = OperationDocument();
  if (!doc) return;
  COutlineText font;
  if (!CreateFont(font)) return;
  ComputeScale(font);

  CGeometry* glyph = nullptr;
  if (!ReportOutOfMemory([&] { glyph = new CGeometry; })) return;
  glyph->m_strName = kGlyphName;
  glyph->m_dWorkSurface = m_dWorkSurface;
  glyph->m_dDepth = m_dDepth;
  glyph->m_ptDatum = C3dPoint(0.0, 0.0, 0.0);
  glyph->m_nType = CGeometry::kContour;
  // Read before the temporary glyph is added and put back after it is removed, so the glyph's
  // coming and going does not change the document's modified state.
  const bool wasModified = doc->IsModified();
  doc->AddGeometry(glyph);

  // Without a scale (no height, or nothing to fit) the font units would be
  // taken as drawing units, mirrored: nothing is made of such a text.
  if (m_dScaleX > 0.0 && m_dScaleY > 0.0) {
    if (m_bVertical) LayoutVertical(font, *glyph);
    else LayoutHorizontal(font, *glyph);
  }

  doc->RemoveGeometry(glyph);
  doc->SetModifiedFlag(wasModified);
}

void CTextCurve::ComputeScale(COutlineText& font) {
  // A scale of -1 means not set, and Generate lays out nothing unless both are above zero. A width
  // alone or a height alone sets both scales. With both given, X follows the width and Y the
  // height, so the letters are stretched or squeezed.
  m_dScaleX = m_dScaleY = -1.0;
  m_bClosedSmooth = 0;
  if (m_bAlongContour && m_pContour) {
    m_dContourLength = m_pContour->GetLength();
    if (m_dContourLength > 0.0) {
      // The contour's length replaces any given width, so the text is fitted to run the whole
      // contour.
      m_dWidth = m_dContourLength;
      m_bClosedSmooth = m_pContour->IsClosedSmoothly() ? 1 : 0;
    }
  }
  if (m_dWidth > 0.0) {
    font.SetHeightEx(25.0);
    m_dScaleX = m_dScaleY = font.m_dScale;
    double widest = 0.0;
    const int lines = CountLines(m_pszText.get());
    for (int i = 0; i < lines; ++i) {
      const std::u16string line = LineOf(m_pszText.get(), i);
      if (line.empty()) continue;
      double width = 0.0;
      int blanks = 0;
      for (char16_t c : line) {
        width += font.GetExtent(c) * m_dScaleX;
        blanks += c == u' ';
        // The maximum is taken after every character as well as at the end of the line, so a
        // negative extent or spacing later on cannot hide the widest point reached.
        widest = std::max(widest, width);
      }
      // Blanks do not count towards the extra character spacing: "AB CD" has 5 characters and 1
      // blank, which gives 3 gaps.
      const int gaps = static_cast<int>(line.size()) - blanks - 1;
      if (gaps > 0) width += font.GetICspaces() * gaps * m_dScaleX;
      widest = std::max(widest, width);
    }
    if (!(widest > 0.0)) return;
    // On a closed smooth contour the end of the text stays one blank away
    // from its start.
    if (m_bClosedSmooth) widest += font.GetExtent(' ') * m_dScaleX;
    // The text was measured at height 25 and its width grows with the height. If it measured 60
    // and must fill 120, the height becomes 120 / 60 * 25 = 50.
    const double fitted = m_dWidth / widest * 25.0;
    font.SetHeightEx(fitted);
    m_dScaleX = m_dScaleY = font.m_dScale;
    if (!(m_dHeight > 0.0)) m_dHeight = fitted;
  }
  if (m_dHeight > 0.0) {
    font.SetHeightEx(m_dHeight);
    m_dScaleY = font.m_dScale;
    // X is still negative only when no width was fitted, so a fitted X scale is kept.
    if (m_dScaleX < 0.0) m_dScaleX = font.m_dScale;
  }
}

void CTextCurve::LayoutHorizontal(COutlineText& font, CGeometry& geometry) {
  const int lines = CountLines(m_pszText.get());
  const int justify = JustifyCode(m_nJustify);
  const double spacing = font.m_dLineSpacing;
  const double length = m_dContourLength;
  const bool along = m_bAlongContour && m_pContour;
  for (int i = 0; i < lines && !g_AbortFlag; ++i) {
    const C3dPoint origin = m_ptOrigin;
    // The last line sits at y 0 and earlier ones above it: three lines with spacing 10 start at
    // 20, 10 and 0.
    C3dPoint pen(0.0, (lines - 1) * spacing - i * spacing, 0.0);
    const std::u16string line = LineOf(m_pszText.get(), i);
    if (line.empty()) continue;
    double width = 0.0;
    for (char16_t c : line) width += font.GetExtent(c);
    width *= m_dScaleX;
    const double half = width / 2.0;
    if (!m_bMirror) {
      if (justify == kTextJustifyCentre) pen.x = -half + (along ? length / 2.0 : 0.0);
      else if (justify == kTextJustifyRight) pen.x = along ? length - width : -width;
      else pen.x = 0.0;
    } else {
      if (justify == kTextJustifyLeft) pen.x = along ? length : 0.0;
      else if (justify == kTextJustifyCentre) pen.x = half + (along ? length / 2.0 : 0.0);
      else pen.x = width;
    }
    // Keeps the start on the contour when the text is wider than the contour is long.
    if (along) pen.x = std::clamp(pen.x, 0.0, length);

    for (size_t k = 0; k < line.size() && !g_AbortFlag; ++k) {
      const char16_t c = line[k];
      double w = 0.0, advance = 0.0;
      BuildGlyph(font, c, geometry, w, advance);
      if (m_bMirror) {
        geometry.MirrorX();
        // A mirrored line runs to the left, so width and advance both change sign. PlaceGlyph then
        // still finds the glyph's middle at pen.x + w / 2.
        w = -w;
        advance = -advance;
      }
      if (!geometry.IsEmpty()) {
        w *= m_dScaleX;
        PlaceGlyph(geometry, w, font.m_nCellHeight * font.m_dScale, origin, pen);
        EmitGlyph(geometry, c, true);
      }
      // The pen moves on even when the glyph has no spans, which is how a blank leaves its gap.
      pen.x += advance * m_dScaleX;
    }
  }
}

void CTextCurve::LayoutVertical(COutlineText& font, CGeometry& geometry) {
  const int lines = CountLines(m_pszText.get());
  const int justify = JustifyCode(m_nJustify);
  const double spacing = font.m_dLineSpacing;
  for (int i = 0; i < lines; ++i) {
    const C3dPoint origin = m_ptOrigin;
    C3dPoint pen(spacing * i, 0.0, 0.0);
    const std::u16string line = LineOf(m_pszText.get(), i);
    const double count = static_cast<double>(line.size());
    // Each character takes one line spacing downwards, stepped before it is placed. Four
    // characters with spacing 10, centred, start from 20 and are placed at 10, 0, -10 and -20.
    if (justify == kTextJustifyCentre) pen.y = count * spacing / 2.0;
    else if (justify == kTextJustifyRight) pen.y = count * spacing;
    for (char16_t c : line) {
      double w = 0.0, advance = 0.0;
      BuildGlyph(font, c, geometry, w, advance);
      w *= m_dScaleX;
      // Centres the glyph on its column; the matching addition below brings the pen back for the
      // next character.
      pen.x -= w / 2.0;
      pen.y -= spacing;
      if (m_bMirror) geometry.MirrorX();
      if (!geometry.IsEmpty()) {
        PlaceGlyph(geometry, w, spacing, origin, pen);
        EmitGlyph(geometry, c, false);
      }
      pen.x += w / 2.0;
    }
  }
}

void CTextCurve::EmitGlyph(CGeometry& geometry, int c, bool rename) {
  if (CNcOperationDocument* doc = OperationDocument()) doc->DrawGeometryNow(&geometry);
  if (rename) {
    // The middle character becomes the glyph's code page byte.
    const char byte = static_cast<char>(c & 0xFF);
    // A low byte of zero, as in U+0100, cannot be a name character, so "#" is used. The renaming
    // has to come before MachineGlyph, which passes the name on to the operation.
    const std::string middle = byte ? codepage::FromAnsi(std::string_view(&byte, 1)) : std::string("#");
    geometry.m_strName = CString("\"" + middle + "\"");
  }
  MachineGlyph(geometry);
}

bool CTextCurve::BuildGlyph(COutlineText& font, int c, CGeometry& geometry, double& width, double& advance) {
  // The same geometry serves every character, so the previous glyph's spans are deleted first.
  // Pointers to them must not be kept beyond this call.
  geometry.RemoveAllSpans();
  width = advance = 0.0;
  font.CreateOutline(c, width, advance);
  const bool built = CatchOutOfMemory([&] {
    C3dPoint start, previous;
    C3dPoint held[4];
    int heldCount = 0;
    const int points = font.GetNumPoints();
    for (int i = 0; i < points; ++i) {
      double x = 0.0, y = 0.0;
      font.GetPoint(i, x, y);
      const C3dPoint p(x * m_dScaleX, y * m_dScaleY, 0.0);
      switch (font.GetFlag(i)) {
        case kOutlineStart:
          start = previous = p;
          heldCount = 0;
          break;
        case kLineTo:
          geometry.AddTail(new C3dLine(previous, p));
          previous = p;
          break;
        case kLineClose:
          geometry.AddTail(new C3dLine(previous, p));
          geometry.AddTail(new C3dLine(p, start));
          previous = start;
          break;
        case kBezierPoint:
        case kBezierClose:
          // A curve needs four points, and its first is where the last span ended. After start S,
          // the points A, B and C give one curve S, A, B, C; the count returns to 0 and the next
          // curve begins at C.
          if (heldCount == 0) held[heldCount++] = previous;
          held[heldCount++] = p;
          if (heldCount == 4) {
            geometry.AddTail(new C3dBezier(held[0], held[1], held[2], held[3]));
            heldCount = 0;
          }
          previous = p;
          if (font.GetFlag(i) == kBezierClose) {
            geometry.AddTail(new C3dLine(p, start));
            previous = start;
          }
          break;
        default:
          break;
      }
    }
  });
  // Half an outline must not be machined, so running out of memory leaves the geometry empty. The
  // layouts test IsEmpty() instead of the result, and skip such a glyph.
  if (!built) geometry.RemoveAllSpans();
  return built;
}

void CTextCurve::PlaceGlyph(CGeometry& geometry, double w, double h, const C3dPoint& origin, const C3dPoint& pen) {
  if (m_bOnArc) {
    const double r = m_dArcDiameter / 2.0;
    const double start = m_dStartAngle * kDegree;
    if (m_nDirection == 1) {
      // In this direction the text runs anticlockwise, and a larger pen.y moves a line towards the
      // centre. Pen distance over radius is the angle: 25 along a radius of 50 turns 0.5 radian.
      // Half the glyph's own angle is added so that it follows the chord it spans and not the
      // tangent at its edge.
      const double radius = r - pen.y;
      const double theta = start + pen.x / radius;
      const C3dPoint at(origin.x + radius * std::cos(theta), origin.y + radius * std::sin(theta), 0.0);
      geometry.Translate(at);
      geometry.Rotate(theta + kQuarterTurn + (w / radius) / 2.0, at);
    } else {
      const double radius = r + pen.y;
      // Here the text runs clockwise, and a larger pen.y moves a line outwards. With a start angle
      // of 90 degrees the first glyph stands upright at the top of the circle, less half its own
      // angle.
      const double theta = start - pen.x / radius;
      const C3dPoint at(origin.x + radius * std::cos(theta), origin.y + radius * std::sin(theta), 0.0);
      geometry.Translate(at);
      geometry.Rotate(theta - kQuarterTurn - (w / radius) / 2.0, at);
    }
    return;
  }
  if (!(m_bAlongContour && m_pContour)) {
    const double angle = m_dAngle * kDegree + (m_bVertical ? kQuarterTurn : 0.0);
    geometry.Translate(pen);
    geometry.Translate(origin);
    // Turning about the text origin after both moves rotates all glyphs as one block.
    geometry.Rotate(angle, m_ptOrigin);
    return;
  }
  // Along the contour: the base point at the pen's distance, the direction
  // at the middle of the glyph.
  const double middle = pen.x + w / 2.0;
  double s0 = 0.0;
  bool haveBase = false, haveTangent = false;
  C3dPoint base, offset;
  double phi = 0.0;
  for (POSITION pos = m_pContour->GetHeadPosition(); pos && !(haveBase && haveTangent);) {
    const C3dBase* span = m_pContour->GetNext(pos);
    const double length = span->SpanLength();
    // Skipping spans without length also avoids dividing by zero below.
    if (!(length > 0.0)) continue;
    // Both ends of a span count, so a pen clamped to the full contour length can still land on the
    // last span. With spans of 10 and 20, a pen at 15 lies on the second, at (15 - 10) / 20 =
    // 0.25.
    if (!haveBase && s0 <= pen.x && pen.x <= s0 + length) {
      base = span->PointAt((pen.x - s0) / length);
      haveBase = true;
    }
    if (!haveTangent && s0 <= middle && middle < s0 + length) {
      phi = span->TangentAt((middle - s0) / length);
      offset = C3dPoint(pen.y * std::cos(phi + kQuarterTurn), pen.y * std::sin(phi + kQuarterTurn), 0.0);
      haveTangent = true;
    }
    s0 += length;
  }
  if (m_nDirection == 1) {
    // Moves the base one cell height against the glyph's upward direction, so the letters hang on
    // the other side of the contour.
    base.x -= h * std::cos(phi + kQuarterTurn);
    base.y -= h * std::sin(phi + kQuarterTurn);
  }
  base.z = 0.0;
  geometry.Translate(base);
  geometry.Rotate(phi, base);
  // The offset was already worked out along the turned normal, so it must follow the rotation or
  // it would be turned twice.
  geometry.Translate(offset);
}

void CTextCurve::RetractAfterGlyph() {
  g_TextFill = 1;
  if (CNcOperationDocument* doc = OperationDocument())
    if (CMachineTool* mt = doc->GetMachineTool()) mt->GotoZ(m_dWorkSurface + m_dFeedChangePlane);
  // MachineGlyph sets g_TextFill to 1, and it stays so through the operation and this retract.
  // Both machining paths end here, which is what clears it.
  g_TextFill = 0;
}

void CTextCurve::MachineGlyph(CGeometry& geometry) {
  g_TextFill = 1;
  if (m_bAreaClear) {
    ClearGlyph(geometry);
    return;
  }
  CNcOperationDocument* doc = OperationDocument();
  CMachineTool* mt = doc ? doc->GetMachineTool() : nullptr;
  CNC_Goround op;
  // The defaults are loaded before the assignments so that the values below take precedence.
  op.SetDefaults(mt);
  op.m_strContour = geometry.m_strName;
  op.m_strProfile.Empty();
  op.m_dFeedPlane = m_dFeedChangePlane;
  op.m_dWorkSurface = m_dWorkSurface;
  op.m_dDepth = m_dDepth;
  op.m_dFinishXY = op.m_dFinishZ = 0.0;
  op.m_dLeadInDist = op.m_dLeadOutDist = 0.0;
  op.m_dRampAngle = op.m_dCutDepth = 0.0;
  op.m_dVectorTol = m_dTolerance;
  op.m_dTaperAngle = 90.0;
  op.m_dStartPos = op.m_dStartDist = 0.0;
  op.m_dEndPos = 1.0;
  op.m_dEndDist = 0.0;
  op.m_nStartSpan = 1;
  // Spans are numbered from 1, so 1 to GetCount() covers the complete glyph.
  op.m_nEndSpan = geometry.GetCount();
  op.m_nEndPercent = 100;
  op.m_nSide = m_bInsideOutline ? 1 : 0;
  op.m_nDirection = 0;
  op.m_nLeadInType = op.m_nLeadOutType = op.m_nRampMode = 0;
  op.m_nProfileMode = 0;
  op.m_bTraverseAtFeedPlane = m_bTravelOnFeedPlane ? 1 : 0;
  op.m_bRollCorners = 1;
  op.m_bRetract = op.m_bPartSurface = op.m_bSameGroup = op.m_b3AxisFinish = op.m_bFinishOnly = 0;
  op.SetMachineTool(mt);
  op.Execute(m_pDoc);
  RetractAfterGlyph();
}

void CTextCurve::ClearGlyph(CGeometry& geometry) {
  // The area clearance fills one outline with its holes: a glyph of several
  // (the dot of an "i", the accent of an "ó") is filled part by part, each
  // part's outline first.
  const std::vector<std::vector<C3dBase*>> parts = GlyphParts(geometry);
  {
    // The inner block ends before the retract, so the glyph has all its spans again by then, even
    // after an abort. The pointers in parts stay valid throughout because Set only relinks spans.
    CSpansAside aside(geometry);
    for (const std::vector<C3dBase*>& part : parts) {
      aside.Set(part);
      ClearGlyphPart(geometry);
      if (g_AbortFlag) break;
    }
  }
  RetractAfterGlyph();
}

void CTextCurve::ClearGlyphPart(CGeometry& geometry) {
  g_TextFill = 1;
  CNcOperationDocument* doc = OperationDocument();
  CNC_AreaClear op;
  // The name is the same for each part; what changes between calls is the spans the geometry
  // holds. Holes are therefore passed inside the contour itself, and the island list stays empty.
  op.m_strContour = geometry.m_strName;
  op.m_strIslands.Empty();
  op.m_dFeedPlane = m_dFeedChangePlane;
  op.m_dWorkSurface = m_dWorkSurface;
  op.m_dDepth = m_dDepth;
  op.m_dFinishXY = op.m_dFinishZ = 0.0;
  op.m_dRampAngle = op.m_dHelixRadius = op.m_dHelixPitch = op.m_dClearAngle = op.m_dCutDepth = 0.0;
  op.m_dTaperAngle = 90.0;
  op.m_dVectorTol = m_dTolerance;
  op.m_nSwathe = 60;
  op.m_nProfileMode = 1;
  op.m_nStyle = 3;
  op.m_nRampMode = 0;
  op.m_nPreDrillCycle = 0;
  op.m_bPreDrill = 0;
  op.m_dPreDrillDwell = 0.0;
  op.m_nPecks = 1;
  op.m_nPreDrillOptions = m_bTravelOnFeedPlane ? 0 : 2;
  op.m_bTraverseAtFeedPlane = m_bTravelOnFeedPlane ? 1 : 0;
  op.m_bRetract = op.m_bRollCorners = op.m_bIgnoreFlute = op.m_bMergeSpans = op.m_bFinishFullDepth = 1;
  op.m_bAvoidRetracts = 1;
  op.m_nCutDirection = 1;
  op.m_b3AxisFinish = op.m_bFinishOnly = op.m_bCentreOut = op.m_bInitialGoround = op.m_bSameGroup = 0;
  op.m_bFinishPasses = op.m_bFinishReverse = op.m_bUseFromPoint = 0;
  op.m_ptFrom = C3dPoint(1e32, 1e32, 0.0);
  op.SetMachineTool(doc ? doc->GetMachineTool() : nullptr);
  op.Execute(m_pDoc);
}
