/*
 * Drives CDXFio from both ends: prepared bytes are read back group by group, written groups are
 * compared as text or fed to a second reader, and the mappings for colours, text, names and fonts
 * are called directly. Reader and Writer set the target and the form first and attach a file in
 * memory last, which io then owns. Messages raised during a read collect in the stub document, so
 * a test can tell a regular end of file from a value that was cut off. The last test writes whole
 * files to disk and has an outside parser list their entities.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "StubDocument.h"
#include "cadmodel/ConvertName.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderLayer.h"
#include "core/CFile.h"
#include "display/StrokeFont.h"

namespace {

using MessageDoc = cadtest::CStubDocument;

using Bytes = std::vector<BYTE>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

void Add(Bytes& b, std::initializer_list<int> bytes) {
  for (int x : bytes) b.push_back(static_cast<BYTE>(x));
}
// Copies the terminating NUL too, since that is what ends a string in the binary form.
void AddText(Bytes& b, const char* s) { b.insert(b.end(), s, s + std::strlen(s) + 1); }
// Puts the low byte first by shifting, so the bytes are the same whatever the byte order of the
// machine.
void AddDouble(Bytes& b, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int i = 0; i < 8; ++i) b.push_back(static_cast<BYTE>(bits >> (8 * i)));
}

// A reader over bytes in memory.
struct Reader {
  // Declared before io, which is given its address: members are destroyed in reverse order, so the
  // document outlives io.
  MessageDoc doc;
  CDXFio io;
  explicit Reader(Bytes bytes, int binary = 0, int twoByte = 0) {
    io.SetTarget(CDXFio::modeImport, &doc, "f.dxf");
    io.SetBinary(binary, twoByte);
    // TRUE hands the file over to io, which is why nothing here deletes it.
    io.AttachFile(new CMemFile(std::move(bytes)), TRUE);
  }
};

// A writer into memory; Text() flushes and returns what was written.
struct Writer {
  // Owned by io after AttachFile. The pointer is kept to read the bytes back and is good as long
  // as io holds the file.
  CMemFile* file = new CMemFile;
  CDXFio io;
  explicit Writer(int binary = 0) {
    io.SetTarget(CDXFio::modeExport, nullptr, "out.dxf");
    io.SetBinary(binary);
    io.AttachFile(file, TRUE);
  }
  std::string Text() {
    // Without the flush, groups still in io's buffer would be missing from the length and from the
    // text.
    io.Flush();
    const auto n = static_cast<size_t>(file->GetLength());
    std::string s(n, '\0');
    file->SeekToBegin();
    file->Read(s.data(), static_cast<UINT>(n));
    return s;
  }
};

TEST(DxfGroupReading, AsciiLinesCodesAndValues) {
  // CR LF, a lone CR, a lone LF, a skipped "-1", an empty code line, an empty
  // value, a tiny real, and a last line without its end.
  Reader r(B("  0\r\nSECTION\r\n-1\r\n  2\rHEADER  \n\n\n 10\n-0.00001\n 62\n  7\n105\n1F\n 40\n12.5"));
  CDXFio& io = r.io;
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_EQ(io.GetGroupCode(), 0);
  EXPECT_STREQ(io.GetStringValue(), "SECTION");
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_EQ(io.GetGroupCode(), 2);
  EXPECT_STREQ(io.GetStringValue(), "HEADER");
  // The line with -1 is passed over and counted. It also counts for the position: HEADER is the
  // fifth line of the file.
  EXPECT_EQ(io.GetSkippedLines(), 1);
  EXPECT_EQ(io.GetPosition(), 5u);
  // Makes the next ReadGroup return the same group once more, without moving on in the file.
  io.PushBack();
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_STREQ(io.GetStringValue(), "HEADER");
  ASSERT_EQ(io.ReadGroup(), 1);
  // An empty line where a code should be reads as code 0, and the empty line after it is its
  // value.
  EXPECT_EQ(io.GetGroupCode(), 0);
  EXPECT_STREQ(io.GetStringValue(), "");
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_EQ(io.GetGroupCode(), 10);
  // In the ASCII form a real as small as -0.00001 is read as exactly 0.
  EXPECT_EQ(io.GetDoubleValue(), 0.0);
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_EQ(io.GetShortValue(), 7);
  ASSERT_EQ(io.ReadGroup(), 1);
  // Handles are hexadecimal text: 1F is 31.
  EXPECT_EQ(io.GetHandleValue(), 0x1Fu);
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_EQ(io.GetGroupCode(), 40);
  EXPECT_DOUBLE_EQ(io.GetDoubleValue(), 12.5);
  EXPECT_EQ(io.ReadGroup(), 0);
  EXPECT_EQ(io.GetPosition(), 15u);
  EXPECT_TRUE(r.doc.messages.empty());  // the end of the file is no error
}

TEST(DxfGroupReading, DamagedAsciiLinesAreSkippedAndCounted) {
  // A code beyond 16 bits is skipped; a value line longer than 64 KiB,
  // whether it ends inside the read buffer or past it, reads as empty.
  // Both are counted and the reading goes on.
  for (const size_t length : {70000u, 600000u}) {
    const std::string longLine(length, 'x');
    Reader r(B("70000\n  1\n" + longLine + "\r\n  8\nLAYER1\n"));
    ASSERT_EQ(r.io.ReadGroup(), 1);
    EXPECT_EQ(r.io.GetGroupCode(), 1);
    EXPECT_STREQ(r.io.GetStringValue(), "");
    ASSERT_EQ(r.io.ReadGroup(), 1);
    EXPECT_EQ(r.io.GetGroupCode(), 8);
    EXPECT_STREQ(r.io.GetStringValue(), "LAYER1");
    // The two are the line with 70000 and the overlong value. The skipped code takes no value line
    // with it, so the 1 that follows is read as a code and five lines are counted in all.
    EXPECT_EQ(r.io.GetSkippedLines(), 2);
    EXPECT_EQ(r.io.GetPosition(), 5u);
  }
}

TEST(DxfGroupReading, LinesAcrossTheReadBuffer) {
  // Enough groups to refill the buffer many times, with CR LF ends that
  // fall on every possible buffer split.
  std::string text;
  const int count = 60000;
  // The numbers grow from one digit to five, which shifts the line ends against the buffer. In all
  // this makes about 830,000 bytes.
  for (int i = 0; i < count; ++i) text += " 10\r\n" + std::to_string(i) + ".5\r\n";
  text += "  0\r\nEOF\r\n";
  Reader r(B(text));
  int groups = 0;
  double last = 0;
  // Ends at the EOF group because of its code 0. The check of the string value below shows that
  // the loop did not stop on a failed read.
  while (r.io.ReadGroup() && r.io.GetGroupCode() == 10) {
    ++groups;
    last = r.io.GetDoubleValue();
  }
  EXPECT_EQ(groups, count);
  EXPECT_DOUBLE_EQ(last, count - 0.5);
  EXPECT_STREQ(r.io.GetStringValue(), "EOF");
  EXPECT_EQ(r.io.GetSkippedLines(), 0);
}

TEST(DxfGroupReading, BinaryOneByteCodesWithEscape) {
  Bytes b;
  Add(b, {0});
  AddText(b, "SECTION");
  // 255 announces a code in the next two bytes, low byte first: 0xE8 + 3 * 256 = 1000.
  Add(b, {255, 0xE8, 0x03});  // 1000 behind the escape
  AddText(b, "x\xB9");        // Windows-1250 small a with ogonek
  Add(b, {10});
  AddDouble(b, 0.000005);
  Add(b, {62, 0xFE, 0xFF});  // -2
  // Code 90 takes four bytes, low byte first: 1 + 65536 = 65537. Code 62 above takes two, with a
  // sign.
  Add(b, {90, 1, 0, 1, 0});
  // In the binary form a handle is a number of four bytes, not hexadecimal text: 0x2A is 42.
  Add(b, {105, 0x2A, 0, 0, 0});
  Add(b, {0});
  AddText(b, "EOF");
  Reader r(b, 1);
  CDXFio& io = r.io;
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_STREQ(io.GetStringValue(), "SECTION");
  // The position counts bytes in the binary form: one for the code, seven letters and the NUL.
  EXPECT_EQ(io.GetPosition(), 9u);
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_EQ(io.GetGroupCode(), 1000);
  // Text is converted on reading: the single byte B9 arrives as the two UTF-8 bytes C4 85.
  EXPECT_STREQ(io.GetStringValue(), "x\xC4\x85");
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_EQ(io.GetDoubleValue(), 0.000005);  // binary reals keep their value
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_EQ(io.GetShortValue(), -2);
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_EQ(io.GetLongValue(), 65537);
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_EQ(io.GetHandleValue(), 42u);
  ASSERT_EQ(io.ReadGroup(), 1);
  EXPECT_STREQ(io.GetStringValue(), "EOF");
  EXPECT_EQ(io.ReadGroup(), 0);
  EXPECT_EQ(io.GetPosition(), b.size());
  EXPECT_TRUE(r.doc.messages.empty());
}

TEST(DxfGroupReading, BinaryTwoByteCodes) {
  Bytes b;
  Add(b, {0, 0});
  AddText(b, "SECTION");
  // With two-byte codes there is no escape, so codes above 254 stand as they are: 0xE7 + 3 * 256 =
  // 999. The comment group is returned like the others.
  Add(b, {0xE7, 0x03});  // 999
  AddText(b, "note");
  Add(b, {40, 0});
  AddDouble(b, 2.5);
  Reader r(b, 1, 1);
  ASSERT_EQ(r.io.ReadGroup(), 1);
  EXPECT_STREQ(r.io.GetStringValue(), "SECTION");
  ASSERT_EQ(r.io.ReadGroup(), 1);
  EXPECT_EQ(r.io.GetGroupCode(), 999);
  ASSERT_EQ(r.io.ReadGroup(), 1);
  EXPECT_EQ(r.io.GetDoubleValue(), 2.5);
  EXPECT_EQ(r.io.ReadGroup(), 0);
}

TEST(DxfGroupReading, CutOffValuesEndTheReadWithThePosition) {
  struct Case {
    const char* what;
    Bytes bytes;
    int binary;
    const char* report;
  };
  Bytes noNul = {1, 'a', 'b'};
  // One whole group, code 0 with the string A, then the escape with one of its two code bytes. The
  // offset reported is the end of the data.
  Bytes escape = {0, 'A', 0, 255, 0x10};
  // Code 10 needs eight bytes and four are left.
  Bytes real = {10, 0, 0, 0, 0};
  const Case cases[] = {
      {"string without its NUL", noNul, 1, "f.dxf at offset 3"},
      {"escape cut off", escape, 1, "f.dxf at offset 5"},
      {"real cut off", real, 1, "f.dxf at offset 5"},
      {"code without a value line", B("  0\nLINE\n 10\n"), 0, "f.dxf at Line number 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reader r(c.bytes, c.binary);
    // Stops the loop should the reader go on returning groups past the end of the data.
    int guard = 0;
    while (r.io.ReadGroup() && ++guard < 10) {
    }
    EXPECT_LT(guard, 10);
    ASSERT_EQ(r.doc.messages.size(), 1u);
    EXPECT_EQ(r.doc.messages[0].first, 34304u);  // end of file
    EXPECT_EQ(r.doc.messages[0].second, c.report);
    // Once a read has ended, further calls return 0 as well.
    EXPECT_EQ(r.io.ReadGroup(), 0);
  }
}

TEST(DxfGroupWriting, RealsInFixedAndExponentialForm) {
  // Four places are the default. Zero is written short and without its sign; 4e-6, which four
  // places would turn into nothing, and 2e13 switch to the exponential form, while -1e12 is still
  // written out.
  const std::pair<double, const char*> cases[] = {
      {12.5, "12.5000"}, {0.0, "0.0"}, {-0.0, "0.0"}, {4e-6, "4.0000E-06"}, {2e13, "2.0000E+13"}, {-1e12, "-1000000000000.0000"},
  };
  for (const auto& [value, text] : cases) {
    Writer w;
    w.io.WriteGroupDouble(40, value);
    // The code is set right in four columns, and lines end with CR LF.
    EXPECT_EQ(w.Text(), std::string("  40\r\n") + text + "\r\n") << value;
  }
  Writer w;
  w.io.SetOutputPlaces(6);
  // Zero now takes the exponential form as well, with the number of places set above.
  w.io.SetZeroExponential(TRUE);
  w.io.WriteGroupDouble(10, 0.0);
  EXPECT_EQ(w.Text(), "  10\r\n0.000000E+00\r\n");
}

TEST(DxfGroupWriting, SimpleEntities) {
  Writer w;
  w.io.WriteLine("L1", "SOLID", 3, 0.0, C3dPoint(1, 2, 0), C3dPoint(3.5, 4, 0));
  EXPECT_EQ(w.Text(),
            "   0\r\nLINE\r\n   8\r\nL1\r\n   6\r\nSOLID\r\n  62\r\n3\r\n  39\r\n0.0\r\n"
            "  10\r\n1.0000\r\n  20\r\n2.0000\r\n  30\r\n0.0\r\n  11\r\n3.5000\r\n  21\r\n4.0000\r\n  31\r\n0.0\r\n");

  Writer arc;  // clockwise from 0 to 90 degrees, colour by layer
  // A DXF arc runs anticlockwise, so a clockwise one is written with its ends exchanged: start 90,
  // end 0. A colour of -1 leaves out group 62.
  arc.io.WriteArc("L1", "SOLID", -1, 0.0, 1, 2.0, C3dPoint(2, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 2, 0));
  const std::string a = arc.Text();
  EXPECT_EQ(a.find("  62\r\n"), std::string::npos);
  EXPECT_NE(a.find("  50\r\n90.0000\r\n  51\r\n0.0\r\n"), std::string::npos) << a;

  Writer circle;
  // The scale applies to coordinates and radius alike: 50.8 becomes 2 and 25.4 becomes 1. Unlike
  // CVelderCircle, WriteCircle takes the radius and not the diameter.
  circle.io.m_dScale = 1.0 / 25.4;
  circle.io.WriteCircle("L1", "SOLID", -1, 0.0, 25.4, C3dPoint(50.8, 0, 0));
  const std::string c = circle.Text();
  EXPECT_EQ(c.find("  62\r\n"), std::string::npos);
  EXPECT_NE(c.find("  10\r\n2.0000\r\n"), std::string::npos);
  EXPECT_NE(c.find("  40\r\n1.0000\r\n"), std::string::npos);
}

TEST(DxfGroupWriting, CommentsAndBinaryRoundTrip) {
  Writer w;
  // Each line of the comment becomes a group 999 of its own, and the empty one between the two
  // line ends is dropped.
  w.io.WriteComment("first\r\n\r\nsecond");
  EXPECT_EQ(w.Text(), " 999\r\nfirst\r\n 999\r\nsecond\r\n");

  Writer bin(1);
  // Writes nothing in the binary form, which is why the first group read back below is SECTION.
  bin.io.WriteComment("not in binary");
  bin.io.WriteGroupString(0, "SECTION");
  bin.io.WriteGroupString(1000, "zażółć");
  bin.io.WriteGroupInt(70, -5);
  bin.io.WriteGroupDouble(10, 0.000005);
  const std::string s = bin.Text();
  // The reader has to be told the same form as the writer; here codes of one byte, so 1000 goes
  // through the escape.
  Reader r(Bytes(s.begin(), s.end()), 1);
  ASSERT_EQ(r.io.ReadGroup(), 1);
  EXPECT_STREQ(r.io.GetStringValue(), "SECTION");
  ASSERT_EQ(r.io.ReadGroup(), 1);
  EXPECT_EQ(r.io.GetGroupCode(), 1000);
  EXPECT_STREQ(r.io.GetStringValue(), "zażółć");
  ASSERT_EQ(r.io.ReadGroup(), 1);
  EXPECT_EQ(r.io.GetShortValue(), -5);
  ASSERT_EQ(r.io.ReadGroup(), 1);
  // Keeps its value, as the binary form neither rounds nor drops small reals.
  EXPECT_EQ(r.io.GetDoubleValue(), 0.000005);
  EXPECT_EQ(r.io.ReadGroup(), 0);

  Writer ansi;  // text leaves the program in Windows-1250
  ansi.io.WriteGroupString(1, "ą€");
  EXPECT_EQ(ansi.Text(), "   1\r\n\xB9\x80\r\n");
}

// Red is in the low byte and blue in the high one.
long Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

TEST(DxfMapping, Colours) {
  // A negative number gives the colour of its absolute value, so -3 is the green of 3. 0 and 256,
  // by block and by layer in DXF, have no colour of their own and give -1 and 0.
  const std::pair<int, long> aci[] = {
      {0, -1}, {-3, Rgb(0, 255, 0)}, {10, Rgb(248, 0, 0)}, {11, Rgb(252, 124, 124)}, {20, Rgb(248, 62, 0)},
      {250, Rgb(216, 216, 216)}, {255, Rgb(96, 96, 96)}, {256, 0}, {8, Rgb(164, 0, 0)},
  };
  for (const auto& [n, rgb] : aci) EXPECT_EQ(AciToColor(n), rgb) << n;
  // Pure red gives 1, while the slightly darker (248, 0, 0) gives 10, the number it has in the
  // list above.
  const std::pair<long, int> back[] = {
      {Rgb(255, 255, 255), 7}, {Rgb(10, 10, 10), 249}, {Rgb(128, 128, 128), 253}, {Rgb(255, 128, 0), 32},
      {Rgb(0, 0, 128), 174},   {Rgb(248, 0, 0), 10},   {Rgb(255, 0, 0), 1},        {Rgb(0, 255, 255), 4},
  };
  for (const auto& [rgb, n] : back) EXPECT_EQ(ColorToAci(rgb), n) << std::hex << rgb;
}

TEST(DxfMapping, TextCodes) {
  CDXFio io;
  // Two or three forms meet here: %% with a letter, %% with a three-digit decimal character code,
  // such as 065 for A or 185 for the Windows-1250 byte B9, and ^J for a line end. An unknown
  // letter after %% is dropped, and so is a lone percent sign at the end. The first result is
  // split into two literals because a hex escape would otherwise swallow the digits 25.
  const std::pair<const char*, const char*> decode[] = {
      {"%%c25", "\xC3\x98"
                "25"},
      {"%%065B", "AB"},
      {"100%%%", "100%"},
      {"a^Jb", "a\nb"},
      {"%%d%%p%c", "°±Ø"},
      {"%%185 %%x!", "ą !"},
      {"50%", "50"},
      {"x%y^^z^", "xz"},
  };
  for (const auto& [in, out] : decode) {
    CString s(in);
    io.ConvertText(s, 0, FALSE);
    EXPECT_STREQ(s, out) << in;
  }
  // A percent sign becomes three of them. Characters outside ASCII are written as %% and their
  // decimal Windows-1250 code, apart from the degree and diameter signs, which get letters. What
  // that code page lacks becomes a question mark.
  const std::pair<const char*, const char*> encode[] = {
      {"50%", "50%%%"}, {"°", "%%d"}, {"Ø10", "%%c10"}, {"a^b", "a^^b"},
      {"ą", "%%185"},   {"a\nb", "a^Jb"}, {"日", "?"},     {"±", "%%177"},
  };
  for (const auto& [in, out] : encode) {
    CString s(in);
    // The return value is the length of the converted text in bytes.
    EXPECT_EQ(io.ConvertText(s, 1, FALSE), static_cast<int>(std::strlen(out)));
    EXPECT_STREQ(s, out) << in;
  }
  CString polish("Łódź żółw");  // survives a round trip
  io.ConvertText(polish, 1, FALSE);
  io.ConvertText(polish, 0, FALSE);
  EXPECT_STREQ(polish, "Łódź żółw");

  // The third argument turns on the MTEXT codes: the braces and the font change up to its
  // semicolon vanish, and \P ends a line.
  CString mtext("{\\fArial|b0;First\\PSecond}");
  io.ConvertText(mtext, 0, TRUE);
  EXPECT_STREQ(mtext, "First\nSecond");
  // \~ gives a blank, a doubled backslash a single one, and \{ a plain brace. The %% codes still
  // work, and the unknown \Q is dropped.
  CString marks("a\\~b\\\\c\\{%%d\\Q");
  io.ConvertText(marks, 0, TRUE);
  EXPECT_STREQ(marks, "a b\\c{°");
}

TEST(DxfMapping, NameMaps) {
  CDXFio io;
  CVelderLayer importLayer, walls, wallsCopy;
  walls.SetName("Walls");
  wallsCopy.SetName("Walls");
  // The layer FindLayer falls back on for a name without a mapping.
  io.SetImportLayer(&importLayer);
  io.AddLayerMap(&walls, "WALLS", nullptr);
  io.AddLayerMap(&importLayer, "walls", nullptr);  // a later name that folds the same
  EXPECT_EQ(io.FindLayer("wAlLs"), &walls);         // first match wins
  EXPECT_EQ(io.FindLayer("wAlLs"), &walls);  // the same name again
  EXPECT_EQ(io.FindLayer("NOSUCH"), &importLayer);
  CVelderLayer late;
  io.AddLayerMap(&late, "NOSUCH", nullptr);  // a name missed before is found once mapped
  EXPECT_EQ(io.FindLayer("NOSUCH"), &late);
  EXPECT_STREQ(io.GetLayerName(&wallsCopy), "WALLS");  // layers match by name
  EXPECT_STREQ(io.GetLayerName(nullptr), "DEFAULT");

  // Line types have no fallback as layers do: an unknown name gives null.
  EXPECT_EQ(io.FindLineType(""), nullptr);
  EXPECT_EQ(io.FindLineType("DASHED"), nullptr);
  EXPECT_STREQ(io.GetLineTypeName(nullptr), "SOLID");

  CTextStyle a, b, c;
  a.SetName("Opis");
  b.SetName("Opis");
  c.SetName("Tytuł");
  EXPECT_EQ(io.AddStyleMap(&a, "OPIS"), 0);
  // Refused with -1 because a style named Opis is mapped already, even though the DXF name
  // differs. Otherwise the return value is the new index.
  EXPECT_EQ(io.AddStyleMap(&b, "OPIS_2"), -1);
  EXPECT_EQ(io.AddStyleMap(&c, "TYTUŁ"), 1);
  EXPECT_EQ(io.FindStyle("tytuł"), &c);  // folding covers Polish letters
  // Styles are looked up by object, unlike layers: b shares its name with a but has no entry, so
  // it gets the default.
  EXPECT_STREQ(io.GetStyleName(&b), "STANDARD");

  // The block map goes by the object's address, so a CTextStyle will do as the symbol.
  CTextStyle symbol;
  EXPECT_FALSE(io.IsBlockMapped(&symbol));
  EXPECT_STREQ(io.GetBlockName(&symbol), "MISSING_BLOCK");
  io.AddBlockMap(&symbol, "Bolt");
  EXPECT_TRUE(io.IsBlockMapped(&symbol));
  io.MapSymbol(&symbol, "Other");  // already mapped: kept
  EXPECT_STREQ(io.GetBlockName(&symbol), "Bolt");
  EXPECT_EQ(io.FindBlock("BOLT"), &symbol);

  // MapSymbol takes its block names through ConvertName, so a converter must be alive for new
  // symbols; the call above returned an existing mapping.
  CConvertName names(31);  // two symbols of one name get two block names
  CTextStyle nut1, nut2;
  io.MapSymbol(&nut1, "Nut");
  io.MapSymbol(&nut2, "Nut");
  EXPECT_STRNE(io.GetBlockName(&nut1), io.GetBlockName(&nut2));
  EXPECT_EQ(io.FindBlock(io.GetBlockName(&nut2)), &nut2);
}

TEST(DxfMapping, ShapeFonts) {
  CDXFio io;
  EXPECT_STREQ(CDXFio::MapShxFont("monotxt"), "Consolas");
  EXPECT_STREQ(CDXFio::MapShxFont("isocp"), "Arial");
  EXPECT_EQ(io.GetShxFontFamily("MONOTXT"), 0x30);
  EXPECT_EQ(io.GetShxFontFamily("txt"), 0x00);
  EXPECT_EQ(io.GetShxFontFamily("isocp"), 0);
  // Changes what GetShxFontFamily answers: MONOTXT gives 0x30 before this call and 1 after it, so
  // the order of the checks matters.
  io.SetStrokeFontsOnly(1);
  EXPECT_EQ(io.GetShxFontFamily("MONOTXT"), 1);
  EXPECT_EQ(io.GetShxFontFamily("ROMANS"), 2);
}

// A stroke font whose load result the test chooses; each character is as
// wide as the height.
int g_loadResult = 0;
class FakeFont : public CViewStrokeFont {
 public:
  double height = 0;
  int LoadFont(const char*) override { return g_loadResult; }
  // Keeps the height for GetTextExtent; without this call first the measured width would be 0.
  void Attribute(double h, double, int, int, int, int, int) override { height = h; }
  C3dPoint GetTextExtent(const CString& text) override { return C3dPoint(height * text.GetLength(), height, 0); }
  void DrawText(C3dView&, const C3dPoint&, const CString&) override {}
};
// A factory takes no arguments, so the load result chosen by a test has to reach the font through
// g_loadResult.
CViewStrokeFont* MakeFakeFont() { return new FakeFont; }

TEST(DxfMapping, MeasureText) {
  CTextStyle style;
  style.SetFontFile("simplex.fnt");
  {
    // The factory is shared by the whole program. The old one is put back before the block ends,
    // so that the swap further down saves the real one again.
    const StrokeFontFactory before = SetStrokeFontFactory(nullptr);
    CDXFio io;
    EXPECT_EQ(io.MeasureText(&style, 2.0, "abc"), 0.0);  // no factory
    SetStrokeFontFactory(before);
  }
  const StrokeFontFactory before = SetStrokeFontFactory(MakeFakeFont);
  // Load result, expected width, expected message. A result of 0 means loaded, and three
  // characters at height 2 measure 6. Results 1 and 2 each raise a message of their own, while 7
  // gives width 0 without one.
  const std::tuple<int, double, UINT> cases[] = {{0, 6.0, 0}, {1, 0.0, 34356}, {2, 0.0, 34357}, {7, 0.0, 0}};
  for (const auto& [load, width, message] : cases) {
    g_loadResult = load;
    MessageDoc doc;
    CDXFio io;
    io.SetTarget(CDXFio::modeImport, &doc, "f.dxf");
    // Without a style the width is 0 and nothing is reported; a message from here would upset the
    // count of one below.
    EXPECT_EQ(io.MeasureText(nullptr, 2.0, "abc"), 0.0);
    EXPECT_EQ(io.MeasureText(&style, 2.0, "abc"), width) << load;
    if (message) {
      ASSERT_EQ(doc.messages.size(), 1u);
      EXPECT_EQ(doc.messages[0].first, message);
      // Line number 0, since no file has been attached or read.
      EXPECT_EQ(doc.messages[0].second, std::string(style.GetFontFileName()) + " at Line number 0");
    } else {
      EXPECT_TRUE(doc.messages.empty());
    }
  }
  SetStrokeFontFactory(before);
}

}  // namespace

namespace {

// A public DXF reader must accept what the writers make, in both forms.
// The check runs when python3 has the ezdxf module.
// The system's python3 first: another one on the path may lack the module.
const char* PeerPython() {
  // system returns 0 when the import works, which shows that both the interpreter and the module
  // are there.
  for (const char* python : {"/usr/bin/python3", "python3"})
    if (std::system((std::string(python) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0) return python;
  return nullptr;
}

std::string RunPeer(const char* python, const std::string& script, const std::string& file) {
  // Error output joins the normal output, so a complaint from the parser shows up in the
  // comparison of the test. If the command cannot be started the result is empty, which fails
  // there too.
  const std::string command = std::string(python) + " " + script + " " + file + " 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

TEST(DxfPeerReader, AcceptsWrittenFiles) {
  const char* python = PeerPython();
  if (!python) GTEST_SKIP() << "no ezdxf";
  const std::string script = testing::TempDir() + "dxf_peer.py";
  {
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(
        "import sys, ezdxf\n"
        "doc = ezdxf.readfile(sys.argv[1])\n"
        "for e in doc.modelspace():\n"
        "    t = e.dxftype(); d = e.dxf\n"
        "    s = f'{t} {d.layer} {d.color}'\n"
        "    if t == 'LINE': s += f' {d.start.x:.4f} {d.start.y:.4f} {d.end.x:.4f} {d.end.y:.4f}'\n"
        "    if t in ('ARC', 'CIRCLE'): s += f' {d.center.x:.4f} {d.center.y:.4f} {d.radius:.4f}'\n"
        "    if t == 'ARC': s += f' {d.start_angle:.1f} {d.end_angle:.1f}'\n"
        "    if t == 'TEXT': s += ' ' + d.text\n"
        "    print(s)\n",
        f);
    // Closed before the first run, so that python finds the whole script on disk.
    std::fclose(f);
  }
  for (int binary = 0; binary < 2; ++binary) {
    SCOPED_TRACE(binary ? "binary" : "ASCII");
    const std::string path = testing::TempDir() + (binary ? "peer_bin.dxf" : "peer_ascii.dxf");
    {
      auto* file = new CFile(path.c_str(), CFile::modeCreate | CFile::modeWrite);
      // The 22 bytes that mark a binary DXF file come first and are written directly, before io is
      // attached.
      if (binary) file->Write(CDXFio::BinarySentinel(), 22);
      CDXFio io;
      io.SetTarget(CDXFio::modeExport, nullptr, path.c_str());
      io.SetBinary(binary);
      io.AttachFile(file, TRUE);
      io.WriteComment("made by the writers\nsecond line");
      io.WriteGroupString(0, "SECTION");  // the header names the code page
      io.WriteGroupString(2, "HEADER");
      io.WriteGroupString(9, "$ACADVER");
      io.WriteGroupString(1, "AC1009");
      io.WriteGroupString(9, "$DWGCODEPAGE");
      // Tells the parser how to decode the Polish letter in the layer name, which is written as a
      // Windows-1250 byte.
      io.WriteGroupString(3, "ANSI_1250");
      io.WriteGroupString(0, "ENDSEC");
      io.WriteGroupString(0, "SECTION");
      io.WriteGroupString(2, "ENTITIES");
      // The end point makes the writer use its exponential form in ASCII, which the parser must
      // accept. With four places it prints 4e-6 as 0.0000.
      io.WriteLine("Ściany", "CONTINUOUS", 3, 0.0, C3dPoint(1, 2, 0), C3dPoint(4e-6, 2e13, 0));
      io.WriteArc("0", "CONTINUOUS", -1, 0.0, 1, 2.0, C3dPoint(2, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 2, 0));
      io.WriteCircle("0", "CONTINUOUS", 250, 0.0, 12.5, C3dPoint(-3, 0.5, 0));
      // Encoded as plain text, not as codes: each of the two percent signs becomes three, so the
      // parser sees six before c25.
      CString text("%%c25 ą");
      io.ConvertText(text, 1, FALSE);
      io.WriteGroupString(0, "TEXT");
      io.WriteGroupString(8, "0");
      io.WriteGroupDouble(10, 0.0);
      io.WriteGroupDouble(20, 0.0);
      io.WriteGroupDouble(30, 0.0);
      io.WriteGroupDouble(40, 2.5);
      io.WriteGroupString(1, text);
      io.WriteGroupString(0, "ENDSEC");
      io.WriteGroupString(0, "EOF");
    }
    const std::string out = RunPeer(python, script, path);
    // Both forms must give the same listing. The parser shows 256 where no group 62 was written,
    // and the clockwise arc appears as 90 to 0.
    EXPECT_EQ(out,
              "LINE Ściany 3 1.0000 2.0000 0.0000 20000000000000.0000\n"
              "ARC 0 256 0.0000 0.0000 2.0000 90.0 0.0\n"
              "CIRCLE 0 250 -3.0000 0.5000 12.5000\n"
              "TEXT 0 256 %%%%%%c25 %%185\n");
  }
}

}  // namespace
