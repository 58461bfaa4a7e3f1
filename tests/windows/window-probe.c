// What Windows itself holds of a program's top-level windows: for every
// window of each process whose image is named NAME (tombala.exe, say), one
// line of tab-separated fields:
//   title, owner's title, style, extended style, frame left top width height,
//   client width height, maximised, minimised, visible, DPI awareness, the
//   image name of the process that started the program
// The titles are UTF-8; the styles are hexadecimal; the DPI awareness is
// "permonitorv2", "permonitor", "system", "unaware" or "?". An owner that is
// no window of the program reads "-", none at all "".
// Usage: window-probe NAME [DESKTOP]. DESKTOP names Wine's virtual desktop
// (explorer /desktop=DESKTOP) to look on instead of this process's own.
// Exits 1 when no such process has a window there.
#include <windows.h>

#include <stdio.h>
#include <string.h>
#include <tlhelp32.h>
#include <wchar.h>

static const wchar_t *wanted;
static int found;

static void print_utf8(const wchar_t *text)
{
    char utf8[1024];
    if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL))
        utf8[0] = 0;
    fputs(utf8, stdout);
}

static void image_of(DWORD pid, wchar_t *name, DWORD size)
{
    name[0] = 0;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return;
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    if (QueryFullProcessImageNameW(process, 0, path, &length)) {
        const wchar_t *base = wcsrchr(path, L'\\');
        wcsncpy(name, base ? base + 1 : path, size - 1);
        name[size - 1] = 0;
    }
    CloseHandle(process);
}

static DWORD parent_of(DWORD pid)
{
    DWORD parent = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry = {.dwSize = sizeof entry};
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == pid) {
            parent = entry.th32ParentProcessID;
            break;
        }
    }
    CloseHandle(snapshot);
    return parent;
}

static const char *awareness_of(HWND window)
{
    const DPI_AWARENESS_CONTEXT context = GetWindowDpiAwarenessContext(window);
    if (!context)
        return "?";
    if (AreDpiAwarenessContextsEqual(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        return "permonitorv2";
    switch (GetAwarenessFromDpiAwarenessContext(context)) {
    case DPI_AWARENESS_PER_MONITOR_AWARE:
        return "permonitor";
    case DPI_AWARENESS_SYSTEM_AWARE:
        return "system";
    case DPI_AWARENESS_UNAWARE:
        return "unaware";
    default:
        return "?";
    }
}

static BOOL CALLBACK probe(HWND window, LPARAM unused)
{
    (void)unused;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t image[MAX_PATH];
    image_of(pid, image, MAX_PATH);
    if (_wcsicmp(image, wanted) != 0)
        return TRUE;
    ++found;

    wchar_t title[512];
    GetWindowTextW(window, title, 512);
    print_utf8(title);
    putchar('\t');
    const HWND owner = GetWindow(window, GW_OWNER);
    if (owner) {
        DWORD owner_pid = 0;
        GetWindowThreadProcessId(owner, &owner_pid);
        if (owner_pid == pid) {
            GetWindowTextW(owner, title, 512);
            print_utf8(title);
        } else {
            putchar('-');
        }
    }
    RECT frame = {0}, client = {0};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    wchar_t parent_image[MAX_PATH];
    image_of(parent_of(pid), parent_image, MAX_PATH);
    printf("\t%08lx\t%08lx\t%ld %ld %ld %ld\t%ld %ld\t%d\t%d\t%d\t%s\t",
           (unsigned long)GetWindowLongPtrW(window, GWL_STYLE),
           (unsigned long)GetWindowLongPtrW(window, GWL_EXSTYLE), frame.left, frame.top,
           frame.right - frame.left, frame.bottom - frame.top, client.right, client.bottom,
           IsZoomed(window) ? 1 : 0, IsIconic(window) ? 1 : 0, IsWindowVisible(window) ? 1 : 0,
           awareness_of(window));
    print_utf8(parent_image);
    putchar('\n');
    return TRUE;
}

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: window-probe NAME [DESKTOP]\n");
        return 2;
    }
    wanted = argv[1];
    // A thread that has no window yet may move to another desktop, and then
    // sees the windows there as their own program does.
    if (argc == 3) {
        HDESK desktop = OpenDesktopW(argv[2], 0, FALSE, GENERIC_ALL);
        if (!desktop || !SetThreadDesktop(desktop)) {
            fprintf(stderr, "window-probe: no desktop %ls\n", argv[2]);
            return 2;
        }
    }
    EnumWindows(probe, 0);
    fflush(stdout);
    return found ? 0 : 1;
}
