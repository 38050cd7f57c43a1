// The metafile context: a small drawing read back record by record, the
// header's fields, lazy attribute records, and the conversion of a
// rectangle to hundredths of a millimetre.
#include "core/EnhMetaFileDC.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/RecordingDC.h"

namespace {

DWORD Word(const std::vector<BYTE>& bytes, size_t at) {
  DWORD v = 0;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}
int Int(const std::vector<BYTE>& bytes, size_t at) { return static_cast<int>(Word(bytes, at)); }

struct Rec {
  DWORD type;
  size_t at;  // offset of the record in the file
};

// The records of a file, each size checked against the file.
std::vector<Rec> Records(const std::vector<BYTE>& bytes) {
  std::vector<Rec> out;
  size_t at = 0;
  while (at + 8 <= bytes.size()) {
    const DWORD size = Word(bytes, at + 4);
    EXPECT_GE(size, 8u);
    EXPECT_EQ(size % 4, 0u);
    if (size < 8 || at + size > bytes.size()) {
      ADD_FAILURE() << "record at " << at << " runs past the end";
      break;
    }
    out.push_back(Rec{Word(bytes, at), at});
    at += size;
  }
  EXPECT_EQ(at, bytes.size());
  return out;
}

std::vector<DWORD> Types(const std::vector<Rec>& records) {
  std::vector<DWORD> out;
  for (const Rec& r : records) out.push_back(r.type);
  return out;
}

TEST(EnhMetaFileDC, SmallDrawingGivesHeaderAndRecordsInOrder) {
  CEnhMetaFileDC dc(400, 300, 96);
  const std::string description("Velder.exe\0Bracket \xC5\x81\0", 22);
  dc.Begin(RECT{0, 0, 10583, 7938}, description);
  dc.SetMapMode(MM_HIMETRIC);
  CPen red(PS_SOLID, 0, RGB(255, 0, 0));
  dc.SelectObject(&red);
  dc.MoveTo(0, 0);
  dc.LineTo(2540, -2540);
  dc.LineTo(5080, -2540);  // continues: no second move
  CBrush blue(RGB(0, 0, 255));
  dc.SelectObject(&blue);
  dc.Rectangle(100, -100, 1000, -1000);
  dc.BeginPath();
  dc.MoveTo(0, 0);
  dc.LineTo(1000, 0);
  dc.LineTo(1000, -1000);
  dc.CloseFigure();
  dc.EndPath();
  dc.FillPath();
  LOGFONT lf;
  lf.lfHeight = -400;
  SetFaceName(lf, "Arial");
  CFont font;
  font.CreateFontIndirect(lf);
  dc.SelectObject(&font);
  dc.SetTextColor(RGB(0, 128, 0));
  dc.TextOut(500, -500, CString("Ab\xC3\xB3"));
  const std::vector<BYTE> bytes = dc.Close();
  EXPECT_FALSE(dc.IsOpen());

  const std::vector<Rec> records = Records(bytes);
  ASSERT_FALSE(records.empty());
  const std::vector<DWORD> expected = {
      EMR_HEADER,
      EMR_SETMAPMODE, EMR_CREATEPEN, EMR_SELECTOBJECT, EMR_MOVETOEX, EMR_LINETO, EMR_LINETO,
      EMR_CREATEBRUSHINDIRECT, EMR_SELECTOBJECT, EMR_RECTANGLE,
      EMR_BEGINPATH, EMR_MOVETOEX, EMR_LINETO, EMR_LINETO, EMR_CLOSEFIGURE, EMR_ENDPATH, EMR_FILLPATH,
      EMR_EXTCREATEFONTINDIRECTW, EMR_SELECTOBJECT, EMR_SETTEXTCOLOR, EMR_EXTTEXTOUTW,
      EMR_EOF};
  EXPECT_EQ(Types(records), expected);

  // The header: frame, signature, sizes, counts and the description.
  EXPECT_EQ(Int(bytes, 24), 0);
  EXPECT_EQ(Int(bytes, 32), 10583);
  EXPECT_EQ(Int(bytes, 36), 7938);
  EXPECT_EQ(Word(bytes, 40), CEnhMetaFileDC::kSignature);
  EXPECT_EQ(Word(bytes, 48), bytes.size());
  EXPECT_EQ(Word(bytes, 52), records.size());
  EXPECT_EQ(Word(bytes, 56) & 0xFFFF, 4u);  // the file, a pen, a brush, a font
  EXPECT_EQ(Int(bytes, 72), 400);
  EXPECT_EQ(Int(bytes, 76), 300);
  EXPECT_EQ(Int(bytes, 80), 106);  // 400 px at 96 per inch
  EXPECT_EQ(Int(bytes, 84), 79);
  const DWORD chars = Word(bytes, 60), offset = Word(bytes, 64);
  ASSERT_EQ(offset, CEnhMetaFileDC::kHeaderSize);
  std::u16string text;
  for (DWORD i = 0; i < chars; ++i) text += static_cast<char16_t>(bytes[offset + 2 * i] | bytes[offset + 2 * i + 1] << 8);
  EXPECT_EQ(text, std::u16string(u"Velder.exe\0Bracket \u0141\0\0", 22));
  // The bounds: device pixels of what was drawn (the line reached 96, 96 and
  // then 192, 96).
  EXPECT_EQ(Int(bytes, 8), 0);
  EXPECT_EQ(Int(bytes, 16), 192);

  // The pen and the line's points as drawn.
  const size_t pen = records[2].at;
  EXPECT_EQ(Word(bytes, pen + 12), static_cast<DWORD>(PS_SOLID));
  EXPECT_EQ(Word(bytes, pen + 24), RGB(255, 0, 0));
  EXPECT_EQ(Int(bytes, records[5].at + 8), 2540);
  EXPECT_EQ(Int(bytes, records[5].at + 12), -2540);
  // The text: reference point, three UTF-16 characters, fixed advances.
  const size_t t = records[20].at;
  EXPECT_EQ(Int(bytes, t + 36), 500);
  EXPECT_EQ(Int(bytes, t + 40), -500);
  ASSERT_EQ(Word(bytes, t + 44), 3u);
  const DWORD stringAt = Word(bytes, t + 48), dxAt = Word(bytes, t + 72);
  EXPECT_EQ(bytes[t + stringAt], 'A');
  EXPECT_EQ(bytes[t + stringAt + 4] | bytes[t + stringAt + 5] << 8, 0xF3);
  EXPECT_EQ(Int(bytes, t + dxAt), 200);
  EXPECT_EQ(Int(bytes, t + dxAt + 8), 200);
}

TEST(EnhMetaFileDC, UnchangedAttributesAreWrittenOnceAndChangedObjectsReplaced) {
  CEnhMetaFileDC dc(100, 100, 96);
  dc.Begin(RECT{0, 0, 2646, 2646}, std::string_view("Velder.exe\0t\0", 13));
  CPen a(PS_SOLID, 0, RGB(1, 2, 3)), b(PS_DASH, 0, RGB(1, 2, 3));
  dc.SelectObject(&a);
  dc.MoveTo(0, 0);
  dc.LineTo(10, 10);
  dc.MoveTo(20, 20);
  dc.LineTo(30, 30);
  dc.SelectObject(&b);
  dc.SetROP2(R2_XORPEN);
  dc.LineTo(40, 40);
  const std::vector<BYTE> bytes = dc.Close();
  const std::vector<Rec> records = Records(bytes);
  const std::vector<DWORD> expected = {
      EMR_HEADER,   EMR_CREATEPEN, EMR_SELECTOBJECT, EMR_MOVETOEX,     EMR_LINETO,  EMR_MOVETOEX,
      EMR_LINETO,   EMR_CREATEPEN, EMR_SELECTOBJECT, EMR_DELETEOBJECT, EMR_SETROP2, EMR_LINETO,
      EMR_EOF};
  EXPECT_EQ(Types(records), expected);
  // The second pen takes a new slot, the first one is deleted.
  EXPECT_EQ(Word(bytes, records[7].at + 8), 2u);
  EXPECT_EQ(Word(bytes, records[9].at + 8), 1u);
  EXPECT_EQ(Word(bytes, records[10].at + 8), static_cast<DWORD>(R2_XORPEN));
  // Nothing drawn after the end; a closed context gives no second file.
  dc.LineTo(50, 50);
  EXPECT_TRUE(dc.Close().empty());
}

TEST(EnhMetaFileDC, EmptyPictureHasEmptyBoundsAndEndRecord) {
  CEnhMetaFileDC dc;
  dc.Begin(RECT{0, 0, 100, 100}, std::string_view("Velder.exe\0\0", 12));
  const std::vector<BYTE> bytes = dc.Close();
  EXPECT_EQ(Types(Records(bytes)), (std::vector<DWORD>{EMR_HEADER, EMR_EOF}));
  EXPECT_EQ(Int(bytes, 16), -1);
  EXPECT_EQ(Int(bytes, 20), -1);
}

TEST(EnhMetaFileDC, RectToHimetricUsesTheSurfaceSizeWithTruncatingRounding) {
  struct Case {
    int mapMode;
    RECT in;
    RECT out;
  };
  // 400 x 300 pixels at 96 per inch: 106 x 79 mm.
  const Case cases[] = {
      {MM_TEXT, {0, 0, 400, 300}, {0, 0, 10600, 7900}},
      {MM_TEXT, {1, 1, 3, 3}, {27, 26, 80, 79}},
      {MM_TEXT, {-4, -4, 0, 0}, {-105, -104, 0, 0}},
      {MM_LOMETRIC, {254, -254, 508, -508}, {2544, 2528, 5088, 5056}},
  };
  for (const Case& c : cases) {
    CRecordingDC dc(400, 300, 96);
    dc.SetMapMode(c.mapMode);
    RECT r = c.in;
    RectToHimetric(dc, r);
    EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top << " mode " << c.mapMode;
  }
}

}  // namespace
