/*
 * Keeps a text style that is either a stroke font, named by its file, or a regular font, described
 * by a LOGFONT, with a size in millimetres. Serialize stores both descriptions whatever the kind.
 * The LOGFONT passes through a fixed byte record written by EncodeLogFont and read by
 * DecodeLogFont, so the two must agree on every offset. m_nStroke decides which description the
 * XML export gives as the font.
 */
#include "cadmodel/TextStyle.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ListingText.h"
#include "cadmodel/NumericHelpers.h"
#include "cadmodel/VelderSettings.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/CodePage.h"
#include "norvat/Folder.h"
#include "sornex/XMLio.h"

IMPLEMENT_SERIAL(CTextStyle, CObject, 0)

namespace {

constexpr const char* kStrokeFont = "Arial.strk";
constexpr int kFaceBytes = 32;

// Going through an unsigned value keeps the shifts well defined for negative numbers, and the byte
// order does not depend on the machine: 400 becomes 90 01 00 00 in hex.
void PutLong(BYTE* p, LONG v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(u >> (8 * i));
}

LONG GetLong(const BYTE* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<LONG>(u);
}

// The record as files hold it: little-endian numbers and the face name in
// the files' code page.
void EncodeLogFont(const LOGFONT& lf, BYTE (&out)[CTextStyle::kLogFontBytes]) {
  // Clears the record first, so a short face name is followed by zeros and no stray memory reaches
  // the file.
  std::memset(out, 0, sizeof out);
  const LONG longs[] = {lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight};
  for (int i = 0; i < 5; ++i) PutLong(out + 4 * i, longs[i]);
  const BYTE bytes[] = {lf.lfItalic,       lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                        lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily};
  std::memcpy(out + 20, bytes, sizeof bytes);
  const std::string face = codepage::ToAnsi(lf.lfFaceName);
  // Copies at most 31 bytes, so the last byte of the name stays a terminating zero.
  std::memcpy(out + 28, face.data(), std::min<size_t>(face.size(), kFaceBytes - 1));
}

LOGFONT DecodeLogFont(const BYTE (&in)[CTextStyle::kLogFontBytes]) {
  LOGFONT lf;
  lf.lfHeight = GetLong(in);
  lf.lfWidth = GetLong(in + 4);
  lf.lfEscapement = GetLong(in + 8);
  lf.lfOrientation = GetLong(in + 12);
  lf.lfWeight = GetLong(in + 16);
  lf.lfItalic = in[20];
  lf.lfUnderline = in[21];
  lf.lfStrikeOut = in[22];
  lf.lfCharSet = in[23];
  lf.lfOutPrecision = in[24];
  lf.lfClipPrecision = in[25];
  lf.lfQuality = in[26];
  lf.lfPitchAndFamily = in[27];
  const char* face = reinterpret_cast<const char*>(in + 28);
  // strnlen stops at 32 bytes in case the stored name has no terminating zero.
  SetFaceName(lf, codepage::FromAnsi(std::string(face, strnlen(face, kFaceBytes))).c_str());
  return lf;
}

}  // namespace

CTextStyle::CTextStyle() : m_strName("UndefinedStyle") {}

CTextStyle::CTextStyle(const CString& name, const CString& fontFile)
    : m_strName(name), m_nStroke(IsStrokeFontFile(fontFile)), m_strFontFile(fontFile), m_dSize(kDefaultSize) {
  m_logFont.lfWeight = FW_NORMAL;
}

CTextStyle::CTextStyle(const CString& name, const LOGFONT& logFont)
    : m_strName(name), m_logFont(logFont), m_dSize(kDefaultSize) {}

// The in-use mark is not among the copied members.
CTextStyle::CTextStyle(const CTextStyle& other)
    : CObject(),
      m_strName(other.m_strName),
      m_logFont(other.m_logFont),
      m_nStroke(other.m_nStroke),
      m_strFontFile(other.m_strFontFile),
      m_dSize(other.m_dSize),
      m_nOutline(other.m_nOutline) {}

CTextStyle::~CTextStyle() = default;

int CTextStyle::IsStrokeFontFile(const CString& fontFile) {
  // No file name counts as a stroke font. Otherwise the extension decides, in upper or lower case:
  // Arial.STRK gives 1, Arial.ttf gives 0.
  if (fontFile.IsEmpty()) return 1;
  const char* dot = std::strchr(fontFile.GetString(), '.');
  const CString extension(dot ? dot : fontFile.GetString());
  return extension.CompareNoCase(".strk") == 0 ? 1 : 0;
}

void CTextStyle::SetDefault(const CString& name, const char* faceName, int charset) {
  m_logFont = LOGFONT();
  m_strName = name;
  m_strFontFile = kStrokeFont;
  m_nOutline = 0;
  // The stroke font is used for a font selection of 3 and also when the regular font cannot be
  // created; its file name is already set above for both cases.
  if (VelderSettings().GetFontSelection() == 3) {
    m_nStroke = 1;
  } else {
    LOGFONT lf;
    lf.lfHeight = 12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = static_cast<BYTE>(charset);
    lf.lfPitchAndFamily = 0x20;  // Swiss
    SetFaceName(lf, faceName ? faceName : "Arial");
    CFont font;
    if (font.CreateFontIndirect(lf)) {
      // The description is read back from the created font; weight, italic and underline are
      // overwritten below whatever it holds.
      m_logFont = font.GetLogFont();
      m_nStroke = 0;
      font.DeleteObject();
    } else {
      m_nStroke = 1;
    }
  }
  m_dSize = kDefaultSize;
  m_logFont.lfWeight = FW_NORMAL;
  m_logFont.lfItalic = 0;
  m_logFont.lfUnderline = 0;
  m_nInUse = 0;
  m_nOutline = 0;
}

void CTextStyle::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    BYTE raw[kLogFontBytes];
    EncodeLogFont(m_logFont, raw);
    ar << kArchiveVersion << m_strName;
    ar.Write(raw, sizeof raw);
    // The size goes out twice, in whole points and in millimetres; on loading, the points count
    // only for regular fonts before version 6. The last number packs two flags: outlined and in
    // use together give 3.
    ar << static_cast<int32_t>(MmToPoints(m_dSize)) << m_nStroke << m_strFontFile << m_dSize
       << static_cast<int32_t>((m_nOutline ? 2 : 0) | (m_nInUse ? 1 : 0));
    return;
  }
  // Everything is read before anything is taken over, so a short or damaged
  // record leaves the style as it was and the failure reaches the reader.
  int32_t version = 0, points = 0, stroke = 0, flags = 0;
  CString name, fontFile;
  BYTE raw[kLogFontBytes];
  double size = 0.0;
  ar >> version >> name;
  ar.ReadExact(raw, sizeof raw);
  ar >> points >> stroke >> fontFile >> size >> flags;
  if (version < 6 && stroke == 0) size = PointsToMm(points);
  // An empty file name stays empty: the style keeps what it stored.
  if (!fontFile.IsEmpty()) CFolder::SetExtension(fontFile, ".strk");

  m_strName = name;
  m_logFont = DecodeLogFont(raw);
  m_nStroke = stroke;
  m_strFontFile = fontFile;
  m_dSize = size;
  m_nInUse = (flags & 1) ? 1 : 0;
  m_nOutline = (flags & 2) ? 1 : 0;
}

void CTextStyle::AssertValid() const {}

void CTextStyle::ExportAscii(CStdioFile& file, int indent) const {
  CString line = ListingLineStart(indent, "TextStyle", m_strName);
  line.AppendFormat(" %.3f\n", m_dSize);
  file.WriteString(line);
}

void CTextStyle::ExportVBS(CScriptio* /*script*/) const {}

void CTextStyle::ExportXML(XML* doc, XMLElement* element) const {
  XMLio::NewVariable(doc, element, "TYPE", m_nStroke ? "StickFont" : "RegularFont", 0);
  XMLio::NewVariable(doc, element, "NAME", m_strName.GetString(), 0);
  XMLio::NewVariable(doc, element, "FONT", m_nStroke ? m_strFontFile.GetString() : m_logFont.lfFaceName, 0);
  XMLio::NewVariable(doc, element, "SIZE", static_cast<float>(m_dSize), 0);
}

CString CTextStyle::GetFontFileName() {
  // Changes the stored name as well, not just the returned copy.
  if (m_nStroke) CFolder::SetExtension(m_strFontFile, ".STRK");
  return m_strFontFile;
}
