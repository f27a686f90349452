// What a Windows screen reader reads of a window, through UI Automation, as
// Narrator and NVDA read it:
//
//     uia_tree.exe <window title>
//
// One line per element of the window and of every element below it:
// control type|name|help text|labelled by|shown or offscreen. Exit code 0;
// 2 when UI Automation is not to be had, 3 when the window is not found,
// with the reason on standard error.
//
// It asks through UI Automation's own client functions (UiaNodeFromHandle,
// UiaFind, UiaGetPropertyValue), which the COM client (IUIAutomation) is
// built on: Wine 8 has these, but not the COM client (CoCreateInstance of
// CUIAutomation answers REGDB_E_CLASSNOTREG there). MinGW-w64 has neither
// their declarations nor an import library: they are declared here as UI
// Automation publishes them, and looked up in uiautomationcore.dll.
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <string>

namespace {

DECLARE_HANDLE(Node);

enum : int {
    kControlType = 30003,
    kName = 30005,
    kHelpText = 30013,
    kLabeledBy = 30018,
    kIsOffscreen = 30022,
};

struct Condition {
    int type; // 0: true
};
struct CacheRequest {
    Condition* view;
    int scope; // 1: the element alone
    int* properties;
    int propertyCount;
    int* patterns;
    int patternCount;
    int elementMode; // 1: full
};
struct FindParams {
    int maxDepth;
    BOOL findFirst;
    BOOL excludeRoot;
    Condition* find;
};

using NodeFromHandle = HRESULT(WINAPI*)(HWND, Node*);
using Find = HRESULT(WINAPI*)(Node, FindParams*, CacheRequest*, SAFEARRAY**, SAFEARRAY**,
                              SAFEARRAY**);
using GetPropertyValue = HRESULT(WINAPI*)(Node, int, VARIANT*);
using NodeFromVariant = HRESULT(WINAPI*)(VARIANT*, Node*);
using NodeRelease = BOOL(WINAPI*)(Node);

struct Uia {
    NodeFromHandle nodeFromHandle = nullptr;
    Find find = nullptr;
    GetPropertyValue property = nullptr;
    NodeFromVariant nodeFromVariant = nullptr;
    NodeRelease release = nullptr;
};

template <class Function> Function lookUp(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::string utf8(const wchar_t* text) {
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string text(const Uia& uia, Node node, int id) {
    VARIANT value;
    VariantInit(&value);
    std::string out;
    if (SUCCEEDED(uia.property(node, id, &value)) && value.vt == VT_BSTR)
        out = utf8(value.bstrVal);
    VariantClear(&value);
    return out;
}

int integer(const Uia& uia, Node node, int id) {
    VARIANT value;
    VariantInit(&value);
    int out = 0;
    if (SUCCEEDED(uia.property(node, id, &value))) {
        if (value.vt == VT_I4)
            out = value.lVal;
        else if (value.vt == VT_BOOL)
            out = value.boolVal != VARIANT_FALSE;
    }
    VariantClear(&value);
    return out;
}

std::string labelOf(const Uia& uia, Node node) {
    VARIANT value;
    VariantInit(&value);
    std::string out;
    Node label = nullptr;
    if (SUCCEEDED(uia.property(node, kLabeledBy, &value)) && value.vt == VT_UNKNOWN &&
        value.punkVal && SUCCEEDED(uia.nodeFromVariant(&value, &label)) && label) {
        out = text(uia, label, kName);
        uia.release(label);
    }
    VariantClear(&value);
    return out;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: uia_tree.exe <window title>\n");
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    Uia uia;
    if (core) {
        uia.nodeFromHandle = lookUp<NodeFromHandle>(core, "UiaNodeFromHandle");
        uia.find = lookUp<Find>(core, "UiaFind");
        uia.property = lookUp<GetPropertyValue>(core, "UiaGetPropertyValue");
        uia.nodeFromVariant = lookUp<NodeFromVariant>(core, "UiaHUiaNodeFromVariant");
        uia.release = lookUp<NodeRelease>(core, "UiaNodeRelease");
    }
    if (!uia.nodeFromHandle || !uia.find || !uia.property || !uia.nodeFromVariant || !uia.release) {
        std::fprintf(stderr, "no UI Automation client functions in uiautomationcore.dll\n");
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "no window \"%s\"\n", utf8(argv[1]).c_str());
        return 3;
    }
    Node root = nullptr;
    HRESULT hr = uia.nodeFromHandle(window, &root);
    if (FAILED(hr) || !root) {
        std::fprintf(stderr, "no element for the window: UiaNodeFromHandle 0x%08lx\n", hr);
        return 2;
    }
    Condition all{0};
    CacheRequest request{&all, 1, nullptr, 0, nullptr, 0, 1};
    FindParams params{-1, FALSE, FALSE, &all};
    SAFEARRAY *found = nullptr, *offsets = nullptr, *structure = nullptr;
    hr = uia.find(root, &params, &request, &found, &offsets, &structure);
    if (FAILED(hr) || !found) {
        std::fprintf(stderr, "the window's elements cannot be found: UiaFind 0x%08lx\n", hr);
        return 2;
    }
    LONG first = 0, last = -1;
    SafeArrayGetLBound(found, 1, &first);
    SafeArrayGetUBound(found, 1, &last);
    for (LONG i = first; i <= last; ++i) {
        LONG at[2] = {i, 0};
        VARIANT element;
        VariantInit(&element);
        Node node = nullptr;
        if (SUCCEEDED(SafeArrayGetElement(found, at, &element)) &&
            SUCCEEDED(uia.nodeFromVariant(&element, &node)) && node) {
            std::printf("%d|%s|%s|%s|%s\n", integer(uia, node, kControlType),
                        text(uia, node, kName).c_str(), text(uia, node, kHelpText).c_str(),
                        labelOf(uia, node).c_str(),
                        integer(uia, node, kIsOffscreen) ? "offscreen" : "shown");
            uia.release(node);
        }
        VariantClear(&element);
    }
    SafeArrayDestroy(found);
    SafeArrayDestroy(offsets);
    SafeArrayDestroy(structure);
    uia.release(root);
    CoUninitialize();
    return 0;
}
