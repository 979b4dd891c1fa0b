#pragma once

#include <string>

// Turns a dialogue path ('C:\home\ann\song.wav') into the host path
// ('/home/ann/song.wav'). Returns false when the text is no path this host can
// name: another drive letter, a drive not followed by a backslash, or a NUL.
// A text without a drive is relative to the current working folder.
bool MapToHostPath(const std::string& dialoguePath, std::string& hostPath);

// The way back: '/home/ann/' becomes 'C:\home\ann\'. Empty text when a name
// holds a backslash and such names are not carried.
std::string MapToDialoguePath(const std::string& hostPath);

// A POSIX name may hold a backslash, which a dialogue path reads as a
// separator. While carried, such a byte becomes the code point U+DC5C in
// dialogue text, which no other host byte becomes, and listings hand such
// names on; otherwise they are left out. Off until set; Windows, whose names
// never hold one, ignores it.
void SetBackslashNamesCarried(bool carried);
bool BackslashNamesCarried();

// Dialogue text as the user reads it: a carried backslash shows as '\'.
std::string ShownNameText(const std::string& dialogueText);
// The way back for what the user typed, while backslash names are carried:
// '\' is a name's own, but before a '"', where it quotes the quote.
std::string TypedNameText(const std::string& typed);

// Turns a host name (bytes) into dialogue text. Bytes that are not valid UTF-8
// become the code points U+DC80..U+DCFF, so the way back restores them exactly.
std::string DialogueTextOfHostName(const std::string& hostName);

// The way back for a single name or path segment: code points U+DC80..U+DCFF
// become their byte again, everything else stays UTF-8.
std::string HostNameOfDialogueText(const std::string& dialogueText);
