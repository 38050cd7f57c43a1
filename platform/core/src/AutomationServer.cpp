/*
 * Lets a process call objects that live in another program of the same user, over a Unix domain
 * socket. On the client, a program or class name is resolved to a server's socket, the server is
 * started if nothing answers, and proxies turn each call into a message and wait for the answer.
 * On the server, the event pump reports readable sockets, whole messages are cut from the byte
 * stream, and calls run on the real objects, which are known to clients only by number. Both ends
 * share the same message helpers, so a layout change on one side needs the matching change on the
 * other. References are counted per client, so a lost connection gives back exactly what its
 * client held.
 */
#include "core/AutomationServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/Automation.h"
#include "core/ClassRegistry.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "core/UiSeams.h"

namespace {

// The first byte after the length. A reply starts with kReply and, for all requests, a 32-bit
// result code; what follows depends on the request. kRelease is the one request that gets no
// reply.
enum MessageKind : uint8_t { kCreate = 1, kNames = 2, kInvoke = 3, kRelease = 4, kReply = 0x80 };

// A message that cannot be read.
struct Malformed {};

// Builds one message in memory. Values are copied in the machine's own byte order and without
// padding, which works because a Unix socket joins two processes of one machine. T must be a type
// that may be copied byte by byte.
class Writer {
 public:
  // Leaves room for the length, which is known only in Finish.
  Writer() { m_bytes.resize(4); }
  template <class T>
  void Put(T value) {
    const size_t at = m_bytes.size();
    m_bytes.resize(at + sizeof(T));
    std::memcpy(m_bytes.data() + at, &value, sizeof(T));
  }
  // Text travels as a 32-bit byte count and the bytes, with no terminator. A names request for
  // "Add" thus has 1 + 4 + 4 + 3 = 12 bytes of content and 16 on the wire.
  void PutText(std::string_view text) {
    Put(static_cast<uint32_t>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
  }
  // The whole message with its length in front.
  const std::vector<char>& Finish() {
    // The length does not count its own four bytes. The returned reference is valid only while the
    // writer lives and is not added to.
    const auto n = static_cast<uint32_t>(m_bytes.size() - 4);
    std::memcpy(m_bytes.data(), &n, 4);
    return m_bytes;
  }

 private:
  std::vector<char> m_bytes;
};

// Walks over a message it does not own, so the bytes must outlive the reader. Each read checks
// what is left first and throws Malformed rather than run past the end.
class Reader {
 public:
  Reader(const char* data, size_t size) : m_p(data), m_end(data + size) {}
  template <class T>
  T Get() {
    if (static_cast<size_t>(m_end - m_p) < sizeof(T)) throw Malformed{};
    T value;
    std::memcpy(&value, m_p, sizeof(T));
    m_p += sizeof(T);
    return value;
  }
  CString GetText() {
    const auto n = Get<uint32_t>();
    // Compares the count with the bytes left instead of computing m_p + n, which for a huge n
    // would point outside the buffer.
    if (static_cast<size_t>(m_end - m_p) < n) throw Malformed{};
    CString text(std::string_view(m_p, n));
    m_p += n;
    return text;
  }
  // Requests are checked with this after their last field, so that surplus bytes count as
  // malformed too.
  bool AtEnd() const { return m_p == m_end; }

 private:
  const char* m_p;
  const char* m_end;
};

// Writes a variant's value (read through its pointer when by reference).
// Objects are written by objectId, which answers 0 for a null object and
// throws HRESULT for one that cannot travel.
template <class ObjectId>
void PutVariant(Writer& w, const COleVariant& v, ObjectId&& objectId) {
  // The base type picks the getter, while the type written below keeps the by-reference flag, from
  // which the server knows that it must supply a variable.
  const VARTYPE base = v.BaseType();
  if (base == VT_VARIANT && v.IsByRef()) {
    const COleVariant* inner = v.GetVariantRef();
    // Only one level of reference can travel: the server refuses an inner type that is by
    // reference again. The type written here is followed by the inner variant's own type and
    // value.
    if (!inner || inner->IsByRef()) throw HRESULT{DISP_E_BADVARTYPE};
    w.Put<VARTYPE>(VT_BYREF | VT_VARIANT);
    PutVariant(w, *inner, objectId);
    return;
  }
  w.Put<VARTYPE>(v.GetType());
  switch (base) {
    case VT_EMPTY:
    case VT_NULL: break;
    case VT_I2: w.Put<int16_t>(v.GetShort()); break;
    // A boolean takes four bytes like a long; the type in front of it tells the two apart.
    case VT_I4:
    case VT_BOOL: w.Put<int32_t>(v.GetLong()); break;
    case VT_UI4: w.Put<uint32_t>(v.GetULong()); break;
    case VT_R4: w.Put<float>(v.GetFloat()); break;
    case VT_R8: w.Put<double>(v.GetDouble()); break;
    case VT_BSTR: w.PutText(v.GetStringRef().str()); break;
    case VT_DISPATCH:
      if (v.IsByRef()) throw HRESULT{DISP_E_BADVARTYPE};
      w.Put<uint32_t>(objectId(v.GetDispatch()));
      break;
    default: throw HRESULT{DISP_E_BADVARTYPE};
  }
}

// Reads a by-value variant; objects through objectFor, which returns a
// variant holding the object.
template <class ObjectFor>
COleVariant GetValue(Reader& r, VARTYPE vt, ObjectFor&& objectFor) {
  // Takes the type as already read, with the by-reference flag removed. With the flag still set,
  // such as VT_BYREF | VT_I2, no case matches and the message counts as malformed.
  switch (vt) {
    case VT_EMPTY: return {};
    case VT_NULL: return {};
    case VT_I2: return COleVariant(static_cast<SHORT>(r.Get<int16_t>()));
    case VT_I4: return COleVariant(static_cast<LONG>(r.Get<int32_t>()));
    case VT_BOOL: return COleVariant(static_cast<LONG>(r.Get<int32_t>()), VT_BOOL);
    case VT_UI4: return COleVariant(static_cast<ULONG>(r.Get<uint32_t>()));
    case VT_R4: return COleVariant(r.Get<float>());
    case VT_R8: return COleVariant(r.Get<double>());
    case VT_BSTR: return COleVariant(r.GetText());
    case VT_DISPATCH: return objectFor(r.Get<uint32_t>());
    default: throw Malformed{};
  }
}

// Sends a whole message; false when the peer is gone.
bool SendAll(int fd, const std::vector<char>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A stream socket may take only part of the bytes, so the loop goes on from done. Without
    // MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE and by default end the process.
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Client and server must come to the same socket name from different inputs: the client from the
// registered command, the server from its given name or its executable's path. "C:\Apps\Draw.EXE"
// and "/usr/bin/draw" both give "draw". A name that is just ".exe" is kept.
CString LowerName(std::string_view name) {
  // The file name without folders and without ".exe", in lower case.
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  CString text(name);
  text.MakeLower();
  if (text.GetLength() > 4 && text.Right(4) == ".exe") text = text.Left(text.GetLength() - 4);
  return text;
}

int ConnectTo(const CString& path) {
  sockaddr_un addr{};
  // The length must be less than the array's size, so that the zeroed address keeps a terminating
  // zero after the path.
  if (path.IsEmpty() || static_cast<size_t>(path.GetLength()) >= sizeof(addr.sun_path)) return -1;
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.GetString(), static_cast<size_t>(path.GetLength()));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// ---- Client side ------------------------------------------------------------------

class CRemoteDispatch;

// One connection of this process to a server program, shared by its proxies.
class CServerConnection : public std::enable_shared_from_this<CServerConnection> {
 public:
  explicit CServerConnection(int fd) : m_fd(fd) {}
  ~CServerConnection() {
    if (m_fd >= 0) close(m_fd);
  }
  bool Alive() const { return m_fd >= 0; }

  // Sends a request and reads its reply into reply; RPC_S_SERVER_UNAVAILABLE
  // when the server has gone (the connection stays dead after that).
  HRESULT Request(const std::vector<char>& message, std::vector<char>& reply) {
    // m_fd is -1 once a send or a read has failed. A half-sent or half-read message leaves the
    // stream at an unknown place, so the connection is given up rather than used again.
    if (m_fd < 0) return RPC_S_SERVER_UNAVAILABLE;
    if (!SendAll(m_fd, message) || !ReadMessage(reply)) {
      Drop();
      return RPC_S_SERVER_UNAVAILABLE;
    }
    return S_OK;
  }
  // Sends a request and reads the reply's result code, then hands the
  // rest of the reply to readRest(reader, code), whose answer is returned.
  // A reply that cannot be read gives E_FAIL.
  template <class ReadRest>
  HRESULT Call(Writer& message, ReadRest&& readRest) {
    std::vector<char> reply;
    const HRESULT sent = Request(message.Finish(), reply);
    if (FAILED(sent)) return sent;
    try {
      Reader r(reply.data(), reply.size());
      // An unreadable reply gives E_FAIL but does not drop the connection: the whole frame has
      // been taken from the socket, so the next reply still starts at the right byte.
      if (r.Get<uint8_t>() != kReply) return E_FAIL;
      const auto hr = r.Get<int32_t>();
      return readRest(r, hr);
    } catch (const Malformed&) {
      return E_FAIL;
    }
  }
  // Sends without waiting for an answer, which suits only messages that the server does not reply
  // to; an unread reply would be taken for that of the next request.
  void Post(const std::vector<char>& message) {
    if (m_fd >= 0 && !SendAll(m_fd, message)) Drop();
  }

  // The proxy of a server object, adding a reference that the server gave.
  IDispatch* ProxyFor(uint32_t id);
  void Forget(uint32_t id) { m_proxies.erase(id); }

 private:
  void Drop() {
    close(m_fd);
    m_fd = -1;
  }
  // Reads one whole message; waits without taking user input.
  bool ReadMessage(std::vector<char>& out) {
    uint32_t length = 0;
    if (!ReadBytes(reinterpret_cast<char*>(&length), 4)) return false;
    // Checked before the resize, so that a wrong length cannot ask for a huge buffer.
    if (length == 0 || length > COleLocalServer::kMaxMessage) return false;
    out.resize(length);
    return ReadBytes(out.data(), length);
  }
  bool ReadBytes(char* p, size_t n) {
    // A short call answers within microseconds: ask again for a moment
    // before sleeping in poll, which saves a wake-up per call.
    int spins = 64;
    while (n > 0) {
      // The socket itself blocks; MSG_DONTWAIT makes only this read return at once, so that the
      // loop can choose between yielding and poll.
      const ssize_t got = recv(m_fd, p, n, MSG_DONTWAIT);
      if (got > 0) {
        p += got;
        n -= static_cast<size_t>(got);
        continue;
      }
      if (got == 0) return false;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      if (spins-- > 0) {
        std::this_thread::yield();
        continue;
      }
      pollfd pfd{m_fd, POLLIN, 0};
      // Wakes after 100 ms without data to let the pump run. There is no overall limit: a member
      // that runs for a minute keeps its caller here until it answers or the socket closes.
      const int ready = poll(&pfd, 1, 100);
      if (ready == 0) GetEventPump().PumpWithoutInput();  // painting goes on meanwhile
      else if (ready < 0 && errno != EINTR) return false;
    }
    return true;
  }

  int m_fd;
  // Plain pointers that own nothing; a proxy removes its own entry before it is deleted. Proxies
  // in turn hold the connection through a shared pointer, so it closes once the last user lets go.
  std::unordered_map<uint32_t, CRemoteDispatch*> m_proxies;
};

// Stands in for one server object. Local AddRef and Release calls stay in this process; the server
// hears only of the last one.
class CRemoteDispatch : public IDispatch {
 public:
  CRemoteDispatch(std::shared_ptr<CServerConnection> connection, uint32_t id)
      : m_connection(std::move(connection)), m_id(id) {}
  virtual ~CRemoteDispatch() = default;

  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    const ULONG left = --m_refs;
    if (left == 0) {
      // Gives back all the server's references in one message. The proxy is forgotten before it is
      // deleted, as ProxyFor would otherwise hand out a dangling pointer when the same id arrives
      // again.
      Writer w;
      w.Put<uint8_t>(kRelease);
      w.Put<uint32_t>(m_id);
      w.Put<uint32_t>(m_remoteRefs);
      m_connection->Post(w.Finish());
      m_connection->Forget(m_id);
      delete this;
    }
    return left;
  }

  HRESULT GetIDOfName(std::string_view name, DISPID& id) override {
    Writer w;
    w.Put<uint8_t>(kNames);
    w.Put<uint32_t>(m_id);
    w.PutText(name);
    return m_connection->Call(w, [&](Reader& r, HRESULT hr) {
      id = r.Get<int32_t>();
      return hr;
    });
  }

  HRESULT Invoke(DISPID id, WORD flags, std::span<COleVariant> args, COleVariant* result,
                 EXCEPINFO* info) override;

  const CServerConnection* Connection() const { return m_connection.get(); }
  uint32_t Id() const { return m_id; }
  void AddRemoteRef() { ++m_remoteRefs; }

 private:
  std::shared_ptr<CServerConnection> m_connection;
  uint32_t m_id;
  ULONG m_refs = 1;
  // How many times the server has sent this id, each time with a new reference. It is separate
  // from m_refs, which counts the users in this process.
  uint32_t m_remoteRefs = 1;
};

IDispatch* CServerConnection::ProxyFor(uint32_t id) {
  // One id has one proxy per connection, so the same server object gives equal pointers here. If
  // an id arrives twice, the proxy has m_refs 2 and m_remoteRefs 2, and its last Release sends a
  // count of 2.
  const auto found = m_proxies.find(id);
  if (found != m_proxies.end()) {
    found->second->AddRef();
    found->second->AddRemoteRef();
    return found->second;
  }
  auto* proxy = new CRemoteDispatch(shared_from_this(), id);
  m_proxies.emplace(id, proxy);
  return proxy;
}

HRESULT CRemoteDispatch::Invoke(DISPID id, WORD flags, std::span<COleVariant> args, COleVariant* result,
                                EXCEPINFO* info) {
  Writer w;
  w.Put<uint8_t>(kInvoke);
  w.Put<uint32_t>(m_id);
  w.Put<int32_t>(id);
  w.Put<uint16_t>(flags);
  // Tells the server whether to pass a result variant to the member. The reply holds a value in
  // either case, empty when none was asked for.
  w.Put<uint8_t>(result ? 1 : 0);
  w.Put<uint32_t>(static_cast<uint32_t>(args.size()));
  try {
    for (const COleVariant& arg : args) {
      PutVariant(w, arg, [this](IDispatch* p) -> uint32_t {
        if (!p) return 0;
        // Only the server's own objects go back to it; an object of this
        // process cannot be called from there.
        auto* proxy = dynamic_cast<CRemoteDispatch*>(p);
        // Ids have a meaning only on the connection that gave them, so a proxy of another server
        // is refused as well. The throw comes before anything is sent and leaves the connection
        // usable.
        if (!proxy || proxy->Connection() != Connection()) throw HRESULT{E_INVALIDARG};
        return proxy->Id();
      });
    }
  } catch (HRESULT hr) {
    return hr;
  }
  return m_connection->Call(w, [&](Reader& r, HRESULT hr) {
    if (hr == DISP_E_EXCEPTION) {
      // An exception reply ends after these three fields; no result or changed arguments follow.
      EXCEPINFO caught;
      caught.wCode = r.Get<uint16_t>();
      caught.scode = r.Get<int32_t>();
      caught.description = r.GetText();
      if (info) *info = caught;
      return hr;
    }
    if (FAILED(hr)) return hr;
    const auto objectFor = [this](uint32_t object) {
      // ProxyFor returns a reference that belongs to the caller, so the variant takes it over
      // instead of adding another.
      return object ? COleVariant::AttachDispatch(m_connection->ProxyFor(object))
                    : COleVariant(static_cast<IDispatch*>(nullptr));
    };
    COleVariant value = GetValue(r, r.Get<VARTYPE>(), objectFor);
    // Then come the by-reference arguments, each as index, type and value. With three arguments of
    // which only the last is by reference, outs is 1 and the index is 2.
    const auto outs = r.Get<uint32_t>();
    for (uint32_t i = 0; i < outs; ++i) {
      const auto index = r.Get<uint32_t>();
      if (index >= args.size()) throw Malformed{};
      const COleVariant out = GetValue(r, r.Get<VARTYPE>(), objectFor);
      // An argument that refers to a whole variant has that variant replaced, type included; other
      // references are stored through SetByRef.
      if (COleVariant* variable = args[index].GetVariantRef()) *variable = out;
      else args[index].SetByRef(out);
    }
    if (result) *result = std::move(value);
    return hr;
  });
}

struct ClientState {
  std::mutex mutex;
  std::map<CString, std::weak_ptr<CServerConnection>> connections;
};

ClientState& TheClients() {
  // Allocated once and not destroyed, so it can still be used by code that runs while static
  // objects are torn down at exit.
  static ClientState* state = new ClientState;
  return *state;
}

// The running server's connection of this process, or a new one.
std::shared_ptr<CServerConnection> ConnectionTo(const CString& path) {
  ClientState& s = TheClients();
  std::lock_guard lock(s.mutex);
  // The table holds weak pointers, so it does not keep a connection open by itself. An expired or
  // dead entry is replaced in place. The lock is held while connecting, so two threads cannot open
  // two connections for one path.
  auto& slot = s.connections[path];
  if (auto c = slot.lock(); c && c->Alive()) return c;
  const int fd = ConnectTo(path);
  if (fd < 0) return nullptr;
  auto c = std::make_shared<CServerConnection>(fd);
  slot = c;
  return c;
}

bool ReadClassEntry(const CString& key, CString& value) {
  // The user's own entry wins over the machine's, and an empty value counts as absent.
  for (SettingsRoot root : {SettingsRoot::CurrentUser, SettingsRoot::LocalMachine}) {
    if (CSettingsStore(root).GetString(key.str(), "", value) && !value.IsEmpty()) return true;
  }
  return false;
}

}  // namespace

// ---- Folder and socket --------------------------------------------------------------

CString AutomationSocketFolder() {
  // Client and server both work out this folder from their environment, so they find each other
  // only if these variables agree.
  CString folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    folder = CString(runtime) + "/tessaly";
  } else {
    const char* tmp = std::getenv("TMPDIR");
    // The temporary folder is shared between users, so the user id goes into the name: for user
    // 1000 it is "/tmp/tessaly-1000".
    folder = CString(tmp && *tmp ? tmp : "/tmp") + CString::Formatted("/tessaly-%u", static_cast<unsigned>(getuid()));
  }
  // A folder that exists already is accepted here and judged below. lstat looks at a symbolic link
  // itself, so a link fails the folder test. A mode of 0750 fails as well, since 0750 & 077 leaves
  // 050.
  if (mkdir(folder.GetString(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st{};
  // Only a folder of the user's own that nobody else can enter will do.
  if (lstat(folder.GetString(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0)
    return {};
  return folder;
}

CString AutomationSocketPath(std::string_view programName) {
  const CString folder = AutomationSocketFolder();
  const CString name = LowerName(programName);
  if (folder.IsEmpty() || name.IsEmpty()) return {};
  return folder + "/" + name + ".sock";
}

bool IsAutomationProxy(IDispatch* p) { return dynamic_cast<CRemoteDispatch*>(p) != nullptr; }

namespace {
HRESULT CreateOnServer(const CString& path, const CString& clsidText, process::ArgList line, IDispatch** out);
}  // namespace

HRESULT CreateLocalServerInstance(std::string_view progIdOrClsid, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  CString clsidText;
  CLSID clsid;
  // Text starting with a brace is read as a class id, anything else as a program name to look up.
  // Bad braces give CO_E_CLASSSTRING, an unknown name REGDB_E_CLASSNOTREG.
  if (!progIdOrClsid.empty() && progIdOrClsid.front() == '{') {
    if (!CLSIDFromString(progIdOrClsid, clsid)) return CO_E_CLASSSTRING;
  } else if (progIdOrClsid.empty() ||
             !ReadClassEntry(CString("Software\\Classes\\") + CString(progIdOrClsid) + "\\CLSID", clsidText) ||
             !CLSIDFromString(clsidText.str(), clsid)) {
    return REGDB_E_CLASSNOTREG;
  }
  // Formats the id anew, so the lookup below uses one spelling however the caller or the settings
  // wrote it.
  clsidText = StringFromCLSID(clsid);
  CString command;
  if (!ReadClassEntry("Software\\Classes\\CLSID\\" + clsidText + "\\LocalServer32", command))
    return REGDB_E_CLASSNOTREG;
  process::ArgList line = process::SplitCommandLine(command.str());
  if (line.empty()) return REGDB_E_CLASSNOTREG;
  const CString path = AutomationSocketPath(line.front().str());
  if (path.IsEmpty()) return CO_E_SERVER_EXEC_FAILURE;

  // An instance that was ending as we reached it is replaced by a new one.
  HRESULT hr = CreateOnServer(path, clsidText, line, out);
  // The failed request has marked the old connection dead, so the second attempt connects afresh
  // or starts a server. Other errors are not tried again.
  if (hr == RPC_S_SERVER_UNAVAILABLE) hr = CreateOnServer(path, clsidText, line, out);
  return hr;
}

namespace {

// The command line is taken by value: the option added below stays in this copy, and a second
// attempt adds it once rather than twice.
HRESULT CreateOnServer(const CString& path, const CString& clsidText, process::ArgList line, IDispatch** out) {
  std::shared_ptr<CServerConnection> connection = ConnectionTo(path);
  if (!connection) {
    // No instance runs: start one and wait for its socket.
    line.push_back("/Automation");
    if (!process::Launch(line).started) return CO_E_SERVER_EXEC_FAILURE;
    // Tries about every 20 ms for up to ten seconds, so at most some 500 times, and pumps events
    // in between so that windows keep painting.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(connection = ConnectionTo(path)) && std::chrono::steady_clock::now() < until) {
      GetEventPump().PumpWithoutInput();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!connection) return CO_E_SERVER_EXEC_FAILURE;
  }

  Writer w;
  w.Put<uint8_t>(kCreate);
  w.PutText(clsidText.str());
  return connection->Call(w, [&](Reader& r, HRESULT hr) {
    // The id is sent after a failure too, as 0, so it is read before the code is looked at.
    const auto id = r.Get<uint32_t>();
    if (FAILED(hr)) return hr;
    if (id == 0) return E_FAIL;
    *out = connection->ProxyFor(id);
    return S_OK;
  });
}

}  // namespace

// ---- Server side -----------------------------------------------------------------

struct COleLocalServer::Impl {
  struct Exported {
    // Holds refs counted references to the object, one for each reference of a client. refs equals
    // the sum of the counts for this id over all connections.
    IDispatch* object;
    uint32_t refs;  // references the clients hold, over all connections
  };
  struct Connection {
    int fd;
    std::vector<char> buffer;
    std::unordered_map<uint32_t, uint32_t> refs;  // object → references this client holds
    // Set while a message of this connection is being served; Serve does nothing for the
    // connection in that time.
    bool busy = false;
  };

  int listenFd = -1;
  CString path;
  bool forAutomation = false;
  bool exitWanted = false;
  bool closing = false;
  std::function<void()> onCanExit;
  std::map<int, Connection> connections;
  std::unordered_map<uint32_t, Exported> objects;
  // The reverse of objects, so that an object sent again keeps its id. Both maps must gain and
  // lose an entry together.
  std::unordered_map<IDispatch*, uint32_t> ids;
  // Starts at 1 because 0 means a null object in messages.
  uint32_t nextId = 1;

  ~Impl() { Close(); }

  void Close() {
    closing = true;  // no exit handler while the server itself closes
    while (!connections.empty()) Drop(connections.begin()->first);
    closing = false;
    if (listenFd >= 0) {
      // Unwatched before it is closed: the system may give the same descriptor number to the next
      // file opened. The socket file is removed too, or it would stay behind and block a later
      // bind.
      GetEventPump().UnwatchDescriptor(listenFd);
      close(listenFd);
      unlink(path.GetString());
      listenFd = -1;
    }
  }

  void Accept() {
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    ucred peer{};
    socklen_t size = sizeof(peer);
    // Peers of another user are turned away at once.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != getuid()) {
      close(fd);
      return;
    }
    connections[fd] = Connection{fd, {}, {}, false};
    // The handler keeps the descriptor and looks the connection up on each event, since the entry
    // may have gone by then.
    GetEventPump().WatchDescriptor(fd, [this, fd] { Serve(fd); });
  }

  // Ends a connection and releases what its client held.
  void Drop(int fd) {
    const auto found = connections.find(fd);
    if (found == connections.end()) return;
    GetEventPump().UnwatchDescriptor(fd);
    close(fd);
    // The counts are moved out and the entry erased before any object is released. Release can run
    // an object's own code, which must not meet a connection whose socket is closed.
    const auto held = std::move(found->second.refs);
    connections.erase(found);
    for (const auto& [id, count] : held) ReleaseObject(id, count);
    CheckExit();
  }

  void ReleaseObject(uint32_t id, uint32_t count) {
    const auto found = objects.find(id);
    if (found == objects.end()) return;
    IDispatch* object = found->second.object;
    // Never gives back more than is held. With clients holding 2 and 1, refs is 3; when the first
    // one goes, two Release calls are made and the entry stays with 1.
    count = std::min(count, found->second.refs);
    found->second.refs -= count;
    if (found->second.refs == 0) {
      ids.erase(object);
      objects.erase(found);
    }
    // Comes after the maps are updated, as the last Release may destroy the object and its address
    // must no longer be found in ids.
    for (uint32_t i = 0; i < count; ++i) object->Release();
  }

  // A server started for automation ends once no client holds an object
  // and none is connected; it stops listening at once, so that a client
  // arriving now starts a new instance rather than reach one that ends.
  void CheckExit() {
    if (closing || !forAutomation || exitWanted || !AfxOleCanExitApp() || !connections.empty()) return;
    if (listenFd >= 0) {
      Accept();  // one already waiting keeps the server
      if (!connections.empty()) return;
      GetEventPump().UnwatchDescriptor(listenFd);
      close(listenFd);
      unlink(path.GetString());
      listenFd = -1;
    }
    // Set before the handler is called, so that a further check made from inside it returns at the
    // top and the handler runs once.
    exitWanted = true;
    if (onCanExit) onCanExit();
  }

  // A server object handed to a client, with a reference for it.
  uint32_t Export(Connection& c, IDispatch* object) {
    if (!object) return 0;
    // emplace changes nothing for a known object, and nextId moves on only for a new one. The
    // first object gets 1; sent twice, it keeps 1 and its refs become 2.
    auto [it, added] = ids.emplace(object, nextId);
    if (added) objects[nextId++] = Exported{object, 0};
    const uint32_t id = it->second;
    object->AddRef();
    ++objects[id].refs;
    ++c.refs[id];
    return id;
  }

  void Serve(int fd) {
    auto found = connections.find(fd);
    if (found == connections.end()) return;
    Connection& c = found->second;
    // A member that pumps events meanwhile does not start this client's
    // next message before its reply has gone.
    if (c.busy) return;
    c.busy = true;
    ServeMessages(fd, c);
    // Looked up again because the connection may have been dropped while its messages were served.
    if (const auto still = connections.find(fd); still != connections.end()) still->second.busy = false;
  }

  void ServeMessages(int fd, Connection& c) {
    char chunk[16384];
    // Takes one chunk per event. A message longer than this gathers in the buffer over several
    // events, and one chunk may also hold several short messages.
    const ssize_t n = recv(fd, chunk, sizeof(chunk), 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR && errno != EWOULDBLOCK)) {
      Drop(fd);
      return;
    }
    if (n < 0) return;
    c.buffer.insert(c.buffer.end(), chunk, chunk + n);
    size_t used = 0;
    while (c.buffer.size() - used >= 4) {
      uint32_t length;
      std::memcpy(&length, c.buffer.data() + used, 4);
      if (length == 0 || length > kMaxMessage) {
        Drop(fd);
        return;
      }
      // The message is not complete yet; its bytes stay in the buffer for the next event.
      if (c.buffer.size() - used - 4 < length) break;
      std::vector<char> message(c.buffer.begin() + static_cast<ptrdiff_t>(used + 4),
                                c.buffer.begin() + static_cast<ptrdiff_t>(used + 4 + length));
      // Counts the prefix as well: a release message has 1 + 4 + 4 + 4 = 13 bytes of content and
      // moves used by 17.
      used += 4 + length;
      bool ok = false;
      try {
        ok = Handle(c, message);
      } catch (const Malformed&) {
        ok = false;
      }
      // The member may have ended this connection or the server.
      if (!ok || connections.find(fd) == connections.end()) {
        Drop(fd);
        return;
      }
    }
    // The handled bytes are removed once, after the loop, leaving only the start of an unfinished
    // message.
    c.buffer.erase(c.buffer.begin(), c.buffer.begin() + static_cast<ptrdiff_t>(used));
  }

  // Answers one message; false when the connection must close.
  bool Handle(Connection& c, const std::vector<char>& message) {
    Reader r(message.data(), message.size());
    const auto kind = r.Get<uint8_t>();
    Writer w;
    w.Put<uint8_t>(kReply);
    switch (kind) {
      case kCreate: {
        const CString clsid = r.GetText();
        if (!r.AtEnd()) throw Malformed{};
        IDispatch* object = nullptr;
        // Only this process's own classes: never a further server.
        const HRESULT hr = COleObjectFactory::Find(clsid.str()) ? COleObjectFactory::CreateInstance(clsid.str(), &object)
                                                               : REGDB_E_CLASSNOTREG;
        w.Put<int32_t>(hr);
        w.Put<uint32_t>(SUCCEEDED(hr) ? Export(c, object) : 0);
        // Export has taken a reference for the client, so the one from CreateInstance is given
        // back here; after a failed creation it is the only one.
        if (object) object->Release();
        break;
      }
      case kNames: {
        IDispatch* object = Object(r.Get<uint32_t>());
        const CString name = r.GetText();
        if (!r.AtEnd()) throw Malformed{};
        DISPID id = DISPID_UNKNOWN;
        w.Put<int32_t>(object ? object->GetIDOfName(name.str(), id) : E_POINTER);
        w.Put<int32_t>(id);
        break;
      }
      case kInvoke: InvokeFor(c, r, w); break;
      case kRelease: {
        const auto id = r.Get<uint32_t>();
        auto count = r.Get<uint32_t>();
        if (!r.AtEnd()) throw Malformed{};
        const auto held = c.refs.find(id);
        if (held == c.refs.end()) return true;
        // Limited to what this client holds, so that it cannot release references that belong to
        // another client.
        count = std::min(count, held->second);
        held->second -= count;
        if (held->second == 0) c.refs.erase(held);
        ReleaseObject(id, count);
        CheckExit();
        return true;  // no answer
      }
      default: return false;
    }
    return SendAll(c.fd, w.Finish());
  }

  IDispatch* Object(uint32_t id) const {
    const auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second.object;
  }

  // Rebuilds the arguments in this process, calls the member and writes the complete reply,
  // replacing what the caller has put into w.
  void InvokeFor(Connection& c, Reader& r, Writer& w) {
    IDispatch* object = Object(r.Get<uint32_t>());
    const auto dispid = r.Get<int32_t>();
    const auto flags = r.Get<uint16_t>();
    const bool wantResult = r.Get<uint8_t>() != 0;
    const auto count = r.Get<uint32_t>();
    // Checked before the vectors below are sized from it.
    if (count > 255) throw Malformed{};
    // The variables behind by-reference arguments; reserved, so they stay put.
    std::vector<COleVariant> variables;
    variables.reserve(count);
    // Storage for references to plain values: argument i points into plain[i]. The vector has its
    // full size from the start, because growing it would move the values away from under the
    // pointers.
    struct Plain {
      SHORT i2;
      LONG i4;
      float r4;
      double r8;
      CString text;
    };
    std::vector<Plain> plain(count);
    std::vector<COleVariant> args;
    args.reserve(count);
    bool unknownObject = false;
    const auto objectFor = [&](uint32_t id) {
      IDispatch* p = id ? Object(id) : nullptr;
      // Only noted here, so that the rest of the message is still read and checked; the call is
      // then refused with a type mismatch and the member does not run.
      if (id && !p) unknownObject = true;
      return COleVariant(p);
    };
    for (uint32_t i = 0; i < count; ++i) {
      const auto vt = r.Get<VARTYPE>();
      if (!(vt & VT_BYREF)) {
        args.push_back(GetValue(r, vt, objectFor));
        continue;
      }
      const VARTYPE base = vt & VT_TYPEMASK;
      Plain& p = plain[i];
      if (base == VT_VARIANT) {
        const auto inner = r.Get<VARTYPE>();
        if (inner & VT_BYREF) throw Malformed{};
        variables.push_back(GetValue(r, inner, objectFor));
        args.push_back(COleVariant::ByRef(&variables.back()));
        continue;
      }
      const COleVariant value = GetValue(r, base, objectFor);
      switch (base) {
        case VT_I2: p.i2 = value.GetShort(); args.push_back(COleVariant::ByRef(&p.i2)); break;
        case VT_I4:
        // Long and boolean share one field; the base type passed along keeps the argument a
        // boolean.
        case VT_BOOL: p.i4 = value.GetLong(); args.push_back(COleVariant::ByRef(&p.i4, base)); break;
        case VT_R4: p.r4 = value.GetFloat(); args.push_back(COleVariant::ByRef(&p.r4)); break;
        case VT_R8: p.r8 = value.GetDouble(); args.push_back(COleVariant::ByRef(&p.r8)); break;
        case VT_BSTR: p.text = value.GetStringRef(); args.push_back(COleVariant::ByRef(&p.text)); break;
        default: throw Malformed{};
      }
    }
    if (!r.AtEnd()) throw Malformed{};

    COleVariant result;
    EXCEPINFO info;
    HRESULT hr = E_POINTER;
    if (unknownObject) hr = DISP_E_TYPEMISMATCH;
    else if (object) hr = object->Invoke(dispid, flags, args, wantResult ? &result : nullptr, &info);
    const auto exportOf = [&](IDispatch* p) { return Export(c, p); };
    Writer body;
    body.Put<uint8_t>(kReply);
    body.Put<int32_t>(hr);
    if (hr == DISP_E_EXCEPTION) {
      body.Put<uint16_t>(info.wCode);
      body.Put<int32_t>(info.scode);
      body.PutText(info.description.str());
    } else if (SUCCEEDED(hr)) {
      try {
        PutVariant(body, result, exportOf);
        uint32_t outs = 0;
        // The count goes in front of the entries, so the arguments are gone through twice.
        for (const COleVariant& a : args) outs += a.IsByRef() ? 1 : 0;
        body.Put<uint32_t>(outs);
        for (uint32_t i = 0; i < args.size(); ++i) {
          if (!args[i].IsByRef()) continue;
          body.Put<uint32_t>(i);
          const COleVariant* v = args[i].GetVariantRef();
          if (v) {
            PutVariant(body, *v, exportOf);
          } else {
            COleVariant plainValue;
            // A reply carries by-value variants only, so the referred value is copied out under
            // its own base type. If that fails, an empty value goes in its place and the number of
            // entries still matches outs.
            if (FAILED(args[i].ChangeType(args[i].BaseType(), plainValue))) plainValue.Clear();
            PutVariant(body, plainValue, exportOf);
          }
        }
      } catch (HRESULT failed) {
        // Part of the body is written when a value turns out not to be sendable, so the reply
        // starts over and holds just the error code.
        body = Writer();
        body.Put<uint8_t>(kReply);
        body.Put<int32_t>(failed);
      }
    }
    w = std::move(body);
  }
};

COleLocalServer::COleLocalServer() : m_impl(std::make_unique<Impl>()) {}
COleLocalServer::~COleLocalServer() = default;

bool COleLocalServer::RegisterRunning(const char* programName, bool startedForAutomation, CString* error) {
  // Ends an earlier registration first, with its clients, so the object serves one socket at a
  // time.
  Revoke();
  CString name = programName ? programName : "";
  if (name.IsEmpty()) {
    char self[4096];
    // readlink adds no terminating zero, so the text is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n > 0) name = CString(std::string_view(self, static_cast<size_t>(n)));
  }
  const CString path = AutomationSocketPath(name.str());
  const auto fail = [&](const CString& text) {
    if (error) *error = text;
    return false;
  };
  if (path.IsEmpty()) return fail("The folder of the automation sockets cannot be made.");
  sockaddr_un addr{};
  if (static_cast<size_t>(path.GetLength()) >= sizeof(addr.sun_path)) return fail("The socket path is too long.");
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.GetString(), static_cast<size_t>(path.GetLength()));

  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return fail(process::ErrorText(errno));
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
    if (errno != EADDRINUSE) {
      // Kept before close, which may change errno.
      const int e = errno;
      close(fd);
      return fail(process::ErrorText(e));
    }
    // A socket answering is another instance; one that does not is stale.
    const int other = ConnectTo(path);
    if (other >= 0) {
      close(other);
      close(fd);
      return fail("Another instance of the program is serving already.");
    }
    unlink(path.GetString());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) != 0) {
      const int e = errno;
      close(fd);
      return fail(process::ErrorText(e));
    }
  }
  // The mode is set before listen, as no client can connect until then.
  if (chmod(path.GetString(), 0600) != 0 || listen(fd, 16) != 0) {
    const int e = errno;
    close(fd);
    unlink(path.GetString());
    return fail(process::ErrorText(e));
  }
  // Stored before the descriptor is watched, so that Revoke can close the socket and remove its
  // file if watching fails.
  m_impl->listenFd = fd;
  m_impl->path = path;
  m_impl->forAutomation = startedForAutomation;
  m_impl->exitWanted = false;
  if (!GetEventPump().WatchDescriptor(fd, [impl = m_impl.get()] { impl->Accept(); })) {
    Revoke();
    return fail("The event pump cannot serve automation clients.");
  }
  return true;
}

void COleLocalServer::Revoke() { m_impl->Close(); }
bool COleLocalServer::IsRunning() const { return m_impl->listenFd >= 0; }
void COleLocalServer::SetExitHandler(std::function<void()> onCanExit) { m_impl->onCanExit = std::move(onCanExit); }
bool COleLocalServer::ShouldExit() const { return m_impl->exitWanted; }

// Runs until an exit is wanted, or until the server neither listens nor has a client. After Revoke
// both are gone and the loop ends without an exit being wanted. A pump that returns false ends it
// as well.
void COleLocalServer::Run() {
  CEventPump& pump = GetEventPump();
  while (!ShouldExit() && (IsRunning() || !m_impl->connections.empty())) {
    if (!pump.WaitForEvents(1000)) break;
  }
}

// Accepts either sign and any letter case, so "/Automation", which the client side adds when it
// starts a server, and "-embedding" both match.
bool COleLocalServer::IsAutomationOption(std::string_view arg) {
  if (arg.empty() || (arg.front() != '/' && arg.front() != '-')) return false;
  const CString word(arg.substr(1));
  return word.CompareNoCase("Automation") == 0 || word.CompareNoCase("Embedding") == 0;
}
