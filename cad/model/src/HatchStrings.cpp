#include "HatchStrings.h"

#include "cadmodel/VelderMessages.h"
#include "core/StringTable.h"

namespace hatchtext {

namespace {

constexpr const char* kStrings = R"texts(; Hatch and area report
33904 "Powierzchnia przekroju \t\t\t%2 %1^2"
33905 "Kierunek osi głównej \t\t%2 stopni"
33906 "Maximum second moment of area \t\t%2 %1^4"
33907 "Minimum second moment of area \t\t%2 %1^4"
33908 "Second moment of area about X axis \t%2 %1^4"
33909 "Second moment of area about Y axis \t%2 %1^4"
33910 "Section modulus about X axis \t\t%2 %1^3"
33911 "Cross product of moments \t\t%2 %1^4"
33912 "Section modulus about Y axis \t\t%2 %1^3"
33913 "Obwód przekroju\t\t\t%2 %1"
33914 "Biegunowy moment bezwładności \t\t%2 %1^4"
33915 "Weight per foot\t\t\t%2 %1"
33916 "Weight per meter\t\t\t%2 %1"
33917 "Współrzędna X środka ciężkości \t\t%2 %1"
33918 "Współrzędna Y środka ciężkości \t\t%2 %1"
34747 "Wykonywanie obliczeń, przebieg 1 z 2"
34748 "Wykonywanie obliczeń, przebieg 2 z 2"
35600 "Cale"
35601 "Kg"
35602 "Lb."
35603 "mm"
)texts";

}  // namespace

CString Text(UINT id) {
  static const bool added = [] {
    (void)velder::VelderStrings().AddResource(kStrings);
    return true;
  }();
  (void)added;
  return velder::LoadVelderString(id);
}

}  // namespace hatchtext
