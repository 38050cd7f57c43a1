// zovor::CDXFio: the gear program's DXF export -- a fixed layout over the
// drawing's DXF codec: one layer "INVOLUTE", the document's two line types,
// the construction circles (or a rack's height lines), the centre cross
// and the teeth. A complete drawing has the header, the tables and the
// entities; a block export holds only the line types and one BLOCK named
// after the file. Reals are written with 6 decimals, zero as 0.000000E+00;
// inch documents are written in inches.
//
// The file is written to a temporary file renamed over the target, so a
// failed export leaves the old file as it was.
#pragma once

#include "core/CString.h"

namespace zovor {

class CGearsDoc;

class CDXFio {
 public:
  static constexpr double kInchScale = 0.03937007874015748;

  // Remembers the document and the path; the block name is the file name
  // without its folder and extension.
  void Open(CGearsDoc* document, const char* path);
  // Writes the whole file: true when written; a file error is reported
  // through the shell and leaves the old file.
  bool WriteFile(bool fullDrawing);

  // The date and time of the header comment; the clock when empty.
  CString m_DateText;

 private:
  CGearsDoc* m_pDocument = nullptr;
  CString m_Path;
  CString m_Title;
};

}  // namespace zovor
