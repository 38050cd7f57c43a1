// CEnhMetaFileDC: a device context that records what is drawn on it as an
// enhanced metafile, the picture form of the Windows desktop (".emf"), so
// that any drawing can be handed to other programs as a scalable picture.
//
// The context stands for a reference surface (pixels and resolution, like
// the screen it is made for); coordinates are logical units of its map mode
// as on any context. Attributes are written lazily: before each output the
// records for what changed since the last one (map mode, viewport origin,
// pen, brush, font, colours, alignment, raster operation, fill mode) are
// written, so the file holds what the drawing used and nothing more.
//
// Output: moves and lines, rectangles, paths (figures filled, stroked or
// both) and text (as UTF-16, with the fixed metrics of FixedTextExtent in
// FixedTextMetrics.h, so it measures without a font engine). Inverted areas and pictures are not
// recorded. Nothing here reads a metafile back.
#pragma once

#include <string_view>
#include <vector>

#include "core/DeviceContext.h"

// Record types of the file.
enum : DWORD {
  EMR_HEADER = 1,
  EMR_SETVIEWPORTORGEX = 12,
  EMR_EOF = 14,
  EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18,
  EMR_SETPOLYFILLMODE = 19,
  EMR_SETROP2 = 20,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_SETBKCOLOR = 25,
  EMR_MOVETOEX = 27,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_RECTANGLE = 43,
  EMR_LINETO = 54,
  EMR_BEGINPATH = 59,
  EMR_ENDPATH = 60,
  EMR_CLOSEFIGURE = 61,
  EMR_FILLPATH = 62,
  EMR_STROKEANDFILLPATH = 63,
  EMR_STROKEPATH = 64,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTW = 84,
};

class CEnhMetaFileDC : public CDC {
 public:
  // The header's signature " EMF" and the size of its fixed part.
  static constexpr DWORD kSignature = 0x464D4520;
  static constexpr DWORD kHeaderSize = 108;

  // A reference surface of width × height pixels at dpi pixels per inch.
  explicit CEnhMetaFileDC(int width = 1000, int height = 1000, int dpi = 96);
  ~CEnhMetaFileDC() override;

  // Starts a new picture, dropping anything recorded before. frame: the
  // picture's frame in hundredths of a millimetre; description: the
  // header's text, bytes of UTF-8 that may hold NUL separators (stored as
  // UTF-16 with one more NUL at its end).
  void Begin(const RECT& frame, std::string_view description);
  // Ends the picture: the bytes of the whole file, header first and the
  // end record last. Recording stops until the next Begin.
  std::vector<BYTE> Close();
  bool IsOpen() const { return m_bOpen; }

 protected:
  void OnLine(POINT from, POINT to) override;
  void OnRectangle(const RECT& rect) override;
  void OnFigures(const std::vector<Figure>& figures, bool bFill, bool bStroke) override;
  void OnText(POINT ref, const RECT& box, const CString& text) override;
  void OnInvertRect(const RECT& /*rect*/) override {}
  SIZE MeasureText(const CString& text) const override;
  SIZE GetSurfaceSize() const override { return m_size; }

 private:
  // What the file has been told so far.
  struct Written {
    int mapMode = MM_TEXT;
    POINT viewportOrg;
    bool penValid = false;
    LOGPEN pen;
    DWORD penHandle = 0;
    bool brushValid = false;
    COLORREF brush = 0;
    bool brushHollow = false;
    bool fontValid = false;
    LOGFONT font;
    DWORD fontHandle = 0;
    COLORREF textColor = 0;
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int rop = R2_COPYPEN;
    int fillMode = ALTERNATE;
    bool positionValid = false;
    POINT position;
  };

  void Record(DWORD type, std::initializer_list<DWORD> words);
  void RecordBytes(DWORD type, const std::vector<BYTE>& payload);
  // The attribute records the next output needs.
  void SyncMapping();
  void SyncLine();
  void SyncFill();
  void SyncText();
  void SetAttribute(DWORD type, DWORD value, DWORD& written);
  // A new object in the table replaces the selected one of its kind.
  DWORD ReplaceObject(DWORD& slot, DWORD createType, const std::vector<BYTE>& object);
  void EmitMove(POINT pt);
  // Grows the picture's bounds (device pixels) by a logical rectangle.
  void AddBounds(const RECT& logical);
  RECT BoundsOf(const std::vector<POINT>& points) const;

  SIZE m_size;
  bool m_bOpen = false;
  RECT m_frame;
  std::vector<char16_t> m_description;
  std::vector<BYTE> m_records;
  DWORD m_nRecords = 0;
  DWORD m_nHandles = 1;  // index 0 is the metafile itself
  DWORD m_penSlot = 0;
  DWORD m_brushSlot = 0;
  DWORD m_fontSlot = 0;
  std::vector<DWORD> m_freeSlots;
  bool m_bHasBounds = false;
  RECT m_bounds;
  Written m_written;
};

// The surface of a context in whole millimetres (what HORZSIZE and
// VERTSIZE give): pixels × 25.4 / pixels per inch, rounded.
SIZE SurfaceMillimetres(const CDC& dc);

// Converts a rectangle of the context's logical units to hundredths of a
// millimetre of its surface, in place: logical to device pixels first, then
// each x as (x × width-mm × 100 + width-px / 2) / width-px and each y
// likewise with the heights, in 32-bit integers with truncating division.
void RectToHimetric(const CDC& dc, RECT& rect);
