/*
 * Windows entry point: the whole run and the exit code come from `starteHost`.
 */
#include "host/win32/start.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    return kwx::starteHost();
}
