#pragma once

namespace talvern {

// The application object as the windows need it: title, window icon, the
// designed face (or its stand-in at another display scale), and Qt's own
// texts, dates and numbers in German. Once, before the windows are made.
void prepareApplication();

} // namespace talvern
