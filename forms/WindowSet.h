#pragma once

#include "platform/ui/Boxes.h"

#include <functional>
#include <new>
#include <type_traits>
#include <utility>

class QApplication;

namespace talvern {

namespace detail {
template <class T, class = void> struct HasCreateHandler : std::false_type {};
template <class T>
struct HasCreateHandler<T, std::void_t<decltype(std::declval<T&>().FormCreate(nullptr))>>
    : std::true_type {};
} // namespace detail

// Creates one window of the set. Its global points at it from the moment the
// creation begins, so that its creation handler (and anything that handler
// calls) can reach it; a creation that fails sets the global back to null and
// lets the exception go on. The creation handler runs last, inside the handler
// guard: what it throws is shown and start-up goes on.
template <class T> T* CreateForm(T*& global) {
    void* storage = ::operator new(sizeof(T));
    global = static_cast<T*>(storage);
    try {
        new (storage) T();
    } catch (...) {
        global = nullptr;
        ::operator delete(storage);
        throw;
    }
    if constexpr (detail::HasCreateHandler<T>::value)
        guarded([&]() { global->FormCreate(global); });
    return global;
}

// The five windows in their fixed order, and their destruction in reverse.
void CreateWindowSet();
void DestroyWindowSet();

// The run of the program: title, window set, main window, message loop.
// An exception while the windows are created is shown in the standard
// exception box; no main window is shown then, and the result is 1. After a
// normal end it is 0.
int RunApplication(const std::function<void()>& createWindows = CreateWindowSet);

} // namespace talvern
