// CDimFormat: the text a dimension shows for its measured value -- decimal
// millimetres or inches, inch fractions to 1/64, decimal degrees or degrees,
// minutes (and seconds), a decimal comma, unit suffixes, signs, the radius
// and diameter prefixes, the value in the other unit on a second line and a
// two-line tolerance text. One object lives for one layout run. A text the
// user typed stands: formatting only fills an empty text.
//
// Formatting never opens a window by itself. The questions it may ask (the
// tolerance values, the user's own text and whether an empty text is meant)
// go through the prompts installed with SetPrompts, which only the
// dimension creation tool does; a layout run while drawing, from automation
// or from an import finds none and keeps the values and the formatted text.
#pragma once

#include "core/CString.h"

class CTextStyle;
class CVelderLayer;
class C3dView;
class IVelderDocument;

class IDimFormatPrompts {
 public:
  // The tolerance values of a dimension of the kind, to edit in place;
  // false when the user cancels.
  virtual bool EditTolerance(int kind, double& upper, double& lower) = 0;
  // The user's own text of the dimension, to edit in place; false when the
  // user cancels.
  virtual bool EditUserText(CString& text) = 0;
  // Whether the user means an empty dimension text.
  virtual bool ConfirmEmptyText() = 0;

 protected:
  ~IDimFormatPrompts() = default;
};

class CDimFormat {
 public:
  explicit CDimFormat(const char* text);
  CDimFormat(const char* text, const char* text2);
  ~CDimFormat();
  CDimFormat(const CDimFormat&) = delete;
  CDimFormat& operator=(const CDimFormat&) = delete;

  // Fills the value text (and the tolerance text with m_bTolerance) for a
  // value of the dimension kind in millimetres (angles in degrees). units:
  // 0 millimetres, 1 inches. tolerance is the drawing's tolerance settings
  // word. doc gives the tolerance values; it may be null.
  void FormatValue(IVelderDocument* doc, int kind, unsigned flags, unsigned tolerance, int units, double value);
  // Two values on two lines; mode 1 puts X and Y before them, 2 Z and X,
  // 3 (tolerances) a space. Only when the value text is empty.
  void FormatPosition(IVelderDocument* doc, int kind, unsigned flags, unsigned tolerance, int units, double first,
                      double second, int mode);
  // Width and height of the value text in the style on the layer (null:
  // the drawing's dimension style and current layer); 5 by 5 without a
  // view.
  void MeasureText(IVelderDocument* doc, CVelderLayer* layer, CTextStyle* style, C3dView* view, double* width,
                   double* height) const;

  // The prompts in use (null: none); returns the ones installed before.
  static IDimFormatPrompts* SetPrompts(IDimFormatPrompts* prompts);

  CString m_text;
  CString m_text2;
  int m_nLines = 0;
  int m_nLines2 = 0;
  int m_bTolerance = 0;
  double m_dValue = 0.0;
  double m_dUpper = 0.0;
  double m_dLower = 0.0;

 private:
  void Format(IVelderDocument* doc, int kind, unsigned flags, unsigned tolerance, int units, double value,
              bool outermost);
};
