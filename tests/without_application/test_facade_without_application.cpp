/*
 * Checks that each facade call fails with an exception when no QApplication exists, and that the
 * shared SeekpaneState keeps its path. The three calls run first with no application object, then
 * with a bare QCoreApplication, and the message must name the function called.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>

#include "seekpane/dialogue.h"
#include "seekpane/seekpane.h"

namespace {

using Call = std::optional<std::filesystem::path> (*)(const seekpane::Options&);

// Neither no application nor one without widgets can show the dialogue; the
// call says so and touches nothing.
TEST(FacadeWithoutApplication, RefusesAndLeavesTheStateAlone) {
  SeekpaneState.OpenPath = "C:\\kept\\";
  const std::pair<const char*, Call> calls[] = {{"seekpane::OpenFile", seekpane::OpenFile},
                                                {"seekpane::SaveFile", seekpane::SaveFile},
                                                {"seekpane::ChooseFolder", seekpane::ChooseFolder}};
  // QCoreApplication keeps a reference to argc and uses argv, so both are declared outside the
  // loop to outlive the object, which is destroyed at the end of its iteration.
  int argc = 1;
  char name[] = "test_facade_without_application";
  char* argv[] = {name, nullptr};
  for (const bool withCoreApplication : {false, true}) {
    std::optional<QCoreApplication> core;
    if (withCoreApplication) core.emplace(argc, argv);
    for (const auto& [callName, call] : calls) {
      SCOPED_TRACE(std::string(callName) + (withCoreApplication ? " with a QCoreApplication" : ""));
      try {
        call({});
        ADD_FAILURE() << "no error";
      } catch (const seekpane::Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string(callName) + " needs a QApplication, and the program has none");
      }
      EXPECT_EQ(SeekpaneState.OpenPath, "C:\\kept\\");
    }
  }
}

}  // namespace
