/*
 * Holds the message texts for the ids of SymbolString as one string resource and gives it to the
 * shared string table. The function-local static runs AddResource on the first call only, so later
 * calls change nothing.
 */
#include "SymbolTexts.h"

#include "cadmodel/VelderMessages.h"

namespace velder {

namespace {

constexpr const char* kTexts = R"texts(; symbols
34310 "Nie można odczytać tego pliku symbolu.\nPlik jest uszkodzony albo ma przestarzały format pliku"
34311 "Ten plik symbolu został utworzony przez nowszą wersję programu Tessaly CAD\nNie można go odczytać przy użyciu tej wersji oprogramowania\n Aby użyć tego symbolu, musisz uaktualnić go do bieżącej wersji."
34478 "Wystąpił błąd %1 podczas próby użycia OMBRIX. exe."
34479 "Błąd archiwizacji 264"
)texts";

}  // namespace

void RegisterSymbolTexts() {
  static const bool added = static_cast<bool>(VelderStrings().AddResource(kTexts));
  (void)added;
}

}  // namespace velder
