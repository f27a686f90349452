#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The registry as a text file in the form of registry exports: readable and
// editable by hand, importable on Windows. Both forms are read, "REGEDIT4"
// (ANSI strings) and a Windows export, "Windows Registry Editor Version 5.00"
// (UTF-16LE strings), in UTF-8 (with or without a byte-order mark) or, as
// Windows writes it, in UTF-16LE. A file is written back in the form, the
// encoding and with the line ends it was read in; what the program does not
// change is kept line for line, comments and blank lines included.
//
// Reading is linear in the file's size, and so is the memory it takes.
namespace talvern::hive {

struct Hive;
struct ParseError;
std::optional<Hive> parse(const std::string& text, ParseError& error);

struct Value {
    std::string name; // empty for the key's default value ("@")
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    std::string lines; // as read, each line ended by "\n"; empty for a value the program set
};

// A run of a key's section: a value, or comment and blank lines kept as they
// are (each ended by "\n").
struct Item {
    std::optional<Value> value;
    std::string lines;
};

struct Key {
    std::string path; // "HKEY_LOCAL_MACHINE\SOFTWARE\..."
    std::vector<Item> items;

    Value* find(const std::string& name);
    void set(const std::string& name, std::uint32_t type, std::vector<std::uint8_t> data);
    void remove(const std::string& name);

private:
    friend struct Hive;
    friend std::optional<Hive> parse(const std::string& text, ParseError& error);
    void index();
    std::unordered_map<std::string, std::size_t> values_; // folded name → item
};

enum class Encoding { Utf8, Utf8WithBom, Utf16 };

struct Hive {
    std::string header = "REGEDIT4";
    bool unicode = false; // a Windows export: string data in UTF-16LE
    Encoding encoding = Encoding::Utf8;
    std::string lineEnd = "\n";
    std::string preamble; // lines between the header and the first key, each ended by "\n"
    std::vector<Key> keys;

    Key* find(const std::string& path);
    // True when the key is in the hive itself or above a key that is.
    bool contains(const std::string& path) const;
    Key& create(const std::string& path);
    void remove(const std::string& path); // the key and every key below it

    // The data of a string value in this hive's form, with its terminating zero.
    std::vector<std::uint8_t> stringData(const std::string& utf8) const;

private:
    friend std::optional<Hive> parse(const std::string& text, ParseError& error);
    void index();
    std::unordered_map<std::string, std::size_t> keys_; // folded path → key
};

struct ParseError {
    int line = 0;
    std::string what; // German, for the user
};

// The largest file that is read at all: a settings file is a few hundred bytes.
constexpr std::size_t kMaxSize = 16 * 1024 * 1024;

// An empty text is an empty hive.
std::optional<Hive> parse(const std::string& text, ParseError& error);
std::string render(const Hive& hive);

// Where the hive file is: $TALVERN_REGISTRY, else
// $XDG_CONFIG_HOME/talvern/registry.reg, else ~/.config/talvern/registry.reg
// (the home folder from the password database when HOME is not set); made
// absolute the first time it is asked for, which is at the program's start,
// so that changing the current folder never moves it.
std::string location();

bool sameName(const std::string& a, const std::string& b);

} // namespace talvern::hive
