#pragma once
// The program's serial port: one object owns one port COM1 ... COM10 on termios, checks the line
// settings against fixed lists, reads and writes with Windows-style time-outs, and runs one
// watcher thread that reports received characters to the owning window.
//
// Every method runs on the window thread. Methods never throw: each returns a logical result and
// leaves an error code with a fixed English description in the object (GETERROR).
//
// Linux specifics:
// * COMn is the device path n of the object's table (default /dev/ttyS0 ... /dev/ttyS9); the
//   program builds its table from the devices that exist (existingSerialDevices).
// * A port is held exclusively: TIOCEXCL and an advisory flock(LOCK_EX | LOCK_NB), so a second
//   open fails also for root (who passes TIOCEXCL).
// * The line is made raw once when it is opened; mark and space parity use CMSPAR. The queue
//   sizes of OPEN and SETBUFFERSIZE are recorded only: the tty driver's queues have fixed sizes.
// * A closed port keeps no descriptor: calls on it fail with their texts without a system call.
// * The watcher polls the port and an eventfd. It posts one notification per burst of received
//   characters and then waits until the reader has emptied the queue (PENDING giving 0, FLUSH or a
//   READ that finds nothing), so a queue that is not read is not reported again. A hang-up or
//   error of the line (POLLHUP, POLLERR) or a failed wait ends the watcher, which then posts
//   EV_ERR whatever its mask: a receiver that goes away must not look like a silent one.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

inline constexpr unsigned WM_COMMNOTIFY = 0x44;
// Event bits of the watcher's mask and the wParam of its notifications.
inline constexpr unsigned EV_RXCHAR = 0x0001;  // characters received
inline constexpr unsigned EV_TXEMPTY = 0x0004;  // transmit queue empty
// The line hung up or failed (an unplugged USB receiver); the watcher has ended when it arrives.
inline constexpr unsigned EV_ERR = 0x0080;

// Where the watcher delivers. Both calls come on the watcher thread: an implementation only
// queues them for the window thread (a Qt event, a queue in tests) and touches no window state.
class CommEventSink {
 public:
  virtual ~CommEventSink() = default;
  // WM_COMMNOTIFY with wParam EV_RXCHAR, EV_TXEMPTY or EV_ERR and lParam 0.
  virtual void postCommNotify(unsigned wParam) = 0;
  // The watcher could not arm its wait and ends: the window thread shows the text in a box with
  // the caption and an OK button, without an owner window.
  virtual void postWatcherFailure(std::string text, std::string caption) = 0;
};

// The block shared by the object and its watcher thread. Each flag is written by one side only.
struct COMMWATCHBLOCK {
  std::atomic<int> port{-1};             // descriptor copied when the watcher starts
  CommEventSink* window = nullptr;       // copied when the watcher starts
  std::atomic<unsigned> eventMask{0};    // EV_RXCHAR | EV_TXEMPTY
  std::atomic<int> stop{0};              // set to 1 by the window thread
  std::atomic<int> stopped{1};           // 1 while no watcher runs
  std::atomic<int> readEmpty{0};         // set by the reader once the queue is read empty
  std::atomic<int> written{0};           // set by WRITE until the transmit queue is reported empty
  int wake = -1;                         // eventfd: written to end a wait (stop or read empty)
};

// The watcher thread's procedure. 1 when the event mask was armed and no wait failed, else 0.
int COMMWATCHPROC(COMMWATCHBLOCK* block);

// Serial line error codes (GETERROR).
inline constexpr std::uint16_t kSerialErrorOpen = 2;
inline constexpr std::uint16_t kSerialErrorRead = 3;
inline constexpr std::uint16_t kSerialErrorWrite = 4;
inline constexpr std::uint16_t kSerialErrorFlush = 5;
inline constexpr std::uint16_t kSerialErrorClose = 6;
inline constexpr std::uint16_t kSerialErrorEvents = 8;
inline constexpr std::uint16_t kSerialErrorProtocol = 9;
inline constexpr std::uint16_t kSerialErrorTimeout = 10;
inline constexpr std::uint16_t kSerialErrorBuffer = 11;

// The all-bits-set time-out value (Windows MAXDWORD).
inline constexpr std::uint32_t kTimeoutMax = 0xFFFFFFFFu;

using SerialDevicePaths = std::array<std::string, 10>;
// /dev/ttyS0 ... /dev/ttyS9 for COM1 ... COM10.
SerialDevicePaths defaultSerialDevicePaths();

// Where serial devices are looked for; tests give folders of stand-in names.
struct SerialDeviceFolders {
  std::string devices = "/dev";                 // the device nodes
  std::string byId = "/dev/serial/by-id";       // USB devices under names that survive re-plugging
  std::string ttyClass = "/sys/class/tty";      // ttySn/type: the UART type, 0 for none
};

struct SerialDevice {
  std::string path;  // the device node; "" for none
  std::string name;  // its name in the by-id folder, "" when it has none there
  friend bool operator==(const SerialDevice&, const SerialDevice&) = default;
};

// The serial devices that exist, in the order COM numbers are given to them: the USB devices of
// the by-id folder in the order of their names sorted, then USB devices without such a name
// (ttyACMn, then ttyUSBn, by number), then the ttySn whose UART type is not 0 (a ttyS node
// exists for every possible port, most of them without hardware), by number.
std::vector<SerialDevice> existingSerialDevices(const SerialDeviceFolders& folders = {});

// The name of the group that owns the device file, "" when it is unknown or the superuser's.
std::string deviceGroup(const std::string& path);

class SERIALMT {
 public:
  // INIT: the notifications go to `window` (may be null: none are delivered).
  explicit SERIALMT(CommEventSink* window = nullptr,
                    SerialDevicePaths devices = defaultSerialDevicePaths());
  // DESTROY when not called before.
  ~SERIALMT();
  SERIALMT(const SERIALMT&) = delete;
  SERIALMT& operator=(const SERIALMT&) = delete;

  bool DISABLEEVENTS();
  bool ENABLEEVENTS(unsigned nMask);
  bool FLUSH();
  std::uint16_t GETERROR(std::string& cDesc);
  bool OPEN(std::string_view cPort = "COM1", long long nBaud = 9600, long long nBits = 8,
            long long nParity = 0, long long nStop = 0, std::uint32_t nReadInterval = 0,
            std::uint32_t nReadMultiplier = 5, std::uint32_t nReadConstant = 100,
            std::uint32_t nWriteMultiplier = 5, std::uint32_t nWriteConstant = 100,
            long long nInQueue = 1024, long long nOutQueue = 1024);
  // Reads up to nCount bytes into cTarget (which keeps its text when nothing arrives in time).
  bool READ(std::string& cTarget, long long nCount = 1);
  bool WRITE(std::string_view cText);
  bool SETTIMEOUT(std::uint32_t nReadInterval = 0, std::uint32_t nReadMultiplier = 100,
                  std::uint32_t nReadConstant = 1000, std::uint32_t nWriteMultiplier = 0,
                  std::uint32_t nWriteConstant = 1000);
  // Stops the watcher, closes the port and drops the lists; a second call does nothing.
  void DESTROY();
  bool SETPROTOKOL(long long nBaud = 9600, long long nBits = 8, long long nParity = 0,
                   long long nStop = 0);
  bool SETBUFFERSIZE(long long nIn = 1024, long long nOut = 1024);
  bool ISOPEN() const { return _LOPEN; }
  std::string ERRORCODE() const { return std::to_string(_WERRORCODE); }
  const std::string& ERRORDESC() const { return _CERRORDESC; }
  // Why the last OPEN could not open its device ("Open CreateFile"): the system's error number,
  // ENOENT also for a port without a device and EBUSY for a device another program holds; 0
  // after an OPEN that got as far as the device.
  int openError() const { return openError_; }
  // Bytes waiting in the input queue; 0 when the port is not open.
  std::uint32_t PENDING();
  bool ISWRITING() const { return _LWRITING; }
  bool CLOSE();

  // The accepted line settings.
  const std::vector<std::string>& validPorts() const { return _AVALIDPORTS; }
  const std::vector<long long>& validBaud() const { return _AVALIDBAUD; }
  // The queue sizes last asked for (OPEN, SETBUFFERSIZE).
  long long inQueueSize() const { return inQueue_; }
  long long outQueueSize() const { return outQueue_; }
  const SerialDevicePaths& devicePaths() const { return devices_; }
  // The devices of the next OPEN (devices appear and go while the program runs).
  void setDevicePaths(SerialDevicePaths devices) { devices_ = std::move(devices); }
  // The watcher is running (its stopped flag is 0).
  bool watcherRunning() const { return block_.stopped.load() == 0; }

 private:
  enum class Handle { Fresh, Invalid, Open, Closed };  // what _PPORT holds
  void setError(std::uint16_t code, std::string_view text);
  void resetError();
  bool configureLine(long long baud, long long bits, long long parity, long long stop, bool raw);
  void closeDescriptor();
  void signalReadEmpty();
  bool readBytes(std::string& chunk, std::size_t count, bool& failed);

  int fd_ = -1;
  Handle _PPORT = Handle::Fresh;
  CommEventSink* _PWINDOW = nullptr;
  bool _LEVENTS = false;
  bool _LOPEN = false;
  bool _LWRITING = false;
  COMMWATCHBLOCK block_;
  std::thread watcher_;
  std::uint16_t _WERRORCODE = 0;
  std::string _CERRORDESC;
  std::vector<std::string> _AVALIDPORTS;
  std::vector<long long> _AVALIDBAUD;
  std::vector<long long> _AVALIDBITS;
  std::vector<long long> _AVALIDPARITY;
  std::vector<long long> _AVALIDSTOP;
  SerialDevicePaths devices_;
  std::array<std::uint32_t, 5> timeouts_{0, 5, 100, 5, 100};
  long long inQueue_ = 0;
  long long outQueue_ = 0;
  int openError_ = 0;
  bool destroyed_ = false;
};

}  // namespace platform
