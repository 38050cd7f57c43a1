// Symbol definitions: own copies of layers, line types and styles, the copy
// that shares nothing, moving onto one layer, cycles refused, the archive's
// versions and the DXF blocks written once before their first user.
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "SymbolTestSupport.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderText.h"
#include "core/Exceptions.h"
#include "display/CLineType.h"

using namespace symtest;

namespace {

CVelderLayer MakeLayer(const char* name, COLORREF colour) {
  return CVelderLayer(name, colour, 1, 0, 0, 0, 1, 1, 0, 0.0f);
}

// The two layers, like the two styles, have names that differ only in case, so one copy of each is
// expected: a definition looks up its own resources without regard to case, and the spelling that
// arrives first, Contour, stays.
TEST_F(SymbolTest, AddEntityRefersOnlyToTheDefinitionsOwnResources) {
  CVelderLayer contour = MakeLayer("Contour", RGB(255, 0, 0)), upper = MakeLayer("CONTOUR", RGB(0, 0, 255));
  CLineType dash;
  dash.SetName("DASH");
  CTextStyle style("Tekst", ""), styleUpper("TEKST", "");
  // Declared after the layers, line type and styles, so it is destroyed before them. The attribute
  // inside it still points at style, which has to live as long.
  CVelderSymbol symbol("S", C3dPoint(), 1.0);

  auto* first = new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0));
  first->SetAttributes(0.5, &dash, &contour, -1);
  auto* second = new CVelderLine(C3dPoint(0, 1, 0), C3dPoint(1, 1, 0));
  second->SetAttributes(0.0, nullptr, &upper, 3);
  auto* text = new CVelderText(C3dPoint(), "a", 0, 0);
  text->SetStyleEx(&style, 0);
  auto* otherText = new CVelderText(C3dPoint(), "b", 0, 0);
  otherText->SetStyleEx(&styleUpper, 0);
  auto* attribute = new CVelderAttribute(C3dPoint(), "NR|Numer|1", 0, 0, 0, 0);
  attribute->SetStyleEx(&style, 0);
  for (CVelderData* e : std::initializer_list<CVelderData*>{first, second, text, otherText, attribute})
    ASSERT_TRUE(symbol.AddEntity(e));

  ASSERT_EQ(symbol.GetLayers().GetCount(), 1);
  CVelderLayer* own = symbol.GetLayers().GetHead();
  EXPECT_NE(own, &contour);
  EXPECT_EQ(own->GetName(), "Contour");
  EXPECT_EQ(first->GetLayer(), own);
  EXPECT_EQ(second->GetLayer(), own);
  EXPECT_EQ(second->GetColour(), 3);
  double width = 0;
  CLineType* type = nullptr;
  CVelderLayer* layer = nullptr;
  int colour = 0;
  first->GetAttributes(width, type, layer, colour);
  ASSERT_EQ(symbol.GetLineTypes().GetCount(), 1);
  EXPECT_EQ(type, symbol.GetLineTypes().GetHead());
  EXPECT_DOUBLE_EQ(width, 0.5);
  // Texts share one style copy; the attribute keeps the style it had.
  ASSERT_EQ(symbol.GetTextStyles().GetCount(), 1);
  EXPECT_EQ(text->GetStyle(), symbol.GetTextStyles().GetHead());
  EXPECT_EQ(otherText->GetStyle(), text->GetStyle());
  EXPECT_EQ(attribute->GetStyle(), &style);
}

TEST_F(SymbolTest, CopySharesNothingWithItsSource) {
  CVelderLayer layer = MakeLayer("Kontury", RGB(0, 128, 0));
  CLineType dot;
  dot.SetName("DOT");
  CTextStyle style("Tekst", "");
  auto source = std::make_unique<CVelderSymbol>("S", C3dPoint(3, 4, 0), 1.0);
  // This insert raises the source's insert count to 1, so that the copy's count of 1 shows the
  // number was taken over and did not start again at 0.
  CVelderSymCall countOne(source.get(), C3dPoint(), 0.0, 1.0);
  auto* line = new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(5, 0, 0));
  line->SetAttributes(0.0, &dot, &layer, -1);
  auto* text = new CVelderText(C3dPoint(), "a", 0, 0);
  text->SetLayer(&layer);
  text->SetStyleEx(&style, 0);
  source->AddEntity(line);
  source->AddEntity(text);

  CVelderSymbol copy(*source);
  EXPECT_EQ(copy.GetName(), "S");
  EXPECT_EQ(copy.GetInsertCount(), 1);
  EXPECT_EQ(copy.GetBasePoint().x, 3.0);
  // Objects of four kinds go into one set as plain addresses, so one that the copy shares with its
  // source is found whichever list it sits in.
  std::set<const void*> theirs;
  for (CVelderData* e : source->GetEntities()) theirs.insert(e);
  for (CVelderLayer* l : source->GetLayers()) theirs.insert(l);
  for (CLineType* t : source->GetLineTypes()) theirs.insert(t);
  for (CTextStyle* s : source->GetTextStyles()) theirs.insert(s);
  ASSERT_EQ(copy.GetEntities().GetCount(), 2);
  ASSERT_EQ(copy.GetLayers().GetCount(), 1);
  ASSERT_EQ(copy.GetLineTypes().GetCount(), 1);
  ASSERT_EQ(copy.GetTextStyles().GetCount(), 1);
  for (CVelderData* e : copy.GetEntities()) {
    EXPECT_EQ(theirs.count(e), 0u);
    // New entities are not enough: one that still pointed at the source's layer would be left
    // dangling once the source is destroyed below.
    EXPECT_EQ(e->GetLayer(), copy.GetLayers().GetHead());
  }
  EXPECT_EQ(theirs.count(copy.GetLayers().GetHead()), 0u);
  EXPECT_EQ(theirs.count(copy.GetLineTypes().GetHead()), 0u);
  EXPECT_EQ(theirs.count(copy.GetTextStyles().GetHead()), 0u);
  // The copy lives on when its source is gone.
  source.reset();
  EXPECT_EQ(copy.GetLayers().GetHead()->GetName(), "Kontury");
  EXPECT_EQ(copy.GetExtent().Width(), 5.0);
}

// The line has colour -1, so its colour comes from its layer. With keep 1 the old layer's red is
// written into the line as RGB(255, 0, 0), and it stays red on the blue layer. With keep 0 it
// remains -1 and follows the new layer.
TEST_F(SymbolTest, SetLayerAllKeepsTheOldLayersColourOnlyWhenAsked) {
  struct Case {
    int keep;
    int colour;
  } const cases[] = {{1, static_cast<int>(RGB(255, 0, 0))}, {0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keep);
    CVelderLayer red = MakeLayer("Red", RGB(255, 0, 0)), blue = MakeLayer("Blue", RGB(0, 0, 255));
    CVelderSymbol symbol("S", C3dPoint(), 1.0);
    auto* line = new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(5, 0, 0));
    line->SetAttributes(0.0, nullptr, &red, -1);
    symbol.AddEntity(line);
    symbol.SetLayerAll(&blue, c.keep);
    // The line refers to the caller's layer itself, not to a copy as AddEntity makes, so blue must
    // live as long as the symbol uses it.
    EXPECT_EQ(line->GetLayer(), &blue);
    EXPECT_EQ(line->GetColour(), c.colour);
  }
}

// Here a contains b and b contains c. An insert of a placed in a closes the loop at once; placed
// in c it closes it as a, b, c, a. A walk through such nested definitions would have no end.
TEST_F(SymbolTest, AnInsertOfItselfIsRefusedDirectlyAndThroughNesting) {
  CVelderSymbol a("A", C3dPoint(), 1.0), b("B", C3dPoint(), 1.0), c("C", C3dPoint(), 1.0);
  ASSERT_TRUE(b.AddEntity(new CVelderSymCall(&c, C3dPoint(), 0.0, 1.0)));
  ASSERT_TRUE(a.AddEntity(new CVelderSymCall(&b, C3dPoint(), 0.0, 1.0)));
  // Both are locals and not made with new: a refused entity stays with the caller, so AddEntity
  // must neither keep nor delete it.
  CVelderSymCall self(&a, C3dPoint(), 0.0, 1.0), throughB(&a, C3dPoint(), 0.0, 1.0);
  EXPECT_FALSE(a.AddEntity(&self));
  EXPECT_FALSE(c.AddEntity(&throughB));
  EXPECT_TRUE(a.Uses(&c));
  EXPECT_FALSE(c.Uses(&a));
  EXPECT_EQ(c.GetEntities().GetCount(), 0);
}

TEST_F(SymbolTest, AnArchiveHoldingACycleFailsAndChangesNothing) {
  // A cycle can only come from damaged data; a relink makes one here.
  auto looped = std::make_unique<CVelderSymbol>("Loop", C3dPoint(), 1.0);
  CVelderSymbol other("Other", C3dPoint(), 1.0);
  auto* insert = new CVelderSymCall(&other, C3dPoint(), 0.0, 1.0);
  ASSERT_TRUE(looped->AddEntity(insert));
  // SetSymbol relinks the insert without the cycle check that AddEntity makes, so the definition
  // now holds an insert of itself.
  insert->SetSymbol(looped.get());
  const auto asObject = Store([&](CArchive& ar) { ar << looped.get(); });
  EXPECT_THROW(Load(asObject, [](CArchive& ar) { ar.ReadObject(nullptr); }), CArchiveException);

  // Read as the record of a symbol file into a definition that has content.
  CVelderSymbol outer("Outer", C3dPoint(), 1.0);
  ASSERT_TRUE(outer.AddEntity(new CVelderSymCall(&other, C3dPoint(), 0.0, 1.0)));
  // The definition outer is not itself in the loop: it inserts looped, which inserts looped. The
  // reader must therefore find a cycle that lies below the definition whose record it reads.
  static_cast<CVelderSymCall*>(outer.GetEntities().GetHead())->SetSymbol(looped.get());
  const auto asRecord = Store([&](CArchive& ar) { outer.Serialize(ar); });
  CVelderSymbol target("Keep", C3dPoint(), 1.0);
  target.AddEntity(new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)));
  EXPECT_THROW(Load(asRecord, [&](CArchive& ar) { target.Serialize(ar); }), CArchiveException);
  EXPECT_EQ(target.GetName(), "Keep");
  EXPECT_EQ(target.GetEntities().GetCount(), 1);
}

TEST_F(SymbolTest, VersionsOutsideTenToTwelveAreRefused) {
  struct Case {
    int32_t version;
    UINT message;
  } const cases[] = {{9, 34310}, {13, 34311}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The message service gathers over the whole test; without clearing, the second case would
    // find 34310 in front of its own 34311.
    m_boxes.Clear();
    const auto bytes = Store([&](CArchive& ar) { ar << c.version << 2.0; });
    CVelderSymbol target("Keep", C3dPoint(), 1.0);
    Load(bytes, [&](CArchive& ar) {
      EXPECT_THROW(target.Serialize(ar), CUserException);
      // The record is a 4 byte version and an 8 byte scale. Eight bytes left over show that the
      // version was refused before the scale was read.
      EXPECT_EQ(ar.GetBytesRemaining(), 8u);
    });
    EXPECT_EQ(m_boxes.Ids(), std::vector<UINT>{c.message});
    EXPECT_EQ(target.GetName(), "Keep");
  }
}

// A record cut short after the scale: the head's fault is told, the lists
// that follow fail, and the definition stays as it was.
TEST_F(SymbolTest, ARecordCutShortInItsHeadIsToldAndFails) {
  const auto bytes = Store([](CArchive& ar) { ar << velder::kSymbolVersion << 2.0; });
  CVelderSymbol target("Keep", C3dPoint(), 1.0);
  // Running out of data ends in CArchiveException, unlike a refused version, which throws
  // CUserException. One message is expected, the head's, and none for the lists.
  Load(bytes, [&](CArchive& ar) { EXPECT_THROW(target.Serialize(ar), CArchiveException); });
  EXPECT_EQ(m_boxes.Ids(), std::vector<UINT>{34478});
  EXPECT_EQ(target.GetName(), "Keep");
}

TEST_F(SymbolTest, RecordReadsBackWithItsOwnResourcesAndNestedDefinitions) {
  CVelderLayer layer = MakeLayer("Kontury", RGB(0, 128, 0));
  // An insert does not delete the definition it refers to, so nested is freed by hand at the end.
  // The definition read back goes into a unique_ptr for the same reason.
  auto* nested = new CVelderSymbol("Nested", C3dPoint(), 1.0);
  CVelderSymbol symbol("Part", C3dPoint(1, 2, 0), 2.0);
  auto* line = new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(5, 0, 0));
  line->SetAttributes(0.0, nullptr, &layer, -1);
  symbol.AddEntity(line);
  symbol.AddEntity(new CVelderSymCall(nested, C3dPoint(10, 0, 0), 0.0, 1.0));
  const auto bytes = Store([&](CArchive& ar) { symbol.Serialize(ar); });
  CVelderSymbol read;
  Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  EXPECT_EQ(read.GetName(), "Part");
  EXPECT_DOUBLE_EQ(read.GetReferenceScale(), 2.0);
  EXPECT_EQ(read.GetBasePoint().y, 2.0);
  ASSERT_EQ(read.GetEntities().GetCount(), 2);
  ASSERT_EQ(read.GetLayers().GetCount(), 1);
  EXPECT_EQ(read.GetEntities().GetHead()->GetLayer(), read.GetLayers().GetHead());
  auto* readInsert = dynamic_cast<CVelderSymCall*>(read.GetEntities().GetTail());
  ASSERT_TRUE(readInsert && readInsert->GetSymbol());
  std::unique_ptr<CVelderSymbol> readNested(readInsert->GetSymbol());
  EXPECT_EQ(readNested->GetName(), "Nested");
  delete nested;
}

// The BLOCKS section as the drawing's writer orders it, then the entities.
std::vector<Group> WriteDrawing(std::initializer_list<const CVelderSymbol*> symbols,
                                std::initializer_list<const CVelderData*> entities, std::string* text = nullptr) {
  DxfCapture out;
  out.io.WriteGroupString(0, "SECTION");
  out.io.WriteGroupString(2, "BLOCKS");
  for (const CVelderSymbol* s : symbols) s->ExportEntityBlocks(&out.io);
  for (const CVelderSymbol* s : symbols) s->ExportDXFBlock(&out.io);
  out.io.WriteGroupString(0, "ENDSEC");
  out.io.WriteGroupString(0, "SECTION");
  out.io.WriteGroupString(2, "ENTITIES");
  for (const CVelderData* e : entities) e->ExportDXF(&out.io);
  out.io.WriteGroupString(0, "ENDSEC");
  out.io.WriteGroupString(0, "EOF");
  if (text) *text = out.Text();
  return out.Groups();
}

// The frame uses plate and bolt, and plate uses bolt twice, yet frame is passed to the writer
// before both. Writing Frame therefore has to bring out Bolt and then Plate first, and the later
// turns of plate and bolt must add nothing.
TEST_F(SymbolTest, EachBlockIsWrittenOnceBeforeItsFirstUser) {
  CVelderSymbol empty("Empty", C3dPoint(), 1.0), bolt("Bolt", C3dPoint(), 1.0);
  CVelderSymbol plate("Plate", C3dPoint(), 1.0), frame("Frame", C3dPoint(), 1.0);
  bolt.AddEntity(new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)));
  plate.AddEntity(new CVelderSymCall(&bolt, C3dPoint(10, 0, 0), 0.0, 1.0));
  plate.AddEntity(new CVelderSymCall(&bolt, C3dPoint(20, 0, 0), 0.0, 1.0));
  frame.AddEntity(new CVelderSymCall(&plate, C3dPoint(0, 0, 0), 90.0, 1.0));
  frame.AddEntity(new CVelderSymCall(&bolt, C3dPoint(5, 5, 0), 0.0, 1.0));
  CVelderSymCall placed(&frame, C3dPoint(100, 100, 0), 0.0, 1.0);

  std::string text;
  const std::vector<Group> groups = WriteDrawing({&empty, &frame, &plate, &bolt}, {&placed}, &text);
  std::vector<std::string> blocks;
  std::set<std::string> written;
  std::string current;
  for (size_t i = 0; i + 1 < groups.size(); ++i) {
    if (groups[i].code == 0 && groups[i].value == "BLOCK") {
      current = groups[i + 1].value;
      blocks.push_back(current);
    }
    if (groups[i].code == 0 && groups[i].value == "INSERT") {
      SCOPED_TRACE(groups[i + 1].value);
      // A name enters the set at ENDBLK, so an INSERT passes only if the block it names is already
      // complete. This covers the one in ENTITIES that places Frame too.
      EXPECT_EQ(written.count(groups[i + 1].value), 1u);
    }
    if (groups[i].code == 0 && groups[i].value == "ENDBLK") written.insert(current);
  }
  EXPECT_EQ(blocks, (std::vector<std::string>{"Empty", "Bolt", "Plate", "Frame"}));
  // An empty definition's block holds nothing between its head and ENDBLK.
  std::vector<int> head;
  // Groups 0 and 1 open the BLOCKS section, so index 2 is the BLOCK of Empty. The codes up to
  // ENDBLK are its type, name, flags and the three coordinates of its base point; an entity would
  // add more.
  for (size_t i = 2; i < groups.size() && !(groups[i].code == 0 && groups[i].value == "ENDBLK"); ++i)
    head.push_back(groups[i].code);
  EXPECT_EQ(head, (std::vector<int>{0, 2, 70, 10, 20, 30}));

  // A second reader takes the file when one is installed.
  const std::string path = testing::TempDir() + "cad_entities_blocks.dxf";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // Names starting with an asterisk are left out, as DXF uses them for model space, paper space
  // and anonymous blocks. The script expects Frame as the one insert in model space and two
  // inserts in Plate.
  const std::string check =
      "/usr/bin/python3 -c \"import ezdxf\" 2>/dev/null && /usr/bin/python3 -c \""
      "import ezdxf, sys; d = ezdxf.readfile(sys.argv[1]); "
      "names = [b.name for b in d.blocks if not b.name.startswith('*')]; "
      "assert all(n in names for n in ('Empty', 'Bolt', 'Plate', 'Frame')), names; "
      "ins = [e.dxf.name for e in d.modelspace().query('INSERT')]; assert ins == ['Frame'], ins; "
      "assert len(d.blocks.get('Plate').query('INSERT')) == 2\" " + path;
  // Skipping comes last, so that the checks above still count on machines without ezdxf.
  if (std::system("/usr/bin/python3 -c \"import ezdxf\" 2>/dev/null") != 0) GTEST_SKIP() << "no ezdxf";
  EXPECT_EQ(std::system(check.c_str()), 0);
}

}  // namespace
