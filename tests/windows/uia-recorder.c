// A uiautomationcore.dll that writes down the notifications raised through
// it, for the tests under Wine, whose own library has no
// UiaRaiseNotificationEvent. It exports what the program and Qt's platform
// plugin look up; everything but the notification does nothing, as if no
// UI Automation client were listening.
//
// Each notification appends one line, in UTF-8, to the file that the
// environment variable TOMBALA_UIA_LOG names, its fields separated by tabs:
// the path this library was loaded from, the title of the window whose
// provider raised it, the providers alive at that moment, the kind, the
// processing, the activity and the text. Each time the library is loaded
// into a process, the path it was loaded from is appended to the file that
// TOMBALA_UIA_LOADS names.
#include <windows.h>

#include <oleauto.h>

// What this library exports. Written out in front of each declaration,
// __declspec(...) is laid out one way by clang-format 14 and another by 19;
// a plain name, both take for part of the type.
#define EXPORTED __declspec(dllexport)

static HMODULE self;
static LONG providersAlive;

// Appends the UTF-8 bytes of line to the file that the environment variable
// named variable names, in one write, so that lines of two threads never mix.
static void appendLine(const wchar_t *variable, const char *line, DWORD length)
{
    wchar_t log[MAX_PATH];
    const DWORD named = GetEnvironmentVariableW(variable, log, MAX_PATH);
    if (named == 0 || named >= MAX_PATH)
        return;
    const HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD done = 0;
    WriteFile(file, line, length, &done, NULL);
    CloseHandle(file);
}

// A host provider for a window: nothing but IUnknown, which is all that the
// program asks of it, and the window it stands for.
typedef struct Provider Provider;
typedef struct {
    HRESULT(STDMETHODCALLTYPE *QueryInterface)(Provider *, REFIID, void **);
    ULONG(STDMETHODCALLTYPE *AddRef)(Provider *);
    ULONG(STDMETHODCALLTYPE *Release)(Provider *);
} ProviderVtbl;
struct Provider {
    const ProviderVtbl *vtbl;
    LONG references;
    HWND window;
};

static const GUID unknownInterface = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

static HRESULT STDMETHODCALLTYPE queryInterface(Provider *provider, REFIID id, void **object)
{
    if (!object)
        return E_POINTER;
    if (!IsEqualGUID(id, &unknownInterface)) {
        *object = NULL;
        return E_NOINTERFACE;
    }
    InterlockedIncrement(&provider->references);
    *object = provider;
    return S_OK;
}

static ULONG STDMETHODCALLTYPE addRef(Provider *provider)
{
    return (ULONG)InterlockedIncrement(&provider->references);
}

static ULONG STDMETHODCALLTYPE release(Provider *provider)
{
    const LONG left = InterlockedDecrement(&provider->references);
    if (left == 0) {
        HeapFree(GetProcessHeap(), 0, provider);
        InterlockedDecrement(&providersAlive);
    }
    return (ULONG)left;
}

static const ProviderVtbl providerVtbl = {queryInterface, addRef, release};

EXPORTED HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, void **provider)
{
    if (!provider)
        return E_INVALIDARG;
    *provider = NULL;
    if (!IsWindow(window))
        return E_INVALIDARG;
    Provider *made = HeapAlloc(GetProcessHeap(), 0, sizeof *made);
    if (!made)
        return E_OUTOFMEMORY;
    made->vtbl = &providerVtbl;
    made->references = 1;
    made->window = window;
    InterlockedIncrement(&providersAlive);
    *provider = made;
    return S_OK;
}

// Appends text, as UTF-8, to the buffer at *at, which ends at end.
static void append(char **at, char *end, const wchar_t *text)
{
    if (!text)
        return;
    const int written =
        WideCharToMultiByte(CP_UTF8, 0, text, -1, *at, (int)(end - *at), NULL, NULL);
    if (written > 0)
        *at += written - 1; // without the terminating zero
}

static void appendNumber(char **at, char *end, long number)
{
    wchar_t text[24];
    wsprintfW(text, L"%ld", number);
    append(at, end, text);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        self = instance;
        wchar_t loadedFrom[MAX_PATH] = L"";
        GetModuleFileNameW(self, loadedFrom, MAX_PATH);
        char line[3 * MAX_PATH + 2];
        char *at = line;
        append(&at, line + sizeof line - 2, loadedFrom);
        *at++ = '\n';
        appendLine(L"TOMBALA_UIA_LOADS", line, (DWORD)(at - line));
    }
    return TRUE;
}

EXPORTED HRESULT WINAPI UiaRaiseNotificationEvent(void *element, int kind, int processing,
                                                  BSTR text, BSTR activity)
{
    wchar_t loadedFrom[MAX_PATH] = L"";
    GetModuleFileNameW(self, loadedFrom, MAX_PATH);
    wchar_t title[256] = L"(not a provider of this library)";
    const Provider *provider = element;
    if (provider && provider->vtbl == &providerVtbl)
        GetWindowTextW(provider->window, title, 256);

    char line[4096];
    char *at = line;
    char *end = line + sizeof line - 2;
    append(&at, end, loadedFrom);
    append(&at, end, L"\t");
    append(&at, end, title);
    append(&at, end, L"\t");
    appendNumber(&at, end, providersAlive);
    append(&at, end, L"\t");
    appendNumber(&at, end, kind);
    append(&at, end, L"\t");
    appendNumber(&at, end, processing);
    append(&at, end, L"\t");
    append(&at, end, activity);
    append(&at, end, L"\t");
    append(&at, end, text);
    *at++ = '\n';

    appendLine(L"TOMBALA_UIA_LOG", line, (DWORD)(at - line));
    return S_OK;
}

EXPORTED LRESULT WINAPI UiaReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                                    void *element)
{
    (void)window;
    (void)wParam;
    (void)lParam;
    (void)element;
    return 0;
}

EXPORTED HRESULT WINAPI UiaRaiseAutomationEvent(void *element, int event)
{
    (void)element;
    (void)event;
    return S_OK;
}

EXPORTED HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(void *element, int property,
                                                               VARIANT before, VARIANT after)
{
    (void)element;
    (void)property;
    (void)before;
    (void)after;
    return S_OK;
}

EXPORTED BOOL WINAPI UiaClientsAreListening(void)
{
    return FALSE;
}
