// Sets who may do what with a registry key, for tests that play a standard
// user or a damaged key under Wine (which runs everything as an administrator):
//
//     regacl.exe read|none|full HKLM|HKCU <key path>
//
// The 32-bit view; the rights go to every key below as well.
#include "KeyRights_win32.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: regacl read|none|full HKLM|HKCU <key path>\n");
        return 2;
    }
    const DWORD rights = std::strcmp(argv[1], "full") == 0   ? KEY_ALL_ACCESS
                         : std::strcmp(argv[1], "read") == 0 ? KEY_READ
                                                             : 0;
    const HKEY root = std::strcmp(argv[2], "HKCU") == 0 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    if (!setKeyRights(root, argv[3], rights)) {
        std::fprintf(stderr, "regacl: cannot set the rights of %s\n", argv[3]);
        return 1;
    }
    return 0;
}
