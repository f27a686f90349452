#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The registry as a text file in the form of registry exports (REGEDIT4):
// readable and editable by hand, importable on Windows. What the program does
// not change is kept line for line, comments and blank lines included.
namespace talvern::hive {

struct Value {
    std::string name; // empty for the key's default value ("@")
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    std::vector<std::string> lines; // as read; empty for a value the program set
};

// One line of a key's section: a value, or a comment or blank line kept as it is.
struct Item {
    std::optional<Value> value;
    std::string line;
};

struct Key {
    std::string path; // "HKEY_LOCAL_MACHINE\SOFTWARE\..."
    std::vector<Item> items;

    Value* find(const std::string& name);
    void set(const std::string& name, std::uint32_t type, std::vector<std::uint8_t> data);
};

struct Hive {
    std::vector<std::string> preamble; // lines between the header and the first key
    std::vector<Key> keys;

    Key* find(const std::string& path);
    // True when the key is in the hive itself or above a key that is.
    bool contains(const std::string& path) const;
    Key& create(const std::string& path);
    void remove(const std::string& path); // the key and every key below it
};

struct ParseError {
    int line = 0;
    std::string what;
};

// An empty text is an empty hive.
std::optional<Hive> parse(const std::string& text, ParseError& error);
std::string render(const Hive& hive);

// Where the hive file is: $TALVERN_REGISTRY, else
// $XDG_CONFIG_HOME/talvern/registry.reg, else ~/.config/talvern/registry.reg.
std::string location();

bool sameName(const std::string& a, const std::string& b);

} // namespace talvern::hive
