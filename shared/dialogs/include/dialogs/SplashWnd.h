// CSplashWnd: the start-up splash window of the suite's programs. A
// borderless, topmost popup of the size of the distributor's picture,
// centred over its owner, with a few lines of text centred near its bottom
// edge; it closes itself after one second, or five with the long time.
// Programs use only the static members.
#pragma once

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "gui/Bitmap.h"
#include "gui/Wnd.h"

class CSplashWnd : public CWnd {
 public:
  static void EnableSplashScreen(BOOL bEnable) { c_bShowSplashWnd = bEnable; }
  static void SetLongTime(BOOL bLong) { m_bLongTimer = bLong; }
  static void SetTextDisplay(LPCSTR text) { m_strTextDisplay = text; }
  // Shows the splash unless it is not enabled or one is already up.
  static void ShowSplashScreen(CWnd* pOwner);
  static BOOL IsVisible() { return c_pSplashWnd != nullptr; }
  // The picture of a distributor; 0 for an unknown one.
  static UINT BitmapIdOf(int oemId);

  DWORD SetBitmap(HBITMAP hBitmap);
  DWORD SetBitmap(UINT nResourceId);
  DWORD SetBitmap(LPCSTR lpszFileName);

  ~CSplashWnd() override;
  void PostNcDestroy() override;

  static BOOL c_bShowSplashWnd;
  static CSplashWnd* c_pSplashWnd;
  static BOOL m_bLongTimer;
  static CString m_strTextDisplay;

 protected:
  CSplashWnd();
  BOOL Create(CWnd* pOwner);
  void HideSplashScreen();
  void FreeResources();
  void DrawTitleStrings();

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(CREATESTRUCT* lpCreateStruct) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;

 private:
  CFont m_font;  // never made by the suite: the default GUI font is used
  DWORD BitmapChanged(DWORD result);

  int m_nBitmapWidth = 0;
  int m_nBitmapHeight = 0;
  CBitmap m_bitmap;
};

// Registers the dialog library's pictures as bitmap resources (later
// calls do nothing).
void RegisterFennicBitmaps();
