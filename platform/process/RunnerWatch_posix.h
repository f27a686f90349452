#pragma once

#include <cstdint>
#include <string>

// A Windows tool under Wine runs far from the program: between them stand
// Wine's own processes (start.exe, wineconsole.exe, its console) and our
// runner, each a process of its own that may die while the tool runs on.
// The watch lets the program wait for the tool itself, through two FIFOs in
// the run's private folder:
//
//   alive  the runner opens it for writing, as a handle the tool inherits,
//          before anything else. Wine's server keeps the file open as long
//          as any process holds a handle to it, so the program sees its
//          hang-up only once the runner, the tool and whatever the tool
//          started have all ended, however they ended.
//   go     holds one byte: the runner's leave to start the tool, which it
//          takes after it has opened alive, and without which it starts
//          nothing.
//
// Once the processes between the program and the runner have ended, settle()
// takes the byte back where it is still there: no tool has started then, and
// none can start any more. Otherwise it waits for alive's hang-up, and the
// runner's status file tells how the tool ended.
namespace talvern {

class RunnerWatch {
public:
    explicit RunnerWatch(const std::string& folder);
    ~RunnerWatch();
    RunnerWatch(const RunnerWatch&) = delete;
    RunnerWatch& operator=(const RunnerWatch&) = delete;

    // 0 when the runner can be watched; else the errno of what failed, and
    // then no runner may start.
    int error() const { return error_; }

    // The run's result once every process of it has ended: the result of the
    // processes before the runner where the runner never had leave to start
    // the tool; else the runner's status line, or kEndNotKnown where no
    // status line was left. The wait has no time-out.
    std::int32_t settle(std::int32_t chainResult, std::string& errorText);

private:
    std::string folder_;
    int alive_ = -1;
    int go_ = -1;
    int error_ = 0;
};

} // namespace talvern
