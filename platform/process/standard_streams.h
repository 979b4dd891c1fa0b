#pragma once

// Opens the null device onto each of standard input, output and error that
// is closed, so that no descriptor the program opens later (a pipe, the
// display's connection) takes a standard stream's number and gets what is
// written there. Called first thing in main.
void OpenClosedStandardStreams();
