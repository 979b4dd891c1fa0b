/*
 * Opens closed standard streams first, then has RunApart run the demonstration and returns its
 * result as exit status.
 */
#include "host/demo.h"
#include "platform/form/startup.h"
#include "platform/process/apart.h"
#include "platform/process/standard_streams.h"

namespace {

int RunDemonstration(int argc, char** argv) { return RunProgram(argc, argv, Main); }

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  return RunApart(RunDemonstration, argc, argv);
}
