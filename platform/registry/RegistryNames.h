#pragma once

#include <string>

// Registry key and value names compare as Windows compares them: without
// regard to case, letter by Unicode upper case, whatever the process's
// locale ("i" and "I" are one letter under a Turkish locale too).
namespace talvern::registrynames {

// The name in upper case: equal for names that the registry takes as one.
// Bytes that are no UTF-8 stay as they are.
std::string folded(const std::string& name);

bool same(const std::string& a, const std::string& b);

} // namespace talvern::registrynames
