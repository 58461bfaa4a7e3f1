// Tells Windows that a screen reader runs, or no longer does, as a screen
// reader itself does when it starts and ends: screen-reader on|off. The
// flag is kept for the user, so that programs started later see it. Exits
// non-zero when the flag does not read back as set.
#include <windows.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc != 2 || (strcmp(argv[1], "on") != 0 && strcmp(argv[1], "off") != 0)) {
        fprintf(stderr, "usage: screen-reader on|off\n");
        return 2;
    }
    const BOOL on = strcmp(argv[1], "on") == 0;
    if (!SystemParametersInfoW(SPI_SETSCREENREADER, (UINT)on, NULL,
                               SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)) {
        fprintf(stderr, "screen-reader: SPI_SETSCREENREADER failed (%lu)\n", GetLastError());
        return 1;
    }
    BOOL running = !on;
    if (!SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) || running != on) {
        fprintf(stderr, "screen-reader: the flag reads back as %d\n", running);
        return 1;
    }
    return 0;
}
