#include "core/StringTable.h"
#include "paths/PathEngine.h"

namespace {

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
)msg";

}  // namespace

void RegisterPathMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(kResource));
  (void)registered;
}
