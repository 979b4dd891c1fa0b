#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Fills the list with the entries of the folder at path (ending with a
// backslash, or empty for the current working folder): sub-folders always,
// files as SeekpaneState.FilterKind allows. The caption shows the progress.
void ListFolder(const std::string& path);

// Whether the list holds the whole of the folder at path as the last listing
// left it, listed with the filter and the hidden entries now in force.
bool ListHoldsWholeFolder(const std::string& path);
// Empties the list for entries other than a folder's own.
void ClearFileList();

// Whether name ends with "." and one of the extensions in FilterList.
bool PassesExtensionFilter(const std::string& name);

// Whether the first byteCount bytes of file match one of the content patterns
// in FilterList, or, when the listing found MIME types there, the database's
// verdict on the file is one of them. A file that cannot be read matches none.
bool PassesContentFilter(const std::string& file, int32_t byteCount);

// The list item of a folder: ' <music>'.
std::string FolderItem(const std::string& name);
// Whether an item stands for a folder or a drive: it starts with " <".
bool IsFolderItem(std::string_view item);
// The folder or drive name inside a folder or drive item.
std::string InnerName(const std::string& item);
// The text of the list's one selected item; empty when none is selected, or
// several are.
std::string SelectedItem();
// The path of the folder an item stands for, beside the path box's folder.
std::string FolderOfItem(const std::string& item);
// What a screen reader says for a list item: "Documents, folder", "C:, drive",
// a file by its name.
std::string SpokenItem(const std::string& item);
