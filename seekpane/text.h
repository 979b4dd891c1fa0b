#pragma once

#include <cstdint>
#include <string>

// Text operations on characters (code points) of UTF-8 text, positions counted
// from 1, as the dialogue's routines use them.

enum class LetterCase { Exact, Ignored };

int32_t Len(const std::string& s);
// The first n characters; all of s when n >= Len(s); empty when n <= 0.
std::string Left(const std::string& s, int32_t n);
// Up to n characters from position p; empty when n <= 0 or p > Len(s).
std::string Mid(const std::string& s, int32_t p, int32_t n);
// The characters from position p on; all of s when p <= 1.
std::string Rest(const std::string& s, int32_t p);
// Position of the first (last) occurrence of t in s; 0 when there is none or t
// is empty.
int32_t Find(const std::string& s, const std::string& t, LetterCase letterCase = LetterCase::Exact);
int32_t FindLast(const std::string& s, const std::string& t,
                 LetterCase letterCase = LetterCase::Exact);
// Whether Find(s, t) would answer position: t occurs there and nowhere before.
bool FirstFoundAt(const std::string& s, const std::string& t, int32_t position,
                  LetterCase letterCase = LetterCase::Exact);
bool EndsWith(const std::string& s, const std::string& t, LetterCase letterCase);
bool SameText(const std::string& a, const std::string& b, LetterCase letterCase);
// Whether s holds nothing but blanks (spaces and tabs), or nothing at all.
bool IsBlank(const std::string& s);
// text with its first "%1" replaced by argument, as translated texts hold the
// place of a name or a number.
std::string WithArgument(const std::string& text, const std::string& argument);
