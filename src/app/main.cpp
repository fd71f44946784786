// Quillane: a desktop logo designer.
#include <cstdio>

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    std::printf("Quillane %s\n", QUILLANE_VERSION);
    return 0;
}
