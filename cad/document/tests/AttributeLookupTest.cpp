// Attributes found by tag: the first live one on a visible layer, the tag
// compared without case; and a linked value resolved through the document.
#include <memory>

#include "DocTestSupport.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderLayer.h"

namespace {

using doctest::DocTest;

class AttributeLookupTest : public DocTest {
 protected:
  CVelderAttribute* AddAttribute(const char* text, CVelderLayer* layer) {
    auto* a = new CVelderAttribute(C3dPoint(), text, 0, 7, 0, 0);
    a->SetLayer(layer);
    m_doc.AddEntity(a);
    return a;
  }
  CVelderDoc m_doc;
};

TEST_F(AttributeLookupTest, FirstLiveAttributeOnAVisibleLayer) {
  m_doc.OnNewDocument();
  auto* hidden = new CVelderLayer("Ukryta", 0, 0, 0, 0, 0, 1, 0, 0, 0.0f);
  m_doc.AddLayer(hidden);
  CVelderLayer* shown = m_doc.GetCurrentLayer();
  ASSERT_NE(shown, nullptr);

  AddAttribute("NR||on hidden", hidden);
  CVelderAttribute* deleted = AddAttribute("nr||deleted", shown);
  deleted->SetLive(0);
  doctest::FakeEntity* other = Add(m_doc, velder::kTypeText);
  other->SetLayer(shown);
  CVelderAttribute* first = AddAttribute("Nr||first", shown);
  AddAttribute("NR||second", shown);

  EXPECT_EQ(m_doc.FindAttribute("nR"), first);
  EXPECT_EQ(m_doc.FindAttribute("MISSING"), nullptr);
  EXPECT_EQ(m_doc.FindAttribute(nullptr), nullptr);

  // A link resolves through the document's lookup.
  CVelderAttribute* link = AddAttribute("COPY|<nr>|old", shown);
  link->ResolveValue(&m_doc, nullptr, 0);
  EXPECT_STREQ(link->GetDefault(), "first");
}

}  // namespace
