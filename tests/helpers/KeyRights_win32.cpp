/*
 * Works depth-first. It first handles every subkey, then replaces the key's DACL with one
 * protected entry for EVERYONE. The result reports only whether this key's own DACL was set, and
 * failures on subkeys are ignored.
 */
#include "KeyRights_win32.h"

#include <aclapi.h>

bool setKeyRights(HKEY root, const std::string& path, DWORD rights) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path.c_str(), 0,
                      READ_CONTROL | WRITE_DAC | KEY_ENUMERATE_SUB_KEYS | KEY_WOW64_32KEY,
                      &key) != ERROR_SUCCESS)
        return false;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // RegEnumKeyExA overwrites the length, so it is reset before each call.
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        setKeyRights(root, path + "\\" + name, rights);
    }
    EXPLICIT_ACCESSA grant{};
    // The extra rights let a later call restore access and let the tree be deleted.
    grant.grfAccessPermissions =
        rights | READ_CONTROL | WRITE_DAC | KEY_ENUMERATE_SUB_KEYS | DELETE;
    grant.grfAccessMode = SET_ACCESS;
    grant.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    grant.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    grant.Trustee.ptstrName = const_cast<char*>("EVERYONE");
    PACL acl = nullptr;
    bool done = false;
    if (SetEntriesInAclA(1, &grant, nullptr, &acl) == ERROR_SUCCESS) {
        // With the protected flag, nothing is inherited from the parent key, so the single entry
        // applies.
        done = SetSecurityInfo(key, SE_REGISTRY_KEY,
                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                               nullptr, nullptr, acl, nullptr) == ERROR_SUCCESS;
        LocalFree(acl);
    }
    RegCloseKey(key);
    return done;
}
