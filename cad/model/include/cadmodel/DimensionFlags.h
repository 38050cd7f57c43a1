// The kinds of dimension and the bits of a dimension's flag word, shared by
// the dimension entity, its layouts, the value formatting, the creation tool
// and the drawing's dimension settings.
#pragma once

#include <cstdint>

namespace velder {

// Dimension kinds; each is one bit so that a tool can hold a set of them.
enum DimensionKind : int {
  kDimHorizontal = 1,
  kDimVertical = 2,
  kDimParallel = 4,
  kDimRadius = 8,
  kDimDiameter = 16,
  kDimAngle = 32,
  kDimXDatum = 64,
  kDimYDatum = 128,
  kDimAligned = 256,
  kDimPosition = 512,
};

inline bool IsLinearKind(int kind) {
  return kind == kDimHorizontal || kind == kDimVertical || kind == kDimParallel || kind == kDimAligned;
}
inline bool IsRadialKind(int kind) { return kind == kDimRadius || kind == kDimDiameter; }

}  // namespace velder

// The flag word. The computed bits (text outside, arrows outside, and the
// in-line and user-text bits some placements force) are set by the layouts;
// the others come from the drawing's dimension settings.
inline constexpr uint32_t DIM_TEXT_INLINE = 0x1;
inline constexpr uint32_t DIM_TEXT_VERT_IN_HORZ = 0x2;
inline constexpr uint32_t DIM_TEXT_HORZ_IN_VERT = 0x4;
inline constexpr uint32_t DIM_TEXT_OUTSIDE = 0x8;
inline constexpr uint32_t DIM_DIAMETER_D = 0x10;
inline constexpr uint32_t DIM_DUAL_UNITS = 0x20;
inline constexpr uint32_t DIM_INCH_FRACTIONS = 0x40;
inline constexpr uint32_t DIM_ANGLE_DMS = 0x80;
inline constexpr uint32_t DIM_ANGLE_DM = 0x100;
inline constexpr uint32_t DIM_DECIMAL_COMMA = 0x200;
inline constexpr uint32_t DIM_EXT_LINES = 0x400;
inline constexpr uint32_t DIM_EXT_OVERSHOOT = 0x800;
inline constexpr uint32_t DIM_SHOW_UNITS = 0x1000;
inline constexpr uint32_t DIM_ANGLE_OUTSIDE = 0x2000;
inline constexpr uint32_t DIM_RADIAL_TEXT_ALIGNED = 0x4000;
inline constexpr uint32_t DIM_NO_CENTRE_LINE = 0x8000;
inline constexpr uint32_t DIM_ARROW_OPEN = 0x10000;
inline constexpr uint32_t DIM_ARROW_FILLED = 0x20000;
inline constexpr uint32_t DIM_ARROW_SLASH = 0x40000;
inline constexpr uint32_t DIM_ARROW_CROSS = 0x80000;
inline constexpr uint32_t DIM_ARROWS_OUTSIDE = 0x100000;
inline constexpr uint32_t DIM_METRIC = 0x200000;
inline constexpr uint32_t DIM_USER_TEXT = 0x400000;
inline constexpr uint32_t DIM_USER_VARIABLE = 0x800000;
// Decimal places of inch values in bits 24-27, of millimetre values in
// bits 28-31.
inline constexpr int DIM_PLACES_IN_SHIFT = 24;
inline constexpr int DIM_PLACES_MM_SHIFT = 28;

// The tolerance settings word of the drawing.
inline constexpr unsigned DIMTOL_ANGULAR = 0x1;
inline constexpr unsigned DIMTOL_LINEAR = 0x2;
inline constexpr unsigned DIMTOL_RADIAL = 0x4;
// Not stored: the tolerance values themselves are being written (twelve
// places without trailing zeros, no unit and no prefix) ...
inline constexpr unsigned DIMTOL_VALUES = 0x8;
// ... with a plus sign before a value that is not negative.
inline constexpr unsigned DIMTOL_PLUS_SIGN = 0x10;
inline constexpr unsigned DIMTOL_ASK = 0x100;
