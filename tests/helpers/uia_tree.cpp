// What a Windows screen reader reads of a window, through UI Automation's
// client interface (IUIAutomation), as Narrator and NVDA read it:
//
//     uia_tree.exe <window title>
//
// One line per element of the window's raw tree, indented by depth:
// control type|name|help text|labelled by|shown or offscreen. Exit code 0; 2 when UI
// Automation is not to be had, 3 when the window is not found, with the
// reason on standard error.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// MinGW-w64's headers lack UI Automation's client interfaces; they are
// called here through their published layout (uiautomationclient.idl): a
// method by its place in the interface's table of methods.
const CLSID kCUIAutomation = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
const IID kIUIAutomation = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};

using Object = void*;

enum Method {
    Release = 2,
    // IUIAutomation
    ElementFromHandle = 6,
    RawViewWalker = 16,
    // IUIAutomationTreeWalker
    FirstChild = 4,
    NextSibling = 6,
    // IUIAutomationElement
    ControlType = 21,
    Name = 23,
    HelpText = 31,
    IsOffscreen = 38,
    LabeledBy = 44,
};

template <class... Args> HRESULT call(Object object, Method method, Args... args) {
    using Function = HRESULT(STDMETHODCALLTYPE*)(Object, Args...);
    return reinterpret_cast<Function*>(*static_cast<void***>(object))[method](object, args...);
}

void release(Object object) {
    if (object)
        call(object, Release);
}

std::string utf8(const wchar_t* text) {
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string text(Object element, Method method) {
    BSTR value = nullptr;
    const HRESULT hr = call(element, method, &value);
    std::string out = SUCCEEDED(hr) ? utf8(value) : "?";
    SysFreeString(value);
    return out;
}

void walk(Object walker, Object element, int depth) {
    int type = 0;
    BOOL offscreen = FALSE;
    call(element, ControlType, &type);
    call(element, IsOffscreen, &offscreen);
    std::string labelledBy;
    Object label = nullptr;
    if (SUCCEEDED(call(element, LabeledBy, &label)) && label) {
        labelledBy = text(label, Name);
        release(label);
    }
    std::printf("%*s%d|%s|%s|%s|%s\n", 2 * depth, "", type, text(element, Name).c_str(),
                text(element, HelpText).c_str(), labelledBy.c_str(),
                offscreen ? "offscreen" : "shown");
    Object child = nullptr;
    call(walker, FirstChild, element, &child);
    while (child) {
        walk(walker, child, depth + 1);
        Object next = nullptr;
        call(walker, NextSibling, child, &next);
        release(child);
        child = next;
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: uia_tree.exe <window title>\n");
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Object automation = nullptr;
    HRESULT hr = CoCreateInstance(kCUIAutomation, nullptr, CLSCTX_INPROC_SERVER, kIUIAutomation,
                                  &automation);
    if (FAILED(hr) || !automation) {
        std::fprintf(stderr, "no UI Automation client: CoCreateInstance 0x%08lx\n", hr);
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "no window \"%s\"\n", utf8(argv[1]).c_str());
        return 3;
    }
    Object root = nullptr;
    hr = call(automation, ElementFromHandle, window, &root);
    if (FAILED(hr) || !root) {
        std::fprintf(stderr, "no element for the window: ElementFromHandle 0x%08lx\n", hr);
        return 2;
    }
    Object walker = nullptr;
    hr = call(automation, RawViewWalker, &walker);
    if (FAILED(hr) || !walker) {
        std::fprintf(stderr, "no tree walker: RawViewWalker 0x%08lx\n", hr);
        return 2;
    }
    walk(walker, root, 0);
    release(walker);
    release(root);
    release(automation);
    CoUninitialize();
    return 0;
}
