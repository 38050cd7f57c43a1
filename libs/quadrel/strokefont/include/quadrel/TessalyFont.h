// CTessalyChar and CTessalyFont: the suite's stroke fonts, read from ".strk"
// files.
//
// A ".strk" file is the font's archive record (little-endian, no header of
// its own):
//   int32 0 (reserved), int32 table size, 13 doubles (spacing, height, box
//   height, baseline, aspect, slant, width factor, unit scale, missing
//   advance, space advance, reserved, character gap, line factor), int32
//   align, italic, bold, colour; the name and the comment as archive
//   strings; then the characters as an object list (count, then one object
//   per character: "CTessalyChar", schema 1).
// A character record: int32 0 (reserved), code, width, height; int16 right,
// reserved 3; int32 reserved 1, reserved 2; int32 n; n points of 9 bytes
// (type byte, int32 x, int32 y).
//
// Point types: 6 move to, 2 line to, 4 Bézier point (groups of three: two
// control points and the end point). Coordinates are font units, y up.
//
// A module that carries its own copy of these classes (the engraving
// plug-in, which does not link this library) compiles this header and
// TessalyFont.cpp with TESSALY_STROKE_FONT_NAMESPACE naming its namespace
// and TESSALY_STROKE_FONT_POINT_HEADER naming the header of its own point
// class C3dPoint in that namespace; the module then also defines DrawText.
#pragma once

#include <memory>
#include <vector>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Types.h"
#ifdef TESSALY_STROKE_FONT_NAMESPACE
#include TESSALY_STROKE_FONT_POINT_HEADER
#else
#include "quadrel/C3dPoint.h"
#endif

class CArchive;
class CDC;

#ifdef TESSALY_STROKE_FONT_NAMESPACE
namespace TESSALY_STROKE_FONT_NAMESPACE {
#endif

namespace quadrel {
enum StrokePointType : BYTE { kStrokeLineTo = 2, kStrokeBezier = 4, kStrokeMoveTo = 6 };
}  // namespace quadrel

// Result of CTessalyFont::LoadFont.
enum FontError : int { FONT_OK = 0, FONT_NOT_OPENED = 1, FONT_NOT_READABLE = 2 };

struct TESSALYCHARMETRICS {
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  int32_t nReserved1 = 0;
  int32_t nReserved2 = 0;
  int16_t nRight = 0;
  int16_t nReserved3 = 0;
};

class CTessalyChar : public CObject {
  DECLARE_SERIAL(CTessalyChar)

 public:
  struct Point {
    BYTE type;
    int32_t x, y;
  };

  int32_t m_nChar = 0;
  int32_t m_nWidth = 0;  // 0: not computed yet
  int32_t m_nHeight = 0;
  int32_t m_nReserved1 = 0;
  int32_t m_nReserved2 = 0;
  int16_t m_nRight = 0;
  int16_t m_nReserved3 = 0;
  std::vector<Point> m_points;

  int EnumPoints() const { return static_cast<int>(m_points.size()); }
  BOOL GetPoint(int i, BYTE& type, POINT& point) const;
  int GetCode() const { return m_nChar; }
  // Computes the extent first while the width reads 0.
  void GetMetrics(TESSALYCHARMETRICS& metrics);
  // Ink box into width and height, the point box's right into m_nRight;
  // returns the point box (y up: top is the larger y). Only drawn segments make ink: a character of
  // moves only has width and height 0.
  RECT ComputeExtent();

  void Serialize(CArchive& ar) override;
};

class CTessalyFont : public CObject {
  DECLARE_SERIAL(CTessalyFont)

 public:
  static constexpr int kTableSize = 224;

  CString m_strName;
  CString m_strComment;
  std::vector<std::unique_ptr<CTessalyChar>> m_charList;
  std::vector<int> m_charTable;  // index into m_charList, -1 for none
  int32_t m_nTableSize = kTableSize;
  double m_dSpacing = 0.0;
  double m_dHeight = 0.0;
  double m_dBoxHeight = 0.0;
  double m_dBaseline = 0.0;
  double m_dMissingAdvance = 0.0;
  double m_dSpaceAdvance = 0.0;
  double m_dReserved = 0.0;
  double m_dCharGap = 0.0;
  double m_dLineFactor = 1.0;
  double m_dAspect = 1.0;
  double m_dSlant = 0.175;
  double m_dWidthFactor = 1.0;
  double m_dUnitScale = 0.0;
  int32_t m_nAlign = 7;
  int32_t m_bItalic = 0;
  int32_t m_bBold = 0;
  COLORREF m_crColour = 0;
  int32_t m_nState = 0;  // 0 nothing loaded, 8 loaded from a file

  CTessalyFont() = default;
  ~CTessalyFont() override = default;
  CTessalyFont(const CTessalyFont&) = delete;
  CTessalyFont& operator=(const CTessalyFont&) = delete;

  // 0 success (also when a file of the same name, in any case, is loaded);
  // 1 empty path or file not opened; 2 not a font. The font is replaced
  // only by a complete read: on failure it stays as it was.
  FontError LoadFont(const char* path);
  void Attribute(double height, double widthFactor, int spacing, COLORREF colour, int align, BOOL bold,
                 BOOL italic);
  void GetXYscale(double& xs, double& ys) const;
  CTessalyChar* GetChar(int code) const;
  // x = width, y = height, in drawing units.
  C3dPoint GetTextExtent(const char* text) const;
  C3dPoint GetTextExtent(const char* text, int length) const;

  void InitAttributes();
  void RemoveAll();
  void BuildCharTable();
#ifdef TESSALY_STROKE_FONT_NAMESPACE
  // Draws the 8-bit text on the device context, on the rectangle's bottom
  // edge as the alignment says, in the font's colour.
  void DrawText(CDC* pDC, const char* text, const RECT& rect);
#endif

  // Storing writes the file above; loading reads it whole and builds the
  // character table. A character code outside 32..255 refuses the file.
  void Serialize(CArchive& ar) override;

 private:
  void TakeContent(CTessalyFont& other);
};

// Registers the two stroke-font classes for reading archives (repeatable).
void RegisterStrokeFontClasses();

#ifdef TESSALY_STROKE_FONT_NAMESPACE
}  // namespace TESSALY_STROKE_FONT_NAMESPACE
#endif
