#include "cadmodel/VelderMessages.h"

#include "core/MessageService.h"

namespace velder {

namespace {

// The program's built-in texts.
constexpr const char* kStrings = R"texts(; Velder messages
34052 "Tekst"
34259 "Dwa lub więcej wskazanych punktów są wspólne\nNie ma unikalnego rozwiązania."
34261 "Nie znaleziono Łuku / Okręgu, który jest styczny do trzech wskazanych elementów."
34291 "Wystąpił nieokreślony błąd: błąd 75"
34292 "Nie można odnaleźć pliku\n\"%1\""
34293 "\"%1\"\nNie wszystkie foldery w ścieżce istnieją"
34294 "Nie można otworzyć \"%1\"\nZbyt wiele otwartych plików"
34295 "Nie można otworzyć pliku \"%1\"\nOdmowa dostępu"
34296 "Nie można otworzyć pliku  \"%1\"\nNieprawidłowy uchwyt pliku"
34297 "\"%1\"\nNie można usunąć bieżącego katalogu roboczego"
34298 "Nie można utworzyć pliku  \"%1\"\r\nNie ma więcej wpisów katalogowych"
34299 "Nieprawidłowe wyszukiwanie w pliku \"%1\"\nNie można ustawić wskaźnika pliku"
34300 "Wystąpił błąd sprzętowy podczas odczytu/zapisu pliku\n\"%1\""
34301 "Nie można otworzyć pliku \"%1\"\nNie można załadować SHARE. EXE lub udostępniony region został zablokowany"
34302 "Nie można otworzyć pliku \"%1\"\nPodjęto próbę zablokowania regionu, który został już zablokowany"
34303 "Nie można zapisać pliku \"% 1\"\nDysk jest pełny"
34304 "Koniec pliku został osiągnięty w pliku  \n\"%1\""
34308 "Nie można odnaleźć czcionki \"%1\", brakuje pliku"
34309 "Czcionka \"%1\" jest bezużyteczna, plik może być uszkodzony."
34332 "Wystąpił nieokreślony błąd podczas odczytu/zapisu\n\"%1\""
34333 "\"%1\"\nPodjęto próbę zapisania pliku otwartego do zapisu."
34334 "\"%1\"\nKoniec pliku został osiągnięty, zanim rysunek został całkowicie odczytany."
34335 "\"%1\"\nPodjęto próbę odczytu pliku otwartego do zapisu"
34336 "\"%1\"\nPlik ma nieprawidłowy format, nie można go odczytać\n(zły indeks)"
34337 "\"%1\"\nPlik ma nieprawidłowy format, nie można go odczytać\n(Zła klasa)"
34338 "\"%1\"\nPlik ma nieprawidłową wersję, nie można go odczytać\n(Zły schemat)"
34339 "Wystąpił błąd braku pamięci podczas odczytu / zapisu\n\"%1\""
34351 "%1 at Line number %2"
34352 "%1 at offset %2"
34356 "Brak pliku czcionki \"%1\""
34357 "Plik czcionki \"%1\" jest uszkodzony"
)texts";

constexpr UINT kFirstFileMessage = 34291;   // causes 1-14
constexpr UINT kFirstArchiveMessage = 34332;  // causes 1-7
constexpr UINT kMemoryMessage = 34339;

bool Given(const char* text) { return text && *text; }

// The message of id with count inserts (0: the bare message, shown with the
// id as its help context).
int Show(UINT id, UINT style, const char* insert1, const char* insert2, int count) {
  const CString message = LoadVelderString(id);
  if (count == 0) return ShowMessageBox({id, message, style, id, {}});
  const char* inserts[] = {insert1, insert2};
  return ShowMessageBox({id, FormatInserts(message.str(), inserts, count), style, 0, {}});
}

}  // namespace

CStringTable& VelderStrings() {
  static CStringTable* table = [] {
    auto* t = new CStringTable;
    (void)t->AddResource(kStrings);
    return t;
  }();
  return *table;
}

CString LoadVelderString(UINT id) {
  CString text;
  if (VelderStrings().Lookup(id, text)) return text;
  return LoadResString(id);
}

int InfoMessage(UINT id, const char* insert1, const char* insert2) {
  return Show(id, MB_ICONINFORMATION, insert1, insert2, !insert1 ? 0 : insert2 ? 2 : 1);
}

int ErrorMessage(UINT id, const char* insert1, const char* insert2) {
  return Show(id, MB_ICONERROR, insert1, insert2, !Given(insert1) ? 0 : Given(insert2) ? 2 : 1);
}

int WarningMessage(UINT id, const char* insert) {
  return Show(id, MB_ICONWARNING, insert, nullptr, Given(insert) ? 1 : 0);
}

int QuestionMessage(UINT id, UINT style) { return Show(id, MB_ICONQUESTION | style, nullptr, nullptr, 0); }

int QuestionMessage1(UINT id, const char* insert1, UINT style) {
  return Show(id, MB_ICONQUESTION | style, insert1, nullptr, 1);
}

int QuestionMessage2(UINT id, const char* insert1, const char* insert2, UINT style) {
  return Show(id, MB_ICONQUESTION | style, insert1, insert2, 2);
}

void ErrorMessageText(const char* text) { AfxMessageBox(text ? text : "Unknown error", MB_ICONERROR); }

UINT FileExceptionMessage(int cause, const char* fileName, BOOL show) {
  if (cause < 1 || cause > 14) return 0;
  const UINT id = kFirstFileMessage + static_cast<UINT>(cause - 1);
  if (show) ErrorMessage(id, cause == 1 ? nullptr : fileName);
  return id;
}

UINT ArchiveExceptionMessage(int cause, const char* fileName, BOOL show) {
  if (cause < 1 || cause > 7) return 0;
  const UINT id = kFirstArchiveMessage + static_cast<UINT>(cause - 1);
  if (show) ErrorMessage(id, fileName);
  return id;
}

UINT MemoryExceptionMessage(const char* fileName, BOOL show) {
  if (show) ErrorMessage(kMemoryMessage, fileName);
  return kMemoryMessage;
}

}  // namespace velder
