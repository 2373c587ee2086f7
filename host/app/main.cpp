#include <cstdio>

int main(int, char**)
{
    std::puts("morvik: host not built yet");
    return 0;
}
