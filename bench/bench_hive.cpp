// Reading the settings file: the time per key for hives of 10 000 and 100 000
// keys against that for 1 000 (reading that is linear keeps it flat); and the
// memory a file of blank lines takes, against the file's own size.
#include "Measure.h"
#include "platform/registry/Hive.h"

#include <cstdio>
#include <string>
#include <sys/resource.h>

using namespace talvern;

namespace {

std::string hiveOf(int keys) {
    std::string text = "REGEDIT4\n";
    for (int i = 0; i < keys; ++i)
        text += "\n[HKEY_LOCAL_MACHINE\\software\\talvern\\key" + std::to_string(i) +
                "]\n\"Com\"=dword:00000001\n\"Baud\"=dword:00000006\n";
    return text;
}

long peakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main() {
    // First, while the process is small: the peak grows by what parsing takes.
    const std::string blank = "REGEDIT4\n" + std::string(hive::kMaxSize - 16, '\n');
    const long before = peakKilobytes();
    hive::ParseError error;
    const bool blankParsed = hive::parse(blank, error).has_value();
    const double grew = (peakKilobytes() - before) / 1024.0;

    double perKeyAt1000 = 0;
    for (int keys : {1000, 10000, 100000}) {
        const std::string text = hiveOf(keys);
        const double perKey = bench::medianOf(5,
                                              [&]() {
                                                  return bench::seconds([&]() {
                                                      if (!hive::parse(text, error))
                                                          std::abort();
                                                  });
                                              }) /
                              keys * 1e6;
        if (keys == 1000) {
            perKeyAt1000 = perKey;
            continue;
        }
        char what[64];
        std::snprintf(what, sizeof what, "reading %d keys, per key", keys);
        bench::report(what, perKey, perKeyAt1000, "us", 4);
    }
    bench::report("memory for 16 MiB of blank lines", grew, blank.size() / 1048576.0, "MiB", 2);
    return blankParsed ? 0 : 1;
}
