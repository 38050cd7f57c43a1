// A stand-in for the CAD program in the drawing-import tests. Called as
//   Velder.exe DRAWING /Data REQUEST /Export ARCHIVE
// (or with the drawing alone, when it only logs its arguments)
// it reads the request, writes what it saw to "DRAWING.log" (its arguments,
// whether the request file was there, and the request's fields), and
// answers from the drawing, a text file of one line:
//   none                   no archive is written
//   damaged                a few bytes that are no archive
//   NAME X1 Y1 X2 Y2 [K]   a geometry of that name and kind (a contour when
//                          K is missing): one line span
// The archive is in the units the request asks for.
#include <fstream>
#include <sstream>
#include <string>

#include "camapp/OmbrixDoc.h"
#include "camapp/Spawn.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/CTime.h"
#include "quadrel/C3dLine.h"
#include "toolpath/GeoHeader.h"
#include "toolpath/Geometry.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string drawing = argv[1];
  std::ofstream log(drawing + ".log");
  for (int i = 1; i < argc; ++i) log << argv[i] << "\n";
  // Opened by itself, the drawing is only shown.
  if (argc != 6) return 0;
  const std::string request = argv[3];
  const std::string archive = argv[5];
  RegisterProgramFileClasses();

  CSpawnData data;
  const bool read = std::ifstream(request).good() && data.ReadWrite(TRUE, request.c_str());
  log << "request " << (read ? "read" : "missing") << "\n";
  log << "kind " << data.m_nImportKind << " polylines " << data.m_bExpandPolylines << " blocks "
      << data.m_bExpandBlocks << " option16 " << data.m_bOption16 << " layer " << data.m_bLayerFilter << " '"
      << data.m_strLayer.GetString() << "' units " << data.m_nUnits << " turning " << data.m_bTurningPlane
      << " previous " << data.m_nPrevPolylines << " " << data.m_nPrevExpandBlocks << "\n";
  log << "data " << data.m_strDataFile.GetString() << "\n";
  log << "export " << data.m_strExportFile.GetString() << "\n";
  log << "document " << data.m_strDocument.GetString() << "\n";
  log.close();

  std::ifstream in(drawing);
  std::string line;
  std::getline(in, line);
  if (line == "none") return 0;
  if (line == "damaged") {
    std::ofstream(archive, std::ios::binary) << "not an archive";
    return 0;
  }
  std::istringstream words(line);
  std::string name;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int kind = CGeometry::kContour;
  words >> name >> x1 >> y1 >> x2 >> y2 >> kind;
  CGeoHeader header;
  header.m_tSaved = CTime::GetCurrentTime();
  header.m_nUnits = data.m_nUnits;
  auto* contour = new CGeometry;
  contour->m_nType = kind;
  contour->m_strName = name.c_str();
  contour->AddTail(new C3dLine(C3dPoint(x1, y1, 0), C3dPoint(x2, y2, 0)));
  header.AddGeometry(contour);
  CFile file(archive.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  header.Serialize(ar);
  ar.Close();
  return 0;
}
