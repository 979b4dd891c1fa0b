#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/mime/mime_database.h"

// The compiled files of one mime/ folder of the shared MIME database, read
// but not yet merged with the other folders'. Types are named as the files
// name them; rules' tests and values are this folder's own.
struct MimeFolderFiles {
  struct Rule {
    int priority = 0;
    std::string type;
    uint32_t firstTest = 0;
    uint32_t endTest = 0;
    uint32_t extent = 0;
  };
  struct Glob {
    int weight = 50;
    std::string type;
    std::string pattern;
    bool caseSensitive = false;
  };
  std::vector<Rule> rules;
  std::vector<MagicTest> tests;
  std::vector<unsigned char> values;
  std::vector<std::string> noMagic;  // types whose rules of less important folders go
  std::vector<Glob> globs;
  std::vector<std::string> noGlobs;
  std::vector<std::pair<std::string, std::string>> aliases;     // alias, type
  std::vector<std::pair<std::string, std::string>> subclasses;  // type, parent
  std::vector<std::pair<std::string, std::string>> icons;       // type, icon name
  std::vector<std::pair<std::string, std::string>> genericIcons;
};

// Each reads one file's text into files; empty text when it is sound, else
// what is wrong with it (files then holds part of it, to be dropped).
std::string ReadMagicFile(std::string_view text, MimeFolderFiles& files);
std::string ReadGlobsFile(std::string_view text, MimeFolderFiles& files);
std::string ReadPairsFile(std::string_view text,
                          std::vector<std::pair<std::string, std::string>>& pairs);
// "type:icon-name" on each line, as the icons and generic-icons files hold.
std::string ReadIconsFile(std::string_view text,
                          std::vector<std::pair<std::string, std::string>>& icons);

// The database of the folders, the most important first: its rules and
// globs of a type replace those of less important folders.
MimeDatabase MergeMimeFolders(const std::vector<MimeFolderFiles>& folders);
