/*
 * Backs the sandbox with a fresh mkdtemp folder and points the program at it through
 * TALVERN_REGISTRY. The variable's earlier value is saved and restored when the sandbox is
 * destroyed. Each write reads the whole hive text, parses it, edits the tree, renders it and
 * rewrites the file. Text that fails to parse throws runtime_error.
 */
#include "RegistrySandbox.h"

#include "platform/registry/Hive.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kVariable = "TALVERN_REGISTRY";

std::string machinePath(const std::string& key) {
    return "HKEY_LOCAL_MACHINE" + key; // key begins with "\"
}

talvern::hive::Hive load(const std::string& text) {
    talvern::hive::ParseError error;
    auto hive = talvern::hive::parse(text, error);
    if (!hive)
        throw std::runtime_error("test hive does not parse: " + error.what);
    return *hive;
}

} // namespace

RegistrySandbox::RegistrySandbox() {
    if (const char* p = std::getenv(kVariable)) {
        hadPrevious_ = true;
        previous_ = p;
    }
    // mkdtemp replaces the Xs in place, so the template must be a writable array.
    char folder[] = "/tmp/talvern-registry-XXXXXX";
    if (!::mkdtemp(folder))
        throw std::runtime_error("no temporary folder");
    root_ = folder;
    ::setenv(kVariable, (root_ + "/registry.reg").c_str(), 1);
}

RegistrySandbox::~RegistrySandbox() {
    if (hadPrevious_)
        ::setenv(kVariable, previous_.c_str(), 1);
    else
        ::unsetenv(kVariable);
    const std::string command = "rm -rf '" + root_ + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", root_.c_str());
}

// The hive belongs to this test alone, so paths need no mapping and pass through unchanged.
std::string RegistrySandbox::key(const std::string& below) const {
    return below;
}

std::string RegistrySandbox::hivePath() const {
    // This reads the variable again on each call, so after denyWriteAccess it returns the blocked
    // path.
    return std::getenv(kVariable);
}

std::string RegistrySandbox::hiveText() const {
    std::ifstream in(hivePath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void RegistrySandbox::writeHiveText(const std::string& text) {
    std::ofstream(hivePath(), std::ios::binary | std::ios::trunc) << text;
}

void RegistrySandbox::putRaw(const std::string& key, const std::string& name, std::uint32_t type,
                             const std::vector<std::uint8_t>& data) {
    auto hive = load(hiveText());
    // machinePath only prefixes the root name, so "\\Software\\A" becomes
    // "HKEY_LOCAL_MACHINE\\Software\\A".
    hive.create(machinePath(key)).set(name, type, data);
    writeHiveText(talvern::hive::render(hive));
}

void RegistrySandbox::removeValue(const std::string& key, const std::string& name) {
    auto hive = load(hiveText());
    // If the key is absent, nothing is removed, but the hive is still rewritten.
    if (auto* k = hive.find(machinePath(key)))
        k->remove(name);
    writeHiveText(talvern::hive::render(hive));
}

void RegistrySandbox::removeKey(const std::string& key) {
    auto hive = load(hiveText());
    hive.remove(machinePath(key));
    writeHiveText(talvern::hive::render(hive));
}

bool RegistrySandbox::denyWriteAccess() {
    // A file where the hive's folder should be: no one, not even root, can
    // make the folder, so the hive can be neither read nor written.
    const std::string blocker = root_ + "/not-a-folder";
    // The plain file takes the place of the hive's folder, so the new path below it cannot be
    // opened.
    std::ofstream(blocker) << "x";
    ::setenv(kVariable, (blocker + "/registry.reg").c_str(), 1);
    return true;
}

// Virtual store keys apply only to the Windows backend, so an empty path is returned here.
std::string RegistrySandbox::virtualStoreKey(const std::string&) const {
    return {};
}
