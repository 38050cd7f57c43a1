// The textured faces of the shaded button: 8-bit palette images of the
// button's size in shades between the system's 3-D shadow, face and
// highlight colours, tinted with a chosen colour.
#pragma once

#include <QImage>

#include <cstdint>

#include "core/Types.h"

struct ShadeColours {
  COLORREF shadow = RGB(160, 160, 160);
  COLORREF face = RGB(240, 240, 240);
  COLORREF highlight = RGB(255, 255, 255);
};

struct ShadeImages {
  QImage normal;
  QImage over;
  QImage down;
  QImage disabled;
  QImage focusH;  // one-pixel lines of the focus frame
  QImage focusV;
};

// The classic C library's generator: 0 to 32767, the same sequence from the
// same seed, so a button looks the same every time it is made.
class CShadeRandom {
 public:
  explicit CShadeRandom(uint32_t seed = 1) : m_state(seed) {}
  int Next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
  }

 private:
  uint32_t m_state;
};

// The faces of a width × height button with the given focus-frame inset.
// kind 1-8 chooses the texture (any other value a flat grey noise);
// granularity the noise amplitude; highlight the percentage by which the
// hover face leans to the highlight colour; colouring the percentage of the
// tint (capped at 100). Empty images for a size below 1.
ShadeImages MakeShadeImages(int width, int height, int border, int kind, int granularity, int highlight,
                            int colouring, COLORREF colour, const ShadeColours& system, CShadeRandom& random);
