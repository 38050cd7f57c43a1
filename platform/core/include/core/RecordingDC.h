// CRecordingDC: a device context that draws nothing and keeps a list of what
// reached it, in logical units, with the attributes in force at the time.
// Tests of drawing code read the list.
//
// Text metrics are fixed so that tests can compute them: with h the height
// of the selected font in logical units (|lfHeight|, 16 when the font asks
// for the default height 0), every character is h / 2 wide (rounded down)
// and h high. Characters are counted, not bytes.
#pragma once

#include <vector>

#include "core/DeviceContext.h"

class CRecordingDC : public CDC {
 public:
  enum class Op { line, rectangle, fill, text, invert, bitmap };

  struct Record {
    Op op = Op::line;
    POINT from;  // line: start; text: reference point
    POINT to;    // line: end
    RECT rect;   // rectangle, invert; text: the placed extent; bitmap: the
                 // corners where the source's top-left and bottom-right land
    std::vector<Figure> figures;  // fill
    bool fill = false;
    bool stroke = false;
    CString text;
    LOGPEN pen;
    DWORD penHandle = 0;  // the selected pen's handle when it was selected
    COLORREF brush = 0;
    COLORREF textColor = 0;
    UINT textAlign = 0;
    int rop = R2_COPYPEN;
    // bitmap: the source part, the raster operation, the picture's size and
    // whether it came as JPEG/PNG bytes.
    RECT source;
    DWORD bitmapRop = 0;
    SIZE pictureSize;
    bool encoded = false;
  };

  // A surface of width × height pixels at dpi pixels per inch.
  explicit CRecordingDC(int width = 1000, int height = 1000, int dpi = 96);

  using CDC::Figure;

  int SetROP2(int nDrawMode) override;

  const std::vector<Record>& Records() const { return m_records; }
  // Only the lines, in order.
  std::vector<Record> Lines() const;
  int CountOf(Op op) const;
  // How often SetROP2 was called on this context.
  int Rop2Calls() const { return m_nRop2Calls; }
  void Clear() { m_records.clear(); }

 protected:
  void OnLine(POINT from, POINT to) override;
  void OnRectangle(const RECT& rect) override;
  void OnFigures(const std::vector<Figure>& figures, bool bFill, bool bStroke) override;
  void OnText(POINT ref, const RECT& box, const CString& text) override;
  void OnInvertRect(const RECT& rect) override;
  void OnStretchDIBits(const RECT& destination, const RECT& source, const DIBPICTURE& picture,
                       DWORD dwRop) override;
  SIZE MeasureText(const CString& text) const override;
  SIZE GetSurfaceSize() const override { return m_size; }

 private:
  Record Stamp(Op op) const;

  SIZE m_size;
  std::vector<Record> m_records;
  int m_nRop2Calls = 0;
};
