// A device simulator in place of the download tool, to try the program
// without hardware. Called as the program calls the tool:
//
//     dl_kx_pc.exe <image> <port 1-4> <baud code 1-7> <forced code 0-3>
//
// it checks its arguments, tells what a download would do, shows a short
// simulated transfer and exits 0. Exit codes:
//     0  download done
//     1  wrong arguments (count, or a number outside its range)
//     2  the image cannot be read in the current folder
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

const char* const kBaudRates[] = {"4800", "9600", "14400", "19200", "38400", "57600", "115000"};
const char* const kForcedModes[] = {"nein", "Applikation", "Loader", "alle beide"};

bool number(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

int usage(const char* why) {
    std::fprintf(stderr,
                 "dl_kx_pc: %s\n"
                 "Aufruf: dl_kx_pc.exe <Image> <Port 1-4> <Baud-Code 1-7> <Erzwingen 0-3>\n",
                 why);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return usage("vier Argumente erwartet");
    int port = 0, baud = 0, forced = 0;
    if (!number(argv[2], 1, 4, port))
        return usage("Port außerhalb 1-4");
    if (!number(argv[3], 1, 7, baud))
        return usage("Baud-Code außerhalb 1-7");
    if (!number(argv[4], 0, 3, forced))
        return usage("Erzwingen außerhalb 0-3");

    const std::string image = argv[1];
    std::ifstream file(image, std::ios::binary | std::ios::ate);
    if (!file) {
        std::fprintf(stderr, "dl_kx_pc: Image \"%s\" nicht lesbar\n", image.c_str());
        return 2;
    }
    const long long size = static_cast<long long>(file.tellg());

    std::printf("Talvern Download (Simulator)\n"
                "  Image:     %s (%lld Bytes)\n"
                "  Port:      COM%d\n"
                "  Baudrate:  %s\n"
                "  Erzwingen: %s\n",
                image.c_str(), size, port, kBaudRates[baud - 1], kForcedModes[forced]);
    const int steps = 20;
    for (int i = 1; i <= steps; ++i) {
        std::printf("\r  [%-20.*s] %3d%%", i, "####################", i * 100 / steps);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(75));
    }
    std::printf("\n  Download beendet.\n");
    return 0;
}
