/*
 * Draws a dialog button from ready-made face images in place of Qt's own look. A shade request is
 * stored and turned into images for the widget's present size, and a change of size builds them
 * again from the stored request. Painting then picks an image by the widget's state and by the
 * hover flag that the event handler keeps, and lays edge, focus frame and text over it. Until a
 * request has been carried out the images are null, and painting falls back to a flat fill in the
 * palette's button colour.
 */
#include "pelmis/PelmisButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

#include "core/DeviceContext.h"
#include "gui/Bitmap.h"
#include "gui/Font.h"
#include "gui/ScreenDC.h"

namespace {

COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The colours are read at the moment the faces are built, so a palette changed later shows in the
// images only after the next Shade().
ShadeColours SystemColours(const QWidget* w) {
  const QPalette pal = w->palette();
  return ShadeColours{FromQColor(pal.color(QPalette::Dark)), FromQColor(pal.color(QPalette::Button)),
                      FromQColor(pal.color(QPalette::Light))};
}

// A two-pixel 3-D edge: raised (light above and left) or sunken.
void DrawEdge(CDC& dc, RECT r, bool raised, const QPalette& pal) {
  const COLORREF light = FromQColor(pal.color(QPalette::Light));
  const COLORREF mid = FromQColor(pal.color(QPalette::Midlight));
  const COLORREF dark = FromQColor(pal.color(QPalette::Shadow));
  const COLORREF shadow = FromQColor(pal.color(QPalette::Dark));
  const COLORREF outer[2] = {raised ? light : shadow, raised ? dark : light};
  const COLORREF inner[2] = {raised ? mid : dark, raised ? shadow : mid};
  // The outer ring comes first, then r shrinks by one pixel on each side for the inner ring; r is
  // a copy, so the caller's rectangle stays as it was. In each ring the second pen draws last and
  // so owns the top right and bottom left corners.
  for (const COLORREF* pair : {outer, inner}) {
    CPen topLeft(PS_SOLID, 1, pair[0]), bottomRight(PS_SOLID, 1, pair[1]);
    dc.SelectObject(&topLeft);
    dc.MoveTo(r.left, r.bottom - 1);
    dc.LineTo(r.left, r.top);
    dc.LineTo(r.right - 1, r.top);
    dc.SelectObject(&bottomRight);
    dc.LineTo(r.right - 1, r.bottom - 1);
    dc.LineTo(r.left - 1, r.bottom - 1);
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
}

// A one-pixel frame: top and left in one colour, bottom and right in the other.
void DrawFrame(CDC& dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  CPen a(PS_SOLID, 1, topLeft), b(PS_SOLID, 1, bottomRight);
  dc.SelectObject(&a);
  dc.MoveTo(r.left, r.bottom - 1);
  dc.LineTo(r.left, r.top);
  dc.LineTo(r.right - 1, r.top);
  dc.SelectObject(&b);
  dc.LineTo(r.right - 1, r.bottom - 1);
  dc.LineTo(r.left - 1, r.bottom - 1);
}

// A null image draws nothing, so callers may pass a face or focus line that was never built. The
// bitmap lives for this one call only.
void Blit(CScreenDC& dc, const QImage& image, int x, int y) {
  if (image.isNull()) return;
  HBITMAP bitmap = CreateBitmapFromImage(image);
  dc.BitBlt(x, y, image.width(), image.height(), bitmap, 0, 0);
  DeleteBitmap(bitmap);
}

}  // namespace

// For a rectangle from 6 to 194 and a text 50 wide this gives 6 (left), 144 (right) or 6 + (188 -
// 50) / 2 = 75 (centred). Both alignment bits together match neither case and centre too. A
// centred text wider than the rectangle sticks out on both sides.
int CPelmisButton::TextLeft(DWORD style, const RECT& textRect, int textWidth) {
  switch (style & kAlignMask) {
    case kAlignLeft:
      return textRect.left;
    case kAlignRight:
      return textRect.right - textWidth;
    default:
      return textRect.left + (textRect.Width() - textWidth) / 2;
  }
}

CPelmisButton::CPelmisButton() {
  SetOwnPainting(true);
  SetRedrawOnExpose(true);
}

CPelmisButton::~CPelmisButton() = default;

COLORREF CPelmisButton::SetTextColor(COLORREF color) {
  const COLORREF previous = m_textColor;
  m_textColor = color;
  Invalidate(FALSE);
  return previous;
}

void CPelmisButton::SetToolTipText(LPCSTR text, LPCSTR checkedText) {
  m_strTip = text;
  m_strCheckedTip = checkedText;
  UpdateToolTip();
}

// Runs at every paint as well as from SetToolTipText, because the user can check or uncheck the
// button without any call to this class.
void CPelmisButton::UpdateToolTip() {
  auto* button = qobject_cast<QAbstractButton*>(GetSafeHwnd());
  if (!button) return;
  const bool checked = button->isCheckable() && button->isChecked();
  const CString& tip = checked && !m_strCheckedTip.IsEmpty() ? m_strCheckedTip : m_strTip;
  button->setToolTip(QString::fromUtf8(tip.GetString()));
}

void CPelmisButton::SetShade(int shadeId, BYTE granularity, BYTE highlight, BYTE coloring, COLORREF color) {
  m_pShade = std::make_unique<ShadeRequest>(ShadeRequest{shadeId, granularity, highlight, coloring, color});
  Shade();
}

void CPelmisButton::Shade() {
  QWidget* w = GetSafeHwnd();
  // Without a widget the request simply waits. A null image has width and height 0, so OnSize sees
  // a difference at the first real size and builds the faces then.
  if (!w || !m_pShade) return;
  CShadeRandom random;
  m_images = MakeShadeImages(w->width(), w->height(), m_nBorder, m_pShade->kind, m_pShade->granularity,
                             m_pShade->highlight, m_pShade->colouring, m_pShade->colour, SystemColours(w), random);
  Invalidate(FALSE);
}

BOOL CPelmisButton::SetFont(LPCSTR face, BYTE charSet, LONG height, LONG weight, BYTE italic, BYTE underline) {
  LOGFONT lf;
  SetFaceName(lf, face ? face : "");
  lf.lfCharSet = charSet;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  // The old font is released before the member takes the new one. If creation fails, m_bHasFont is
  // false and OnPaint uses the default dialog font instead.
  m_font.DeleteObject();
  m_bHasFont = m_font.CreateFontIndirect(lf) != FALSE;
  if (QWidget* w = GetSafeHwnd()) w->setFont(QFontFromLogFont(lf));
  Invalidate(FALSE);
  return m_bHasFont;
}

void CPelmisButton::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // Faces of another size would leave part of the button unpainted.
  if (m_pShade && (m_images.normal.width() != cx || m_images.normal.height() != cy)) Shade();
}

// Nothing needs erasing, since OnPaint covers the whole client area itself; a separate erase would
// only add flicker.
BOOL CPelmisButton::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

bool CPelmisButton::OnWidgetEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
      m_bHover = true;
      Invalidate(FALSE);
      break;
    case QEvent::Leave:
      m_bHover = false;
      Invalidate(FALSE);
      break;
    case QEvent::MouseButtonPress:
      // After a click the plain face shows, although the mouse is still over the button, until the
      // pointer leaves and enters again.
      m_bHover = false;
      break;
    default:
      break;
  }
  return false;
}

void CPelmisButton::OnPaint() {
  auto* button = qobject_cast<QAbstractButton*>(GetSafeHwnd());
  if (!button) return;
  UpdateToolTip();
  const QPalette pal = button->palette();
  auto* push = qobject_cast<QPushButton*>(button);
  const bool pushLike = push != nullptr;
  const bool border = pushLike;  // check boxes and radio buttons draw no edge
  const bool flat = push && push->isFlat();
  RECT rc;
  GetClientRect(&rc);
  CPaintDC dc(this);
  const COLORREF face = FromQColor(pal.color(QPalette::Button));
  CFont guiFont;
  guiFont.CreateFontIndirect(DefaultGuiLogFont());
  dc.SelectObject(m_bHasFont ? &m_font : &guiFont);
  dc.SetBkMode(TRANSPARENT);

  int textShift = 0;
  COLORREF textColour = m_textColor;
  // The order of the tests matters: disabled wins over down and checked, so a disabled check box
  // that is checked still gets the disabled face.
  if (!button->isEnabled()) {
    if (m_images.disabled.isNull()) dc.FillSolidRect(rc, face);
    else Blit(dc, m_images.disabled, 0, 0);
    if (border && !flat) DrawEdge(dc, rc, true, pal);
  } else if (button->isDown() || (button->isCheckable() && button->isChecked())) {
    // A push button's pressed face moves one pixel right and down, as its text does through
    // textShift. The row and column this leaves bare at the top and left are covered by the edge
    // or frame drawn next.
    if (m_images.down.isNull()) dc.FillSolidRect(rc, face);
    else Blit(dc, m_images.down, border ? 1 : 0, border ? 1 : 0);
    if (pushLike) textShift = 1;
    if (border && flat) DrawFrame(dc, rc, FromQColor(pal.color(QPalette::Dark)), FromQColor(pal.color(QPalette::Light)));
    else if (border) DrawEdge(dc, rc, false, pal);
  } else {
    const QImage& image = m_bHover && !m_images.over.isNull() ? m_images.over : m_images.normal;
    if (image.isNull()) dc.FillSolidRect(rc, face);
    else Blit(dc, image, 0, 0);
    // A flat button shows its frame only under the mouse.
    if (border && (m_bHover || !flat)) {
      if (push && push->isDefault()) {
        // The default button gets a sunken edge with a raised one set in by a single pixel, so the
        // second edge's outer ring replaces the first one's inner ring.
        DrawEdge(dc, rc, false, pal);
        DrawEdge(dc, RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, true, pal);
      } else if (flat) {
        DrawFrame(dc, rc, FromQColor(pal.color(QPalette::Light)), FromQColor(pal.color(QPalette::Dark)));
      } else {
        DrawEdge(dc, rc, true, pal);
      }
    }
    if (button->hasFocus() && m_nBorder > 0) {
      // On an 80 × 24 button with border 4 the upright lines stand at x = 4 and 76, and the level
      // ones run from x = 5 to 75 at y = 4 and 20. These offsets must match the line lengths
      // chosen in MakeShadeImages.
      const RECT f{rc.left + m_nBorder, rc.top + m_nBorder, rc.right - m_nBorder, rc.bottom - m_nBorder};
      Blit(dc, m_images.focusH, f.left + 1, f.top);
      Blit(dc, m_images.focusH, f.left + 1, f.bottom);
      Blit(dc, m_images.focusV, f.left, f.top + 1);
      Blit(dc, m_images.focusV, f.right, f.top + 1);
    }
  }

  const CString text = LabelTextToDraw(button->text().toStdString().c_str());
  if (text.IsEmpty()) return;
  const SIZE extent = dc.GetTextExtent(text);
  const RECT tr{rc.left + m_nBorder + 2, rc.top, rc.right - m_nBorder - 2, rc.bottom};
  const int x = TextLeft(GetStyle(), tr, extent.cx) + textShift;
  const int y = tr.top + (tr.Height() - extent.cy) / 2 + textShift;
  if (!button->isEnabled()) {
    // The light copy goes down first and the disabled colour over it, one pixel up and left, which
    // leaves a light rim and makes the text look engraved. In the other order the light copy would
    // cover the text.
    dc.SetTextColor(FromQColor(pal.color(QPalette::Light)));
    dc.TextOut(x, y, text);
    textColour = FromQColor(pal.color(QPalette::Disabled, QPalette::WindowText));
    dc.SetTextColor(textColour);
    dc.TextOut(x - 1, y - 1, text);
    return;
  }
  dc.SetTextColor(textColour);
  dc.TextOut(x, y, text);
}
