// zovor::CScriptio: the gear as a VBScript macro for the CAD program. Run
// there, the macro draws the construction items element by element and the
// teeth either element by element or as one contour built in a
// "Velder.SpanData" object. Numbers are millimetres written "%10.6f";
// every line ends with CR LF.
//
// The macro is written to a temporary file renamed over the target, so a
// failed export leaves the old file and no partial one.
#pragma once

#include "core/CString.h"
#include "quadrel/C3dPoint.h"

class CStdioFile;

namespace zovor {

class CGearsDoc;

class CScriptio {
 public:
  CString m_Name = "Involute Gear";
  CString m_Path;
  CString m_Language = "VBScript";

  // The whole macro; elementByElement 0 builds the teeth as one contour.
  // True when written; false after a file error, which is reported.
  bool Write(CGearsDoc& document, const char* path, int elementByElement);

  // Sets the build-one-contour flag; returns the one before.
  int SetUseSpanData(int flag);
  void WriteLine(const char* text);
  void WriteSegment(const C3dPoint& start, const C3dPoint& end);
  void WriteArc(const C3dPoint& first, const C3dPoint& second, const C3dPoint& third, int direction);
  void WriteCircle(const C3dPoint& centre, double diameter);

 private:
  void WriteBody();
  void WriteGear();
  void WriteRack();

  CGearsDoc* m_pDocument = nullptr;
  int m_UseSpanData = 0;
  int m_AtStart = 1;
  CStdioFile* m_pFile = nullptr;
};

}  // namespace zovor
