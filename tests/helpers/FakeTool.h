#pragma once

#include <string>
#include <vector>

// The stand-in for the download tool: put into a folder as dl_kx_pc.exe, it
// records where it ran and with which words, and ends as the test says.
class FakeTool {
public:
    FakeTool();
    ~FakeTool();
    FakeTool(const FakeTool&) = delete;
    FakeTool& operator=(const FakeTool&) = delete;

    // Copies the tool into the folder under the download tool's name.
    void placeIn(const std::string& folder) const;
    void exitWith(int code) const;
    void dieBy(int signal) const;
    void takeMilliseconds(int milliseconds) const; // runs this long before it ends
    void readInput() const;                        // reads its standard input to the end
    void ignoreHangup() const;                     // runs on when its window is closed

    bool ran() const;
    bool ended() const;                     // it has come to its own end
    std::string folder() const;             // its current folder
    std::vector<std::string> words() const; // its arguments after its own name
    void forget() const;                    // as if it had not run yet

private:
    std::vector<std::string> record() const;
    std::string recordPath_;
};
