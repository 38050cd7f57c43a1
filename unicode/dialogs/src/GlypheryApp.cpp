/*
 * Serves one request that arrives on the clipboard and puts the answer back there. InitInstance
 * reads the request, Dispatch runs the dialog that its command word names, and WriteExchange
 * stores the changed records before they are freed. SerializeExchange handles both directions of
 * the stream, with Load checking the incoming records against the bytes left. The records, layers
 * and contour names belong to the application object and are shared with the dialogs until
 * FreeRecords drops them.
 */
#include "glyphery/GlypheryApp.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Clipboard.h"
#include "core/CodePage.h"
#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "glyphery/Resources.h"
#include "glyphery/UnitFields.h"
#include "norvatui/AutoComboBox.h"

namespace glyphery {

namespace {

constexpr UINT kStreamGrowth = 4096;

bool IsCommand(DWORD command) { return command >= UNICODE_WELCOME_CAD && command <= UNICODE_ENGRAVE_TEXT; }

// The loading side of a stream that knows how many bytes are left, so that
// a count or a length beyond the stream refuses it before anything is
// allocated for it.
class CStreamReader {
 public:
  // The caller passes the number of bytes already taken from the archive. It is capped at the file
  // length because the subtraction is unsigned: with 2 bytes in the file and 4 consumed, the rest
  // is 2 - 2 = 0 and not a huge number. An archive without a file counts as empty.
  CStreamReader(CArchive& ar, ULONGLONG consumed)
      : m_ar(ar), m_nLeft(ar.GetFile() ? ar.GetFile()->GetLength() - std::min(consumed, ar.GetFile()->GetLength()) : 0) {}

  // Checks before reading, so a short stream gives false and leaves both the archive and the value
  // untouched.
  bool Word(uint32_t& value) {
    if (m_nLeft < 4) return false;
    m_ar >> value;
    m_nLeft -= 4;
    return true;
  }
  bool Bytes(void* data, uint32_t size) {
    if (m_nLeft < size) return false;
    m_ar.ReadExact(data, size);
    m_nLeft -= size;
    return true;
  }
  template <class Record>
  std::unique_ptr<Record> Record_() {
    // A record is preceded by its size in bytes, which has to equal the size of the structure
    // here. A record of another layout is thus refused before memory is allocated, and the null
    // result tells the caller.
    uint32_t length = 0;
    if (!Word(length) || length != sizeof(Record)) return nullptr;
    auto record = std::make_unique<Record>();
    if (!Bytes(record.get(), sizeof(Record))) return nullptr;
    return record;
  }
  ULONGLONG Left() const { return m_nLeft; }

 private:
  CArchive& m_ar;
  ULONGLONG m_nLeft;
};

}  // namespace

CString RecordText(const char16_t* text, size_t capacity) {
  return CString(codepage::FromUtf16(unicodex::FixedText(text, capacity)));
}

// A null value is stored as an empty text.
void SetRecordText(char16_t* text, size_t capacity, const char* value) {
  unicodex::SetFixedText(text, capacity, codepage::ToUtf16(value ? value : ""));
}

CGlypheryApp::CGlypheryApp() : CWinApp("Glyphery") {}

CGlypheryApp::~CGlypheryApp() = default;

bool CGlypheryApp::InitInstance() {
  RegisterGlypheryResources();
  m_nFormat = CClipboard::RegisterFormat(kUnicodeExchangeFormat);
  // Without a request on the clipboard the program was started by hand, and the notice is shown.
  if (!CClipboard::IsFormatAvailable(m_nFormat)) ShowNotice();
  DWORD command = 0;
  if (!ReadExchange(command)) command = 0;
  Dispatch(command);
  // Returning false keeps the application from entering a message loop; the work is already done
  // at this point.
  return false;
}

int CGlypheryApp::ExitInstance() {
  FreeRecords();
  return 0;
}

void CGlypheryApp::Dispatch(DWORD command) {
  if (!IsCommand(command)) return;
  switch (command) {
    case UNICODE_WELCOME_CAD:
      RunWelcomeDialog(1);
      break;
    case UNICODE_WELCOME_CAM:
      RunWelcomeDialog(2);
      break;
    case UNICODE_PRECISION_TEXT:
      // The unit settings are installed before the dialog opens, because its number fields are
      // formatted and read with them. The welcome dialogs skip this, as their requests carry no
      // units.
      InstallUnits();
      RunPrecisionText();
      break;
    case UNICODE_NC_ENGRAVE:
      InstallUnits();
      RunNcEngraveSheet();
      break;
    case UNICODE_ENGRAVE_TEXT:
      InstallUnits();
      RunEngraveText();
      break;
    default:
      break;
  }
  // The answer goes back whatever the user did: its result field tells.
  WriteExchange(command);
  FreeRecords();
}

void CGlypheryApp::InstallUnits() const {
  // A request without units leaves the current settings alone.
  if (!m_pUnits) return;
  const UNITSDATA& u = *m_pUnits;
  SetUnitSettings(u.dScale, u.nUnits, u.nLengthDecimals, RecordText(u.szLengthUnit), u.nAngleDecimals,
                  RecordText(u.szAngleUnit), u.nDensityDecimals, RecordText(u.szDensityUnit));
}

bool CGlypheryApp::SerializeExchange(CArchive& ar, DWORD& command) {
  if (ar.IsStoring()) {
    // The answer is the command word followed by the edited records, in the order in which Load
    // reads them. Units, layers and contour names are input only and are not sent back.
    ar << static_cast<uint32_t>(command);
    switch (command) {
      case UNICODE_WELCOME_CAD:
      case UNICODE_WELCOME_CAM:
        if (m_pWelcome) unicodex::WriteRecord(ar, *m_pWelcome);
        break;
      case UNICODE_PRECISION_TEXT:
        if (m_pText) unicodex::WriteRecord(ar, *m_pText);
        break;
      case UNICODE_NC_ENGRAVE:
        if (m_pText) unicodex::WriteRecord(ar, *m_pText);
        if (m_pNcEngrave) unicodex::WriteRecord(ar, *m_pNcEngrave);
        break;
      case UNICODE_ENGRAVE_TEXT:
        if (m_pEngrave) unicodex::WriteRecord(ar, *m_pEngrave);
        break;
      default:
        break;
    }
    return true;
  }
  uint32_t word = 0;
  ar >> word;
  command = word;
  FreeRecords();
  // An unknown command still counts as read, but with no records. Dispatch then returns without a
  // dialog or an answer.
  if (!IsCommand(command)) return true;
  if (Load(ar, command)) return true;
  FreeRecords();
  return false;
}

// Fills the members as it goes, so a false return can leave some of them set; SerializeExchange
// frees them in that case. The reader starts with 4 bytes consumed, the command word already taken
// from the archive.
bool CGlypheryApp::Load(CArchive& ar, DWORD command) {
  CStreamReader in(ar, 4);
  switch (command) {
    case UNICODE_WELCOME_CAD:
    case UNICODE_WELCOME_CAM:
      m_pWelcome = in.Record_<WELCOMEDATA>();
      return m_pWelcome != nullptr;
    case UNICODE_PRECISION_TEXT:
      m_pText = in.Record_<PRECISIONTEXTDATA>();
      if (!m_pText) return false;
      m_pUnits = in.Record_<UNITSDATA>();
      return m_pUnits != nullptr;
    case UNICODE_NC_ENGRAVE: {
      m_pText = in.Record_<PRECISIONTEXTDATA>();
      if (!m_pText) return false;
      m_pNcEngrave = in.Record_<NCENGRAVEDATA>();
      if (!m_pNcEngrave) return false;
      uint32_t count = 0, entrySize = 0;
      if (!in.Word(count) || !in.Word(entrySize)) return false;
      // The record's count is the one read by; only whole entries of the
      // fixed size fit the entry.
      const int32_t layers = m_pNcEngrave->nLayers;
      // The negative test has to come before the cast, which would turn -1 into a huge unsigned
      // number. Multiplying in 64 bits keeps a large layer count from wrapping round to a small
      // product that would pass.
      if (entrySize != kLayerEntrySize || layers < 0 ||
          static_cast<ULONGLONG>(layers) * kLayerEntrySize > in.Left())
        return false;
      for (int32_t i = 0; i < layers; ++i) {
        auto layer = std::make_unique<LAYERDATA>();
        if (!in.Bytes(layer.get(), kLayerEntrySize) || !AddLayer(std::move(layer))) return false;
      }
      m_pUnits = in.Record_<UNITSDATA>();
      return m_pUnits != nullptr;
    }
    case UNICODE_ENGRAVE_TEXT: {
      m_pEngrave = in.Record_<ENGRAVETEXTDATA>();
      if (!m_pEngrave) return false;
      uint32_t count = 0;
      // Each name takes at least its length word.
      if (!in.Word(count) || static_cast<ULONGLONG>(count) * 4 > in.Left()) return false;
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!in.Word(length) || length > in.Left()) return false;
        // The length is in bytes and a character unit takes two. A length of 7 gives 3 units, read
        // as 6 bytes, and the seventh byte is read separately below so that the next length word
        // starts at the right place.
        std::u16string units(length / 2, u'\0');
        if (!in.Bytes(units.data(), length / 2 * 2)) return false;
        if (length % 2 != 0) {
          char odd = 0;
          if (!in.Bytes(&odd, 1)) return false;
        }
        // The name ends at its first zero unit, if it has one.
        const size_t end = units.find(u'\0');
        if (end != std::u16string::npos) units.resize(end);
        if (!AddContourName(CString(codepage::FromUtf16(units)))) return false;
      }
      m_pUnits = in.Record_<UNITSDATA>();
      return m_pUnits != nullptr;
    }
    default:
      return true;
  }
}

bool CGlypheryApp::ReadExchange(DWORD& command) {
  RegisterGlypheryStrings();
  // Registers the format when InitInstance has not done so yet.
  if (m_nFormat == 0) m_nFormat = CClipboard::RegisterFormat(kUnicodeExchangeFormat);
  if (!CClipboard::IsFormatAvailable(m_nFormat)) return false;
  CClipboard clipboard;
  if (!clipboard.Open()) {
    AfxMessageBox(IDS_CLIPBOARD_OPEN);
    return false;
  }
  std::string data;
  if (!clipboard.GetData(m_nFormat, data)) {
    AfxMessageBox(IDS_CLIPBOARD_DATA);
    return false;
  }
  // The data is already copied, so the clipboard is released for other programs before the parsing
  // starts.
  clipboard.Close();
  CMemFile file(std::vector<BYTE>(data.begin(), data.end()), kStreamGrowth);
  bool read = false;
  DWORD word = 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    read = SerializeExchange(ar, word);
    ar.Close();
  } catch (const CException&) {
    read = false;
  }
  if (!read) {
    // A damaged request is answered by nothing: the requester then reads
    // its own request back, as cancelled.
    FreeRecords();
    AfxMessageBox(IDS_CLIPBOARD_DATA);
    return false;
  }
  // The caller's command changes only after a complete read.
  command = word;
  return true;
}

bool CGlypheryApp::WriteExchange(DWORD command) {
  RegisterGlypheryStrings();
  return unicodex::PutExchangeOnClipboard(
      m_nFormat, [&](CArchive& ar) { SerializeExchange(ar, command); }, IDS_CLIPBOARD_OPEN);
}

// Running out of memory is reported as false, which makes Load refuse the request instead of
// ending the program.
bool CGlypheryApp::AddLayer(std::unique_ptr<LAYERDATA> layer) {
  try {
    m_layers.push_back(std::move(layer));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool CGlypheryApp::AddContourName(const CString& name) {
  try {
    m_contourNames.push_back(name);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Stops at the first name the combo does not take, leaving the earlier ones in the list.
bool CGlypheryApp::FillContourCombo(CComboWnd& combo) const {
  for (const CString& name : m_contourNames) {
    if (combo.AddString(name) < 0) return false;
  }
  return true;
}

// The comparison ignores case, and null is looked up as an empty name.
bool CGlypheryApp::IsContourName(const char* text) const {
  const CString wanted(text ? text : "");
  return std::any_of(m_contourNames.begin(), m_contourNames.end(),
                     [&](const CString& name) { return name.CompareNoCase(wanted) == 0; });
}

void CGlypheryApp::FreeLayers() { m_layers.clear(); }

// Can be called repeatedly, since resetting an empty pointer or clearing an empty list does
// nothing. Pointers to records or layers handed out earlier are invalid afterwards.
void CGlypheryApp::FreeRecords() {
  m_pText.reset();
  m_pNcEngrave.reset();
  m_pEngrave.reset();
  m_pWelcome.reset();
  m_pUnits.reset();
  FreeLayers();
  m_contourNames.clear();
}

}  // namespace glyphery
