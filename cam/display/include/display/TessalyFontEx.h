// CTessalyFontEx: the program's stroke font as the drawing layer uses it.
// The font file is looked up by its bare name in the user's "Fonts" folder
// and the text is drawn with lines and Bézier curves through a view, in
// the font's colour with a pen of a fiftieth of the text height.
//
// Attribute takes what C3dView::SelectStrokeFont passes on: the height and
// width factor, the angle in tenths of a degree, the style (bit 0 bold,
// bit 1 italic), the horizontal alignment (its value mod 3: 0 the text ends
// at the point, 1 starts there, 2 is centred on it), the vertical alignment
// (8 hangs the text below the point by one cell) and the colour.
#pragma once

#include "core/CString.h"
#include "core/Types.h"
#include "display/StrokeFont.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/TessalyFont.h"

class C3dView;

class CTessalyFontEx : public CTessalyFont, public CViewStrokeFont {
  DECLARE_DYNAMIC(CTessalyFontEx)

 public:
  enum : int { kStyleBold = 1, kStyleItalic = 2, kHangBelow = 8 };

  CTessalyFontEx() = default;
  ~CTessalyFontEx() override;

  // 0 on success; 1 for an empty name or one that is not a bare file name
  // (a separator or ".." in it), else the stroke font's own error code.
  int LoadFont(const char* name) override;
  void Attribute(double height, double width, int angle, int style, int align, int valign,
                 int colour) override;
  C3dPoint GetTextExtent(const CString& text) override;
  // Draws the 8-bit text at the world point; the view's pen and drawing
  // mode are put back afterwards.
  void DrawText(C3dView& view, const C3dPoint& at, const CString& text) override;

  double GetAngle() const { return m_dAngle; }
  int GetVerticalAlignment() const { return m_nVAlign; }

 private:
  double m_dAngle = 0.0;  // degrees
  int m_nVAlign = 0;
};

// The factory C3dView makes its stroke font with.
CViewStrokeFont* MakeTessalyFontEx();
// Puts CTessalyFontEx behind the views' stroke text unless a factory is
// installed already (a program's or a test's own stays).
void InstallTessalyFontEx();
