/*
 * Holds the fixed choice lists and turns choice indexes into the download tool's numbers and into
 * display text. The numbers are computed without any range check; the texts are empty for an index
 * outside its list.
 */
#include "settings/DownloadParameters.h"

namespace talvern {

const ChoiceList& portChoices() {
    static const ChoiceList list{"COM1", "COM2", "COM3", "COM4"};
    return list;
}

const ChoiceList& baudChoices() {
    static const ChoiceList list{"4800", "9600", "14400", "19200", "38400", "57600", "115000"};
    return list;
}

const ChoiceList& forcedChoices() {
    static const ChoiceList list{"nein", "Applikation", "Loader", "alle beide"};
    return list;
}

// Widened so that an index read unchecked from the registry cannot overflow.
long long portNumber(int portIndex) {
    // Index 1 gives port 2, the number for COM2.
    return static_cast<long long>(portIndex) + 1;
}
long long baudCode(int baudIndex) {
    // Index 6 (115000) gives code 7, not the rate.
    return static_cast<long long>(baudIndex) + 1;
}
long long forcedCode(int forcedIndex) {
    return forcedIndex;
}

// Indexes 0, 3 and 2 give "1 4 2".
std::string parameterText(int portIndex, int baudIndex, int forcedIndex) {
    return std::to_string(portNumber(portIndex)) + ' ' + std::to_string(baudCode(baudIndex)) + ' ' +
           std::to_string(forcedCode(forcedIndex));
}

std::string entryText(const ChoiceList& list, int index) {
    // -1, meaning no entry chosen, is caught by the first test; the cast to size_t comes only
    // after the index is known to be non-negative.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return {};
    return list[static_cast<std::size_t>(index)];
}

std::string summaryLine(const std::string& port, const std::string& baud,
                        const std::string& forced) {
    return port + ' ' + baud + ' ' + forced;
}

// Port 1, baud -1 and forced 0 give "COM2  nein", with two blanks where the baud text is empty.
std::string summaryLine(int portIndex, int baudIndex, int forcedIndex) {
    return summaryLine(entryText(portChoices(), portIndex), entryText(baudChoices(), baudIndex),
                       entryText(forcedChoices(), forcedIndex));
}

} // namespace talvern
