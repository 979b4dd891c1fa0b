#pragma once

#include <string>

// Turns a dialogue path ('C:\home\ann\song.wav') into the host path
// ('/home/ann/song.wav'). Returns false when the text is no path this host can
// name: another drive letter, a drive not followed by a backslash, or a NUL.
// A text without a drive is relative to the current working folder.
bool MapToHostPath(const std::string& dialoguePath, std::string& hostPath);

// The way back: '/home/ann/' becomes 'C:\home\ann\'. Empty text when a name
// holds a backslash, which a dialogue path cannot carry.
std::string MapToDialoguePath(const std::string& hostPath);

// Turns a host name (bytes) into dialogue text. Bytes that are not valid UTF-8
// become the code points U+DC80..U+DCFF, so the way back restores them exactly.
std::string DialogueTextOfHostName(const std::string& hostName);

// The way back for a single name or path segment: code points U+DC80..U+DCFF
// become their byte again, everything else stays UTF-8.
std::string HostNameOfDialogueText(const std::string& dialogueText);
