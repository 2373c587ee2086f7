// The host's wildcard patterns, used for names (layers, blocks, styles) and filters.
//   #  a digit            @  a letter             .  any non-alphanumeric character
//   *  any run, also none ?  any one character    ~  (first) negates the pattern
//   [..] one of, [~..] none of, with a-z ranges   `  takes the next character literally
//   ,  separates alternatives: the text matches when one of them matches
#pragma once

// 5100 when the text matches the pattern, -5001 otherwise (also for null arguments).
int koutWcMatch(const wchar_t* string, const wchar_t* pattern);
// As koutWcMatch; with ignoreCase the comparison of letters ignores case.
int koutWcMatchEx(const wchar_t* string, const wchar_t* pattern, bool ignoreCase);
