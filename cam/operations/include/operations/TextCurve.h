// CTextCurve: engraved text. The engraving operations fill one with their
// values and call Generate, which takes every character's outline from an
// outline font (a TrueType face or a stroke font of the user's Fonts
// folder), scales the text to a height or fits it to a width, lays the
// lines out along a straight baseline at an angle, around a circle or along
// a named contour, puts each glyph into one temporary contour of the
// document and machines it at once with a profile or, on request, an
// area-clearance operation. The CL records come from those operations; the
// text itself adds only the retract after each glyph.
#pragma once

#include <memory>
#include <string>

#include "core/CObject.h"
#include "core/Types.h"
#include "quadrel/C3dPoint.h"

class CGeometry;
class CNcDocument;
class CNcOperationDocument;
class COutlineText;

enum : UINT {
  // "The text cannot be turned into machining contours with the font "%1". ..."
  IDS_TEXT_NEEDS_OUTLINE_FONT = 33990,
};

// Justification codes.
enum : int { kTextJustifyLeft = 10, kTextJustifyCentre = 11, kTextJustifyRight = 12 };

class CTextCurve : public CObject {
  DECLARE_DYNCREATE(CTextCurve)

 public:
  CTextCurve();
  ~CTextCurve() override;

  CNcDocument* m_pDoc = nullptr;    // the document being generated (set by Generate)
  CGeometry* m_pContour = nullptr;  // base contour of text along a contour, not owned
  char m_szFaceName[32] = {};       // TrueType face, or the stroke font's file name
  std::unique_ptr<char16_t[]> m_pszText;  // UTF-16, lines separated by line feeds
  C3dPoint m_ptOrigin;
  double m_dArcDiameter = 0.0;
  double m_dStartAngle = 0.0;  // degrees
  double m_dAngle = 0.0;       // degrees, baseline of straight text
  double m_dWorkSurface = 0.0;
  double m_dDepth = 0.0;
  double m_dWidth = 0.0;  // width of the longest line; 0 = no fitting
  double m_dFeedChangePlane = 0.0;
  double m_dTolerance = 0.0;
  BOOL m_bInsideOutline = 0;
  BOOL m_bAreaClear = 0;
  BOOL m_bTravelOnFeedPlane = 1;
  double m_dHeight = 0.0;  // 0 = the fitted height
  double m_dScaleX = 1.0;  // font units to drawing units
  double m_dScaleY = 1.0;
  double m_dContourLength = 0.0;
  int m_nJustify = kTextJustifyLeft;
  int m_nDirection = 0;    // 1 inside the arc / hanging below the contour
  int m_nLineSpacing = 0;  // percent of the height
  BYTE m_nCharset = 0;
  BOOL m_bVertical = 0;
  BOOL m_bClosedSmooth = 0;
  BOOL m_bAlongContour = 0;
  BOOL m_bMirror = 0;
  BOOL m_bItalic = 0;
  BOOL m_bOnArc = 0;
  BOOL m_bStrokeFont = 0;

  // The defaults; the character set from the engraving font setting.
  void Reset();
  // The 8-bit text (the program's strings) as UTF-16.
  void SetText(const char* text);
  void SetTextW(const char16_t* text);
  // Cut to 31 characters (never half a character).
  void SetFontName(const char* name);
  // Builds and machines the text into the document's machine tool.
  void Generate(CNcDocument* pDoc);

  // 1 + the line feeds of the text (1 for an empty or no text).
  static int CountLines(const char16_t* text);
  // The length of line index without its line feed (0 when there is no
  // such line). A buffer of length + 1 units receives the line; a line that
  // ended in a line feed loses its trailing backspaces, line feeds,
  // carriage returns and blanks, the last line is copied as it stands.
  static int GetLine(const char16_t* text, int index, char16_t* buffer);

  // The steps of Generate, open for the tests.
  void ComputeScale(COutlineText& font);
  void LayoutHorizontal(COutlineText& font, CGeometry& geometry);
  void LayoutVertical(COutlineText& font, CGeometry& geometry);
  // The outline of c into the geometry (emptied first); width and advance
  // in font units. False when memory ran out (the geometry is then empty).
  bool BuildGlyph(COutlineText& font, int c, CGeometry& geometry, double& width, double& advance);
  void PlaceGlyph(CGeometry& geometry, double w, double h, const C3dPoint& origin, const C3dPoint& pen);
  void MachineGlyph(CGeometry& geometry);
  void ClearGlyph(CGeometry& geometry);
  // One area clearance of the geometry as it stands.
  void ClearGlyphPart(CGeometry& geometry);

 private:
  // Loads the font; false when nothing is to be made of the text.
  bool CreateFont(COutlineText& font);
  // Draws the placed glyph, names it and machines it.
  void EmitGlyph(CGeometry& geometry, int c, bool rename);
  void RetractAfterGlyph();
  CNcOperationDocument* OperationDocument() const;
};

// Registers the engraving text's messages (once).
void RegisterTextCurveMessages();
