#include "DocumentTexts.h"

namespace velder {

namespace {

constexpr const char* kTexts = R"texts(; drawing document
34049 "Warstwa %1"
34050 "Kontury NC"
34264 "Nie udało się znaleźć niczego, co można by było Przywrócić"
34265 "Nie udało się znaleść niczego, co można by było Cofnąć"
34468 "Nie można zaimportować pliku obrazu - za mało pamięci."
)texts";

}  // namespace

void RegisterDocumentTexts() {
  static const bool added = static_cast<bool>(VelderStrings().AddResource(kTexts));
  (void)added;
}

}  // namespace velder
