// Names made to fit a fixed width and stay unique, for the exporters that
// write names into fields of fixed size (DXF tables, script identifiers,
// legacy CAM data). A CConvertName in scope sets the width and owns the
// list of remembered names; one converter is in use at a time.
#pragma once

class CConvertName {
 public:
  explicit CConvertName(int width);
  // Width back to 0; the remembered names are forgotten.
  ~CConvertName();
  CConvertName(const CConvertName&) = delete;
  CConvertName& operator=(const CConvertName&) = delete;
};

namespace velder {

// The text trimmed ("UNNAMED" when empty), upper case with fixedUpper, cut
// to the width and reduced to ASCII letters, digits and '_'; a name that
// was cut or is taken gets a two-digit number (01-98) in its last two
// places. With fixedUpper the name is padded with blanks to the width;
// with startWithLetter a name that does not begin with a letter gets the
// prefix "A_" (cut to the width). With remember the result joins the
// taken names. The result stays valid until the next call.
const char* ConvertName(const char* text, bool fixedUpper, bool remember, bool startWithLetter);

}  // namespace velder
