// CSkinDialog: the dialog base of every skinned dialog of the suite. It
// turns an ordinary dialog template into a skinned window: a background
// bitmap painted in one of five layouts, the window cut to the bitmap's
// shape by a transparent colour key, up to three text areas (title,
// copyright, about) drawn over the bitmap with their own text, place,
// alignment, colour and font, and moving the window by dragging any point
// of its client area, since skinned dialogs have no caption.
//
// The colour key works in one of two modes, chosen for the whole process:
// layered mode, where the key cuts the window as the background shows it
// and the whole window may be made translucent, and region mode, where each
// WM_SIZE rebuilds the window's region from the bitmap's pixels.
#pragma once

#include <memory>

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "gui/Bitmap.h"
#include "gui/Dialog.h"

// The colour that stands for "no colour" (the key switched off).

class CSkinDialog : public CDialog {
 public:
  enum LayoutStyle { lsNormal = 0, lsTile = 1, lsCentre = 2, lsStretch = 3, lsResizeToBitmap = 4 };
  enum enAlign { alLeft = 0, alCentre = 1, alRight = 2 };

  explicit CSkinDialog(CWnd* pParent = nullptr);
  CSkinDialog(UINT nIDTemplate, CWnd* pParent);
  CSkinDialog(LPCSTR lpszTemplateName, CWnd* pParent);
  ~CSkinDialog() override;

  // Window shape and background.
  void SetStyle(LayoutStyle style);
  BOOL SetTransparentColor(COLORREF key, BOOL bEnable);
  // Whole-window opacity; FALSE (nothing done) in region mode.
  BOOL SetTransparent(BYTE alpha);
  // TRUE forces region mode for every skinned dialog until the next one is
  // constructed; FALSE looks layered windows up again and answers TRUE
  // when they are missing.
  static BOOL SetW9xCompatible(BOOL bCompatible);
  static bool IsRegionMode();
  void EnableEasyMove(BOOL bEnable);

  // Fonts of the text areas: face (at most 31 characters), height, weight,
  // italic, underline; or a whole LOGFONT. TRUE when the font was made.
  BOOL SetTitleFont(const CString& face, LONG height, LONG weight, BYTE italic, BYTE underline);
  BOOL SetCopyrightFont(const CString& face, LONG height, LONG weight, BYTE italic, BYTE underline);
  BOOL SetAboutFont(const CString& face, LONG height, LONG weight, BYTE italic, BYTE underline);
  BOOL SetTitleFont(const LOGFONT* pLogFont);
  BOOL SetCopyrightFont(const LOGFONT* pLogFont);
  BOOL SetAboutFont(const LOGFONT* pLogFont);
  // The area's LOGFONT, null while no font was set.
  LOGFONT* GetTitleFont();
  LOGFONT* GetCopyrightFont();
  LOGFONT* GetAboutFont();

  CString GetTitleString() const { return m_areas[kTitle].text; }
  COLORREF GetTransparentColor() const { return m_colourKey; }
  LayoutStyle GetStyle() const { return m_style; }
  // The stored place of an area: x in the low word, y in the high word.
  DWORD GetTitleXY() const { return m_areas[kTitle].position; }

  // Field index of a text split at separator; FALSE for an empty text (out
  // unchanged) or past the last field (out emptied).
  static BOOL GetLine(const CString& text, int index, CString& out, char separator);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  // The skin bitmap: the handle is owned from now on. 0 when its size
  // cannot be read (the bitmap is deleted and the dialog has none), or when
  // a resource or file cannot be loaded; else 1.
  DWORD SetBitmap(HBITMAP hBitmap);
  DWORD SetBitmap(int nResourceId);
  DWORD SetBitmap(LPCSTR lpszFileName);

  // Text areas.
  void SetTitleString(LPCSTR text);
  void SetTitleString(UINT nStringId);
  void SetCopyrightString(LPCSTR text);
  void SetCopyrightString(UINT nStringId);
  void SetAboutString(LPCSTR text);
  void SetAboutString(UINT nStringId);
  // Stores the title and sets its font to Arial 30, weight 220.
  void SetDialogTitleString(LPCSTR text);
  // Stores the title from the string table; the font stays.
  void SetDialogTitleString(UINT nStringId);
  void SetTitleXY(int x, int y) { m_areas[kTitle].position = MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }
  void SetTitleXY(UINT packed) { m_areas[kTitle].position = packed; }
  void SetDialogTitleXY(int x, int y) { SetTitleXY(x, y); }
  void SetDialogTitleXY(UINT packed) { SetTitleXY(packed); }
  void SetCopyrightXY(int x, int y) { m_areas[kCopyright].position = MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }
  void SetCopyrightXY(UINT packed) { m_areas[kCopyright].position = packed; }
  void SetAboutXY(int x, int y) { m_areas[kAbout].position = MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }
  void SetAboutXY(UINT packed) { m_areas[kAbout].position = packed; }
  void SetTitleAlign(enAlign align) { m_areas[kTitle].align = align; }
  void SetCopyrightAlign(enAlign align) { m_areas[kCopyright].align = align; }
  void SetAboutAlign(enAlign align) { m_areas[kAbout].align = align; }
  void SetTitleColor(COLORREF c) { m_areas[kTitle].colour = c; }
  void SetCopyrightColor(COLORREF c) { m_areas[kCopyright].colour = c; }
  void SetAboutColor(COLORREF c) { m_areas[kAbout].colour = c; }

  void DrawTitleString();
  void DrawCopyrightString();
  void DrawAboutString();
  // Text drawn in two offset copies and then in the caption colour.
  BOOL OffsetTextOut(CDC* pDC, int x, int y, LPCSTR text, int length, int dx1, int dy1, COLORREF c1, int dx2,
                     int dy2, COLORREF c2);
  BOOL ShadowTextOut(CDC* pDC, int x, int y, LPCSTR text, int length);

  void OnLButtonDown(UINT nFlags, POINT point) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint() override;

 private:
  enum Area { kTitle = 0, kCopyright = 1, kAbout = 2 };
  struct TextArea {
    enAlign align = alCentre;
    CString text;
    DWORD position = 0;
    COLORREF colour = RGB(0, 0, 0);
    CFont font;
    std::unique_ptr<LOGFONT> logFont;
  };

  void Init();
  BOOL SetAreaFont(Area area, const CString& face, LONG height, LONG weight, BYTE italic, BYTE underline);
  BOOL SetAreaFont(Area area, const LOGFONT* pLogFont);
  BOOL CreateAreaFont(Area area);
  void DrawArea(Area area);
  // Lays the bitmap out over a client area of width × height.
  void PaintBackground(CDC* pDC, int width, int height);
  // The region of the bitmap's pixels that differ from the key.
  void BuildRegion(CRgn& rgn) const;
  // Layered mode: the key cuts the window as the background shows it.
  void ApplyLayeredKey();
  // Takes the size of the new bitmap and shows it; returns result.
  DWORD BitmapChanged(DWORD result);

  COLORREF m_colourKey = RGB(0, 255, 0);
  BOOL m_bEasyMove = TRUE;
  CBitmap m_bitmap;
  int m_nBitmapWidth = 0;
  int m_nBitmapHeight = 0;
  LayoutStyle m_style = lsResizeToBitmap;
  TextArea m_areas[3];
};
