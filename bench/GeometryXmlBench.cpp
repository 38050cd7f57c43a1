// Reading and writing a geometry exchange file of 100 000 spans (100
// contours of 1 000 lines and arcs each), beside plain pugixml reading and
// writing the identical file: the peer parses the file in one buffer with
// its fastest options that still give the attributes, and converts every
// coordinate, the same work minus the geometry objects. The exchange reader
// streams the file; the "tree" case reads it as the document tree it used to
// build, element by element, for comparison on the same machine. The read
// cases report their peak resident memory against the file's size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BenchMemory.h"
#include "core/MessageService.h"
#include "model/ClXmlExchange.h"
#include "quadrel/Quadrel.h"
#include "toolpath/Geometry.h"
#include "toolpath/GeometryFileXml.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/GeometryXml.h"

namespace {

constexpr int kContours = 100;
constexpr int kSpansEach = 1000;

struct Geometries {
  CXmlGeometryList list;
  Geometries() {
    for (int c = 0; c < kContours; ++c) {
      auto* g = new CGeometry;
      g->m_strName = ("Contour " + std::to_string(c)).c_str();
      const double y = c * 12.5;
      double x = 0.0;
      for (int i = 0; i < kSpansEach; ++i) {
        const double next = x + 1.0 + (i % 7) * 0.137;
        if (i % 2)
          g->AddTail(new C3dLine(C3dPoint(x, y, 0), C3dPoint(next, y + 0.25, 0)));
        else
          g->AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(x, y, 0), C3dPoint((x + next) / 2, y, 0),
                                C3dPoint(next, y, 0)));
        x = next;
      }
      list.AddTail(g);
    }
  }
  ~Geometries() {
    while (!list.IsEmpty()) delete list.RemoveHead();
  }
};

const std::string& GeometryFile() {
  static const std::string path = [] {
    std::string p = "/tmp/tessaly_bench_geometry.xml";
    {
      Geometries g;
      WriteGeometryListXml(p.c_str(), 0, g.list, "Benchmark");
    }
    // Making the file freed its geometry; hand that memory back, or a read
    // would reuse it without raising the peak it reports.
    malloc_trim(0);
    return p;
  }();
  return path;
}

long long FileSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<long long>(size);
}

void ReportMemory(benchmark::State& state, double start, const std::string& path) {
  const double fileMb = static_cast<double>(FileSize(path)) / (1024.0 * 1024.0);
  state.counters["file_MB"] = fileMb;
  state.counters["peak_over_file"] = (benchmemory::PeakMegabytes() - start) / fileMb;
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

// The same file through pugixml, every coordinate converted into a plain
// array of span values.
struct PlainSpan {
  double v[9];
  int dir;
};

std::vector<std::vector<PlainSpan>> ReadPlain(const std::string& path) {
  static const char* const kNames[] = {"XS", "YS", "ZS", "XC", "YC", "ZC", "XE", "YE", "ZE"};
  pugi::xml_document doc;
  doc.load_file(path.c_str(), pugi::parse_minimal | pugi::parse_escapes);
  std::vector<std::vector<PlainSpan>> contours;
  for (pugi::xml_node contour : doc.document_element().child("Geometry").children()) {
    std::vector<PlainSpan>& out = contours.emplace_back();
    for (pugi::xml_node span : contour.children()) {
      PlainSpan s{};
      for (int i = 0; i < 9; ++i) s.v[i] = span.attribute(kNames[i]).as_double();
      s.dir = span.attribute("DIR").as_string()[0] == 'a' ? 2 : 1;
      out.push_back(s);
    }
  }
  return contours;
}

void BM_GeometryXmlRead_Pugixml(benchmark::State& state) {
  const std::string& path = GeometryFile();
  malloc_trim(0);  // what an earlier run of the case freed must not be reused unseen
  const double start = benchmemory::ResetPeak();
  long long spans = 0;
  for (auto _ : state) {
    const std::vector<std::vector<PlainSpan>> contours = ReadPlain(path);
    spans = 0;
    for (const auto& c : contours) spans += static_cast<long long>(c.size());
  }
  state.counters["spans"] = static_cast<double>(spans);
  ReportMemory(state, start, path);
}
BENCHMARK(BM_GeometryXmlRead_Pugixml)->Unit(benchmark::kMillisecond);

// True when every span of the geometries has exactly the coordinates
// pugixml reads for it (untimed: run after the case's figures are taken).
bool AgreesWithPlain(const CGeometryXmlReader& reader, const std::vector<std::vector<PlainSpan>>& plain) {
  if (static_cast<size_t>(reader.m_Geometries.GetCount()) != plain.size()) return false;
  size_t c = 0;
  for (const CGeometry* g : reader.m_Geometries) {
    const std::vector<PlainSpan>& spans = plain[c++];
    if (static_cast<size_t>(g->GetCount()) != spans.size()) return false;
    size_t i = 0;
    for (const C3dBase* span : g->m_Spans) {
      const PlainSpan& p = spans[i++];
      const C3dPoint a = span->GetStartPoint(), b = span->GetEndPoint();
      if (a.x != p.v[0] || a.y != p.v[1] || a.z != p.v[2] || b.x != p.v[6] || b.y != p.v[7] || b.z != p.v[8])
        return false;
      if (span->Identify() == quadrel::kSpanArc) {
        const auto* arc = static_cast<const C3dArc*>(span);
        if (arc->centre.x != p.v[3] || arc->centre.y != p.v[4] || (arc->dir == quadrel::kArcCCW) != (p.dir == 2))
          return false;
      }
    }
  }
  return true;
}

// The file through the exchange reader into geometries of spans.
void BM_GeometryXmlRead_Tessaly(benchmark::State& state) {
  const std::string& path = GeometryFile();
  RegisterGeometryClasses();
  CHeadlessMessageService quiet;
  CScopedMessageService scoped(quiet);
  malloc_trim(0);  // what an earlier run of the case freed must not be reused unseen
  const double start = benchmemory::ResetPeak();
  long long spans = 0;
  for (auto _ : state) {
    CXmlExchange exchange;
    CGeometryXmlReader reader(exchange);
    reader.ReadGeometryFileXml(path.c_str(), nullptr, FALSE);
    spans = 0;
    for (const CGeometry* g : reader.m_Geometries) spans += g->GetCount();
  }
  state.counters["spans"] = static_cast<double>(spans);
  ReportMemory(state, start, path);
  CXmlExchange exchange;
  CGeometryXmlReader reader(exchange);
  reader.ReadGeometryFileXml(path.c_str(), nullptr, FALSE);
  state.counters["agrees_with_pugixml"] = AgreesWithPlain(reader, ReadPlain(path)) ? 1 : 0;
}
BENCHMARK(BM_GeometryXmlRead_Tessaly)->Unit(benchmark::kMillisecond);

// The same file as a document tree, its geometry element's children read
// one by one.
void BM_GeometryXmlRead_TessalyTree(benchmark::State& state) {
  const std::string& path = GeometryFile();
  RegisterGeometryClasses();
  malloc_trim(0);
  const double start = benchmemory::ResetPeak();
  long long spans = 0;
  for (auto _ : state) {
    CXmlExchange exchange;
    CGeometryXmlReader reader(exchange);
    XML* doc = XMLio::MakeNewXML(path.c_str());
    std::vector<XMLElement*> found, children;
    XMLio::GetGeometryCountChildren(doc, XMLio::GetRootElement(doc), "Geometry", found);
    if (!found.empty()) XMLio::GetGeometryCountChildren(doc, found.front(), nullptr, children);
    CAffine origin(0.0, 0.0);
    for (XMLElement* child : children) reader.ReadGeometryXml(doc, child, TRUE, origin);
    XMLio::DeleteXML(doc);
    spans = 0;
    for (const CGeometry* g : reader.m_Geometries) spans += g->GetCount();
  }
  state.counters["spans"] = static_cast<double>(spans);
  ReportMemory(state, start, path);
}
BENCHMARK(BM_GeometryXmlRead_TessalyTree)->Unit(benchmark::kMillisecond);

// Writing the file from the geometries.
void BM_GeometryXmlWrite_Tessaly(benchmark::State& state) {
  Geometries g;
  const std::string path = "/tmp/tessaly_bench_geometry_write.xml";
  for (auto _ : state) WriteGeometryListXml(path.c_str(), 0, g.list, "Benchmark");
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}
BENCHMARK(BM_GeometryXmlWrite_Tessaly)->Unit(benchmark::kMillisecond);

// The same elements and attributes through pugixml, saved unindented.
void BM_GeometryXmlWrite_Pugixml(benchmark::State& state) {
  Geometries g;
  const std::string path = "/tmp/tessaly_bench_geometry_write_pugi.xml";
  for (auto _ : state) {
    pugi::xml_document doc;
    pugi::xml_node geometry = doc.append_child("Tessaly").append_child("Geometry");
    for (const CGeometry* contour : g.list) {
      pugi::xml_node el = geometry.append_child("Contour");
      el.append_attribute("NAME") = contour->m_strName.GetString();
      for (const C3dBase* span : contour->m_Spans) {
        const bool arc = span->Identify() == quadrel::kSpanArc;
        pugi::xml_node s = el.append_child(arc ? "Arc" : "Line");
        const C3dPoint a = span->GetStartPoint(), b = span->GetEndPoint();
        s.append_attribute("XS") = static_cast<float>(a.x);
        s.append_attribute("YS") = static_cast<float>(a.y);
        s.append_attribute("ZS") = static_cast<float>(a.z);
        if (arc) {
          const C3dPoint& c = static_cast<const C3dArc*>(span)->centre;
          s.append_attribute("XC") = static_cast<float>(c.x);
          s.append_attribute("YC") = static_cast<float>(c.y);
          s.append_attribute("ZC") = static_cast<float>(c.z);
        }
        s.append_attribute("XE") = static_cast<float>(b.x);
        s.append_attribute("YE") = static_cast<float>(b.y);
        s.append_attribute("ZE") = static_cast<float>(b.z);
        if (arc) s.append_attribute("DIR") = "aclw";
      }
    }
    doc.save_file(path.c_str(), "", pugi::format_raw);
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}
BENCHMARK(BM_GeometryXmlWrite_Pugixml)->Unit(benchmark::kMillisecond);

}  // namespace
