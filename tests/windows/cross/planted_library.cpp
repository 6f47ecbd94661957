// A DLL that the check puts in its current folder, where a library must not be looked for.

extern "C" __declspec(dllexport) int enamePlantedLibrary() {
    return 42;
}
