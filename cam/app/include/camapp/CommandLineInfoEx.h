// The CAM program's command line: the framework's switches and file name
// plus the program's own options, with which the CAD program and the other
// programs of the suite hand it a drawing, a script or a contour to offset.
// Every option test is made for every flag, in a fixed order, and every one
// that matches acts; so of "OffsetPath=" and "ExportPath=" (one shared path
// field) the later decides the mode.
#pragma once

#include "core/CommandLineInfo.h"

class CCommandLineInfoEx : public CCommandLineInfo {
 public:
  // What the start-up does (m_nMode).
  enum Mode {
    kModeNone = 0,      // open the named program or make a new one
    kModeLink = 1,      // read the CAD program's geometry transfer file
    kModeDxf = 2,       // import a DXF drawing
    kModeScript = 3,    // run a VBScript macro
    kModeVorn3D = 4,    // import a Vorn3D file
    kModeOffset = 5,    // the batch contour offset, then the process ends
    kModeExportXml = 6  // export the geometry to an XML file once the window is up
  };

  // The scripts folder that "vbs=" also looks in; by default the program's.
  CCommandLineInfoEx();
  explicit CCommandLineInfoEx(const char* scriptsFolder);

  void ParseParam(const char* param, BOOL flag, BOOL last) override;
  // Called after every parameter; acts for the last one only.
  virtual void FinishParsing(BOOL last);

  int m_nMode = kModeNone;
  BOOL m_bTemplate = FALSE;
  BOOL m_bRegister = FALSE;
  BOOL m_bShowStartDialog = TRUE;
  int m_nMachine = 0;         // 1 mill, 2 turn, 3 wire EDM
  int m_nUnits = -1;          // 0 millimetres, 1 inches, -1 not given
  int m_nOffsetOptions = -1;  // -1 not given
  double m_dOffset = 0.0;
  CString m_strLink;
  CString m_strTemplate;
  CString m_strDxf;
  CString m_strLayer;
  CString m_strScript;
  CString m_strVorn3D;
  CString m_strOffsetPath;  // "OffsetPath=" and "ExportPath=" alike

 private:
  // Returns true when the plain parameter became the file name.
  bool ParseOption(const CString& text);
  bool ParsePlain(const CString& text);
  CString m_strScriptsFolder;
};
