#pragma once

#include "RegistrySandbox.h"

#include <csignal>
#include <string>
#include <sys/resource.h>

// While it lives, every rewrite of the hive fails, as on a full disk, and
// reading it still works: the hive is padded beyond a file size limit that
// then holds for this process (root included).
class HiveRewritesFail {
public:
    explicit HiveRewritesFail(RegistrySandbox& sandbox) {
        sandbox.writeHiveText(sandbox.hiveText() + "; " + std::string(4000, 'x') + "\n");
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_;
        small.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~HiveRewritesFail() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    HiveRewritesFail(const HiveRewritesFail&) = delete;
    HiveRewritesFail& operator=(const HiveRewritesFail&) = delete;

private:
    struct rlimit old_ {};
    void (*previous_)(int) = nullptr;
};
