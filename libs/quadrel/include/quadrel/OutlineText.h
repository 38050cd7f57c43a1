// COutlineText: character outlines of a TrueType font (through FreeType,
// the face found by fontconfig) or of a stroke font file, in font units.
//
// An outline is a list of points with flags: 6 start of an outline, 2 line
// to, 3 line to and close, 4 Bézier point (groups of three: two control
// points and the end point of a cubic), 5 last Bézier point and close.
// TrueType's quadratic curves come out as the exact cubic of each. Stroke
// glyphs keep their open strokes: 6, 2 and 4 only.
#pragma once

#include <memory>
#include <vector>

#include "core/DeviceContext.h"
#include "core/Types.h"

class CTessalyFont;

class COutlineText {
 public:
  COutlineText();
  ~COutlineText();
  COutlineText(const COutlineText&) = delete;
  COutlineText& operator=(const COutlineText&) = delete;

  // A TrueType face by the LOGFONT's face name, italic and weight ("Arial"
  // and the like resolve to the Liberation faces); the line spacing in per
  // cent of the height (0 counts as 100). FALSE when no face file reads.
  BOOL CreateFontA(const LOGFONT& lf, int lineSpacingPercent);
  // A stroke font file; error receives LoadFont's code. The quality value
  // is kept for the callers that pass it and changes nothing.
  BOOL CreateFontA(const char* path, int quality, double lineSpacingPercent, double widthFactor, BOOL italic,
                   int& error);

  // Text height in drawing units: sets the scale (drawing units per font
  // unit) and the line spacing.
  void SetHeightEx(double height);
  // Characters are Unicode code points (a stroke font finds each under its
  // code in the suite's 8-bit code page, Windows-1250); strings are UTF-8.
  // Advance of a character, or the sum over a string, in font units.
  double GetExtent(int ch) const;
  double GetExtent(const char* text) const;
  // Gap between two characters, font units (0 for TrueType).
  double GetICspaces() const;
  // The outline of one character; glyph width (ink) and advance in font
  // units. FALSE when there is no font.
  BOOL CreateOutline(int ch, double& glyphWidth, double& advance);
  int GetNumPoints() const { return static_cast<int>(m_points.size()); }
  BOOL GetPoint(int i, double& x, double& y) const;
  int GetFlag(int i) const;

  double m_dScale = 1.0;       // drawing units per font unit
  int m_nCellHeight = 0;       // font units
  double m_dLineSpacing = 0.0;  // drawing units for the current height

 private:
  struct OutlinePoint {
    double x, y;
    int flag;
  };
  struct Face;
  void Reset();

  std::unique_ptr<Face> m_face;
  std::unique_ptr<CTessalyFont> m_stroke;
  double m_dLinePercent = 100.0;
  double m_dWidthFactor = 1.0;
  bool m_bItalic = false;
  std::vector<OutlinePoint> m_points;
};
