#pragma once

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

// A fresh folder, made the current folder for the test's life.
class ScratchFolder {
public:
    ScratchFolder() {
        char path[] = "/tmp/talvern-scratch-XXXXXX";
        if (!::mkdtemp(path) || !::getcwd(previous_, sizeof previous_))
            throw std::runtime_error("no scratch folder");
        path_ = path;
        enter();
    }
    ~ScratchFolder() {
        if (::chdir(previous_) != 0)
            return;
        const std::string command = "rm -rf '" + path_ + "'";
        if (std::system(command.c_str()) != 0)
            return;
    }
    void enter() const {
        if (::chdir(path_.c_str()) != 0)
            throw std::runtime_error("cannot enter " + path_);
    }
    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& content = "") const {
        std::ofstream(path_ + "/" + name, std::ios::binary) << content;
    }

private:
    std::string path_;
    char previous_[4096] = "";
};
