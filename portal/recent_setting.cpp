/*
 * Finds the portal's settings file, reads it whole and looks in its text for the RememberRecent
 * switch. The answer is yes unless the text clearly says no, so a file that cannot be read also
 * means yes.
 */
#include "portal/recent_setting.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/files/whole_file.h"

namespace {

// Settings files are small; a larger one is no settings file of ours.
constexpr size_t SettingsCap = 1 << 20;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lowered(std::string text) {
  // The unsigned char matters: tolower is undefined for a negative char, which a UTF-8 byte can
  // be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string SettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over, as the XDG rules ask.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/seekpane/portal.conf";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config/seekpane/portal.conf";
}

}  // namespace

bool RemembersRecentIn(const std::string& settings) {
  // Lines before the first header count as [General].
  std::string group = "General";
  size_t start = 0;
  bool remembers = true;
  while (start < settings.size()) {
    size_t end = settings.find('\n', start);
    if (end == std::string::npos) end = settings.size();
    const std::string line = Trimmed(settings.substr(start, end - start));
    start = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      group = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t equals = line.find('=');
    if (group != "General" || equals == std::string::npos ||
        Trimmed(line.substr(0, equals)) != "RememberRecent")
      continue;
    const std::string value = Lowered(Trimmed(line.substr(equals + 1)));
    // Any other value, an empty one too, means yes; when the key is repeated, the last line wins.
    remembers = value != "false" && value != "0" && value != "no" && value != "off";
  }
  return remembers;
}

bool PortalRemembersRecent() {
  std::string settings;
  if (ReadWholeFile(SettingsPath(), SettingsCap, settings) != WholeFileOutcome::Read) return true;
  return RemembersRecentIn(settings);
}
