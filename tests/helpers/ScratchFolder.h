#pragma once

#include "TestSystem.h"

#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder, made the current folder for the test's life.
class ScratchFolder {
public:
    ScratchFolder()
        : path_(testsystem::uniqueTempPath("talvern-scratch")),
          previous_(std::filesystem::current_path()) {
        std::filesystem::create_directories(path_);
        enter();
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
        std::filesystem::remove_all(path_, error);
    }
    void enter() const { std::filesystem::current_path(path_); }
    std::string path() const { return path_.string(); }
    // The name is UTF-8, on Windows too.
    void write(const std::string& name, const std::string& content = "") const {
        std::ofstream(path_ / std::filesystem::u8path(name), std::ios::binary) << content;
    }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};
