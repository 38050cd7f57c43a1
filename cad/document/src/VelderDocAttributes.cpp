// The drawing's attributes found by tag.
#include "caddocument/VelderDoc.h"

#include "cadmodel/VelderAttribute.h"

CVelderAttribute* CVelderDoc::FindAttribute(const char* tag) const {
  if (!tag) return nullptr;
  for (CVelderData* e : m_Entities) {
    if (e->Identify() != velder::kTypeAttribute || !e->IsVisible()) continue;
    auto* attribute = dynamic_cast<CVelderAttribute*>(e);
    if (attribute && attribute->GetTag().CompareNoCase(tag) == 0) return attribute;
  }
  return nullptr;
}
