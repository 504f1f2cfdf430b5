#pragma once
// Keeping a stored value that cannot be used as it is: before a repaired or fresh value takes its
// place, the value is copied exactly as stored (an integer stays that integer, a text keeps every
// byte) under "<key><suffix>", or a numbered variant "<key><suffix>_2", ... when an older,
// different copy is already there. The same value is never copied twice.

#include <string>

// Suffix of the copy of a value that could not be read completely or lay out of range.
inline constexpr const char* kUnreadableSuffix = "_UNREADABLE";
// Suffix of the copy of a readable value that an older form with more in it replaced.
inline constexpr const char* kReplacedSuffix = "_REPLACED";

// Copies the value under `key` aside and returns the key of the copy; "" when there is no value.
std::string KeepStoredAside(const std::string& key, const std::string& suffix = kUnreadableSuffix);

// The same, with one logged error: "[<owner>] The stored "<key>" <problem>; its raw value is kept
// under "<copy>", <outcome>."
void KeepStoredAsideAndReport(const std::string& owner, const std::string& key, const std::string& problem,
                              const std::string& outcome);
