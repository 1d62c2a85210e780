// krtz_host: a small instrument-panel host. It opens a simulated carrier, loads the front panel
// libKRTZ.so from its own folder, opens the module with krtz_init and shows the front panel with
// krtz_display; its own panel offers to show the front panel again, hide it, close it, and exit,
// and stands in for the module's surroundings: a trigger signal for a channel waiting for one, and
// an interrupt of the module.
//
// Options:
//   --interface lan|vxi|usb  kind of carrier (default lan)
//   --mezzanine N            position of the module on the carrier (default 1)
//   --close-after MS         close the front panel MS milliseconds after it is shown and exit
//                            when it has closed (unattended runs)
//   --answer-popups          answer every popup with its first button and print it to stdout
//                            instead of showing a dialog (unattended runs)
//
// The host provides the user-interface run-time to the front panel: libKRTZ.so takes uikit from
// this program, so both share one event loop, one set of panel handles and one popup responder.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "krtz.h"
#include "uikit/uikit.h"
#include "vexnor_32.h"
#include "vexsim_control.h"

namespace {

enum { HOST = 1 };
enum {
  HOST_DISPLAY = 2,
  HOST_HIDE = 3,
  HOST_CLOSE = 4,
  HOST_EXIT = 5,
  HOST_STATE = 6,
  HOST_TIMER = 7,
  HOST_TRIGGER = 8,
  HOST_INTERRUPT = 9
};

struct HostState {
  KrtzInitFn init = nullptr;
  KrtzDisplayFn display = nullptr;
  KrtzHideFn hide = nullptr;
  KrtzCloseFn close = nullptr;
  ViSession carrier = 0;
  uint16_t mezzanine = 1;
  int panel = 0;
  void *session = nullptr;  // the front panel's handle while its display runs
  bool displaying = false;
  bool quit = false;
  bool exitAfterDisplay = false;
  int closeAfterMs = 0;
  int exitCode = 0;
};
HostState host;

void SetState(const char *text) { SetCtrlVal(host.panel, HOST_STATE, text); }

// What the operator reads when krtz_init fails: which module was not opened, why (the driver's
// text for the status; 4 is the front panel's own "no memory") and the status itself.
std::string InitFailureText(int32_t status) {
  char reason[VEXNOR_TEXT_SIZE] = "";
  if (status == 4)
    std::snprintf(reason, sizeof reason, "не хватает оперативной памяти");
  else if (vexnor_error_message(0, status, reason) < 0 || reason[0] == '\0')
    // A message call that fails itself leaves the text of its own status (or nothing) behind.
    std::snprintf(reason, sizeof reason, "драйвер не дал описания состояния");
  char text[VEXNOR_TEXT_SIZE + 192];
  std::snprintf(text, sizeof text,
                "Панель КРТЗ не открыла модуль на мезонине %u (krtz_init): %s.\nКод состояния %d (0x%08X).",
                static_cast<unsigned>(host.mezzanine), reason, status, static_cast<unsigned>(status));
  return text;
}

// Opens the module and runs the front panel until it closes.
void RunFrontPanel() {
  if (host.displaying) {  // shown again while its loop runs
    host.display(host.session);
    return;
  }
  void *data = reinterpret_cast<void *>(static_cast<intptr_t>(host.panel));
  const int32_t status = host.init(host.carrier, host.mezzanine, 1, 0, &data);
  if (status != 0) {
    const std::string text = InitFailureText(status);
    char state[64];
    std::snprintf(state, sizeof state, "Модуль не открыт, код %d", status);
    SetState(state);
    MessagePopup("Хост КРТЗ", text.c_str());
    host.exitCode = 1;
    if (host.exitAfterDisplay) host.quit = true;
    return;
  }
  host.session = data;
  host.displaying = true;
  SetState("Панель КРТЗ открыта");
  if (host.closeAfterMs > 0) SetCtrlAttribute(host.panel, HOST_TIMER, ATTR_ENABLED, 1);
  const int32_t result = host.display(host.session);
  // The handle is dead once the display has returned.
  host.session = nullptr;
  host.displaying = false;
  SetCtrlAttribute(host.panel, HOST_TIMER, ATTR_ENABLED, 0);
  if (result != 0) {
    SetState("Панель КРТЗ не загружена");
    host.exitCode = 1;
  } else {
    SetState("Панель КРТЗ закрыта");
  }
  DisplayPanel(host.panel);
  if (host.exitAfterDisplay) host.quit = true;
}

int HostButton(int, int control, int event, void *, int, int) {
  if (event != EVENT_COMMIT) return 0;
  switch (control) {
  case HOST_DISPLAY:
    RunFrontPanel();
    break;
  case HOST_HIDE:
    if (host.displaying) host.hide(host.session);
    break;
  case HOST_CLOSE:
    if (host.displaying) host.close(&host.session);
    break;
  case HOST_TRIGGER:
    SetState(vexsim::FireTrigger() > 0 ? "Сигнал запуска подан" : "Запуска не ждёт ни один канал");
    break;
  case HOST_INTERRUPT:
    SetState(vexsim::FireInterrupt() ? "Прерывание доставлено" : "Нет обработчика прерывания");
    break;
  case HOST_EXIT:
    if (host.displaying) {
      host.exitAfterDisplay = true;
      host.close(&host.session);
    } else {
      host.quit = true;
    }
    break;
  }
  return 0;
}

int HostTimer(int panel, int control, int event, void *, int, int) {
  if (event != EVENT_TIMER_TICK) return 0;
  SetCtrlAttribute(panel, control, ATTR_ENABLED, 0);  // once
  if (host.displaying) host.close(&host.session);
  return 0;
}

int HostPanelCallback(int, int event, void *, int, int) {
  if (event == EVENT_CLOSE) HostButton(host.panel, HOST_EXIT, EVENT_COMMIT, nullptr, 0, 0);
  return 0;
}

const Resource &HostResource() {
  static const Resource resource = [] {
    Resource r{"krtz_host.uir", {}, {}};
    PanelDef p{HOST, "HOST", "Хост инструментальных панелей", 60, 20, 330, 264, "HostPanelCallback", {}};
    auto button = [](int id, const char *name, const char *label, int top) {
      CtrlDef c{id, CTRL_COMMAND_BUTTON, name, label, top, 20, 290, 26, "HostButton"};
      c.text = label;
      return c;
    };
    p.controls.push_back(button(HOST_DISPLAY, "DISPLAY", "Показать панель КРТЗ", 14));
    p.controls.push_back(button(HOST_HIDE, "HIDE", "Скрыть панель КРТЗ", 46));
    p.controls.push_back(button(HOST_CLOSE, "CLOSE", "Закрыть панель КРТЗ", 78));
    p.controls.push_back(button(HOST_TRIGGER, "TRIGGER", "Подать сигнал запуска", 110));
    p.controls.push_back(button(HOST_INTERRUPT, "INTERRUPT", "Подать прерывание модуля", 142));
    p.controls.push_back(button(HOST_EXIT, "EXIT", "Выход", 174));
    CtrlDef state{HOST_STATE, CTRL_STRING, "STATE", "", 214, 20, 290, 22, nullptr};
    state.mode = 0;
    state.text = "";
    p.controls.push_back(state);
    CtrlDef timer{HOST_TIMER, CTRL_TIMER, "TIMER", "", 0, 0, 0, 0, "HostTimer"};
    timer.enabled = 0;
    p.controls.push_back(timer);
    r.panels.push_back(p);
    return r;
  }();
  return resource;
}

std::string ProgramFolder() {
  char path[PATH_MAX] = "";
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string s = path;
  const std::size_t slash = s.rfind('/');
  return slash == std::string::npos ? std::string(".") : s.substr(0, slash);
}

// A whole decimal number from low to high, and nothing else.
bool ParseNumber(const char *text, long low, long high, long &value) {
  char *end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && errno == 0 && value >= low && value <= high;
}

int Usage(const char *program) {
  std::fprintf(stderr,
               "usage: %s [--interface lan|vxi|usb] [--mezzanine N] [--close-after MS] [--answer-popups]\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  vexsim::CarrierConfig carrier;
  bool answerPopups = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--interface" && hasValue) {
      const std::string kind = argv[++i];
      if (kind == "vxi") {
        carrier.resourceName = "VXI0::16::INSTR";
        carrier.interfaceType = VI_INTF_VXI;
        carrier.logicalAddress = 16;
        carrier.slot = 5;
      } else if (kind == "usb") {
        carrier.resourceName = "USB0::0x1AB1::0x0641::KR0001::INSTR";
        carrier.interfaceType = VI_INTF_USB;
      } else if (kind != "lan") {
        return Usage(argv[0]);
      }
    } else if (arg == "--mezzanine" && hasValue) {
      long n = 0;
      if (!ParseNumber(argv[++i], 0, 65535, n)) {
        std::fprintf(stderr, "krtz_host: --mezzanine wants a number from 0 to 65535, not \"%s\"\n", argv[i]);
        return Usage(argv[0]);
      }
      host.mezzanine = static_cast<uint16_t>(n);
    } else if (arg == "--close-after" && hasValue) {
      long ms = 0;
      if (!ParseNumber(argv[++i], 1, INT_MAX, ms)) {
        std::fprintf(stderr, "krtz_host: --close-after wants a positive number of milliseconds, not \"%s\"\n",
                     argv[i]);
        return Usage(argv[0]);
      }
      host.closeAfterMs = static_cast<int>(ms);
      host.exitAfterDisplay = true;
    } else if (arg == "--answer-popups") {
      answerPopups = true;
    } else {
      return Usage(argv[0]);
    }
  }

  if (InitCVIRTEEx(argc, argv) == 0) {
    std::fprintf(stderr, "krtz_host: cannot start the user-interface run-time\n");
    return 1;
  }
  if (answerPopups) {
    SetPopupResponder([](const PopupRequest &request) {
      std::printf("popup: %s: %s\n", request.title.c_str(), request.text.c_str());
      std::fflush(stdout);
      PopupAnswer answer;
      answer.result = 1;
      return answer;
    });
  }

  // The programs of the system are installed in one folder, which is on the search path of
  // the programs it starts and of the front panel's search for the math library.
  const std::string folder = ProgramFolder();
  const char *path = std::getenv("PATH");
  const std::string searchPath = folder + (path && *path ? std::string(":") + path : std::string());
  setenv("PATH", searchPath.c_str(), 1);

  const std::string library = folder + "/libKRTZ.so";
  void *module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr, "krtz_host: cannot load %s: %s\n", library.c_str(), dlerror());
    return 1;
  }
  host.init = reinterpret_cast<KrtzInitFn>(dlsym(module, "krtz_init"));
  host.display = reinterpret_cast<KrtzDisplayFn>(dlsym(module, "krtz_display"));
  host.hide = reinterpret_cast<KrtzHideFn>(dlsym(module, "krtz_hide"));
  host.close = reinterpret_cast<KrtzCloseFn>(dlsym(module, "krtz_close"));
  if (!host.init || !host.display || !host.hide || !host.close) {
    std::fprintf(stderr, "krtz_host: %s lacks one of the four calls of the front panel\n", library.c_str());
    return 1;
  }

  ViSession session = 0;
  if (vexsim::OpenCarrier(carrier, &session) != 0) {
    std::fprintf(stderr, "krtz_host: cannot open the simulated carrier\n");
    return 1;
  }
  host.carrier = session;

  RegisterCtrlCallback("HostButton", &HostButton);
  RegisterCtrlCallback("HostTimer", &HostTimer);
  RegisterPanelCallback("HostPanelCallback", &HostPanelCallback);
  RegisterResource(&HostResource());
  host.panel = LoadPanel(0, "krtz_host.uir", HOST);
  if (host.panel < 0) {
    std::fprintf(stderr, "krtz_host: cannot load its panel\n");
    return 1;
  }
  if (host.closeAfterMs > 0) SetCtrlAttribute(host.panel, HOST_TIMER, ATTR_INTERVAL, host.closeAfterMs / 1000.0);
  DisplayPanel(host.panel);

  RunFrontPanel();
  while (!host.quit) {
    ProcessSystemEvents();
    Sleep(20);
  }
  DiscardPanel(host.panel);
  return host.exitCode;
}
