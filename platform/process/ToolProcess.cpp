#include "platform/process/ToolProcess.h"

namespace talvern {

const char* const kToolName = "dl_kx_pc.exe";

namespace {

// Quotes one argument so that the C runtime's command-line splitting gives it
// back unchanged: backslashes are literal unless they precede a quote.
std::string quotedArgument(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos)
        return word;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            out.append(backslashes * 2 + 1, '\\');
        else
            out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + '"';
}

} // namespace

std::string commandText(const std::string& image, const std::string& parameterText) {
    return quotedArgument(image) + ' ' + parameterText;
}

} // namespace talvern
