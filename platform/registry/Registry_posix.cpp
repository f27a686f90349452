// The registry on POSIX: one settings file of the user's, in the text form of
// registry exports (Hive.h, HiveFile_posix.h). As under Wine, the machine
// branch lives in the user's own file.
//
// A registry object reads the file once, when it first needs it, and saves
// once, when it closes its key: the key it created and the values it wrote
// land together, or not at all. Nothing is kept between objects.
#include "platform/registry/Registry.h"

#include "platform/Exceptions.h"
#include "platform/registry/HiveFile_posix.h"

#include <optional>
#include <vector>

namespace talvern {

namespace {

std::string rootName(RootKey root) {
    return root == RootKey::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// One change of an object's, to be made again on a fresh read when another
// writer saved in between.
struct Change {
    std::string key;
    std::optional<std::string> value; // none: the key was created
    std::vector<std::uint8_t> data;
};

} // namespace

struct TRegistry::Impl {
    std::string current; // full path of the open key; empty when none is open
    const std::string path = hivefile::location();
    std::string problem; // why the last open failed, for the user

    std::optional<hivefile::Snapshot> read; // with this object's changes made
    std::vector<Change> changes;
    std::optional<hivefile::Save> save;

    std::string fullPath(const std::string& key, RootKey root) const {
        std::string joined;
        if (!key.empty() && key[0] != '\\' && !current.empty())
            joined = current;
        else
            joined = rootName(root);
        std::size_t from = 0;
        while (from <= key.size()) {
            auto to = key.find('\\', from);
            if (to == std::string::npos)
                to = key.size();
            if (to > from)
                joined += '\\' + key.substr(from, to - from);
            from = to + 1;
        }
        return joined;
    }

    // A file that could not be read is not read again by the same object:
    // once is enough to learn why, and to say it.
    std::optional<std::string> readFailure;

    hive::Hive* view() {
        if (!read && !readFailure) {
            std::string why;
            read = hivefile::read(path, why);
            if (!read)
                readFailure = why;
        }
        if (readFailure)
            problem = *readFailure;
        return read ? &read->hive : nullptr;
    }

    bool writable() {
        problem = hivefile::writeProblem(path);
        return problem.empty();
    }

    static bool apply(hive::Hive& hive, const Change& change) {
        if (!change.value) {
            hive.create(change.key);
            return true;
        }
        if (!hive.contains(change.key))
            return false; // removed by someone else since it was opened
        hive.create(change.key).set(*change.value, kRegDword, change.data);
        return true;
    }

    // Saves this object's changes; false when they did not land.
    bool commit() {
        if (changes.empty())
            return true;
        if (!save)
            save.emplace(path);
        const auto replay = [this](hive::Hive& fresh) {
            for (const Change& change : changes)
                if (!apply(fresh, change))
                    return false;
            return true;
        };
        const bool saved = save->commit(*read, read->hive, replay, problem);
        changes.clear();
        save.reset();
        read.reset(); // what is read next comes from the file again
        return saved;
    }
};

TRegistry::TRegistry() : impl_(std::make_unique<Impl>()) {}

TRegistry::~TRegistry() {
    try {
        CloseKey();
    } catch (const ERegistryException&) {
        // The object goes on an error path: what failed was said on standard error.
    }
}

bool TRegistry::KeyExists(const std::string& key) {
    const std::string full = impl_->fullPath(key, root_);
    if (!impl_->writable())
        return false;
    const hive::Hive* hive = impl_->view();
    return hive && hive->contains(full);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    const std::string full = impl_->fullPath(key, root_);
    CloseKey();
    impl_->problem.clear();
    if (!impl_->writable())
        return false;
    hive::Hive* hive = impl_->view();
    if (!hive)
        return false;
    if (!hive->contains(full)) {
        if (!canCreate)
            return false;
        // The key lands with the values written into it, when the key is
        // closed; whether it can land at all is known now.
        impl_->save.emplace(impl_->path);
        if (!impl_->save->prepare(static_cast<std::size_t>(impl_->read->size) + 4096,
                                  impl_->problem)) {
            impl_->save.reset();
            return false;
        }
        Change created{full, std::nullopt, {}};
        Impl::apply(*hive, created);
        impl_->changes.push_back(std::move(created));
    }
    impl_->current = full;
    return true;
}

std::int32_t TRegistry::ReadInteger(const std::string& name) {
    hive::Hive* hive = impl_->current.empty() ? nullptr : impl_->view();
    hive::Key* key = hive ? hive->find(impl_->current) : nullptr;
    const hive::Value* value = key ? key->find(name) : nullptr;
    if (!value || value->data.size() > 4)
        throw ERegistryException(readFailedMessage(name));
    if (value->type != kRegDword)
        throw ERegistryException(invalidTypeMessage(name));
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < value->data.size(); ++i)
        v |= static_cast<std::uint32_t>(value->data[i]) << (8 * i);
    return static_cast<std::int32_t>(v);
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
    hive::Hive* hive = impl_->current.empty() ? nullptr : impl_->view();
    if (!hive)
        throw ERegistryException(writeFailedMessage(name));
    const auto v = static_cast<std::uint32_t>(value);
    Change set{impl_->current,
               name,
               {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)}};
    if (!Impl::apply(*hive, set))
        throw ERegistryException(writeFailedMessage(name));
    impl_->changes.push_back(std::move(set));
}

void TRegistry::CloseKey() {
    // The first value of the save names a save that failed: none of it landed.
    std::optional<std::string> firstValue;
    for (const Change& change : impl_->changes)
        if (change.value && !firstValue)
            firstValue = change.value;
    const bool saved = impl_->commit();
    impl_->current.clear();
    if (!saved && firstValue)
        throw ERegistryException(writeFailedMessage(*firstValue));
}

std::string TRegistry::problem() const {
    return impl_->problem;
}

} // namespace talvern
