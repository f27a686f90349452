#pragma once

#include <windows.h>

#include <string>

// Grants everyone just these rights on a key below HKEY_LOCAL_MACHINE or
// HKEY_CURRENT_USER (32-bit view) and on every key below it, as an
// administrator would for a standard user. The right to change the rights
// again stays, so that a test can give them back.
bool setKeyRights(HKEY root, const std::string& path, DWORD rights);
