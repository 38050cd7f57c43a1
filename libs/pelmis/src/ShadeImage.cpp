/*
 * Computes a button face as a grid of palette indexes, where 0 is the shadow colour, about 128 the
 * face colour and 255 the highlight. A texture fills the grid with shading plus random noise, and
 * the grid is then copied into an 8-bit image. Tint and hover lightening change only the palette,
 * so the normal, over, down and disabled faces share the same pixels.
 */
#include "pelmis/ShadeImage.h"

#include <algorithm>
#include <vector>

namespace {

// For t from -127 to 127 the result runs from -125 to 125. It is 0 up to 25 either way (25³ =
// 15625, below 16384), so a bump has a flat middle and steep ends.
int Cube(int t) { return t * t * t / 16384; }


QList<QRgb> BasePalette(const ShadeColours& sys) {
  QList<QRgb> palette(256);
  const int sh[3] = {GetRValue(sys.shadow), GetGValue(sys.shadow), GetBValue(sys.shadow)};
  const int fa[3] = {GetRValue(sys.face), GetGValue(sys.face), GetBValue(sys.face)};
  const int hi[3] = {GetRValue(sys.highlight), GetGValue(sys.highlight), GetBValue(sys.highlight)};
  for (int i = 0; i <= 128; ++i) {
    palette[i] = qRgb((sh[0] * (128 - i) + fa[0] * i) / 128, (sh[1] * (128 - i) + fa[1] * i) / 128,
                      (sh[2] * (128 - i) + fa[2] * i) / 128);
  }
  // Entry 128 is written by both runs; the second wins.
  for (int e = 128; e < 256; ++e) {
    // j starts at 1, not 0, so that entry 255 reaches j = 128 and is exactly the highlight colour.
    const int j = e - 127;
    palette[e] = qRgb((fa[0] * (128 - j) + hi[0] * j) / 128, (fa[1] * (128 - j) + hi[1] * j) / 128,
                      (fa[2] * (128 - j) + hi[2] * j) / 128);
  }
  return palette;
}

QList<QRgb> Tinted(QList<QRgb> palette, COLORREF colour, int percent) {
  // Beyond 100 the weight 100 - p would turn negative and push channels out of range. At 50
  // percent, a channel of 160 tinted with 255 becomes 20750 / 100 = 207.
  const int p = std::clamp(percent, 0, 100);
  const int c[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
  for (QRgb& e : palette) {
    e = qRgb((c[0] * p + qRed(e) * (100 - p)) / 100, (c[1] * p + qGreen(e) * (100 - p)) / 100,
             (c[2] * p + qBlue(e) * (100 - p)) / 100);
  }
  return palette;
}

QImage Indexed(int w, int h, const QList<QRgb>& palette) {
  QImage image(w, h, QImage::Format_Indexed8);
  image.setColorTable(palette);
  image.fill(0);
  return image;
}

// The pixel grid while it is filled: stored rows count from the bottom.
class Grid {
 public:
  Grid(int w, int h) : W(w), H(h), m_v(static_cast<size_t>(w) * h, 0) {}
  int& AtStored(int i, int r) { return m_v[static_cast<size_t>(r) * W + i]; }
  // Takes y from the top and drops points outside the grid, which the strokes rely on; AtStored
  // has no such check.
  void SetTop(int x, int y, int v) {
    if (x >= 0 && x < W && y >= 0 && y < H) AtStored(x, H - 1 - y) = v;
  }
  void CopyTo(QImage& image) const {
    for (int r = 0; r < H; ++r) {
      uchar* line = image.scanLine(H - 1 - r);
      // Only the low eight bits are kept, so values outside 0 to 255 wrap round: 256 becomes 0 and
      // -128 becomes 128.
      for (int i = 0; i < W; ++i) line[i] = static_cast<uchar>(static_cast<unsigned>(m_v[static_cast<size_t>(r) * W + i]) & 0xFF);
    }
  }
  const int W;
  const int H;

 private:
  std::vector<int> m_v;
};

void FillBands(Grid& px, int g, CShadeRandom& rnd, int n) {
  const int W = px.W, H = px.H;
  auto noise = [&] { return rnd.Next() / std::max(1, 32767 / n) - g; };
  for (int r = 0; r < H; ++r)
    for (int i = 0; i < W; ++i) px.AtStored(i, r) = Cube(255 * r / H - 127) * (64 - g) * 2 / 128 + 128 + noise();
  // Both s and quarter are divisors below: s is 0 for a width under 6, quarter for a height of 1.
  const int s = std::min(16, W / 6);
  const int quarter = H * H / 4;
  // Too narrow or too low a button has no rounded bands: the vertical
  // shading alone stays.
  if (s == 0 || quarter == 0) return;
  for (int r = 0; r < H; ++r) {
    const int c = r - H / 2;
    // The side bands are s wide at mid-height and taper to nothing at top and bottom. With W = 96
    // and H = 20, s is 16 and f grows from 32 in the middle row to 48 in row 0, where no column
    // lies beyond it.
    const int f = s * c * c / quarter + W / 2 - s;
    for (int i = 0; i < W; ++i) {
      const int x = i - W / 2;
      int& p = px.AtStored(i, r);
      if (x > f) p = 128 * (W - i) / s + g;
      if (x + f < 0) p = (255 - g) - 128 * i / s;
      p += noise();
    }
  }
}

void FillStrokes(Grid& px, int g, CShadeRandom& rnd, int n) {
  const int W = px.W, H = px.H;
  for (int stroke = 0; stroke < 200; ++stroke) {
    const int x0 = rnd.Next() / std::max(1, 32767 / W);
    const int y0 = rnd.Next() / std::max(1, 32767 / H);
    // A stroke is at most about half the shorter side long, and its shade k lies between 0 and 40.
    const int m = rnd.Next() / std::max(1, 32767 / std::min(W, H)) / 2;
    const int k = rnd.Next() / 819;
    for (int t = 0; t < m; ++t) {
      if (x0 - t > 0 && y0 + t < H) px.SetTop(x0 - t, y0 + t, k);
      if (x0 + t < W && y0 - t > 0) px.SetTop(W - x0 + t, y0 - t, k);
    }
  }
  // The ramps leave room for strokes and noise: with g = 8, j is 99, and 99 + 99 + 40 + 16 = 254
  // still fits a palette index.
  const int j = (215 - 2 * g) / 2;
  for (int r = 0; r < H; ++r)
    for (int i = 0; i < W; ++i) px.AtStored(i, r) += j * r / H + j * (W - i) / W + rnd.Next() / std::max(1, 32767 / n);
}

void Fill(Grid& px, int kind, int g, CShadeRandom& rnd) {
  const int W = px.W, H = px.H;
  const int n = g == 0 ? 1 : 2 * g;
  // With g = 8 the divisor is 2047 and the noise runs from -8 to 8. With g = 0, n is 1 to avoid
  // dividing by zero, and the noise is 0 or, very rarely, 1.
  auto noise = [&] { return rnd.Next() / std::max(1, 32767 / n) - g; };
  if (kind == 7) return FillBands(px, g, rnd, n);
  if (kind == 8) return FillStrokes(px, g, rnd, n);
  for (int r = 0; r < H; ++r) {
    for (int i = 0; i < W; ++i) {
      int v;
      switch (kind) {
        case 1: {
          const int j = (255 - 2 * g) / 2;
          v = g + j * (W - i) / W + r * j / H;
          break;
        }
        // Keeping g free at both ends stops the noise from wrapping. Row 0 is the bottom one, so
        // the face gets lighter upwards.
        case 2: v = g + r * (255 - 2 * g) / H; break;
        case 3: v = g + (255 - 2 * g) * (W - i) / W; break;
        case 4: v = Cube(255 * r / H - 127) * (128 - g) / 128 + 128; break;
        case 5: v = Cube(255 * (W - i) / W - 127) * (128 - g) / 128 + 128; break;
        case 6:
          v = (Cube(255 * (W - i) / W - 127) + Cube(255 * r / H - 127)) * (128 - g) / 128 + 128;
          // The two cubes together can pass either end of the range, so the sum is cut back to
          // leave room for the noise.
          v = std::min(std::max(v, g), 255 - g);
          break;
        // CopyTo wraps -128 to 128, the middle of the palette, so this is the face colour with
        // noise around it.
        default: v = -128; break;
      }
      px.AtStored(i, r) = v + noise();
    }
  }
}

}  // namespace

ShadeImages MakeShadeImages(int W, int H, int e, int kind, int g, int highlight, int colouring, COLORREF colour,
                            const ShadeColours& sys, CShadeRandom& rnd) {
  ShadeImages out;
  if (W < 1 || H < 1) return out;
  const QList<QRgb> base = BasePalette(sys);
  out.normal = Indexed(W, H, Tinted(base, colour, colouring));
  out.focusH = Indexed(W - 2 * e - 2 < 0 ? 1 : W - 2 * e - 1, 1, base);
  out.focusV = Indexed(1, std::max(1, H - 2 * e), base);
  for (int x = 0; x < out.focusH.width(); ++x) out.focusH.setPixel(x, 0, x % 2 ? 255 : 0);
  for (int y = 0; y < out.focusV.height(); ++y) out.focusV.setPixel(0, y, y % 2 ? 255 : 0);

  Grid px(W, H);
  Fill(px, kind, g, rnd);
  px.CopyTo(out.normal);

  // The copies must follow CopyTo, or they would hold only index 0.
  out.disabled = out.normal.copy();
  out.over = out.normal.copy();
  // The lightening starts from the tinted table, so the hover face keeps the tint: at 50 percent,
  // red 200 becomes 227 with a white highlight.
  out.over.setColorTable(Tinted(out.normal.colorTable(), sys.highlight, highlight));
  out.down = out.over.copy();
  return out;
}
