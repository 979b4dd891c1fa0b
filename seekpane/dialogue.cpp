#include "seekpane/dialogue.h"

namespace seekpane {

std::optional<std::filesystem::path> OpenFile(const Options&) { throw Error("not built yet"); }
std::optional<std::filesystem::path> SaveFile(const Options&) { throw Error("not built yet"); }
std::optional<std::filesystem::path> ChooseFolder(const Options&) { throw Error("not built yet"); }
std::vector<std::string> KnownTypes() { throw Error("not built yet"); }
std::vector<std::string> PatternsOf(const std::string&) { throw Error("not built yet"); }

}  // namespace seekpane
