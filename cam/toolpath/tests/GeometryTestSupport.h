// Shared helpers of the machining geometry tests: building geometries from
// point lists, archiving objects to bytes and back, and reading what a text
// export wrote.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/TempFile.h"
#include "quadrel/Quadrel.h"
#include "toolpath/Geometry.h"

namespace geomtest {

inline constexpr double kPi = 3.14159265358979323846;

// A geometry of lines through the points in order.
inline void AddPolyline(CGeometry& g, std::initializer_list<C3dPoint> points) {
  const C3dPoint* prev = nullptr;
  for (const C3dPoint& p : points) {
    if (prev) g.AddTail(new C3dLine(*prev, p));
    prev = &p;
  }
}

inline std::vector<C3dPoint> Turned(std::vector<C3dPoint> points, double angle) {
  for (C3dPoint& p : points) p.Rotate(angle, C3dPoint(0, 0, 0));
  return points;
}

inline void AddPolyline(CGeometry& g, const std::vector<C3dPoint>& points) {
  for (size_t i = 1; i < points.size(); ++i) g.AddTail(new C3dLine(points[i - 1], points[i]));
}

// The bytes an object's own record makes.
template <class T>
std::vector<BYTE> Store(T& object) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
  }
  return file.Detach();
}

template <class T>
void Load(T& object, std::vector<BYTE> bytes) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  object.Serialize(ar);
  ar.Close();
}

// Runs a writer on a text file and gives back what it wrote.
template <class Writer>
CString WrittenText(Writer&& write) {
  CTempFile temp("geomtest", ".txt");
  {
    CStdioFile file(temp.GetPath(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    write(file);
    file.Close();
  }
  CStdioFile in(temp.GetPath(), CFile::modeRead | CFile::typeBinary);
  CString all, line;
  while (in.ReadString(line)) {
    all += line;
    all += "\n";
  }
  return all;
}

}  // namespace geomtest
