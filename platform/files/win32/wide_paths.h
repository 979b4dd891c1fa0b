#pragma once

#include <cstddef>
#include <string>

// On a Windows host the dialogue path is the host path; only the encoding
// differs. Dialogue text is generalized UTF-8: an unpaired surrogate, which
// NTFS names may hold, takes the three-byte form of its code point, so every
// UTF-16 name has exactly one dialogue text and comes back unit for unit. The
// bytes-as-U+DC80..U+DCFF carrying of a POSIX host has no place here: such a
// code point is that UTF-16 unit, and a byte that starts no sequence is no path.

// The UTF-16 of dialogue text. False for text no host name can come from: a
// NUL, a byte that starts no sequence, or a surrogate pair written as two
// three-byte halves (the twin of its four-byte form).
bool WideOfDialogueText(const std::string& text, std::wstring& wide);

// The dialogue text of UTF-16 host text; a pair becomes one code point, a lone
// surrogate its three-byte form.
std::string DialogueTextOfWide(const wchar_t* wide, size_t length);

// Characters that no Windows name holds: controls, wildcards (the DOS ones
// among them) and the stream separator ':'.
bool IsForbiddenInName(wchar_t c);

// Whether text has the dialogue's path form: a drive path ('C:\data\'), a
// root-relative or a relative one, with no characters a Windows name cannot
// hold. Network and device paths ('\\server\share', '\\?\', '\\.\'), a drive
// without a backslash ('C:data'), streams (':') and wildcards are not.
bool HasDialoguePathForm(const std::wstring& path);

// The host path that Win32 calls take for a dialogue path: resolved as Win32
// resolves any path ('.' and '..', '/', trailing dots and spaces, the current
// folder), so it names what the same text names to every other program, then
// in the \\?\ form, which reaches past MAX_PATH. 'C:' alone is that drive's
// root. False when the text lacks the path form or resolves to no drive path
// (a device name such as 'NUL').
bool WideHostPathOf(const std::string& dialoguePath, std::wstring& hostPath);

// The dialogue path of a host path given in UTF-16: the same text, without a
// \\?\ prefix and with backslashes. Empty text when it has no dialogue path form.
std::string DialoguePathOfWideHost(const std::wstring& hostPath);
