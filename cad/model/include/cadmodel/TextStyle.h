// CTextStyle: a named font choice that the texts, notes, attributes and
// dimensions of a drawing refer to: either a TrueType font described by a
// LOGFONT record, or a stroke font read from a ".strk" file of the fonts
// folder (the style names the file; the text entity loads it).
//
// Archive record: version (int32, 6 when written), name, the 60-byte
// LOGFONT (face name in Windows-1250), size in points (int32), stroke flag
// (int32), font file, size in millimetres (double), flags (int32: bit 0 in
// use, bit 1 outline). Records before version 6 of TrueType styles take
// their size from the points.
#pragma once

#include <cstdint>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/DeviceContext.h"
#include "core/Types.h"

class CScriptio;
class CStdioFile;
class XML;
struct XMLElement;

class CTextStyle : public CObject {
  DECLARE_SERIAL(CTextStyle)

 public:
  static constexpr int32_t kArchiveVersion = 6;
  static constexpr int kLogFontBytes = 60;
  static constexpr double kDefaultSize = 5.0;

  // Name "UndefinedStyle"; the rest is left for Serialize or SetDefault.
  CTextStyle();
  // A stroke font when the file is empty or its extension (from the first
  // dot) is ".strk" in any case; otherwise a TrueType style with a cleared
  // font record.
  CTextStyle(const CString& name, const CString& fontFile);
  CTextStyle(const CString& name, const LOGFONT& logFont);
  // Copies everything but the in-use mark, which is 0.
  CTextStyle(const CTextStyle& other);
  CTextStyle& operator=(const CTextStyle&) = delete;
  ~CTextStyle() override;

  // The program's default font: the stroke font "Arial.strk" when the
  // "Font Selection" setting is 3, else the TrueType face (Arial when
  // none) in the character set, falling back to the stroke font when the
  // font cannot be made. Size 5 mm, normal weight, not in use.
  virtual void SetDefault(const CString& name, const char* faceName, int charset);

  // A damaged record raises CArchiveException and leaves the style as it
  // was.
  void Serialize(CArchive& ar) override;
  virtual void AssertValid() const;
  // One blank per indent level, then "TextStyle %24s %.3f" (name
  // right-aligned in 24 characters, size) and a line end.
  virtual void ExportAscii(CStdioFile& file, int indent) const;
  // The style's line of a drawing script; it comes with the script writer.
  virtual void ExportVBS(CScriptio* script) const;
  // "TYPE" ("StickFont" or "RegularFont"), "NAME", "FONT" (the font file
  // or the face name) and "SIZE" (single precision) on the element.
  virtual void ExportXML(XML* doc, XMLElement* element) const;

  // For a stroke style the stored file's extension becomes ".STRK" first.
  CString GetFontFileName();

  const CString& GetName() const { return m_strName; }
  void SetName(const CString& name) { m_strName = name; }
  const LOGFONT& GetLogFont() const { return m_logFont; }
  void SetLogFont(const LOGFONT& logFont) { m_logFont = logFont; }
  CString GetFaceName() const { return CString(m_logFont.lfFaceName); }
  int IsStroke() const { return m_nStroke; }
  void SetStroke(int on) { m_nStroke = on ? 1 : 0; }
  // The file as stored, without changing its extension.
  const CString& GetStoredFontFile() const { return m_strFontFile; }
  void SetFontFile(const CString& file) { m_strFontFile = file; }
  double GetSize() const { return m_dSize; }
  void SetSize(double size) { m_dSize = size; }
  int IsInUse() const { return m_nInUse; }
  void SetInUse(int on) { m_nInUse = on ? 1 : 0; }
  int IsOutline() const { return m_nOutline; }
  void SetOutline(int on) { m_nOutline = on ? 1 : 0; }
  int IsBold() const { return m_logFont.lfWeight >= FW_BOLD ? 1 : 0; }
  int IsItalic() const { return m_logFont.lfItalic != 0 ? 1 : 0; }
  int IsUnderline() const { return m_logFont.lfUnderline != 0 ? 1 : 0; }

  // Whether a font file names a stroke font (see the constructor).
  static int IsStrokeFontFile(const CString& fontFile);

 private:
  CString m_strName;
  LOGFONT m_logFont;
  int32_t m_nStroke = 0;
  CString m_strFontFile;
  double m_dSize = 0.0;
  int32_t m_nInUse = 0;
  int32_t m_nOutline = 0;
};
