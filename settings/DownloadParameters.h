#pragma once

#include <string>
#include <vector>

// The three serial settings of a download, each held as a choice index: the
// position of the chosen entry in its fixed list, -1 when no entry is chosen.
// An index is never checked against the length of its list; out of range it
// simply names no entry.
namespace talvern {

using ChoiceList = std::vector<std::string>;

const ChoiceList& portChoices();   // "COM1" .. "COM4"
const ChoiceList& baudChoices();   // "4800" .. "115000"
const ChoiceList& forcedChoices(); // "nein", "Applikation", "Loader", "alle beide"

constexpr int kDefaultPortIndex = 1;   // COM2
constexpr int kDefaultBaudIndex = 6;   // 115000
constexpr int kDefaultForcedIndex = 0; // nein

// The numbers the download tool expects. The baud code is an ordinal, not the rate.
long long portNumber(int portIndex);
long long baudCode(int baudIndex);
long long forcedCode(int forcedIndex);

// "<port number> <baud code> <forced code>", e.g. "2 7 0".
std::string parameterText(int portIndex, int baudIndex, int forcedIndex);

// The entry at index, or an empty text when the index names no entry.
std::string entryText(const ChoiceList& list, int index);

// The three entry texts joined by single blanks; empty pieces keep their blanks.
std::string summaryLine(const std::string& port, const std::string& baud,
                        const std::string& forced);
std::string summaryLine(int portIndex, int baudIndex, int forcedIndex);

} // namespace talvern
