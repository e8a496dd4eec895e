// Program entry on Linux: picks the headless harness or the curses front end.
#include <cstdio>

int main(int, char**)
{
    std::puts("duskdelve");
    return 0;
}
