#pragma once

#include "platform/process/ToolReport.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The tool in a terminal window of its own, the counterpart of the console
// window that Windows gives a console program (which terminals, and why:
// platform/process/Terminals_posix.h). The terminal runs our helper
// talvern-tool-console with the path of a socket as its only word; the
// helper fetches the rest over that socket (platform/process/ToolReport.h).
namespace talvern::terminalrun {

// Runs the request in the first terminal that comes up with our helper in it.
// A terminal counts as up only once the helper has called; each gets one
// deadline from its launch, whether or not its launcher has returned, and a
// launcher that fails ends its try at once. A terminal that missed its
// deadline is closed, and a helper that calls after it runs nothing.
//
// Once the helper has called, the answer comes only when the tool's process
// has ended, even if the window or the helper went first: its exit code, or
// kEndNotKnown where no one could learn it. nullopt when no terminal came up:
// nothing has run then.
std::optional<std::int32_t> run(const std::vector<std::string>& terminals,
                                const toolreport::Request& request,
                                const std::string& privateFolder, std::string& errorText);

// How long a terminal may take from its launch until the helper calls: 10 s
// unless set. Tests shorten it.
void setCallDeadline(std::chrono::milliseconds deadline);

} // namespace talvern::terminalrun
