/*
 * Checks how stored port, baud and forced-mode indexes become the parameter text and the summary
 * line, and that the three choice lists keep their order; a table drives one parameterized test,
 * and further tests sweep -1 and the int extremes.
 */
#include "settings/DownloadParameters.h"

#include <gtest/gtest.h>

using namespace talvern;

namespace {

struct Case {
    const char* what;
    int port, baud, forced;
    const char* parameterText;
    const char* summaryLine;
};

// Text numbers are the port and baud index plus one and the forced index unchanged; summary names
// are empty for -1 or an index past its list, so 2, 1, 2 gives "3 2 2" and "COM3 9600 Loader".
const Case kCases[] = {
    {"defaults", kDefaultPortIndex, kDefaultBaudIndex, kDefaultForcedIndex, "2 7 0",
     "COM2 115000 nein"},
    {"first entries", 0, 0, 0, "1 1 0", "COM1 4800 nein"},
    {"last entries", 3, 6, 3, "4 7 3", "COM4 115000 alle beide"},
    {"forced code is the index itself", 2, 1, 2, "3 2 2", "COM3 9600 Loader"},
    {"no port chosen", -1, 6, 0, "0 7 0", " 115000 nein"},
    {"no forced mode chosen", 1, 6, -1, "2 7 -1", "COM2 115000 "},
    {"nothing chosen", -1, -1, -1, "0 0 -1", "  "},
    {"port beyond its list", 9, 6, 0, "10 7 0", " 115000 nein"},
    {"baud beyond its list", 1, 7, 0, "2 8 0", "COM2  nein"},
};

class DownloadParametersTable : public ::testing::TestWithParam<Case> {};

TEST_P(DownloadParametersTable, RendersParameterTextAndSummaryLine) {
    const Case& c = GetParam();
    EXPECT_EQ(parameterText(c.port, c.baud, c.forced), c.parameterText) << c.what;
    EXPECT_EQ(summaryLine(c.port, c.baud, c.forced), c.summaryLine) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, DownloadParametersTable, ::testing::ValuesIn(kCases));

TEST(DownloadParameters, ListsHoldTheEntriesInTheirOrder) {
    EXPECT_EQ(portChoices(), (ChoiceList{"COM1", "COM2", "COM3", "COM4"}));
    EXPECT_EQ(baudChoices(),
              (ChoiceList{"4800", "9600", "14400", "19200", "38400", "57600", "115000"}));
    EXPECT_EQ(forcedChoices(), (ChoiceList{"nein", "Applikation", "Loader", "alle beide"}));
}

// The widest case is "0 0 -1": two one-digit numbers, "-1" and two spaces, six characters.
TEST(DownloadParameters, ParameterTextNeverExceedsSixCharactersForSelectableIndexes) {
    for (int p = -1; p < 4; ++p)
        for (int b = -1; b < 7; ++b)
            for (int f = -1; f < 4; ++f)
                EXPECT_LE(parameterText(p, b, f).size(), 6u) << p << ' ' << b << ' ' << f;
}

// 2147483647 plus one must come out as 2147483648, not wrap around in int.
TEST(DownloadParameters, ExtremeStoredIndexesDoNotOverflow) {
    EXPECT_EQ(parameterText(2147483647, -2147483647 - 1, 0), "2147483648 -2147483647 0");
}

} // namespace
