// A device simulator in place of the download tool, to try the program
// without hardware. Called as the program calls the tool:
//
//     dl_kx_pc.exe <image> <port 1-4> <baud code 1-7> <forced code 0-3>
//
// it checks its arguments, tells what a download would do and shows a short
// simulated transfer. Then, as a real tool does, it waits until ESC is
// pressed or its window is closed (which ends it by SIGHUP on Linux, as
// Windows ends a console program whose window is closed). ESC during the
// transfer cancels it. Without a keyboard (standard input no terminal), or
// with DL_KX_PC_NO_WAIT set, it does not wait. Exit codes:
//     0  download done
//     1  wrong arguments (count, or a number outside its range)
//     2  the image cannot be read in the current folder
//     3  download cancelled with ESC
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#include <windows.h>
#else
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// The texts are UTF-8. A terminal in another character set (one started
// where no locale is set, say) gets them spelt without umlauts, not garbled.
std::string readable(const char* text) {
#ifndef _WIN32
    static const bool utf8 = []() {
        std::setlocale(LC_CTYPE, "");
        return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    }();
    if (!utf8) {
        static const char* const spellings[][2] = {{"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"},
                                                   {"Ä", "Ae"}, {"Ö", "Oe"}, {"Ü", "Ue"},
                                                   {"ß", "ss"}};
        std::string spelt = text;
        for (const auto& [umlaut, letters] : spellings)
            for (std::size_t at; (at = spelt.find(umlaut)) != std::string::npos;)
                spelt.replace(at, std::strlen(umlaut), letters);
        return spelt;
    }
#endif
    return text;
}

// The keyboard of the tool's own window, a key at a time, without echo.
class Keyboard {
public:
    Keyboard() {
#ifdef _WIN32
        present_ = _isatty(0) != 0;
#else
        present_ = ::isatty(0) && ::tcgetattr(0, &saved_) == 0;
        if (present_) {
            termios raw = saved_;
            raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
            ::tcsetattr(0, TCSANOW, &raw);
        }
#endif
    }
    ~Keyboard() {
#ifndef _WIN32
        if (present_)
            ::tcsetattr(0, TCSANOW, &saved_);
#endif
    }
    bool present() const {
        return present_;
    }
    // Waits up to the given time (or for ever, with -1) for ESC; other keys are ignored.
    bool escape(int milliseconds) {
        if (!present_) {
            if (milliseconds > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            return false;
        }
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
#ifdef _WIN32
            while (_kbhit())
                if (_getch() == 27)
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
#else
            pollfd key{0, POLLIN, 0};
            if (::poll(&key, 1, 20) > 0) {
                char c = 0;
                if (::read(0, &c, 1) != 1)
                    return true; // the window is gone: as good as ESC
                if (c == 27)
                    return true;
            }
#endif
            if (milliseconds >= 0 && std::chrono::steady_clock::now() >= until)
                return false;
        }
    }

private:
    bool present_ = false;
#ifndef _WIN32
    termios saved_{};
#endif
};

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
                 readable(why).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8); // the texts are UTF-8
#endif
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
    Keyboard keyboard;
    const int steps = 20;
    for (int i = 1; i <= steps; ++i) {
        std::printf("\r  [%-20.*s] %3d%%", i, "####################", i * 100 / steps);
        std::fflush(stdout);
        if (keyboard.escape(75)) {
            std::printf("\n  Download abgebrochen.\n");
            return 3;
        }
    }
    std::printf("\n  Download beendet.\n");
    if (keyboard.present() && !std::getenv("DL_KX_PC_NO_WAIT")) {
        std::printf("%s", readable("\n  ESC-Taste drücken oder Fenster schließen.\n").c_str());
        std::fflush(stdout);
        keyboard.escape(-1);
    }
    return 0;
}
