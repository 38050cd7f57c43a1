// Text styles: the stroke decision, the archive record (version 6 written,
// older TrueType records sized from points, damaged records), the font
// file's extension, the default style, and the listing and XML forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CadTestSupport.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderSettings.h"
#include "core/Collections.h"
#include "core/Exceptions.h"
#include "core/Settings.h"
#include "sornex/XMLio.h"

namespace {

using namespace cadtest;

// Checks CTextStyle by writing styles to bytes, text or XML and comparing with literal expected
// output, then reading the bytes into fresh styles. PolishBoldItalic supplies a font whose fields
// and face name all differ from the defaults, and ExpectSame compares two styles field by field.
// Records of older or damaged kinds are made by patching or cutting a current one. The
// default-style tests depend on stored settings, so their fixture redirects the settings folder
// first and clears it before and after.
LOGFONT PolishBoldItalic() {
  // Fields not set below must start at zero by LOGFONT's own initialisation, since the record test
  // compares all 60 bytes.
  LOGFONT lf;
  lf.lfHeight = -16;
  lf.lfWeight = 700;
  lf.lfItalic = 1;
  lf.lfCharSet = 238;
  lf.lfPitchAndFamily = 0x22;
  SetFaceName(lf, "Łódź Sans");
  return lf;
}

// The font record is compared byte by byte, including whatever follows the face name's terminator.
// The stored file name is read because GetFontFileName may change the style it is called on.
void ExpectSame(const CTextStyle& a, const CTextStyle& b) {
  EXPECT_EQ(a.GetName(), b.GetName());
  EXPECT_EQ(std::memcmp(&a.GetLogFont(), &b.GetLogFont(), sizeof(LOGFONT)), 0);
  EXPECT_EQ(a.IsStroke(), b.IsStroke());
  EXPECT_EQ(a.GetStoredFontFile(), b.GetStoredFontFile());
  EXPECT_EQ(a.GetSize(), b.GetSize());
  EXPECT_EQ(a.IsInUse(), b.IsInUse());
  EXPECT_EQ(a.IsOutline(), b.IsOutline());
}

// The results fit a comparison, without case, of what follows the first dot. "My.Font.strk" is
// therefore not a stroke font, as "Font.strk" follows its first dot, and "strk" has no dot at all.
// An empty name counts as stroke.
TEST(TextStyle, StrokeDecisionOfTheFontFile) {
  struct Case {
    const char* file;
    int stroke;
  } cases[] = {
      {"Arial.strk", 1}, {"Arial.STRK", 1}, {"Arial.Strk", 1}, {"", 1},          {"Arial.ttf", 0},
      {"Arial", 0},      {"strk", 0},       {"My.Font.strk", 0}, {".strk", 1},
  };
  for (const Case& c : cases) {
    const CTextStyle style("S", c.file);
    EXPECT_EQ(style.IsStroke(), c.stroke) << '"' << c.file << '"';
    EXPECT_EQ(style.GetSize(), 5.0);
    EXPECT_EQ(style.GetLogFont().lfWeight, 400);
    EXPECT_EQ(style.GetFaceName(), "");
  }
  EXPECT_EQ(CTextStyle().GetName(), "UndefinedStyle");
}

TEST(TextStyle, GoldenRecordAndRoundTrip) {
  CTextStyle style("Tytuł", PolishBoldItalic());
  style.SetSize(7.0);
  style.SetOutline(1);
  style.SetInUse(1);
  const Bytes bytes = Store([&](CArchive& ar) { style.Serialize(ar); });

  // The layout puts the height at 0, weight at 16, italic at 20, character set at 23, pitch and
  // family at 27 and the face name from 28. Numbers are little-endian: 700 is 0x02BC, stored as BC
  // 02.
  Bytes logFont(60, 0);
  logFont[0] = 0xF0, logFont[1] = logFont[2] = logFont[3] = 0xFF;  // -16
  logFont[16] = 0xBC, logFont[17] = 0x02;                          // 700
  logFont[20] = 1, logFont[23] = 238, logFont[27] = 0x22;
  const Bytes face = {0xA3, 0xF3, 'd', 0x9F, ' ', 'S', 'a', 'n', 's'};  // Windows-1250
  std::copy(face.begin(), face.end(), logFont.begin() + 28);
  // The size appears twice: as whole points, 7 / 25.4 * 72 = 19.8 rounded to 20, and as the double
  // 7.0 near the end. The last number, 3, holds the outline and in-use flags that were both set
  // above.
  const Bytes expected = Cat({
      {6, 0, 0, 0},
      {5, 'T', 'y', 't', 'u', 0xB3},
      logFont,
      {20, 0, 0, 0},  // 7 mm in points
      {0, 0, 0, 0},
      {0},  // no font file
      {0, 0, 0, 0, 0, 0, 0x1C, 0x40},
      {3, 0, 0, 0},
  });
  EXPECT_EQ(bytes, expected);

  CTextStyle loaded;
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  ExpectSame(loaded, style);
  EXPECT_EQ(loaded.GetFaceName(), "Łódź Sans");
  EXPECT_TRUE(loaded.IsBold());
  EXPECT_TRUE(loaded.IsItalic());
  EXPECT_FALSE(loaded.IsUnderline());

  const CTextStyle copy(loaded);
  // Copying clears the in-use flag but keeps the outline, so a copy of a style in use does not
  // pass ExpectSame.
  EXPECT_EQ(copy.IsInUse(), 0);
  EXPECT_EQ(copy.IsOutline(), 1);
  EXPECT_EQ(copy.GetFaceName(), "Łódź Sans");
}

TEST(TextStyle, OlderRecordsSizeTrueTypeStylesFromPoints) {
  for (int stroke : {0, 1}) {
    CTextStyle style("Old", stroke ? "Old.strk" : "Old.ttf");
    style.SetSize(3.0);
    Bytes bytes = Store([&](CArchive& ar) { style.Serialize(ar); });
    // Byte 0 is the low byte of the version, turning the record into an older one.
    bytes[0] = 5;
    // The offset skips 4 bytes of version, 4 of name (a length and three letters) and the 60 of
    // the font, reaching the points. Version 5 TrueType styles take their size from it, 12 * 25.4
    // / 72 = 4.23 mm; the stroke style keeps its stored 3.
    bytes[4 + 4 + 60] = 12;  // 12 points
    CTextStyle loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_DOUBLE_EQ(loaded.GetSize(), stroke ? 3.0 : 12 * 25.4 / 72) << stroke;
  }
}

// The order of the checks matters: loading lowers the extension, and GetFontFileName raises it in
// the style itself, not just in its result. The stored name is therefore read before and after
// that call.
TEST(TextStyle, StrokeExtensionLowerAfterLoadingUpperWhenAsked) {
  CTextStyle style("S", "Gothic.STRK");
  CTextStyle loaded;
  Load(Store([&](CArchive& ar) { style.Serialize(ar); }), [&](CArchive& ar) { loaded.Serialize(ar); });
  EXPECT_EQ(loaded.GetStoredFontFile(), "Gothic.strk");
  EXPECT_EQ(loaded.GetFontFileName(), "Gothic.STRK");
  EXPECT_EQ(loaded.GetStoredFontFile(), "Gothic.STRK");

  CTextStyle trueType("T", "Gothic.ttf");
  EXPECT_EQ(trueType.GetFontFileName(), "Gothic.ttf");
}

// Cuts the record at every length from 0 to one byte short, so the read breaks off in each field
// in turn. Loading must not touch the target until the whole record has been read.
TEST(TextStyle, DamagedRecordFailsTheReadAndChangesNothing) {
  RegisterCadModelClasses();
  CTextStyle source("Nowy", "Nowy.strk");
  const Bytes whole = Store([&](CArchive& ar) { source.Serialize(ar); });
  for (size_t length = 0; length < whole.size(); ++length) {
    CTextStyle target("Stary", PolishBoldItalic());
    // Outline is set as one more value that could be lost; in-use stays clear because the copy
    // taken next would drop it and the comparison would fail.
    target.SetOutline(1);
    const CTextStyle before(target);
    try {
      Load(Bytes(whole.begin(), whole.begin() + static_cast<long>(length)),
           [&](CArchive& ar) { target.Serialize(ar); });
      ADD_FAILURE() << "a record of " << length << " bytes was read";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << length;
    }
    ExpectSame(target, before);
  }

  // Inside a document's list of styles the failure reaches the reader.
  CObList styles;
  Bytes list = Store([&](CArchive& ar) {
    ar.WriteCount(2);
    ar << &source << &source;
  });
  // The count still promises two styles while the data ends three bytes early.
  list.resize(list.size() - 3);
  // Styles added before the failure stay in the list, which does not own them, so the closing loop
  // deletes them.
  EXPECT_THROW(Load(list, [&](CArchive& ar) {
                 for (DWORD n = ar.ReadCount(); n > 0; --n) styles.AddTail(ar.ReadOwnedObject(RUNTIME_CLASS(CTextStyle)));
               }),
               CArchiveException);
  while (!styles.IsEmpty()) delete styles.RemoveHead();
}

class TextStyleDefault : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = testing::TempDir() + "cad_text_style_settings";
    // Must come before DeleteKey, which would otherwise clear the settings in the regular folder.
    // TearDown keeps the reverse order for the same reason.
    SetSettingsFolder(m_folder.c_str());
    CSettingsStore().DeleteKey("Software");
  }
  void TearDown() override {
    CSettingsStore().DeleteKey("Software");
    SetSettingsFolder(nullptr);
  }
  // Held as a member so that the pointer given to SetSettingsFolder stays valid until TearDown
  // resets it.
  std::string m_folder;
};

TEST_F(TextStyleDefault, StrokeFontWhenFontSelectionIsThree) {
  VelderSettings().SetFontSelection(3);
  // Starts from a TrueType style with both flags set, so that every value checked below has to be
  // reset by SetDefault.
  CTextStyle style("X", PolishBoldItalic());
  style.SetInUse(1);
  style.SetOutline(1);
  style.SetDefault("Tekst", "Arial", 238);
  EXPECT_EQ(style.GetName(), "Tekst");
  EXPECT_EQ(style.IsStroke(), 1);
  EXPECT_EQ(style.GetStoredFontFile(), "Arial.strk");
  EXPECT_EQ(style.GetSize(), 5.0);
  EXPECT_EQ(style.GetFaceName(), "");
  EXPECT_EQ(style.IsInUse(), 0);
  EXPECT_EQ(style.IsOutline(), 0);
}

// With no stored font selection the default is a TrueType style, and a null font name means Arial.
// The stroke file name is filled in all the same, so it does not tell which kind the style is. The
// size is 5.0 regardless of the font record's height of 12.
TEST_F(TextStyleDefault, TrueTypeFontAsBuilt) {
  CTextStyle style;
  style.SetDefault("Tekst", nullptr, 238);
  EXPECT_EQ(style.IsStroke(), 0);
  EXPECT_EQ(style.GetStoredFontFile(), "Arial.strk");
  const LOGFONT& lf = style.GetLogFont();
  EXPECT_EQ(style.GetFaceName(), "Arial");
  EXPECT_EQ(lf.lfHeight, 12);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_EQ(lf.lfCharSet, 238);
  EXPECT_EQ(lf.lfPitchAndFamily, 0x20);
  EXPECT_EQ(style.GetSize(), 5.0);

  style.SetDefault("Tekst", "Times New Roman", 0);
  EXPECT_EQ(style.GetFaceName(), "Times New Roman");
}

// "Standard" gets one space more than the nine letters of "Ćwiczenia"; padding by bytes would be
// one short, as Ć takes two in UTF-8. In the XML a stroke style gives its font file as FONT and a
// TrueType style its face name.
TEST(TextStyle, ListingAndXml) {
  CTextStyle standard("Standard", "Arial.strk");
  EXPECT_EQ(WriteText([&](CStdioFile& f) { standard.ExportAscii(f, 2); }),
            "  TextStyle                 Standard 5.000\n");
  CTextStyle polish("Ćwiczenia", "Arial.strk");
  polish.SetSize(2.5);
  EXPECT_EQ(WriteText([&](CStdioFile& f) { polish.ExportAscii(f, 0); }),
            "TextStyle                Ćwiczenia 2.500\n")
      << "the field counts letters";

  // The path need not exist: the document is built in memory and turned into text, and is not
  // saved here.
  XML* doc = XMLio::MakeNewXML("/nonexistent/styles.xml");
  XMLElement* root = XMLio::MakeNewRootElement(doc, "Tessaly");
  XMLElement* stick = XMLio::NewElement(doc, root, "Font", nullptr);
  standard.ExportXML(doc, stick);
  XMLElement* regular = XMLio::NewElement(doc, root, "Font", nullptr);
  CTextStyle(CString("Nagłówek"), PolishBoldItalic()).ExportXML(doc, regular);
  EXPECT_EQ(std::string(XMLio::ToText(doc)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Tessaly>\n"
            "  <Font TYPE=\"StickFont\" NAME=\"Standard\" FONT=\"Arial.strk\" SIZE=\"5\" />\n"
            "  <Font TYPE=\"RegularFont\" NAME=\"Nagłówek\" FONT=\"Łódź Sans\" SIZE=\"5\" />\n"
            "</Tessaly>\n");
  XMLio::DeleteXML(doc);
}

}  // namespace
