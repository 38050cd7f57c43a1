// Fixtures of the symbol tests: a probe entity that records where a drawing
// puts its point, DXF groups written into memory, and archives in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cadentities/CadEntityClasses.h"
#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "cadmodel/ConvertName.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderData.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/MessageService.h"
#include "display/C3dView.h"
#include "toolpath/Affine.h"

namespace symtest {

// A line-type entity that draws nothing but records its point through the
// transform it is drawn with.
class Probe : public CVelderData {
 public:
  // The vector belongs to the caller and must outlive the probe's drawing; with null nothing is
  // recorded. A probe starts on no layer and with colour -1.
  Probe(C3dPoint point, std::vector<C3dPoint>* drawn)
      : CVelderData(nullptr, nullptr, -1, velder::kStateLive), m_point(point), m_drawn(drawn) {}
  // The type is a line's although the class is not derived from CVelderLine, so a probe suits code
  // that does not cast by type.
  int Identify() const override { return velder::kTypeLine; }
  C3dRect GetExtent() const override { return C3dRect(m_point, m_point); }
  void SetAttributes(double, CLineType*, CVelderLayer* layer, int colour) override {
    SetLayer(layer);
    SetColour(colour);
  }
  void Draw(C3dView*, const CAffine* transform, int, int, int) const override {
    // A copy is transformed, since TransformPoint changes its argument and each drawing must start
    // from the same point.
    C3dPoint p = m_point;
    if (transform) transform->TransformPoint(p);
    if (m_drawn) m_drawn->push_back(p);
  }
  C3dRect BoxSpan() const override { return GetExtent(); }
  // The copy records into the same vector but does not take over the layer or colour.
  CVelderData* CreateCopy() const override { return new Probe(m_point, m_drawn); }
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override {
    width = 0.0;
    lineType = nullptr;
    layer = GetLayer();
    colour = GetColour();
  }
  double GetWidth() const override { return 0.0; }
  int NearPoint(double&, const C3dPoint&, C3dPoint&) const override { return 0; }
  int PointNear(const C3dPoint&, double*) const override { return 0; }
  int SelectByDistance(const C3dPoint&, double) override { return 0; }
  C3dPoint GetEndPoint() const override { return m_point; }
  C3dPoint GetStartPoint() const override { return m_point; }
  int SelectByFence(CClipPolygon*, int) override { return 0; }
  int SelectByWindow(C3dRect*, int) override { return 0; }
  void Stretch(const C3dPoint&, int) override {}
  // Moving a probe has no effect; a placement shows only in the transform handed to Draw.
  void Transform(const CAffine*) override {}
  void SetZLevel(double) override {}
  void ExportAscii(CStdioFile&, int) const override {}
  void ExportXML(XML*, XMLElement*, const C3dPoint&, int) const override {}

 private:
  C3dPoint m_point;
  std::vector<C3dPoint>* m_drawn;
};

struct Group {
  int code;
  std::string value;
  double Number() const { return std::strtod(value.c_str(), nullptr); }
};

// An ASCII DXF writer into memory.
struct DxfCapture {
  CConvertName names{31};  // as the file writer sets it
  // Attached to io with TRUE and not deleted here; the pointer is kept for reading the bytes back.
  CMemFile* file = new CMemFile;
  CDXFio io;
  DxfCapture() {
    io.SetTarget(CDXFio::modeExport, nullptr, "out.dxf");
    io.AttachFile(file, TRUE);
  }
  std::string Text() {
    // Text still in the writer's buffer would otherwise be absent from the length and the result.
    io.Flush();
    const auto n = static_cast<size_t>(file->GetLength());
    std::string s(n, '\0');
    file->SeekToBegin();
    file->Read(s.data(), static_cast<UINT>(n));
    return s;
  }
  std::vector<Group> Groups() {
    std::istringstream in(Text());
    std::vector<Group> out;
    std::string code, value;
    // DXF text alternates a line for the code and a line for the value; a last code without a
    // value is dropped. A carriage return is cut from the value, while atoi stops in front of the
    // one after the code.
    while (std::getline(in, code) && std::getline(in, value)) {
      if (!value.empty() && value.back() == '\r') value.pop_back();
      out.push_back({std::atoi(code.c_str()), value});
    }
    return out;
  }
};

inline std::vector<BYTE> Store(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  write(ar);
  // Close empties the archive's buffer into the file, so it has to come before Detach takes the
  // bytes.
  ar.Close();
  return file.Detach();
}

// The bytes come by value, so a caller can load the same ones again. What read throws passes
// through to the caller, which the tests of damaged records rely on.
inline void Load(std::vector<BYTE> bytes, const std::function<void(CArchive&)>& read) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  read(ar);
}

// What a listing writer puts into a file.
inline std::string Listing(const std::function<void(CStdioFile&)>& write) {
  const std::string path = testing::TempDir() + "cad_entities_listing.txt";
  {
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    write(file);
    file.Close();
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SymbolTest : public testing::Test {
 protected:
  void SetUp() override { RegisterCadEntityClasses(); }

  CHeadlessMessageService m_boxes;
  // Declared after m_boxes, which it refers to, and therefore destroyed before it.
  CScopedMessageService m_scope{m_boxes};
  // A visible, printable layer: inserts on no layer are not drawn.
  CVelderLayer m_layer{"Symbole", RGB(0, 0, 0), 1, 0, 0, 0, 1, 1, 0, 0.0f};
  C3dView m_view;
  // Probes hold a pointer to this vector; as a fixture member it outlives the symbols that a test
  // body declares.
  std::vector<C3dPoint> m_drawn;
};

}  // namespace symtest
