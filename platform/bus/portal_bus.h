#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The file chooser of the desktop portal, as its backend sees it on the session
// bus: the frontend's calls come in as plain values, the answers go back the
// same way, and the bus and its types stay behind this header.

// One rule of a filter: kind 0 a glob ("*.wav"), kind 1 a MIME type.
struct PortalFilterRule {
  uint32_t kind = 0;
  std::string text;
};

struct PortalFilter {
  std::string name;
  std::vector<PortalFilterRule> rules;
};

// A pair of texts, (ss): a choice's option (its id and label), or a choice's
// answer (its id and value).
struct PortalPair {
  std::string first;
  std::string second;
};

// One extra control a caller asks for, (ssa(ss)s): its id, its label, its
// options (none for a check box) and its default value.
struct PortalChoice {
  std::string id;
  std::string label;
  std::vector<PortalPair> options;
  std::string initial;
};

// An option's value as it came, told by its D-Bus type signature: "b" sets
// flag, "u" number, "s" and "ay" text (the bytes as they are), "aay"
// byteArrays, "a(sa(us))" filters, "(sa(us))" the one filter in filters,
// "a(ssa(ss)s)" choices. Any other signature carries no value.
struct PortalValue {
  std::string signature;
  bool flag = false;
  uint32_t number = 0;
  std::string text;
  std::vector<std::string> byteArrays;
  std::vector<PortalFilter> filters;
  std::vector<PortalChoice> choices;
};

using PortalOptions = std::map<std::string, PortalValue>;

enum class PortalMethod { OpenFile, SaveFile, SaveFiles };

// A call waiting for its answer; id names it until then.
struct PortalCall {
  uint64_t id = 0;
  PortalMethod method = PortalMethod::OpenFile;
  std::string handle;
  std::string appId;
  std::string parentWindow;
  std::string title;
  PortalOptions options;
};

// Response 0 a choice, 1 cancelled, 2 failed. choices holds each choice's
// (id, value); none leaves the result out.
struct PortalAnswer {
  uint32_t response = 2;
  std::vector<std::string> uris;
  std::optional<PortalFilter> currentFilter;
  std::vector<PortalPair> choices;
  // Open: whether the program may write the files chosen; unset: not said.
  std::optional<bool> writable;
};

struct PortalHandlers {
  // A call came in; answer it, now or later, with AnswerPortalCall.
  void (*called)(const PortalCall& call);
  // The request of that call, still unanswered, was closed, or its caller
  // (the frontend, or a program calling the backend itself) left the bus;
  // a caller's calls are then closed the latest first.
  void (*closed)(uint64_t id);
};

// Owns busName on the session bus, exports the file chooser and serves it
// until no call has come and none has been waiting for idleSeconds; returns
// the process's exit code. Needs no display.
int ServePortal(char* programPath, const std::string& busName, const PortalHandlers& handlers,
                int idleSeconds);

// Sends the answer to the call of that id and withdraws its request; an id
// already answered is ignored.
void AnswerPortalCall(uint64_t id, const PortalAnswer& answer);
