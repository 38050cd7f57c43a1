// The stroke font as the drawing layer uses it: the program's own vector
// font, whose text is drawn as lines and curves through a view. The
// engraving code supplies the implementation and installs a factory at
// start-up; each view creates its font object on first use and owns it.
#pragma once

#include "core/CString.h"
#include "quadrel/C3dPoint.h"

class C3dView;

class CViewStrokeFont {
 public:
  virtual ~CViewStrokeFont() = default;
  // Loads the named font; 0 on success, else an error code (1 the file is
  // missing, 2 it is not a usable font).
  virtual int LoadFont(const char* name) = 0;
  // Height and width in world units, angle in tenths of a degree, style and
  // three further values as the font takes them.
  virtual void Attribute(double height, double width, int angle, int style, int value1,
                         int value2, int value3) = 0;
  // Size of the text in world units: x width, y height.
  virtual C3dPoint GetTextExtent(const CString& text) = 0;
  // Draws the text at the world point through the view's primitives.
  virtual void DrawText(C3dView& view, const C3dPoint& at, const CString& text) = 0;
};

using StrokeFontFactory = CViewStrokeFont* (*)();
// Installs the factory; returns the one installed before (null: none, and
// views have no stroke font).
StrokeFontFactory SetStrokeFontFactory(StrokeFontFactory factory);

// What a view reports when a stroke font cannot be loaded: the message id
// (kStrokeFontMissing for a missing file, kStrokeFontUnusable for one that
// is not a font) and the font name. Without a hook the view stays silent
// and text keeps the point font; a program installs one to tell the user.
enum : unsigned { kStrokeFontMissing = 34308, kStrokeFontUnusable = 34309 };
using StrokeFontMessageHook = void (*)(unsigned id, const char* fontName);
// Installs the hook; returns the one installed before.
StrokeFontMessageHook SetStrokeFontMessageHook(StrokeFontMessageHook hook);
