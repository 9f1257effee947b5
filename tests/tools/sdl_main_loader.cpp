// Starts the game the way SDL's Android activity does: load the game library (libmain.so),
// look up its exported C symbol SDL_main and call it with the command line.
//   nursery_sdlmain_loader LIBRARY [game options]
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LIBRARY [game options]\n", argv[0]);
        return 2;
    }
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 3;
    }
    using MainFunction = int (*)(int, char*[]);
    auto sdlMain = reinterpret_cast<MainFunction>(dlsym(lib, "SDL_main"));
    if (!sdlMain) {
        std::fprintf(stderr, "%s exports no SDL_main\n", argv[1]);
        return 4;
    }
    argv[1] = argv[0];  // the game sees its own name first, then its options
    return sdlMain(argc - 1, argv + 1);
}
