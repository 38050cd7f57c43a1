// The drawing's symbol definitions: lookup and the chosen one, the in-use
// marks, merging from another drawing with nested definitions, and moving
// the definitions' entities when the layers merge into the first.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DocTestSupport.h"
#include "cadentities/CadEntityClasses.h"
#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderSettings.h"

namespace {

using doctest::DocTest;

// Builds small drawings in memory, fills them with definitions and inserts, and checks the links
// between the two. An insert only points at its definition, so the tests follow which definition
// is reached by name, by nesting and after a merge, and which attribute values an insert ends up
// with. Objects made with new are handed to a document or a definition, and the tests do not
// delete them.
class SymbolsTest : public DocTest {
 protected:
  // Runs before each test, so the classes are registered repeatedly, which does no harm.
  void SetUp() override {
    DocTest::SetUp();
    RegisterCadEntityClasses();
  }
};

TEST_F(SymbolsTest, DefinitionsAreFoundByNameAndTheFirstIsChosenByDefault) {
  CVelderDoc doc;
  doc.OnNewDocument();
  EXPECT_EQ(doc.GetCurrentSymbol(), nullptr);
  auto* bolt = new CVelderSymbol("Bolt", C3dPoint(), 1.0);
  auto* plate = new CVelderSymbol("Plate", C3dPoint(), 1.0);
  ASSERT_TRUE(doc.AddSymbol(bolt));
  ASSERT_TRUE(doc.AddSymbol(plate));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.FindSymbol("BOLT"), bolt);
  EXPECT_EQ(doc.FindSymbol("Nut"), nullptr);
  EXPECT_EQ(doc.GetCurrentSymbol(), bolt);
  doc.SelectSymbolByName("plate");
  EXPECT_EQ(doc.GetCurrentSymbol(), plate);
  // An unknown name leaves the choice as it was instead of clearing it.
  doc.SelectSymbolByName("Nut");
  EXPECT_EQ(doc.GetCurrentSymbol(), plate);

  plate->AddEntity(new CVelderSymCall(bolt, C3dPoint(), 0.0, 1.0));
  auto* insert = new CVelderSymCall(plate, C3dPoint(), 0.0, 1.0);
  doc.AddEntity(insert);
  // Only the outer insert is marked, yet two definitions are counted, because marking Plate also
  // reaches the Bolt nested in it.
  insert->MarkUsed();
  // Set so that the null check at the end has something to detect.
  doc.m_pBuildSymbol = bolt;
  CObList used;
  EXPECT_EQ(doc.CollectUsedSymbols(used), 2);
  doc.ClearSymbolMarks();
  EXPECT_EQ(bolt->GetInUseMark() + plate->GetInUseMark(), 0);
  EXPECT_EQ(doc.m_pBuildSymbol, nullptr);
}

TEST_F(SymbolsTest, MergedDefinitionBringsItsNestedOnesAndPointsAtThem) {
  CVelderDoc doc;
  doc.OnNewDocument();
  auto other = std::make_unique<CVelderDoc>();
  other->OnNewDocument();
  auto* bolt = new CVelderSymbol("Bolt", C3dPoint(), 1.0);
  bolt->AddEntity(new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(2, 0, 0)));
  auto* plate = new CVelderSymbol("Plate", C3dPoint(), 1.0);
  plate->AddEntity(new CVelderSymCall(bolt, C3dPoint(10, 0, 0), 0.0, 1.0));
  other->AddSymbol(bolt);
  other->AddSymbol(plate);

  CVelderSymbol* merged = doc.MergeSymbol(plate);
  ASSERT_NE(merged, nullptr);
  EXPECT_NE(merged, plate);
  CVelderSymbol* localBolt = doc.FindSymbol("bolt");
  ASSERT_NE(localBolt, nullptr);
  EXPECT_NE(localBolt, bolt);
  auto* nested = dynamic_cast<CVelderSymCall*>(merged->GetEntities().GetHead());
  ASSERT_NE(nested, nullptr);
  // The nested insert must point at this drawing's Bolt; a pointer to the source's would dangle
  // once that document is destroyed below.
  EXPECT_EQ(nested->GetSymbol(), localBolt);
  EXPECT_EQ(doc.MergeSymbol(plate), merged) << "a definition of that name is taken as it is";
  EXPECT_EQ(doc.m_Symbols.GetCount(), 2);

  // The source goes before the measuring, so the box has to come from the merged copies: the line
  // from 0 to 2, shifted by the insert's 10, gives 10 to 12.
  other.reset();
  const C3dRect box = merged->BoxSpan();
  EXPECT_DOUBLE_EQ(box.low.x, 10.0);
  EXPECT_DOUBLE_EQ(box.high.x, 12.0);
}

TEST_F(SymbolsTest, MergingLayersMovesTheDefinitionsEntitiesToo) {
  CVelderDoc doc;
  doc.OnNewDocument();
  CVelderLayer* first = doc.m_Layers.GetHead();
  CVelderLayer* nc = doc.m_Layers.GetTail();
  auto* symbol = new CVelderSymbol("Bolt", C3dPoint(), 1.0);
  auto* line = new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(2, 0, 0));
  // Colour -1 gives the line no colour of its own. After the move it carries the number of its old
  // layer's colour, so it does not take on the first layer's.
  line->SetAttributes(0.0, nullptr, nc, -1);
  symbol->AddEntity(line);
  doc.AddSymbol(symbol);
  doc.MergeLayersIntoFirst(1, 1);
  EXPECT_EQ(line->GetLayer(), first);
  EXPECT_EQ(line->GetColour(), static_cast<int>(nc->GetColour()));
}

}  // namespace

namespace {

// Answers the value of "OPIS" as the user would, and counts the questions.
struct Gallery : IAttributeGallery {
  int calls = 0;
  bool EditAttributes(CTypedPtrList<CObList, CVelderAttribute*>& attributes) override {
    ++calls;
    // Only OPIS is answered, so a value seen for NR cannot come from here.
    for (CVelderAttribute* a : attributes)
      if (a->GetTag() == "OPIS") a->SetDefault("uchwyt");
    return true;
  }
};

struct Collector : IAttributeCollector {
  std::vector<std::pair<C3dPoint, std::string>> found;
  void Collect(const C3dPoint& position, CVelderAttribute* attribute, const CString&) override {
    found.push_back({position, attribute->GetTag().GetString()});
  }
};

TEST_F(SymbolsTest, InsertsTakeConstantValuesFromTheirNeighboursAndAskForTheRest) {
  CVelderDoc doc;
  doc.OnNewDocument();
  auto* table = new CVelderSymbol("Tabliczka", C3dPoint(), 1.0);
  table->AddEntity(new CVelderAttribute(C3dPoint(10, 0, 0), "NR|Numer|1", 0, 0, velder::kAttributeConstant, 0));
  table->AddEntity(new CVelderAttribute(C3dPoint(0, 5, 0), "OPIS|Opis|", 0, 0, velder::kAttributeDefinition, 0));
  doc.AddSymbol(table);
  Gallery gallery;

  auto* first = new CVelderSymCallEx(table, C3dPoint(), 0.0, 1.0);
  doc.AddEntity(first);
  // The first insert has no neighbour to take values from. The gallery is asked once for the whole
  // insert, not once per attribute.
  first->CreateAttributes(&doc, &doc.m_Entities, &gallery, &VelderSettings());
  ASSERT_EQ(first->GetAttributeList().GetCount(), 2);
  EXPECT_EQ(gallery.calls, 1);
  // The definition does not contain this 7, so finding it in the second insert shows that it was
  // taken from this neighbour.
  first->FindAttribute("nr")->SetDefault("7");

  auto* second = new CVelderSymCallEx(table, C3dPoint(100, 100, 0), 90.0, 1.0);
  doc.AddEntity(second);
  // Cleared after AddEntity, so the flag checked below must have been set during CreateAttributes,
  // where the gallery accepts.
  doc.SetModifiedFlag(FALSE);
  second->CreateAttributes(&doc, &doc.m_Entities, &gallery, &VelderSettings());
  EXPECT_EQ(gallery.calls, 2);
  EXPECT_TRUE(doc.IsModified());
  CVelderAttribute* number = second->FindAttribute("NR");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetDefault(), "7");
  EXPECT_TRUE(number->GetFlags() & velder::kAttributePreset);
  EXPECT_EQ(second->FindAttribute("opis")->GetDefault(), "uchwyt");
  EXPECT_EQ(table->GetEntities().GetCount(), 2) << "the definition keeps its own attributes";

  // Headless, without a gallery, the values are taken as resolved.
  auto* third = new CVelderSymCallEx(table, C3dPoint(), 0.0, 1.0);
  doc.AddEntity(third);
  third->CreateAttributes(&doc, &doc.m_Entities, nullptr, &VelderSettings());
  EXPECT_EQ(third->GetAttributeList().GetCount(), 2);

  Collector collector;
  // No enclosing transform is passed, so the positions come from the insert's own placement.
  EXPECT_EQ(second->CollectAttributes(nullptr, collector), 2);
  ASSERT_EQ(collector.found.size(), 2u);
  EXPECT_EQ(collector.found[0].second, "NR");
  // The attribute at (10, 0) turned by 90 degrees is (0, 10), and the position (100, 100) brings
  // it to (100, 110). The tolerance covers rounding in the rotation.
  EXPECT_NEAR(collector.found[0].first.x, 100.0, 1e-9);
  EXPECT_NEAR(collector.found[0].first.y, 110.0, 1e-9);
}

}  // namespace
