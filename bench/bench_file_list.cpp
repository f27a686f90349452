// Reading a folder of 1 000, 10 000 and 100 000 files into the file list,
// against a plain loop of readdir, mask match and case-insensitive sort.
#include "Measure.h"
#include "platform/ui/FileList.h"
#include "platform/ui/FileListBox.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <functional>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

// Nine in ten files are images; the rest the mask leaves out.
void fill(const std::string& folder, int files) {
    // Names count down from files to 1. At 1 000 files, i=0 makes notes_0001000.txt and i=1 makes
    // Image_0000999.DAT. Nine in ten are images, and they are made in the reverse of their sorted
    // order.
    for (int i = 0; i < files; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, i % 10 ? "Image_%07d.DAT" : "notes_%07d.txt", files - i);
        const int fd = ::open((folder + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
        ::close(fd);
    }
}

std::vector<std::string> plainListing(const char* folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder);
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || entry->d_type != DT_REG)
            continue;
        // FNM_CASEFOLD lets the lowercase mask match the uppercase .DAT that fill writes.
        if (::fnmatch("*.dat", entry->d_name, FNM_CASEFOLD) == 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return ::strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return names;
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    for (int files : {1000, 10000, 100000}) {
        char folder[] = "/tmp/talvern-bench-list-XXXXXX";
        if (!::mkdtemp(folder) || ::chdir(folder) != 0)
            return 2;
        fill(folder, files);
        std::size_t listed = 0, plain = 0;
        // 101 rounds at 1 000 files, 31 at 10 000, and 9 at 100 000.
        const int rounds = files >= 100000 ? 9 : files >= 10000 ? 31 : 101;
        // The FileList is built outside the timed part, so only read() is timed. Its entry count
        // is kept for the check against the plain listing.
        const auto readList = [&]() {
            talvern::FileList list;
            const double time = bench::milliseconds([&]() { list.read(); });
            listed = list.entries().size();
            return time;
        };
        const auto showList = []() {
            // Only the construction and destruction of a FileListBox is timed, in the current
            // folder, which is the scratch folder.
            return bench::milliseconds([]() { talvern::FileListBox box; });
        };
        const auto readPlainly = [&]() {
            return bench::milliseconds([&]() { plain = plainListing(folder).size(); });
        };
        const auto times = bench::inRounds(rounds, {readList, showList, readPlainly});
        // Only the counts from the last round are compared, not the names.
        if (listed != plain)
            std::printf("the listings differ: %zu against %zu\n", listed, plain);
        char what[64];
        std::snprintf(what, sizeof what, "reading %d files", files);
        // Both the list read and the list box are set against the plain loop, times[2].
        bench::reportRounds(what, times[0], times[2], "ms", 1.5);
        bench::reportRounds("  and showing them in the list box", times[1], times[2], "ms", 1.5);
        // The folder is left before removal; a failure returns 2, and the larger sizes are then
        // not measured.
        if (::chdir("/") != 0)
            return 2;
        const std::string clean = std::string("rm -rf ") + folder;
        if (std::system(clean.c_str()) != 0)
            return 2;
    }
    return 0;
}
