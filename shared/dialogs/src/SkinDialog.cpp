#include "dialogs/SkinDialog.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include "core/StringTable.h"
#include "dialogs/TextEffects.h"
#include "gui/CommonControls.h"
#include "gui/Font.h"
#include "gui/ScreenDC.h"
#include "norvat/StringUtils.h"

namespace {

// Layered windows: a colour key that cuts the window as it is shown and a
// whole-window opacity. Qt offers both wherever it runs; region mode is
// only ever forced.
bool LookUpLayeredWindows() { return QGuiApplication::instance() != nullptr; }

bool g_bLayered = false;

COLORREF PixelColour(const QImage& image, int x, int y) {
  const QRgb c = image.pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Each row's runs of pixels that differ from the key, as one-pixel-high
// rectangles; with the key switched off no pixel matches.
void AddKeyedRuns(const QImage& image, int width, int height, COLORREF key, CRgn& rgn) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      if (PixelColour(image, x, y) == key) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < width && PixelColour(image, x, y) != key) ++x;
      rgn.UnionRect(RECT{x0, y, x, y + 1});
    }
  }
}

COLORREF CaptionColour() { return GetSysColor(COLOR_ACTIVECAPTION); }

}  // namespace

CSkinDialog::CSkinDialog(CWnd* pParent) { m_pParentWnd = pParent; Init(); }

CSkinDialog::CSkinDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) { Init(); }

CSkinDialog::CSkinDialog(LPCSTR lpszTemplateName, CWnd* pParent) : CDialog(lpszTemplateName, pParent) { Init(); }

void CSkinDialog::Init() {
  SetOwnPainting(true);
  // Every new skinned dialog restores layered mode when the system has it.
  g_bLayered = LookUpLayeredWindows();
}

CSkinDialog::~CSkinDialog() {
  for (TextArea& area : m_areas) area.font.DeleteObject();
}

BOOL CSkinDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void CSkinDialog::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

bool CSkinDialog::IsRegionMode() { return !g_bLayered; }

BOOL CSkinDialog::SetW9xCompatible(BOOL bCompatible) {
  if (bCompatible) {
    g_bLayered = false;
    return TRUE;
  }
  g_bLayered = LookUpLayeredWindows();
  return g_bLayered ? FALSE : TRUE;
}

DWORD CSkinDialog::SetBitmap(HBITMAP hBitmap) { return BitmapChanged(m_bitmap.Replace(hBitmap)); }

DWORD CSkinDialog::SetBitmap(int nResourceId) {
  // A picture that cannot be loaded is a failure, not an empty skin.
  return BitmapChanged(m_bitmap.ReplaceLoaded(LoadBitmapResource(static_cast<WORD>(nResourceId))));
}

DWORD CSkinDialog::SetBitmap(LPCSTR lpszFileName) {
  return BitmapChanged(m_bitmap.ReplaceLoaded(LoadBitmapFile(lpszFileName)));
}

DWORD CSkinDialog::BitmapChanged(DWORD result) {
  const SIZE size = m_bitmap.GetSize();
  m_nBitmapWidth = size.cx;
  m_nBitmapHeight = size.cy;
  if (IsWindow()) {
    ApplyLayeredKey();
    Invalidate(TRUE);
  }
  return result;
}

void CSkinDialog::SetStyle(LayoutStyle style) {
  m_style = style;
  if (style == lsResizeToBitmap && m_bitmap.GetSafeHandle() && IsWindow()) {
    SetWindowPos(this, 0, 0, m_nBitmapWidth, m_nBitmapHeight, SWP_NOMOVE);
  }
  ApplyLayeredKey();
}

BOOL CSkinDialog::SetTransparentColor(COLORREF key, BOOL bEnable) {
  m_colourKey = bEnable ? key : CLR_INVALID;
  if (IsRegionMode() || !IsWindow()) return TRUE;
  if (bEnable) {
    ModifyStyleEx(0, WS_EX_LAYERED);
    ApplyLayeredKey();
  } else {
    ModifyStyleEx(WS_EX_LAYERED, 0);
    SetWindowRgn(nullptr, TRUE);
    RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return TRUE;
}

BOOL CSkinDialog::SetTransparent(BYTE alpha) {
  if (IsRegionMode()) return FALSE;
  if (alpha == 255) {
    ModifyStyleEx(WS_EX_LAYERED, 0);
    SetWindowAlpha(255);
    RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  } else {
    ModifyStyleEx(0, WS_EX_LAYERED);
    SetWindowAlpha(alpha);
  }
  return TRUE;
}

void CSkinDialog::EnableEasyMove(BOOL bEnable) { m_bEasyMove = bEnable; }

void CSkinDialog::ApplyLayeredKey() {
  if (IsRegionMode() || !IsWindow() || !(GetExStyle() & WS_EX_LAYERED)) return;
  if (!m_bitmap.GetSafeHandle() || m_colourKey == CLR_INVALID) {
    SetWindowRgn(nullptr, TRUE);
    return;
  }
  // The key applies to the background as it is laid out on the window.
  RECT rc;
  GetClientRect(&rc);
  QImage shown(std::max(rc.Width(), 1), std::max(rc.Height(), 1), QImage::Format_RGB32);
  shown.fill(Qt::black);
  {
    CScreenDC dc(shown);
    PaintBackground(&dc, rc.Width(), rc.Height());
  }
  CRgn rgn;
  AddKeyedRuns(shown, shown.width(), shown.height(), m_colourKey, rgn);
  SetWindowRgn(&rgn, TRUE);
}

void CSkinDialog::BuildRegion(CRgn& rgn) const {
  rgn.SetEmpty();
  const QImage* image = GetBitmapImage(m_bitmap.GetSafeHandle());
  if (image) AddKeyedRuns(*image, m_nBitmapWidth, m_nBitmapHeight, m_colourKey, rgn);
}

void CSkinDialog::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  if (!m_bitmap.GetSafeHandle()) return;
  if (!IsRegionMode()) {
    ApplyLayeredKey();
    Invalidate(TRUE);
    return;
  }
  CRgn rgn;
  BuildRegion(rgn);
  SetWindowRgn(&rgn, TRUE);
  Invalidate(TRUE);
}

void CSkinDialog::PaintBackground(CDC* pDC, int W, int H) {
  auto* dc = dynamic_cast<CScreenDC*>(pDC);
  if (!dc || !m_bitmap.GetSafeHandle()) return;
  const int w = m_nBitmapWidth, h = m_nBitmapHeight;
  switch (m_style) {
    case lsNormal:
    case lsResizeToBitmap:
      dc->BitBlt(0, 0, W, H, m_bitmap.GetSafeHandle(), 0, 0);
      break;
    case lsTile:
      if (W <= 0 || H <= 0 || w <= 0 || h <= 0) break;
      for (int y = 0; y < H; y += h)
        for (int x = 0; x < W; x += w) dc->BitBlt(x, y, W, H, m_bitmap.GetSafeHandle(), 0, 0);
      break;
    case lsCentre:
      dc->BitBlt((W - w) / 2, (H - h) / 2, W, H, m_bitmap.GetSafeHandle(), 0, 0);
      break;
    case lsStretch:
      dc->StretchBlt(0, 0, W, H, m_bitmap.GetSafeHandle(), 0, 0, w, h);
      break;
  }
}

BOOL CSkinDialog::OnEraseBkgnd(CDC* pDC) {
  const BOOL result = CDialog::OnEraseBkgnd(pDC);
  if (!m_bitmap.GetSafeHandle()) return result;
  RECT rc;
  GetClientRect(&rc);
  PaintBackground(pDC, rc.Width(), rc.Height());
  return result;
}

void CSkinDialog::OnLButtonDown(UINT nFlags, POINT point) {
  if (m_bEasyMove) PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  CDialog::OnLButtonDown(nFlags, point);
}

void CSkinDialog::OnPaint() {
  { CPaintDC paintCycle(this); }
  DrawTitleString();
  DrawCopyrightString();
  DrawAboutString();
}

void CSkinDialog::DrawTitleString() { DrawArea(kTitle); }
void CSkinDialog::DrawCopyrightString() { DrawArea(kCopyright); }
void CSkinDialog::DrawAboutString() { DrawArea(kAbout); }

void CSkinDialog::DrawArea(Area index) {
  TextArea& area = m_areas[index];
  if (area.text.IsEmpty() || !IsWindow()) return;
  CClientDC dc(this);
  CFont guiFont;
  guiFont.CreateFontIndirect(DefaultGuiLogFont());
  dc.SelectObject(area.font.GetSafeHandle() ? &area.font : &guiFont);
  const CString text = LabelTextToDraw(area.text);
  int width = 0;
  if (index == kTitle) {
    width = dc.GetTextExtent(text).cx;
  } else {
    CString line;
    for (int i = 0; GetLine(text, i, line, '\n'); ++i) width = std::max(width, dc.GetTextExtent(line).cx);
  }
  RECT rc;
  GetClientRect(&rc);
  int x = LOWORD(area.position);
  const int y = HIWORD(area.position);
  if (area.align == alCentre) x += (rc.Width() - width) / 2;
  else if (area.align == alRight) x -= width;
  PlainTextOut(&dc, x, y, text, text.GetLength(), area.colour);
}

BOOL CSkinDialog::GetLine(const CString& text, int index, CString& out, char separator) {
  if (text.IsEmpty()) return FALSE;
  return CStringUtils::GetLine(text, index, out, separator) ? TRUE : FALSE;
}

BOOL CSkinDialog::OffsetTextOut(CDC* pDC, int x, int y, LPCSTR text, int length, int dx1, int dy1, COLORREF c1,
                                int dx2, int dy2, COLORREF c2) {
  if (!pDC || !text || length < 0) return FALSE;
  const CString s(text, length);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldBk = pDC->GetBkColor();
  const COLORREF oldText = pDC->GetTextColor();
  if (dx1 || dy1) {
    pDC->SetTextColor(c1);
    pDC->TextOut(x + dx1, y + dy1, s);
  }
  if (dx2 || dy2) {
    pDC->SetTextColor(c2);
    pDC->TextOut(x + dx2, y + dy2, s);
  }
  pDC->SetTextColor(CaptionColour());
  const BOOL result = pDC->TextOut(x, y, s);
  pDC->SetBkMode(oldMode);
  pDC->SetBkColor(oldBk);
  pDC->SetTextColor(oldText);
  return result;
}

BOOL CSkinDialog::ShadowTextOut(CDC* pDC, int x, int y, LPCSTR text, int length) {
  return OffsetTextOut(pDC, x, y, text, length, -1, -1, CaptionColour(), 1, 1, RGB(255, 0, 0));
}

void CSkinDialog::SetTitleString(LPCSTR text) { m_areas[kTitle].text = text; }
void CSkinDialog::SetTitleString(UINT nStringId) { m_areas[kTitle].text = LoadResString(nStringId); }
void CSkinDialog::SetCopyrightString(LPCSTR text) { m_areas[kCopyright].text = text; }
void CSkinDialog::SetCopyrightString(UINT nStringId) { m_areas[kCopyright].text = LoadResString(nStringId); }

void CSkinDialog::SetAboutString(LPCSTR text) {
  m_areas[kAbout].text = text;
  if (IsWindow()) Invalidate(TRUE);
}

void CSkinDialog::SetAboutString(UINT nStringId) { SetAboutString(LoadResString(nStringId).GetString()); }

void CSkinDialog::SetDialogTitleString(LPCSTR text) {
  m_areas[kTitle].text = text;
  SetTitleFont(CString("Arial"), 30, 220, 0, 0);
}

void CSkinDialog::SetDialogTitleString(UINT nStringId) { m_areas[kTitle].text = LoadResString(nStringId); }

BOOL CSkinDialog::CreateAreaFont(Area area) {
  TextArea& a = m_areas[area];
  a.font.DeleteObject();
  return a.font.CreateFontIndirect(*a.logFont);
}

BOOL CSkinDialog::SetAreaFont(Area area, const CString& face, LONG height, LONG weight, BYTE italic, BYTE underline) {
  TextArea& a = m_areas[area];
  if (!a.logFont) a.logFont = std::make_unique<LOGFONT>();
  SetFaceName(*a.logFont, face);
  a.logFont->lfHeight = height;
  a.logFont->lfWeight = weight;
  a.logFont->lfItalic = italic;
  a.logFont->lfUnderline = underline;
  return CreateAreaFont(area);
}

BOOL CSkinDialog::SetAreaFont(Area area, const LOGFONT* pLogFont) {
  if (!pLogFont) return FALSE;
  TextArea& a = m_areas[area];
  if (!a.logFont) a.logFont = std::make_unique<LOGFONT>();
  *a.logFont = *pLogFont;
  return CreateAreaFont(area);
}

BOOL CSkinDialog::SetTitleFont(const CString& f, LONG h, LONG w, BYTE i, BYTE u) { return SetAreaFont(kTitle, f, h, w, i, u); }
BOOL CSkinDialog::SetCopyrightFont(const CString& f, LONG h, LONG w, BYTE i, BYTE u) {
  return SetAreaFont(kCopyright, f, h, w, i, u);
}
BOOL CSkinDialog::SetAboutFont(const CString& f, LONG h, LONG w, BYTE i, BYTE u) { return SetAreaFont(kAbout, f, h, w, i, u); }
BOOL CSkinDialog::SetTitleFont(const LOGFONT* p) { return SetAreaFont(kTitle, p); }
BOOL CSkinDialog::SetCopyrightFont(const LOGFONT* p) { return SetAreaFont(kCopyright, p); }
BOOL CSkinDialog::SetAboutFont(const LOGFONT* p) { return SetAreaFont(kAbout, p); }
LOGFONT* CSkinDialog::GetTitleFont() { return m_areas[kTitle].logFont.get(); }
LOGFONT* CSkinDialog::GetCopyrightFont() { return m_areas[kCopyright].logFont.get(); }
LOGFONT* CSkinDialog::GetAboutFont() { return m_areas[kAbout].logFont.get(); }
