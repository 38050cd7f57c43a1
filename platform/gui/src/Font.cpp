/*
 * Turns a LOGFONT into a QFont of matching pixel size, style and smoothing. QFontFromLogFont
 * registers the substitute faces first, then sets the style, and works out the size last. The size
 * comes last because a positive height has to be measured on the finished font.
 */
#include "gui/Font.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr LONG kDefaultGuiHeight = -11;
const char kDefaultGuiFace[] = "MS Shell Dlg";

// Cell height over character height of a face, measured once per call at a
// large size so that rounding does not matter.
double CellToEmRatio(const QFont& font) {
  QFont probe(font);
  probe.setPixelSize(100);
  const QFontMetricsF fm(probe);
  const double cell = fm.ascent() + fm.descent();
  return cell > 0 ? cell / 100.0 : 1.0;
}

}  // namespace

void EnsureFontSubstitutes() {
  // The static initializer runs once per process, so repeated calls add no duplicate
  // substitutions.
  static const bool done = [] {
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("MS Shell Dlg", "Liberation Sans");
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Tahoma", "Liberation Sans");
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
    return true;
  }();
  (void)done;
}

LOGFONT DefaultGuiLogFont() {
  LOGFONT lf;
  lf.lfHeight = kDefaultGuiHeight;
  lf.lfWeight = FW_NORMAL;
  SetFaceName(lf, kDefaultGuiFace);
  return lf;
}

QFont QFontFromLogFont(const LOGFONT& lf, double pixelsPerUnit) {
  EnsureFontSubstitutes();
  QFont font(QString::fromUtf8(lf.lfFaceName[0] ? lf.lfFaceName : kDefaultGuiFace));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  // A weight of 0 leaves Qt's default in place, and others are clamped to the range Qt accepts.
  if (lf.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 1, 1000)));
  if (lf.lfQuality == NONANTIALIASED_QUALITY) {
    // As in the image device context: unsmoothed glyphs with grid-fitted advances.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
  }

  // A negative height is the character height, a positive one the full cell height, and 0 stands
  // for the default of -11. With one pixel per unit, -16 gives 16 pixels, while 23 at a ratio of
  // 1.15 gives 20.
  const double height = (lf.lfHeight == 0 ? kDefaultGuiHeight : lf.lfHeight) * std::abs(pixelsPerUnit);
  double em = std::abs(height);
  if (height > 0) em /= CellToEmRatio(font);
  // Qt rejects pixel sizes of zero or less, so very small results become 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
  return font;
}
