#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, as host text: on Windows the
// dialogue's UTF-8 of the wide command line (the narrow one is in the ANSI
// code page, which loses what it cannot hold), elsewhere argv's bytes.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Standard output and error carry the bytes written as they are; Windows
// would otherwise write each "\n" as "\r\n", the printed path's too.
void WriteStandardStreamsAsBytes();
