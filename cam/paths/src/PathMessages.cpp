/*
 * Holds the numbered texts that path operations report, in English and Polish, and hands them to
 * the application's string table as one resource block. Registration takes place on the first call
 * of RegisterPathMessages, so that call has to come before a message is looked up.
 */
#include "core/StringTable.h"
#include "paths/PathEngine.h"

namespace {

// In a raw string the compiler leaves \n as a backslash and an n, and quotes need no escaping. The
// Polish letters lie outside ASCII, so their bytes depend on the compiler's character set
// settings.
constexpr const char kResource[] = R"msg(33558 "The tool is too big to machine the pocket"
33559 "Bieżąca średnica narzędzia wynosi zero, nie można utworzyć ścieżki narzędzia do obróbki kieszeni."
33560 "The Spindle direction is not running, cannot machine the pocket"
33653 "Nie można uruchomić wrzeciona. Proszę ustawić prędkość obrotową wrzeciona"
33710 "The step-over width is zero, the passes cannot be spaced.\nCheck the tool diameter, its corner radius and the step-over."
33717 "The number of slot levels must be at least 1."
33721 "Obecne narzędzie jest zbyt duże, by obrabiać kanałek."
33723 "Średnica narzędzia wynosi zero"
33724 "Wrzeciono jest zatrzymane - nie można obrabiać kanałka."
33725 "The slot radius is not consistent.\nThe start and end points do not lie on the same arc."
33680 "The finished part profile has been reduced to a single line\nIt is not suitable for this operation, consider redefining it"
33682 "The start point is invalid. It is inside or touching the finished part profile.\nThe start point MUST be outside the finished part profile (plus finish allowance)."
33684 "The limits of the turn cycle do not include the Finish Part profile."
33695 "Ombrix cannot clip the profile to the cycle limits.\nThe profile will be ignored."
33729 "The start point is inside the raw material boundary, potential tool crash exists."
33759 "Cykl toczenia rowków (rowek poprzeczny): Profil został zredukowany do zera podczas stosowania technologii narzędzia.\nBieżące narzędzie nie jest odpowiednie dla danego zadania."
33760 "Cykl toczenia rowków (rowek czołowy): Profil został zredukowany do zera przy zastosowaniu technologii narzędzia.\nBieżące narzędzie nie jest odpowiednie dla danego zadania."
33761 "Profile roughing cannot be made: the stock boundary, the depth of cut or an offset of the finished part profile is not usable.\nCheck the profiles, the cycle limits and the depth of cut."
)msg";

}  // namespace

void RegisterPathMessages() {
  // A function-local static is initialised once, even with concurrent callers, so repeated calls
  // do not add the block again. The result is not examined, and a failed attempt is not repeated.
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(kResource));
  (void)registered;
}
