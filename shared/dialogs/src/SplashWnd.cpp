#include "dialogs/SplashWnd.h"

#include <new>

#include "dialogs/TextEffects.h"
#include "gui/Font.h"
#include "gui/ScreenDC.h"
#include "norvat/StringUtils.h"
#include "services/Cv32Exports.h"

BOOL CSplashWnd::c_bShowSplashWnd = FALSE;
CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;
BOOL CSplashWnd::m_bLongTimer = FALSE;
CString CSplashWnd::m_strTextDisplay;

namespace {
constexpr UINT kSplashTimer = 1;
constexpr COLORREF kTextColour = RGB(31, 41, 143);
constexpr UINT kBitmapIds[] = {7010, 7013, 7012, 7011};
}  // namespace

void RegisterFennicBitmaps() {
  static const bool done = [] {
    for (UINT id : {7010u, 7011u, 7012u, 7013u}) {
      RegisterBitmapResource(id, CString::Formatted(":/fennic/splash%u.png", id));
    }
    return true;
  }();
  (void)done;
}

UINT CSplashWnd::BitmapIdOf(int oemId) { return oemId >= 0 && oemId <= 3 ? kBitmapIds[oemId] : 0; }

CSplashWnd::CSplashWnd() { SetOwnPainting(true); }

CSplashWnd::~CSplashWnd() {
  FreeResources();
  m_font.DeleteObject();
  if (c_pSplashWnd == this) c_pSplashWnd = nullptr;
}

void CSplashWnd::PostNcDestroy() { delete this; }

void CSplashWnd::FreeResources() { m_bitmap.DeleteObject(); }

DWORD CSplashWnd::SetBitmap(HBITMAP hBitmap) { return BitmapChanged(m_bitmap.Replace(hBitmap)); }

DWORD CSplashWnd::SetBitmap(UINT nResourceId) {
  RegisterFennicBitmaps();
  return BitmapChanged(m_bitmap.ReplaceLoaded(LoadBitmapResource(nResourceId)));
}

DWORD CSplashWnd::SetBitmap(LPCSTR lpszFileName) { return BitmapChanged(m_bitmap.ReplaceLoaded(LoadBitmapFile(lpszFileName))); }

DWORD CSplashWnd::BitmapChanged(DWORD result) {
  const SIZE size = m_bitmap.GetSize();
  m_nBitmapWidth = size.cx;
  m_nBitmapHeight = size.cy;
  if (IsWindow()) Invalidate(TRUE);
  return result;
}

void CSplashWnd::ShowSplashScreen(CWnd* pOwner) {
  if (!c_bShowSplashWnd || c_pSplashWnd) return;
  try {
    c_pSplashWnd = new CSplashWnd;
    if (!c_pSplashWnd->Create(pOwner)) {
      delete c_pSplashWnd;
      return;
    }
    c_pSplashWnd->UpdateWindow();
  } catch (const std::bad_alloc&) {
    // A memory shortage at start-up only costs the splash.
  }
}

BOOL CSplashWnd::Create(CWnd* pOwner) {
  const UINT id = BitmapIdOf(Cv32_GetOemID());
  if (id != 0) SetBitmap(id);
  return CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, m_nBitmapWidth, m_nBitmapHeight, pOwner);
}

BOOL CSplashWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.dwExStyle |= WS_EX_TOPMOST;
  return CWnd::PreCreateWindow(cs);
}

int CSplashWnd::OnCreate(CREATESTRUCT* lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CenterWindow();
  SetTimer(kSplashTimer, m_bLongTimer ? 5000 : 1000);
  return 0;
}

void CSplashWnd::HideSplashScreen() {
  DestroyWindow();  // PostNcDestroy deletes the object
}

void CSplashWnd::OnTimer(UINT_PTR /*nIDEvent*/) {
  CWnd* main = AfxGetMainWnd();
  HideSplashScreen();
  if (main && main != this) main->UpdateWindow();
}

BOOL CSplashWnd::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CSplashWnd::OnPaint() {
  {
    CPaintDC dc(this);
    if (m_bitmap.GetSafeHandle()) dc.BitBlt(0, 0, m_nBitmapWidth, m_nBitmapHeight, m_bitmap.GetSafeHandle(), 0, 0);
  }
  DrawTitleStrings();
}

void CSplashWnd::DrawTitleStrings() {
  if (m_strTextDisplay.IsEmpty() || !IsWindow()) return;
  CClientDC dc(this);
  CFont guiFont;
  guiFont.CreateFontIndirect(DefaultGuiLogFont());
  dc.SelectObject(m_font.GetSafeHandle() ? &m_font : &guiFont);
  const int count = CStringUtils::GetLineCount(m_strTextDisplay, '\n');
  RECT rc;
  GetClientRect(&rc);
  const SIZE first = dc.GetTextExtent(CStringUtils::GetLine(m_strTextDisplay, 0, '\n'));
  int y = rc.bottom - first.cy * count - rc.top - 5;
  for (int i = 0; i < count; ++i) {
    const CString line = CStringUtils::GetLine(m_strTextDisplay, i, '\n');
    const SIZE extent = dc.GetTextExtent(line);
    const int x = (rc.right - rc.left - extent.cx) / 2;
    WhiteTextOut(&dc, x, y, line, line.GetLength(), kTextColour);
    y += extent.cy;
  }
}
