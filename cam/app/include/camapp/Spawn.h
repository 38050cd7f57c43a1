// Starting the suite's other programs and outside programs: CSpawn builds
// the argument list one argument at a time and starts the program with it
// as a vector (never through a shell, so every argument reaches the
// program byte for byte). CSpawnData is the parameter block the CAM
// program hands the CAD program for a drawing import, as an archive file.
// CNotePad starts a text editor on a file.
#pragma once

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Process.h"
#include "core/Types.h"

class CArchive;

class CSpawn {
 public:
  // Appends one argument; a null pointer is ignored, an empty text is an
  // empty argument.
  void AddArgument(const char* text);
  const process::ArgList& GetArguments() const { return m_args; }
  // The arguments as one command line, each quoted.
  CString GetArgumentLine() const;

  // Starts the program (a path, or a name such as "Velder.exe" or
  // "Notepad" that the program table resolves) with the arguments, and
  // waits for it to end when asked. TRUE when the program was started,
  // whatever it then did. A failed start shows the system's text; a waited
  // program ended by a signal shows 33753, a failed wait 33755. The show
  // command only tells hidden (0) from shown; the programs started here
  // open their own windows.
  BOOL Run(int showCommand, const char* program, BOOL wait);

 private:
  process::ArgList m_args;
};

class CSpawnData : public CObject {
  DECLARE_SERIAL(CSpawnData)
 public:
  CSpawnData() = default;

  void Serialize(CArchive& ar) override;
  // Loads the object from the file or stores it there (through a temporary
  // file). A file that cannot be opened, or a damaged one, is reported with
  // the archive or file message and gives FALSE; a failed load leaves the
  // object as it was.
  BOOL ReadWrite(BOOL load, const char* path);

  int m_bTurningPlane = 0;      // the CAM document is a lathe job
  int m_bExpandPolylines = 0;   // the polyline choice of this import
  int m_bExpandBlocks = 0;      // the expand-blocks choice of this import
  int m_bInchInput = 0;         // the drawing is in inches
  int m_nPrevPolylines = 0;     // the stored polyline format before the import
  int m_nPrevExpandBlocks = 0;  // the stored expand-blocks switch before
  int m_bLayerFilter = 0;       // take only the layer m_strLayer
  int m_bOption16 = 0;          // option 16 of the geometry preparation
  int m_nReserved = 0;
  int m_nUnits = 0;             // the units choice of the import
  int m_nImportKind = 0;        // 0 to 3
  double m_dGapTolerance = 0.001;
  CString m_strLayer;
  CString m_strDataFile;    // this archive file
  CString m_strDocument;    // the requesting CAM document
  CString m_strExportFile;  // where the CAD program writes the geometry
  // Working values of the import command, not archived.
  int m_nWork1 = 0;
  int m_nWork2 = 0;

 private:
  void CopyArchived(const CSpawnData& other);
};

class CNotePad {
 public:
  // Opens the file in the preferred editor when asked for and installed,
  // else in the text editor that stands for Notepad; "Cannot find Notepad"
  // when there is none. FALSE when nothing was started.
  BOOL Edit(const char* file, BOOL preferNotepadPlus, BOOL wait);

  CString m_strText;
};
