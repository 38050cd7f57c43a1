// Geometry exchange files: the list and document writers read back by the
// file reader within single precision, the add-or-replace question and what
// the document takes, files the reader refuses with the document as it was,
// and tool drawings read onto one geometry.
#include "toolpath/GeometryFileXml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "GeometryTestSupport.h"
#include "core/MessageService.h"
#include "model/ClXmlExchange.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/GeometryXml.h"

using namespace geomtest;

namespace {

// Opens in binary mode so the bytes of the text reach the disk without newline translation, which
// matters for the cases that are cut or damaged at a chosen byte. Opening truncates, so a test can
// reuse one path for several cases. The unnamed stream is destroyed at the end of the statement,
// and that closes the file before a reader opens it.
void WriteAll(const CString& path, const std::string& text) {
  std::ofstream(path.GetString(), std::ios::binary) << text;
}

// Equal within what single precision holds.
void ExpectSingle(double read, double written) {
  // The allowance is absolute up to magnitude 1 and relative above it. For 123456.789 it is about
  // 0.0074, while neighbouring floats there are 0.0078 apart, so rounding to the nearest one errs
  // by at most 0.0039 and passes.
  EXPECT_NEAR(read, written, std::max(1.0, std::fabs(written)) * 6e-8);
}

void ExpectSingle(const C3dPoint& read, const C3dPoint& written) {
  ExpectSingle(read.x, written.x);
  ExpectSingle(read.y, written.y);
  ExpectSingle(read.z, written.z);
}

// Walks both lists in step: the count is asserted first because GetNext on the read list has no
// end check of its own here. A failed ASSERT leaves only this helper, so the calling test goes on
// with its next geometry.
void ExpectSameSpans(const CGeometry& read, const CGeometry& written) {
  ASSERT_EQ(read.GetCount(), written.GetCount());
  POSITION r = read.GetHeadPosition();
  for (const C3dBase* w : written.m_Spans) {
    const C3dBase* s = read.GetNext(r);
    // Must hold before the casts below, since an arc cast is chosen by the written span's type and
    // applied to both spans.
    ASSERT_EQ(s->Identify(), w->Identify());
    ExpectSingle(s->GetStartPoint(), w->GetStartPoint());
    ExpectSingle(s->GetEndPoint(), w->GetEndPoint());
    if (w->Identify() == quadrel::kSpanArc) {
      EXPECT_EQ(static_cast<const C3dArc*>(s)->dir, static_cast<const C3dArc*>(w)->dir);
      ExpectSingle(static_cast<const C3dArc*>(s)->centre, static_cast<const C3dArc*>(w)->centre);
    }
  }
}

// Three geometries with values that single precision does not hold exactly.
struct Sample {
  // The list holds bare pointers and the destructor deletes them, so the sample owns its three
  // geometries. A test that needs them in a second owning list has to clone them.
  CXmlGeometryList list;
  Sample() {
    auto* contour = new CGeometry;
    contour->m_strName = "Obrys 1";
    contour->m_dWorkSurface = 0.1;
    contour->m_dDepth = 2.0 / 3.0;
    contour->AddTail(new C3dLine(C3dPoint(0.1, 0.2, 0), C3dPoint(10.3, 0.2, 0)));
    // Starts where the line ended and has its centre 5 above, so it is a half circle of radius 5.
    // The clockwise sense here and the anticlockwise one in the profile make a lost or swapped
    // direction show.
    contour->AddTail(new C3dArc(quadrel::kArcCW, C3dPoint(10.3, 0.2, 0), C3dPoint(10.3, 5.2, 0),
                                C3dPoint(10.3, 10.2, 0)));
    auto* profile = new CGeometry;
    profile->m_nType = CGeometry::kProfile;
    profile->m_strName = "P";
    profile->AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(-1.0 / 3.0, 0, 0), C3dPoint(0, 0, 0),
                                C3dPoint(1.0 / 3.0, 0, 0)));
    auto* pattern = new CGeometry;
    pattern->m_nType = CGeometry::kPattern;
    pattern->m_strName = "Otwory";
    pattern->AddTail(new C3dPoint(-20.7, 40.9, -1.1));
    // A tiny and a large coordinate in one point try both ends of the tolerance. The large x also
    // dominates the extent of the list, and with it the margin the list writer adds.
    pattern->AddTail(new C3dPoint(1e-3, 123456.789, 0));
    list.AddTail(contour);
    list.AddTail(profile);
    list.AddTail(pattern);
  }
  ~Sample() {
    while (!list.IsEmpty()) delete list.RemoveHead();
  }
};

// A document that records what the reader does to it.
struct FakeDocument : IXmlGeometryDocument {
  // The document owns what is in this list: both the delete call and the destructor free it.
  CXmlGeometryList geometries;
  double scale = 1.0;
  bool inch = false;
  // Calls are counted apart from the values they set, so a call that sets the value already
  // present is still noticed.
  int deleted = 0, ncDeleted = 0, scaleSet = 0, unitsSet = 0, refreshed = 0, reloaded = 0;
  // A fixed box that has nothing to do with the geometries in the list. Finding it in a written
  // file shows that the writer asked the document and did not add up the extents itself.
  C3dRect extent{C3dPoint(-5, -5, 0), C3dPoint(100, 50, 0)};

  const CXmlGeometryList& GetXmlGeometryList() const override { return geometries; }
  C3dRect GetXmlGeometryExtent() const override { return extent; }
  double GetXmlScale() const override { return scale; }
  bool IsXmlInch() const override { return inch; }
  CString GetXmlDrawingName() const override { return "Korpus"; }
  void RefreshXmlViews() override { ++refreshed; }
  void DeleteAllXmlGeometry() override {
    ++deleted;
    while (!geometries.IsEmpty()) delete geometries.RemoveHead();
  }
  void DeleteXmlNcFiles() override { ++ncDeleted; }
  void SetXmlScale(double s) override {
    scale = s;
    ++scaleSet;
  }
  void SetXmlInch(bool on) override {
    inch = on;
    ++unitsSet;
  }
  void ReloadXmlGeometryViews() override { ++reloaded; }
  ~FakeDocument() override {
    while (!geometries.IsEmpty()) delete geometries.RemoveHead();
  }
};

class GeometryFileXmlTest : public ::testing::Test {
 protected:
  // Runs before each test, so both registrations have to bear being repeated within one process.
  void SetUp() override {
    RegisterGeometryClasses();
    RegisterGeometryXmlMessages();
  }
  // The order of these members matters. The scoped service is built from messages and the reader
  // from exchange, so each has to be declared after the object it uses; destruction then runs the
  // other way round.
  CHeadlessMessageService messages;
  CScopedMessageService scoped{messages};
  CTempFolder folder{"geomxml"};
  CXmlExchange exchange;
  CGeometryXmlReader reader{exchange};
};

// Puts the text between the tags unchanged, so a caller can also pass damaged XML. Scale 2.5 and
// inches differ from the fake document's starting values of 1.0 and not inch, which makes it
// visible whether the reader passed them on.
std::string GeometryFile(const std::string& inside) {
  return "<Tessaly><Application APP=\"Velder\"/><Scales SCALE=\"2.5\" UNITS=\"inch\"/>" + inside +
         "</Tessaly>";
}

}  // namespace

TEST_F(GeometryFileXmlTest, ListFileReadsBackWithinSinglePrecision) {
  Sample sample;
  const CString path = folder.Child("list.xml");
  ASSERT_TRUE(WriteGeometryListXml(path.GetString(), 0, sample.list, "Offset result"));
  // With no document and no interaction, the result is found in the reader's own list and in the
  // exchange.
  ASSERT_TRUE(reader.ReadGeometryFileXml(path.GetString(), nullptr, FALSE));
  EXPECT_TRUE(messages.Calls().empty());
  EXPECT_EQ(exchange.m_nUnits, 0);
  ASSERT_EQ(reader.m_Geometries.GetCount(), 3);
  POSITION pos = reader.m_Geometries.GetHeadPosition();
  for (const CGeometry* written : sample.list) {
    const CGeometry* read = reader.m_Geometries.GetNext(pos);
    SCOPED_TRACE(written->m_strName.GetString());
    EXPECT_EQ(read->m_nType, written->m_nType);
    EXPECT_EQ(read->m_strName, written->m_strName);
    ExpectSingle(read->m_dWorkSurface, written->m_dWorkSurface);
    ExpectSingle(read->m_dDepth, written->m_dDepth);
    ExpectSameSpans(*read, *written);
  }

  // The extent of the list, enlarged by a twentieth of its larger side.
  XML* doc = XMLio::MakeNewXML(path.GetString());
  // In a list file the extents stand inside the Ombrix element, whereas the document file has them
  // directly at the top level, where the next test looks them up with a null parent.
  XMLElement* ombrix = XMLio::GetTessalyElement(doc, nullptr, "Ombrix");
  XMLElement* extents = XMLio::GetTessalyElement(doc, ombrix, "Extents");
  ASSERT_NE(extents, nullptr);
  C3dRect box;
  // Invalidated first so that the union below is built from the geometries alone, without a
  // starting box of its own.
  box.Invalidate();
  for (const CGeometry* g : sample.list) box += g->GetExtent();
  // The pattern points at x -20.7 and 123456.789 give a width of about 123477.5, so the margin is
  // about 6173.9 and XS comes to about -6194.6.
  const double margin = std::max(box.Width(), box.Height()) / 20.0;
  const CXmlVariableSet vars(doc, extents);
  double value = 0.0;
  vars.GetDouble("XS", value);
  ExpectSingle(value, box.low.x - margin);
  vars.GetDouble("YE", value);
  ExpectSingle(value, box.high.y + margin);
  EXPECT_EQ(XMLio::GetGeometryChildrenNum(doc, ombrix), 5);
  XMLio::DeleteXML(doc);
}

TEST_F(GeometryFileXmlTest, DocumentFileKeepsItsExtentScaleAndUnits) {
  Sample sample;
  FakeDocument document;
  // Clones are needed because the sample and the document each delete their own list. Sharing the
  // pointers would free every geometry twice.
  for (CGeometry* g : sample.list) document.geometries.AddTail(g->Clone());
  document.scale = 0.5;
  document.inch = true;
  const CString path = folder.Child("doc.xml");
  ASSERT_TRUE(WriteGeometryXml(path.GetString(), 0, document, "Export all geometry"));

  XML* doc = XMLio::MakeNewXML(path.GetString());
  const CXmlVariableSet extents(doc, XMLio::GetTessalyElement(doc, nullptr, "Extents"));
  double xs = 0.0, ye = 0.0, scale = 0.0;
  extents.GetDouble("XS", xs);
  extents.GetDouble("YE", ye);
  // Compared exactly, since -5, 50 and 0.5 survive single precision unchanged. It also shows that
  // no margin is added here: a twentieth of the width 105 would have moved XS to -10.25.
  EXPECT_EQ(xs, -5.0);
  EXPECT_EQ(ye, 50.0);
  // Starts at a value that is neither of the two unit codes used in these tests, so an untouched
  // variable cannot pass for a result.
  int units = -1;
  EXPECT_TRUE(XMLio::GetTessalyScale(doc, scale));
  EXPECT_TRUE(XMLio::GetTessalyUnits(doc, units));
  EXPECT_EQ(scale, 0.5);
  EXPECT_EQ(units, 1);
  CString purpose;
  CXmlVariableSet(doc, XMLio::GetTessalyElement(doc, nullptr, "Application")).GetString("IO", purpose);
  EXPECT_EQ(purpose, "Export all geometry");
  XMLio::DeleteXML(doc);
}

TEST_F(GeometryFileXmlTest, AddOrReplaceAndTheFilesScaleAndUnits) {
  const CString path = folder.Child("in.xml");
  WriteAll(path, GeometryFile(R"(<Geometry><Contour NAME="A"><Line XS="0" YS="0" XE="1" YE="0"/></Contour></Geometry>)"));
  // Yes means add and no means replace. Both answers take over the file's scale and units and
  // reload the views; only no deletes the geometry and the NC files.
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    FakeDocument document;
    document.geometries.AddTail(new CGeometry);
    messages.Clear();
    // Queued ahead of the read because the question is put, and has to be answered, while the
    // reader runs.
    messages.QueueAnswer(answer);
    CXmlExchange job;
    CGeometryXmlReader fileReader(job);
    ASSERT_TRUE(fileReader.ReadGeometryFileXml(path.GetString(), &document, TRUE));
    ASSERT_EQ(messages.Calls().size(), 1u);
    EXPECT_EQ(messages.Calls()[0].id, static_cast<UINT>(IDS_XML_ADD_OR_REPLACE));
    EXPECT_NE(messages.Calls()[0].text.Find("Velder"), -1);
    EXPECT_NE(messages.Calls()[0].text.Find("Korpus"), -1);
    EXPECT_EQ(document.refreshed, 1);
    EXPECT_EQ(document.deleted, answer == IDNO ? 1 : 0);
    EXPECT_EQ(document.ncDeleted, answer == IDNO ? 1 : 0);
    // The reader does not put the new contour into the document: adding leaves the one old
    // geometry and replacing leaves none. The contour stays in the reader's list, where its count
    // is checked below.
    EXPECT_EQ(document.geometries.GetCount(), answer == IDNO ? 0 : 1);
    EXPECT_EQ(document.scale, 2.5);
    EXPECT_TRUE(document.inch);
    EXPECT_EQ(document.reloaded, 1);
    EXPECT_EQ(fileReader.m_Geometries.GetCount(), 1);
  }

  // Not interactive: the document is not touched, nothing asked.
  FakeDocument document;
  document.geometries.AddTail(new CGeometry);
  messages.Clear();
  ASSERT_TRUE(reader.ReadGeometryFileXml(path.GetString(), &document, FALSE));
  EXPECT_TRUE(messages.Calls().empty());
  // None of the counters can go below zero, so a zero sum proves each of them zero.
  EXPECT_EQ(document.scaleSet + document.unitsSet + document.deleted + document.reloaded, 0);
  EXPECT_EQ(reader.m_Geometries.GetCount(), 1);
}

TEST_F(GeometryFileXmlTest, FilesThatBringNothingLeaveTheDocumentAsItWas) {
  // The result and the message are separate matters. Damaged text fails silently, a well-formed
  // file without a usable Geometry element fails with a message, and an empty Geometry element
  // succeeds with one. In each case the document must stay as it was.
  const struct {
    const char* what;
    std::string text;
    BOOL result;
    const char* message;  // "" for none
  } cases[] = {
      {"damaged", GeometryFile("<Geometry><Contour NAME=\"A\"><Line XS=\"0\"/></Geometry>"), FALSE, ""},
      {"not XML", "Contour A", FALSE, ""},
      {"empty", "", FALSE, ""},
      {"no elements", "<?xml version=\"1.0\"?>", FALSE, "The XML file is empty, there is nothing to add to (or replace) the drawing"},
      {"no Geometry", GeometryFile("<Contour NAME=\"A\"/>"), FALSE, "There is no Tessaly <Geometry /> in the XML file"},
      {"nested Geometry", GeometryFile("<Other><Geometry><Contour/></Geometry></Other>"), FALSE,
       "There is no Tessaly <Geometry /> in the XML file"},
      {"no children", GeometryFile("<Geometry/>"), TRUE, "There is no Contours, Profiles or Patterns in the XML file"},
  };
  const CString path = folder.Child("bad.xml");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(path, c.text);
    FakeDocument document;
    document.geometries.AddTail(new CGeometry);
    messages.Clear();
    // The destructive answer is the default on purpose. If the reader asked its question for one
    // of these files, the deletion would show in the counters and in the list.
    messages.SetDefaultAnswer(IDNO);  // "replace", should it be asked
    EXPECT_EQ(reader.ReadGeometryFileXml(path.GetString(), &document, TRUE), c.result);
    EXPECT_EQ(document.deleted + document.ncDeleted + document.scaleSet + document.unitsSet, 0);
    EXPECT_EQ(document.geometries.GetCount(), 1);
    // One reader serves every case, so this also shows that no result is carried over from one
    // file to the next.
    EXPECT_EQ(reader.m_Geometries.GetCount(), 0);
    if (*c.message) {
      ASSERT_FALSE(messages.Calls().empty());
      // Only the last box is compared, which leaves room for others shown before it.
      EXPECT_EQ(messages.Calls().back().text, c.message);
    } else {
      EXPECT_TRUE(messages.Calls().empty());
    }
  }
}

TEST_F(GeometryFileXmlTest, ElementErrorsAreSummedUpAtTheEnd) {
  const CString path = folder.Child("errors.xml");
  // Two elements of contour A are incomplete: the first line has only a ZS and the arc has no
  // centre. Each adds one entry to the error text and is left out, while the good line between
  // them stays, giving A a count of 1. Profile B follows and is still read.
  WriteAll(path, GeometryFile(R"(<Geometry>
      <Contour NAME="A"><Line ZS="1"/><Line XS="0" YS="0" XE="2" YE="0"/><Arc XS="2" YS="0" XE="4" YE="0" DIR="cw"/></Contour>
      <Profile NAME="B"><Line XS="0" YS="0" XE="0" YE="5"/></Profile></Geometry>)"));
  ASSERT_TRUE(reader.ReadGeometryFileXml(path.GetString(), nullptr, FALSE));
  ASSERT_EQ(reader.m_Geometries.GetCount(), 2);
  EXPECT_EQ(reader.m_Geometries.GetHead()->GetCount(), 1);
  EXPECT_EQ(exchange.m_strError, "Error detected in \"A\"\r\n\r\nError detected in \"A\"\r\n");
  // Two errors but one box, shown even though the read is not interactive. The details are left to
  // the exchange's error text.
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text, "Errors exist in the XML file. Go to Menu | File | Properties for info");
}

TEST_F(GeometryFileXmlTest, ToolDrawingContoursGoOntoOneGeometry) {
  const CString path = folder.Child("tailstock.xml");
  WriteAll(path, GeometryFile(R"(<Geometry>
      <Contour NAME="A"><Line XS="0" YS="0" XE="1" YE="0"/></Contour>
      <Profile NAME="B"><Line XS="5" YS="5" XE="6" YE="6"/></Profile>
      <Contour NAME="C"><Arc XS="1" YS="0" XC="2" YC="0" XE="3" YE="0" DIR="aclw"/></Contour></Geometry>)"));
  CGeometry target;
  ASSERT_TRUE(reader.ReadToolXml(path.GetString(), target));
  // One span each from contours A and C, in file order; profile B is passed over.
  ASSERT_EQ(target.GetCount(), 2);
  EXPECT_EQ(target.GetHead()->Identify(), quadrel::kSpanLine);
  EXPECT_EQ(target.GetTail()->Identify(), quadrel::kSpanArc);
  EXPECT_EQ(exchange.m_nUnits, 1);
  EXPECT_TRUE(messages.Calls().empty());

  // Only profiles: the target stays as it was, with the exclamation box.
  WriteAll(path, GeometryFile(R"(<Geometry><Profile NAME="B"><Line XS="5" YS="5" XE="6" YE="6"/></Profile></Geometry>)"));
  CGeometry empty;
  // A sound file without contours still counts as read, so the return value alone does not tell a
  // caller that something was added. The box and the empty target do.
  ASSERT_TRUE(reader.ReadToolXml(path.GetString(), empty));
  EXPECT_TRUE(empty.IsEmpty());
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text, "The XML file did not contain the expected geometry");
  EXPECT_NE(messages.Calls()[0].style & MB_ICONEXCLAMATION, 0u);

  // A damaged file: nothing read, nothing said.
  WriteAll(path, GeometryFile("<Geometry><Contour>"));
  // The box from the profile file is still recorded and would spoil the check for silence below.
  messages.Clear();
  EXPECT_FALSE(reader.ReadToolXml(path.GetString(), target));
  // These are the two spans from the first read: a failed read takes nothing away from a target
  // that already has content.
  EXPECT_EQ(target.GetCount(), 2);
  EXPECT_TRUE(messages.Calls().empty());
}

TEST_F(GeometryFileXmlTest, FailedSaveIsReported) {
  Sample sample;
  FakeDocument document;
  // The path leads through a subfolder that the test does not create, so the file cannot be opened
  // for writing. Each writer has to return false and show one box of its own.
  const CString path = folder.Child("missing/out.xml");
  EXPECT_FALSE(WriteGeometryListXml(path.GetString(), 0, sample.list, "Offset result"));
  EXPECT_FALSE(WriteGeometryXml(path.GetString(), 0, document, "Export all geometry"));
  ASSERT_EQ(messages.Calls().size(), 2u);
  for (const MessageBoxRequest& call : messages.Calls()) EXPECT_EQ(call.text, "The XML file was not created");
}

// ---------------------------------------------------------------------------
// The file readers build the geometry while they read, without a document
// tree; they must give what reading the document element by element gives.

namespace {

const CString kExchangeFixture = TESSALY_TEST_DATA "/geometry_exchange.xml";

// Answers local origins with a point of its own and declines the second.
struct OriginAnswers {
  std::vector<std::string> prompts;
  std::vector<size_t> messagesBefore;  // message boxes shown before each
  const CHeadlessMessageService* messages = nullptr;

  // A plain function pointer cannot carry an object, so the object comes back through the context.
  // The prompt is recorded before the point is made, hence the first answer is (100, -7) and the
  // second (200, -7). Different points show in the result which answer was used.
  static bool Ask(const CString& prompt, C3dPoint& origin, void* context) {
    auto* self = static_cast<OriginAnswers*>(context);
    self->prompts.push_back(prompt.str());
    self->messagesBefore.push_back(self->messages ? self->messages->Calls().size() : 0);
    origin = C3dPoint(100.0 * static_cast<double>(self->prompts.size()), -7.0, 0.0);
    // The size already counts this prompt, so exactly the second one is declined. Its point has
    // been written by then, and a reader that ignored the refusal would give a different dump.
    return self->prompts.size() != 2;
  }
  // Keeps a pointer to this object in the reader, so the object must stay where it is for as long
  // as the reader may ask.
  void Install(CGeometryXmlReader& reader) {
    reader.m_pfnAskLocalOrigin = &OriginAnswers::Ask;
    reader.m_pAskContext = this;
  }
};

void DumpSpans(const CGeometry& g, std::string& out) {
  // With 17 significant digits a finite double can be told from its neighbours, so equal text
  // means equal coordinates. One number takes at most 24 characters, so six of them with their
  // brackets fit the buffer.
  char buf[200];
  for (const C3dBase* span : g.m_Spans) {
    const C3dPoint a = span->GetStartPoint(), b = span->GetEndPoint();
    std::snprintf(buf, sizeof buf, "  %d (%.17g %.17g %.17g) (%.17g %.17g %.17g)", span->Identify(), a.x, a.y, a.z,
                  b.x, b.y, b.z);
    out += buf;
    if (span->Identify() == quadrel::kSpanArc) {
      const auto* arc = static_cast<const C3dArc*>(span);
      std::snprintf(buf, sizeof buf, " dir %d c (%.17g %.17g)", arc->dir, arc->centre.x, arc->centre.y);
      out += buf;
    }
    out += "\n";
  }
}

// Everything the reader and its exchange hold, exactly.
std::string Dump(const CGeometryXmlReader& reader, const CXmlExchange& exchange) {
  std::string out;
  char buf[200];
  for (const CGeometry* g : reader.m_Geometries) {
    std::snprintf(buf, sizeof buf, "%d [%s] %.17g %.17g (%.17g %.17g)\n", g->m_nType, g->m_strName.GetString(),
                  g->m_dWorkSurface, g->m_dDepth, g->m_ptDatum.x, g->m_ptDatum.y);
    out += buf;
    DumpSpans(*g, out);
  }
  for (INT_PTR i = 0; i < reader.m_Texts.GetSize(); ++i) out += "text [" + reader.m_Texts[i].str() + "]\n";
  // Added even when nothing was read, so a reader without geometries and texts dumps as this one
  // line. The damage test relies on that.
  out += "error " + std::to_string(exchange.m_nError) + " [" + exchange.m_strError.str() + "]\n";
  return out;
}

// The children of the file's first top-level "Geometry" element, each read
// from the document tree (the tool file starting each from a fresh origin).
template <class Each>
void ReadThroughDocument(const CString& path, CGeometryXmlReader& reader, Each each) {
  XML* doc = XMLio::MakeNewXML(path.GetString());
  ASSERT_NE(doc, nullptr);
  std::vector<XMLElement*> found, children;
  XMLio::GetGeometryCountChildren(doc, XMLio::GetRootElement(doc), "Geometry", found);
  // Also protects the call to front() below. The macro returns without a value, which is why this
  // helper is void and hands its results over through the callable.
  ASSERT_FALSE(found.empty());
  XMLio::GetGeometryCountChildren(doc, found.front(), nullptr, children);
  // The elements belong to the tree, so the callable has to finish with them before the tree is
  // deleted after the loop.
  for (XMLElement* child : children) each(doc, child);
  XMLio::DeleteXML(doc);
}

}  // namespace

TEST_F(GeometryFileXmlTest, StreamedReadGivesWhatTheDocumentTreeGives) {
  // Before: the document read element by element.
  CXmlExchange treeExchange;
  CGeometryXmlReader treeReader(treeExchange);
  OriginAnswers treeAnswers;
  treeAnswers.Install(treeReader);
  // One origin is passed for all children of this read, while the tool drawing comparison further
  // down makes a new one inside its callable for each child.
  CAffine origin(0.0, 0.0);
  ReadThroughDocument(kExchangeFixture, treeReader,
                      [&](XML* doc, XMLElement* child) { treeReader.ReadGeometryXml(doc, child, TRUE, origin); });

  OriginAnswers answers;
  // Set only for the streamed read, as its message count at each prompt is checked below. The tree
  // read shows no question first, and its recorded counts stay at zero.
  answers.messages = &messages;
  answers.Install(reader);
  FakeDocument document;
  document.geometries.AddTail(new CGeometry);
  messages.SetDefaultAnswer(IDYES);  // add
  ASSERT_TRUE(reader.ReadGeometryFileXml(kExchangeFixture.GetString(), &document, TRUE));

  const std::string streamed = Dump(reader, exchange);
  // Exact equality is right here, without the single precision tolerance: both ways start from the
  // same text, so they must arrive at the same doubles.
  EXPECT_EQ(streamed, Dump(treeReader, treeExchange));
  // The fixture's entities, references and damage did reach the result.
  EXPECT_NE(streamed.find("[Obrys \"A\" – Żółw] 1.5 -2.25 (3 4)"), std::string::npos) << streamed;
  EXPECT_NE(streamed.find("[B\ttab]"), std::string::npos) << streamed;
  EXPECT_NE(streamed.find("text [<Materiał=St & 45>]"), std::string::npos) << streamed;
  EXPECT_NE(streamed.find("text [Uwaga: Śruby M6]"), std::string::npos) << streamed;
  EXPECT_EQ(streamed.find("not read"), std::string::npos) << streamed;
  EXPECT_EQ(reader.m_Geometries.GetCount(), 5);
  EXPECT_EQ(exchange.m_nError, 1);

  // The same origins asked in the same order, after the add-or-replace
  // question, as before.
  EXPECT_EQ(answers.prompts, treeAnswers.prompts);
  ASSERT_EQ(answers.prompts.size(), 2u);
  EXPECT_EQ(answers.prompts[0], "Pick the origin of <B>");
  ASSERT_FALSE(messages.Calls().empty());
  EXPECT_EQ(messages.Calls()[0].text.Find("Velder & Co Łódź"), 18) << messages.Calls()[0].text.GetString();
  // Exactly one box, the add-or-replace question, had been shown when each of the two origins was
  // asked for. The error summary is the last box, after both.
  EXPECT_EQ(answers.messagesBefore, (std::vector<size_t>{1, 1}));
  EXPECT_EQ(messages.Calls().back().text, "Errors exist in the XML file. Go to Menu | File | Properties for info");
  EXPECT_EQ(document.geometries.GetCount(), 1);
  EXPECT_DOUBLE_EQ(document.scale, 0.5);
  EXPECT_TRUE(document.inch);
  EXPECT_EQ(exchange.m_nUnits, 1);

  // The tool drawing reader: each top-level contour's spans onto the target.
  CGeometry treeTarget;
  CXmlExchange toolTreeExchange;
  CGeometryXmlReader toolTreeReader(toolTreeExchange);
  OriginAnswers toolTreeAnswers;
  toolTreeAnswers.Install(toolTreeReader);
  ReadThroughDocument(kExchangeFixture, toolTreeReader, [&](XML* doc, XMLElement* child) {
    CAffine fresh;
    // The result can be null or something other than a geometry, and the cast gives null for both.
    const auto* read = dynamic_cast<const CGeometry*>(toolTreeReader.ReadGeometryXml(doc, child, TRUE, fresh));
    // Only contours go onto the target. Their spans are copied because the originals stay in the
    // reader's list, which is dumped and compared afterwards.
    if (read && read->m_nType == CGeometry::kContour)
      for (const C3dBase* span : read->m_Spans) treeTarget.AddTail(span->CreateCopy());
  });
  CXmlExchange toolExchange;
  CGeometryXmlReader toolReader(toolExchange);
  OriginAnswers toolAnswers;
  toolAnswers.Install(toolReader);
  CGeometry target;
  ASSERT_TRUE(toolReader.ReadToolXml(kExchangeFixture.GetString(), target));
  std::string toolRead, toolTree;
  DumpSpans(target, toolRead);
  DumpSpans(treeTarget, toolTree);
  EXPECT_EQ(target.GetCount(), 5);
  EXPECT_EQ(toolRead, toolTree);
  // The target shows contours only. Comparing the dumps as well covers the profiles, texts and
  // errors that the tool read keeps in the reader.
  EXPECT_EQ(Dump(toolReader, toolExchange), Dump(toolTreeReader, toolTreeExchange));
  EXPECT_EQ(toolAnswers.prompts, toolTreeAnswers.prompts);
}

TEST_F(GeometryFileXmlTest, DamageAnywhereInTheFileChangesNothing) {
  std::ifstream in(kExchangeFixture.GetString(), std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), {});
  const size_t profile = good.find("<Point X=\"1\"");
  const size_t end = good.rfind("</Tessaly>");
  ASSERT_NE(profile, std::string::npos);
  // The first three cases put the damage behind the geometry, so a reader that acted on the
  // document while reading would have changed it before meeting the fault. The others break the
  // file in the middle or in its last tag.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"unclosed element at the end", good.substr(0, end) + "<Broken>" + good.substr(end)},
      {"stray end tag at the end", good.substr(0, end) + "</Geometry>" + good.substr(end)},
      {"damaged variable at the end", good.substr(0, end) + "<X a=1/>" + good.substr(end)},
      {"mismatch inside a profile", good.substr(0, profile) + "<Line></Arc>" + good.substr(profile)},
      {"broken reference in a name", good.substr(0, profile) + "<Text TEXT=\"&#xZ;\"/>" + good.substr(profile)},
      {"end tag cut short", good.substr(0, good.size() - 3)},
  };
  // Cuts at 60, 157, 254 and so on, stopping before the root's end tag. Each piece therefore lacks
  // that tag and is malformed wherever the cut falls.
  for (size_t cut = 60; cut < end; cut += 97) cases.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});

  const CString path = folder.Child("damaged.xml");
  OriginAnswers answers;
  answers.Install(reader);
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    WriteAll(path, text);
    FakeDocument document;
    document.geometries.AddTail(new CGeometry);
    messages.Clear();
    // A planted text shows two things at once: a failed read neither leaves its own errors behind
    // nor clears those already there.
    exchange.m_strError = "earlier";
    EXPECT_FALSE(reader.ReadGeometryFileXml(path.GetString(), &document, TRUE));
    EXPECT_EQ(document.deleted + document.ncDeleted + document.scaleSet + document.unitsSet + document.refreshed, 0);
    EXPECT_EQ(document.geometries.GetCount(), 1);
    EXPECT_EQ(Dump(reader, exchange), "error 0 [earlier]\n");
    EXPECT_TRUE(messages.Calls().empty());

    CGeometry target;
    // With one point in the target beforehand, the count of 1 below rules out both added spans and
    // a cleared target.
    target.AddTail(new C3dPoint(1, 2, 3));
    EXPECT_FALSE(reader.ReadToolXml(path.GetString(), target));
    EXPECT_EQ(target.GetCount(), 1);
    EXPECT_EQ(Dump(reader, exchange), "error 0 [earlier]\n");
    // The answers object is shared by the cases, so this covers those already run as well. Damage
    // has to be found before anyone is asked for an origin.
    EXPECT_TRUE(answers.prompts.empty());
  }
}
