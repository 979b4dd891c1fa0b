#include <cstdio>
#include <cstring>
#include <string>

#include "platform/bus/portal_bus.h"
#include "platform/files/path_mapping.h"
#include "platform/process/standard_streams.h"
#include "portal/dialogue_child.h"
#include "portal/service.h"

namespace {

const char* const BusName = "org.freedesktop.impl.portal.desktop.seekpane";
// The bus starts the backend again on the next call.
constexpr int DefaultIdleSeconds = 300;

int Usage() {
  std::fputs("usage: seekpane-portal [--idle-exit SECONDS]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  // Its dialogues have the desktop look, which carries names with a backslash.
  SetBackslashNamesCarried(true);
  if (argc == 2 && std::strcmp(argv[1], "--dialogue") == 0) return ShowDialogueOfInput(argv[0]);
  int idleSeconds = DefaultIdleSeconds;
  if (argc == 3 && std::strcmp(argv[1], "--idle-exit") == 0) {
    try {
      idleSeconds = std::stoi(argv[2]);
    } catch (const std::exception&) {
      return Usage();
    }
    if (idleSeconds <= 0) return Usage();
  } else if (argc != 1) {
    return Usage();
  }
  return ServePortal(argv[0], BusName, {CallArrived, RequestClosed}, idleSeconds);
}
