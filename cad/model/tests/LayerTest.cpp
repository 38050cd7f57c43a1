// Layers: the flags and the coupling of visible and editable, the listing
// line, the archive record (version 5 written, any version read, damaged
// records) and the XML element.
#include <gtest/gtest.h>

#include "CadTestSupport.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/VelderLayer.h"
#include "core/Exceptions.h"
#include "sornex/XMLio.h"

namespace {

using namespace cadtest;
using namespace velder;

// The flag bits are 0x01 visible, 0x02 width, 0x04 line type, 0x08 printable, 0x10 in use and 0x20
// editable. An editable layer must be visible, so asking for editable alone gives 0x20 + 0x01 =
// 0x21.
TEST(Layer, FlagsAndTheirCoupling) {
  struct Case {
    const char* what;
    int visible, useWidth, useLineType, printable, editable;
    int flags;
  } cases[] = {
      {"all off", 0, 0, 0, 0, 0, 0x00},
      {"editable makes visible", 0, 0, 0, 0, 1, 0x21},
      {"visible alone", 1, 0, 0, 0, 0, 0x01},
      {"printable, not shown", 0, 0, 0, 1, 0, 0x08},
      {"width and line type", 1, 1, 1, 0, 0, 0x07},
      {"dialog's new layer", 1, 0, 0, 1, 1, 0x29},
  };
  for (const Case& c : cases) {
    const CVelderLayer layer("L", 0, c.visible, 0, c.useWidth, c.useLineType, c.printable, c.editable, 0, 0.0f);
    EXPECT_EQ(layer.GetFlags(), c.flags) << c.what;
    CVelderLayer reset;
    // SetData rebuilds the whole flag word: the in-use bit set here must be gone afterwards,
    // because no expected value contains 0x10.
    reset.SetInUse(1);
    reset.SetData("L", 0, c.visible, 0, c.useWidth, c.useLineType, c.printable, c.editable, 0, 0.0f);
    EXPECT_EQ(reset.GetFlags(), c.flags) << c.what << " (SetData)";
  }
  EXPECT_EQ(CVelderLayer().GetFlags(), 0x29);
}

// The coupling works one way only. Starting from 0x29, hiding clears both visible and editable and
// leaves 0x08; showing again gives 0x09, still locked. Setting in use makes 0x19, and dropping
// printable leaves the 0x11 checked at the end.
TEST(Layer, HidingLocksAndShowingDoesNotUnlock) {
  CVelderLayer layer;
  layer.SetVisible(0);
  EXPECT_FALSE(layer.IsVisible());
  EXPECT_FALSE(layer.IsEditable());
  layer.SetVisible(1);
  EXPECT_TRUE(layer.IsVisible());
  EXPECT_FALSE(layer.IsEditable());
  layer.SetEditable(0);
  EXPECT_TRUE(layer.IsVisible());  // locking leaves it shown
  layer.SetInUse(1);
  layer.SetPrintable(0);
  EXPECT_EQ(layer.GetFlags(), 0x11);
}

// The second argument is the indent in spaces. The name is aligned right in a fixed field, and one
// that is too long is written whole, pushing the colour along instead of being cut.
TEST(Layer, ListingLine) {
  const CVelderLayer red("Kontury", RGB(255, 0, 0), 1, 0, 0, 0, 1, 1, 0, 0.0f);
  const CVelderLayer polish("Wymiary ćwiczeń", RGB(7, 128, 64), 1, 0, 0, 0, 1, 1, 0, 0.0f);
  const CVelderLayer longName("A name longer than the field", RGB(0, 0, 255), 1, 0, 0, 0, 1, 1, 0, 0.0f);
  EXPECT_EQ(WriteText([&](CStdioFile& f) { red.ExportAscii(f, 0); }),
            "Layer                  Kontury Color R=255 G=000 B=000\n");
  // The field counts letters, not the bytes of the Polish ones.
  EXPECT_EQ(WriteText([&](CStdioFile& f) { polish.ExportAscii(f, 2); }),
            "  Layer          Wymiary ćwiczeń Color R=007 G=128 B=064\n");
  EXPECT_EQ(WriteText([&](CStdioFile& f) { longName.ExportAscii(f, 1); }),
            " Layer A name longer than the field Color R=000 G=000 B=255\n");
}

// Numbers are stored low byte first, so 0x33, 0x04 reads as 0x0433 = 1075 and the last four bytes
// as the float 0x40200000 = 2.5. The order of the fields is the file format: moving one in
// Serialize makes existing records unreadable.
const Bytes kRecord = Cat({
    {5, 0, 0, 0},                // version
    {7}, Text("Kontury"),        // name
    {0x2D, 0, 0, 0},             // flags: visible, line type, printable, editable
    {0x10, 0x20, 0x30, 0},       // colour
    {0x33, 0x04, 0, 0},          // drawing kind 1075
    {2, 0, 0, 0},                // line type
    {0, 0, 0x20, 0x40},          // width 2.5
});

TEST(Layer, ArchiveRecord) {
  const CVelderLayer layer("Kontury", RGB(0x10, 0x20, 0x30), 1, kKindContours, 0, 1, 1, 1, 2, 2.5f);
  // Serialize both stores and loads, so it cannot be const; the cast is harmless here because
  // storing leaves the layer's fields alone.
  EXPECT_EQ(Store([&](CArchive& ar) { const_cast<CVelderLayer&>(layer).Serialize(ar); }), kRecord);

  // Any version word is read and passed over.
  for (const BYTE version : {0, 1, 5, 99}) {
    Bytes data = kRecord;
    // Changing the low byte is enough to change the version, as the other three are zero. The
    // fields after it must come out the same for each value.
    data[0] = version;
    CVelderLayer read;
    Load(data, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetName(), CString("Kontury")) << int(version);
    EXPECT_EQ(read.GetFlags(), 0x2D);
    EXPECT_EQ(read.GetColour(), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(read.GetKind(), 1075);
    EXPECT_EQ(read.GetLineType(), 2);
    EXPECT_EQ(read.GetWidth(), 2.5f);
  }
}

// The record is cut at every length from nothing to one byte short. For the old values to survive
// each cut, Serialize has to read all fields before it assigns the first one.
TEST(Layer, ShortRecordLeavesLayer) {
  for (size_t length = 0; length < kRecord.size(); ++length) {
    // The starting values differ from those in the record (flags 0x09 against 0x2D, line type 4
    // against 2), so a partial assignment would show.
    CVelderLayer layer("Stara", RGB(1, 2, 3), 1, 0, 0, 0, 1, 0, 4, 1.0f);
    try {
      Load(Bytes(kRecord.begin(), kRecord.begin() + static_cast<long>(length)),
           [&](CArchive& ar) { layer.Serialize(ar); });
      // Reached only if Load returns normally, which would mean that a truncated record was
      // accepted.
      ADD_FAILURE() << length << " bytes: no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << length;
    }
    EXPECT_EQ(layer.GetName(), CString("Stara")) << length;
    EXPECT_EQ(layer.GetFlags(), 0x09) << length;
    EXPECT_EQ(layer.GetLineType(), 4) << length;
  }
}

TEST(Layer, RegisteredByNameWithSchemaZero) {
  RegisterCadModelClasses();
  const CRuntimeClass* cls = CRuntimeClass::FromName("CVelderLayer");
  ASSERT_NE(cls, nullptr);
  // The class schema stays 0 because the layer's version travels inside its own record, as the
  // first word.
  EXPECT_EQ(cls->m_wSchema, 0u);
  EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CObject));
}

TEST(Layer, XmlElement) {
  // The path need not exist: the document is built in memory and compared as text, never saved
  // here.
  XML* doc = XMLio::MakeNewXML("/nonexistent/layers.xml");
  XMLElement* root = XMLio::MakeNewRootElement(doc, "Tessaly");
  const CVelderLayer layer("XML layer", RGB(92, 92, 192), 1, kKindNeverAutomatic, 0, 0, 1, 1, 0, 0.0f);
  layer.ExportXML(doc, root);
  // Only the name and the colour are exported; flags, kind, line type and width leave no trace.
  // The comparison is exact, so attribute order and indentation count as well.
  EXPECT_EQ(std::string(XMLio::ToText(doc)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Tessaly>\n  <Layer NAME=\"XML layer\" R=\"92\" G=\"92\" B=\"192\" />\n</Tessaly>\n");
  XMLio::DeleteXML(doc);
}

}  // namespace
