#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The registry as a text in the form of registry exports: readable and
// editable by hand, importable on Windows. Both forms are read, "REGEDIT4"
// (ANSI strings) and a Windows export, "Windows Registry Editor Version 5.00"
// (UTF-16LE strings), in UTF-8 (with or without a byte-order mark) or, as
// Windows writes it, in UTF-16LE.
//
// A text is written back byte for byte as it was read, but for the lines of
// what the program changed: in its form and encoding, every other line with
// its own line end (a last line without one stays without), key lines as they
// were. New lines take the line end of the first line.
//
// Reading is linear in the text's size, and so is the memory it takes.
namespace talvern::hive {

struct Hive;
struct ParseError;
std::optional<Hive> parse(const std::string& text, ParseError& error);

struct Value {
    std::string name; // empty for the key's default value ("@")
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
    std::string lines; // as read, line ends included; empty for a value the program set
    // The line end of a value the program changed: the one its last line had.
    std::optional<std::string> lineEnd;
};

// A run of a key's section: a value, or comment and blank lines kept as they
// are (line ends included).
struct Item {
    std::optional<Value> value;
    std::string lines;
};

struct Key {
    std::string path; // "HKEY_LOCAL_MACHINE\SOFTWARE\..."
    std::string line; // the key line as read, its end included; empty for a new key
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
    std::string header;   // the first line as read, its end included; empty for a new hive
    bool unicode = false; // a Windows export: string data in UTF-16LE
    Encoding encoding = Encoding::Utf8;
    std::string lineEnd = "\n"; // for new lines
    std::string preamble;       // lines between the header and the first key, as read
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

// The largest text that is read at all: a settings file is a few hundred bytes.
constexpr std::size_t kMaxSize = 16 * 1024 * 1024;

// An empty text is an empty hive.
std::optional<Hive> parse(const std::string& text, ParseError& error);
std::string render(const Hive& hive);

} // namespace talvern::hive
