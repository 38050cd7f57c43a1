#include "core/UserLanguage.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

constexpr WORD kEnglish = 0x0409;

// Locale language codes and their language identifiers.
struct LocaleLanguage {
  const char* code;
  WORD langId;
};
constexpr LocaleLanguage kLocaleLanguages[] = {
    {"af", 0x0436}, {"ar", 0x0401}, {"be", 0x0423}, {"bg", 0x0402}, {"ca", 0x0403}, {"cs", 0x0405},
    {"da", 0x0406}, {"de", 0x0407}, {"el", 0x0408}, {"en", 0x0409}, {"es", 0x040a}, {"et", 0x0425},
    {"eu", 0x042d}, {"fa", 0x0429}, {"fi", 0x040b}, {"fo", 0x0438}, {"fr", 0x040c}, {"he", 0x040d},
    {"hr", 0x041a}, {"hu", 0x040e}, {"id", 0x0421}, {"is", 0x040f}, {"it", 0x0410}, {"ja", 0x0411},
    {"ko", 0x0412}, {"lt", 0x0427}, {"lv", 0x0426}, {"nb", 0x0414}, {"nl", 0x0413}, {"nn", 0x0414},
    {"no", 0x0414}, {"pl", 0x0415}, {"pt", 0x0816}, {"ro", 0x0418}, {"ru", 0x0419}, {"sk", 0x041b},
    {"sl", 0x0424}, {"sq", 0x041c}, {"sr", 0x081a}, {"sv", 0x041d}, {"th", 0x041e}, {"tr", 0x041f},
    {"uk", 0x0422}, {"vi", 0x042a}, {"zh", 0x0404},
};

}  // namespace

WORD GetUserDefaultLangID() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string_view locale(value);
    const std::string_view code = locale.substr(0, std::min(locale.find_first_of("_.@"), locale.size()));
    for (const LocaleLanguage& l : kLocaleLanguages)
      if (code == l.code) return l.langId;
    return kEnglish;
  }
  return kEnglish;
}
