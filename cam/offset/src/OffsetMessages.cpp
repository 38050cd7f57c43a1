/*
 * Hands the engine's message texts to the application's string table as one block, in which each
 * entry is a number followed by its quoted text. The texts are not in the table until
 * RegisterOffsetMessages has run. Placeholders such as %1 stay in the text for the code that shows
 * it to fill in. The block is a raw string literal, so \n and \" reach AddResource as backslash
 * pairs and not as a line break or a bare quote.
 */
#include "core/StringTable.h"
#include "offset/OffsetEngine.h"

namespace {

// The engine's texts as the program has always shown them (the spelling of
// 33516 and 33518 included).
constexpr const char kResource[] = R"msg(33509 "There is not enough memory available to complete the task"
33512 "The tool is too big for the task."
33513 "The outer boundary is not a closed shape."
33514 "Island number %1 is not a closed shape"
33515 "The tool is too big to fit inside the outer boundary"
33516 "The outer bondary is not big enough to enclose one of the islands"
33517 "The Outer boundary overlaps one of the Islands, or is too small"
33518 "The direction of the Outer bondary cannot be determined"
33519 "The direction of Island number %1 cannot be determined"
33521 "The Z axis profile must NOT be a closed shape"
33523 "Multiple Z axis profiles are illegal"
33524 "The direction of the Z axis profile cannot be determined"
33526 "Start span number is invalid\n(Less than 1 or greater than the number of spans in the contour)"
33527 "End span number is invalid\n(Less than 1 or greater than the number of spans in the contour)"
33626 "The profile must not curl back at the start or end."
33627 "The Profile appears to be a vertical line, it is not possible to determine which side of it to place the tool."
33628 "The Profile appears to be a horizontal line\nIt is redundant."
33629 "The Z profile starts and finishes at the same X value.\nIt is not possible to determine which side to place the tool."
33782 "Wybrany kontur nie reprezentuje okręgu, FrezowanieGwintu nie może zlokalizować punktu środkowego"
34014 "Offsetting ..."
34015 "Verifying offsets (Pass 1 of 2) ..."
34016 "Verifying offsets (Pass 2 of 2) ..."
34455 "Kontur \"%1\" zawiera błędy, które zostały skorygowane\nMaksymalna przerwa/błąd nakładania się to \"%2\"\nJeśli to możliwe należy użyć CAD Tessaly w celu skorygowania tych błędów u źródła\n\nCzy chcesz kontynuować?"
)msg";

}  // namespace

void RegisterOffsetMessages() {
  // A local static is initialised once, on the first call, so calling this again does not add the
  // block twice, whatever the first call returned.
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(kResource));
  (void)registered;
}
