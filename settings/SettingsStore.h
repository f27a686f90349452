#pragma once

#include "settings/SettingsKey.h"

#include <functional>
#include <string>

// The three choice indexes kept across runs, in the registry key
// HKEY_LOCAL_MACHINE\software\talvern\loader\Loader_Key as the REG_DWORD
// values "Com", "Baud" and "Forced", always in that order.
//
// Each function is the registry work of one handler: it has a registry object
// of its own for just that work, shows a failed read or write in a plain
// message box and stops there, and ends the program (exit code 3, after the
// assertion box) when the key cannot be opened.
namespace talvern {

// Takes one stored index; called in the order port, baud, forced update, each
// right after its value has been read.
using IndexSink = std::function<void(int)>;

// The main window's creation: reads the three values; on the first run creates
// the key, hands out the defaults, and then writes them.
void loadOrCreateSettings(const IndexSink& com, const IndexSink& baud, const IndexSink& forced);

// The parameter dialog's creation (unit line 100) and showing (line 142).
void loadSettings(const IndexSink& com, const IndexSink& baud, const IndexSink& forced,
                  int checkLine);

// The parameter dialog's closing: false when a write failed (and was shown).
bool saveSettings(int com, int baud, int forced);

} // namespace talvern
